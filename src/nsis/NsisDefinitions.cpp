/*
 * Finds where a word under the caret in an NSIS script is defined. find classifies the word from
 * its span kind and the line's command (!include, Call, !insertmacro, jump instructions). It tries
 * a label in the same function or section, then symbols of the chosen kinds in the script, and
 * finally passes the same matcher to searchHeaders, which walks the !include graph breadth first.
 * resolveInclude turns an include name into a path by trying folders in order, keeping the first
 * one header() can read. header() caches each path's parsed symbols, failures included, in
 * m_headers, which find empties at the start of every lookup.
 */
#include "nsis/NsisDefinitions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>

#include "core/TextCodec.h"
#include "highlighter/SynHighlighterNSIS.h"
#include "nsis/NsisStatement.h"
#include "nsis/NsisWords.h"

// One included file's symbols, read with the finder's keyword table.
struct NsisDefinitionFinder::Header {
    NsisSymbolReader symbols;
    explicit Header(std::shared_ptr<const NsisKeywordTable> keywords)
        : symbols(std::move(keywords))
    {}
};

namespace {
// Instructions whose arguments after the first may name a label.
constexpr const char16_t *JumpWords[] = {
    u"Goto",         u"StrCmp",       u"StrCmpS",         u"IntCmp",
    u"IntCmpU",      u"Int64Cmp",     u"Int64CmpU",       u"IntPtrCmp",
    u"IntPtrCmpU",   u"IfErrors",     u"IfFileExists",    u"IfSilent",
    u"IfAbort",      u"IfRebootFlag", u"IfRtlLanguage",   u"IfShellVarContextAll",
    u"IfAltRegView", u"MessageBox",   u"GetLabelAddress",
};

bool is(QStringView word, const char16_t *name)
{
    return word.compare(QStringView(name), Qt::CaseInsensitive) == 0;
}

bool isJump(QStringView word)
{
    for (const char16_t *j : JumpWords)
        if (is(word, j))
            return true;
    return false;
}

bool sameName(const QString &a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Compile-time names are case-sensitive in NSIS; functions, variables and labels are not.
bool caseSensitive(NsisSymbolKind k)
{
    return k == NsisSymbolKind::Define || k == NsisSymbolKind::Macro;
}

const NsisSymbol *findSymbol(const NsisSymbolReader &r, std::initializer_list<NsisSymbolKind> kinds, QStringView name)
{
    // Kinds are the outer loop, so an earlier kind wins even when a symbol of a later kind comes
    // first in the file. With {Define, Macro}, a define X beats a macro X declared above it.
    for (NsisSymbolKind kind : kinds)
        for (const NsisSymbol &s : r.symbols()) {
            // Defines and macros must match exactly; other kinds ignore case.
            if (s.kind == kind && (caseSensitive(kind) ? s.name == name : sameName(s.name, name)))
                return &s;
            // ${SecMain} names the index of a Section "..." SecMain.
            if ((kind == NsisSymbolKind::Section || kind == NsisSymbolKind::SectionGroup) && s.kind == kind
                && !s.detail.isEmpty() && s.detail == name)
                return &s;
        }
    return nullptr;
}

// A label is seen from the function or section it stands in.
const NsisSymbol *findLabel(const NsisSymbolReader &r, int line, QStringView name)
{
    // A label counts only if its own enclosing function or section is the one around line, so
    // same-named labels in two functions stay apart.
    const int scope = r.enclosingBlock(line, {NsisBlockKind::Function, NsisBlockKind::Section});
    for (const NsisSymbol &s : r.symbols())
        if (s.kind == NsisSymbolKind::Label && sameName(s.name, name)
            && r.enclosingBlock(s.place.line, {NsisBlockKind::Function, NsisBlockKind::Section}) == scope)
            return &s;
    return nullptr;
}

QString nativeToSlashes(QString path)
{
    // "${NSISDIR}\Include\x.nsh" becomes "${NSISDIR}/Include/x.nsh", which QDir and QFileInfo
    // handle on every platform.
    path.replace(u'\\', u'/');
    return path;
}
} // namespace

NsisDefinitionFinder::NsisDefinitionFinder(ReadFile read, std::shared_ptr<const NsisKeywordTable> keywords)
    : m_read(std::move(read))
    , m_keywords(keywords ? std::move(keywords) : NsisKeywordTable::Builtin())
{}

NsisDefinitionFinder::~NsisDefinitionFinder() = default;

const NsisDefinitionFinder::Header *NsisDefinitionFinder::header(const QString &path)
{
    // Looked up by exact path string; a cached null entry means the file was already tried and
    // could not be read.
    for (const auto &[p, h] : m_headers)
        if (p == path)
            return h.get();
    std::unique_ptr<Header> h;
    // Once MaxFiles paths are cached, new paths get a null entry without being read, which bounds
    // the work of one lookup.
    if (int(m_headers.size()) < MaxFiles) {
        if (const std::optional<QString> text = m_read(path)) {
            h = std::make_unique<Header>(m_keywords);
            h->symbols.setText(*text);
        }
    }
    // Stored even when null, so a missing file is not read again during this lookup.
    m_headers.emplace_back(path, std::move(h));
    return m_headers.back().second.get();
}

QString NsisDefinitionFinder::resolveInclude(const QString &name, const QString &from, const QString &scriptPath,
                                             const QStringList &includeDirs)
{
    QString file = nativeToSlashes(name);
    if (!m_nsisInclude.isEmpty()) {
        const QString nsisDir = QFileInfo(m_nsisInclude).path();
        // ${NSISDIR} is the Include folder's parent: with "/usr/share/nsis/Include",
        // "${NSISDIR}/Include/LogicLib.nsh" becomes "/usr/share/nsis/Include/LogicLib.nsh".
        file.replace(QStringLiteral("${NSISDIR}"), nsisDir);
    }
    // Any other ${...} cannot be expanded here, so the include is left unresolved.
    if (file.isEmpty() || file.contains(QStringLiteral("${")))
        return {};
    QStringList folders;
    if (QFileInfo(file).isAbsolute()) {
        // An empty folder stands for the absolute path used as it is.
        folders << QString();
    } else {
        // Search order: the including file's folder, the script's folder, !addincludedir folders
        // (relative ones taken against the script's folder), then NSIS's Include folder.
        if (!from.isEmpty())
            folders << QFileInfo(from).path();
        const QString scriptDir = scriptPath.isEmpty() ? QString() : QFileInfo(scriptPath).path();
        if (!scriptDir.isEmpty())
            folders << scriptDir;
        for (const QString &d : includeDirs) {
            const QString dir = nativeToSlashes(d);
            if (QFileInfo(dir).isAbsolute())
                folders << dir;
            else if (!scriptDir.isEmpty())
                folders << QDir(scriptDir).filePath(dir);
        }
        if (!m_nsisInclude.isEmpty())
            folders << m_nsisInclude;
    }
    for (const QString &folder : folders) {
        // cleanPath makes "a/./b.nsh" and "a/b.nsh" the same cache key and the same entry in
        // searchHeaders' seen list.
        const QString path = QDir::cleanPath(folder.isEmpty() ? file : QDir(folder).filePath(file));
        // A folder is accepted only if the file there reads; the parse is cached, so searchHeaders
        // reuses it.
        if (header(path))
            return path;
    }
    return {};
}

NsisDefinition
NsisDefinitionFinder::searchHeaders(const NsisSymbolReader &script, const QString &scriptPath,
                                    const std::function<const NsisSymbol *(const NsisSymbolReader &)> &match)
{
    NsisDefinition result;
    result.status = NsisDefinition::NotFound;
    // Grows as headers are visited, so an !addincludedir in one header also applies to headers
    // queued after it.
    QStringList dirs = script.includeDirs();
    // Breadth first: what the script includes itself comes before what its headers include.
    std::deque<std::pair<QString, const NsisSymbolReader *>> queue{{scriptPath, &script}};
    // The script itself counts as seen, so a header including the script back does not read it
    // again.
    QStringList seen{QDir::cleanPath(scriptPath)};
    while (!queue.empty()) {
        // Copied out before pop_front destroys the front element.
        const auto [from, reader] = queue.front();
        queue.pop_front();
        for (const NsisSymbol &s : reader->symbols()) {
            if (s.kind != NsisSymbolKind::Include)
                continue;
            const QString path = resolveInclude(s.name, from, scriptPath, dirs);
            if (path.isEmpty() || seen.contains(path))
                continue;
            seen << path;
            const Header *h = header(path);
            if (!h)
                continue;
            // The first header in breadth-first order that matches wins; its own includes are
            // never queued.
            if (const NsisSymbol *found = match(h->symbols)) {
                result.status = NsisDefinition::Found;
                result.file = path;
                result.kind = found->kind;
                result.place = found->place;
                return result;
            }
            dirs << h->symbols.includeDirs();
            // The pointer targets a Header owned by a unique_ptr, so it stays valid while
            // m_headers grows; only the clear at the next find releases it.
            queue.emplace_back(path, &h->symbols);
        }
    }
    return result;
}

NsisDefinition NsisDefinitionFinder::find(const NsisSymbolReader &script, const QString &scriptPath, int line,
                                          QStringView lineText, int column)
{
    m_headers.clear(); // headers are read afresh for every lookup: they may have changed on disk
    NsisDefinition result;
    const NsisWordSpan span = nsisWordAt(lineText, column, *m_keywords);

    TSynNSISSyn scanner(m_keywords);
    const int state = script.startState(line);
    const NsisLineArgs scanned = nsisLineArgs(scanner, lineText, state & 0xff);
    const std::vector<NsisArg> &args = scanned.args;
    // The first argument is taken as the command only when the line starts in scanner state 0 and
    // it is unquoted.
    const QString command = state == 0 && !args.empty() && !args.front().quoted ? args.front().text : QString();
    int argIndex = -1;
    // Both ends are inclusive, so a caret just after an argument still selects it; when ranges
    // touch, the later argument wins.
    for (int i = 0; i < int(args.size()); ++i)
        if (args[std::size_t(i)].start <= column && column <= args[std::size_t(i)].end)
            argIndex = i;

    // On an !include line anything leads to the header.
    if (is(command, u"!include")) {
        // Unquoted options such as /NONFATAL are skipped; the first other argument names the
        // header. A line holding only options falls through to the checks below.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (!args[i].quoted && args[i].text.startsWith(u'/'))
                continue;
            result.word = args[i].text;
            // With no including file, the script's own folder comes first.
            const QString path = resolveInclude(args[i].text, QString(), scriptPath, script.includeDirs());
            if (path.isEmpty()) {
                result.status = NsisDefinition::HeaderMissing;
            } else {
                result.status = NsisDefinition::Found;
                result.file = path;
                result.kind = NsisSymbolKind::Include;
                result.place = {0, 0, 0};
            }
            return result;
        }
    }
    if (span.isEmpty() && argIndex < 0)
        return result;

    using K = NsisSymbolKind;
    QString name = lineText.mid(span.start, span.end - span.start).toString();
    std::vector<K> kinds;
    bool label = false;
    const QString arg = argIndex >= 0 ? args[std::size_t(argIndex)].text : QString();
    // "${SecMain}" has size 10, and mid(2, 7) gives "SecMain".
    if (span.kind == NsisWordKind::Define) {
        name = name.mid(2, name.size() - 3);
        kinds = {K::Define, K::Macro, K::Section, K::SectionGroup};
    } else if (span.kind == NsisWordKind::Variable) {
        name = name.mid(1);
        kinds = {K::Variable};
    } else if (argIndex == 1 && is(command, u"Call")) {
        name = arg;
        // "Call :name" calls a label rather than a function.
        if (name.startsWith(u':')) {
            name = name.mid(1);
            label = true;
        } else {
            kinds = {K::Function};
        }
    } else if (argIndex == 1 && is(command, u"!insertmacro")) {
        name = arg;
        kinds = {K::Macro};
    } else if (argIndex > 0 && isJump(command)) {
        name = arg;
        label = true;
    } else {
        // An unclassified word is tried as a label first, then as every symbol kind.
        if (span.isEmpty())
            return result;
        kinds = {K::Function, K::Macro, K::Define, K::Variable, K::Section, K::SectionGroup, K::PageEx};
        label = true;
    }
    result.word = name;
    if (name.isEmpty())
        return result;
    // Labels are looked for only in the script, never in headers.
    if (label) {
        if (const NsisSymbol *s = findLabel(script, line, name)) {
            result.status = NsisDefinition::Found;
            result.kind = s->kind;
            result.place = s->place;
            return result;
        }
    }
    // A jump target with no matching label ends here as NotFound; headers are not searched.
    if (kinds.empty()) {
        result.status = NsisDefinition::NotFound;
        return result;
    }
    auto match = [&](const NsisSymbolReader &r) -> const NsisSymbol * {
        for (K k : kinds)
            if (const NsisSymbol *s = findSymbol(r, {k}, name))
                return s;
        return nullptr;
    };
    // Any match in the script beats one in a header; within a file the order of kinds decides.
    if (const NsisSymbol *s = match(script)) {
        result.status = NsisDefinition::Found;
        result.kind = s->kind;
        result.place = s->place;
        return result;
    }
    NsisDefinition inHeaders = searchHeaders(script, scriptPath, match);
    inHeaders.word = name;
    return inHeaders;
}

std::optional<QString> nsisReadTextFile(const QString &path)
{
    const QFileInfo info(path);
    // Files over 16 MB and anything that is not a regular file are refused before opening.
    if (!info.isFile() || info.size() > 16 * 1024 * 1024)
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeText(f.readAll()).text;
}

QString nsisIncludeFolder(const QString &installDir)
{
    if (installDir.isEmpty())
        return {};
    // The portable or Windows layout is tried before the Unix prefix layout; the first existing
    // folder wins.
    for (const QString &candidate : {QStringLiteral("Include"), QStringLiteral("../share/nsis/Include")}) {
        const QString dir = QDir::cleanPath(QDir(installDir).filePath(candidate));
        if (QFileInfo(dir).isDir())
            return dir;
    }
    return {};
}
