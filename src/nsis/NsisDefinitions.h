#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

#include "highlighter/NsisKeywords.h"
#include "nsis/NsisSymbols.h"

// Where a word of a script is defined.
struct NsisDefinition {
    enum Status : std::uint8_t {
        Found,
        NoWord,        // the position is on no word
        NotFound,      // nothing of that name in the script or its headers
        HeaderMissing, // an !include line whose header is nowhere to be found
    };
    Status status = NoWord;
    QString word; // the name looked for (the header's name on an !include line)
    QString file; // the file holding it; empty for the script itself
    NsisSymbolKind kind = NsisSymbolKind::Label;
    NsisRange place; // the definition's name; line 0 for a header
};

// Finds definitions in a script, then in the headers it includes (breadth first, each header
// once, at most MaxFiles of them). Headers are looked for in the including file's folder, the
// script's folder, the !addincludedir folders and NSIS's Include folder.
class NsisDefinitionFinder
{
public:
    // A file's text, or nothing when it is missing, a folder or unreadable.
    using ReadFile = std::function<std::optional<QString>(const QString &path)>;
    static constexpr int MaxFiles = 256;

    explicit NsisDefinitionFinder(ReadFile read, std::shared_ptr<const NsisKeywordTable> keywords = {});
    ~NsisDefinitionFinder();

    // NSIS's own Include folder (what ${NSISDIR}\Include names); empty when unknown.
    void setNsisIncludeDir(const QString &dir) { m_nsisInclude = dir; }
    QString nsisIncludeDir() const { return m_nsisInclude; }

    // script: the script's symbols, read from its text as it is in the editor; scriptPath its file
    // (empty for an unsaved script: only the script itself and NSIS's folder are searched).
    NsisDefinition find(const NsisSymbolReader &script, const QString &scriptPath, int line, QStringView lineText,
                        int column);

    // The file an !include of name in file `from` leads to, or empty.
    QString resolveInclude(const QString &name, const QString &from, const QString &scriptPath,
                           const QStringList &includeDirs);

private:
    struct Header;
    const Header *header(const QString &path);
    NsisDefinition searchHeaders(const NsisSymbolReader &script, const QString &scriptPath,
                                 const std::function<const NsisSymbol *(const NsisSymbolReader &)> &match);

    ReadFile m_read;
    std::shared_ptr<const NsisKeywordTable> m_keywords;
    QString m_nsisInclude;
    std::vector<std::pair<QString, std::unique_ptr<Header>>> m_headers; // this lookup's files
};

// Reads a text file as the editor opens scripts (any of its encodings), up to 16 MB.
std::optional<QString> nsisReadTextFile(const QString &path);

// NSIS's Include folder for a makensis in installDir: beside it (a Windows or portable layout) or
// in ../share/nsis (a Unix prefix); empty when neither is a folder.
QString nsisIncludeFolder(const QString &installDir);
