// The keyword-file side of the keyword table: reading NSIS.syn needs the shared INI reader (Qt Core),
// which the scanner itself must not depend on.
#include "core/IniFile.h"
#include "highlighter/SynHighlighterNSIS.h"

namespace {
// Values of every key of the section, each followed by ","; the built-in list when that is empty.
// A missing or unreadable file reads as one without sections.
std::string LoadKeywordList(const IniFile &ini, const std::string &section, const std::string &builtin)
{
    const QString name = QString::fromStdString(section);
    QString text;
    for (const QString &key : ini.keys(name))
        text += ini.value(name, key) + QLatin1Char(',');
    if (text.isEmpty())
        return builtin;
    // One byte per character: anything beyond Latin-1 is no identifier character and only separates.
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
} // namespace

std::shared_ptr<const NsisKeywordTable> NsisKeywordTable::LoadFile(const std::string &keywordFile)
{
    IniFile ini;
    if (!ini.load(QString::fromStdString(keywordFile)))
        ini = IniFile();
    return Load([&ini](const std::string &section, const std::string &builtin) {
        return LoadKeywordList(ini, section, builtin);
    });
}

TSynNSISSyn::TSynNSISSyn(const std::string &keywordFile)
{
    Init(NsisKeywordTable::LoadFile(keywordFile));
}
