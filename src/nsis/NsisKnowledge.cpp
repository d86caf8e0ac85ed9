/*
 * Loads a tab-separated list of NSIS words and answers case-insensitive lookups on it. Each line
 * holds a word, a kind, a manual anchor, a usage and a summary. load checks the size limits and
 * hands the bytes to parse, which fills m_words in file order and m_index from each lowercased
 * word to its position; find goes through that index. nsisManualAnchor falls back to a plug-in's
 * entry for "Plugin::Function" calls, and nsisHelpWordAt trims the word taken at a text position.
 */
#include "nsis/NsisKnowledge.h"
#include "nsis/NsisWords.h"

#include <QFile>
#include <QFileInfo>

namespace {
QString unescape(QByteArrayView field)
{
    if (!field.contains('\\'))
        return QString::fromUtf8(field);
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // Only \n and \t become control characters; any other escaped character is kept as is
        // ("\\" gives "\"), and a lone trailing backslash stays.
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const char next = field[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return QString::fromUtf8(out);
}

} // namespace

NsisKnowledgeEntry::Kind NsisKnowledge::kindFromName(QStringView name)
{
    using K = NsisKnowledgeEntry::Kind;
    // Names must match exactly, case included; anything else is Other.
    static const std::pair<const char *, K> names[] = {
        {"attribute", K::Attribute}, {"instruction", K::Instruction}, {"directive", K::Directive},
        {"variable", K::Variable},   {"constant", K::Constant},       {"callback", K::Callback},
        {"plugin", K::Plugin},
    };
    for (const auto &[text, kind] : names)
        if (name == QLatin1String(text))
            return kind;
    return K::Other;
}

bool NsisKnowledge::load(const QString &path, QString *error)
{
    // Cleared first, so a failed load leaves the knowledge empty.
    m_words.clear();
    m_index.clear();
    m_skipped = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QFileInfo::exists(path) ? QStringLiteral("cannot read %1: %2").arg(path, f.errorString())
                                             : QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    if (f.size() > MaxFileBytes) {
        if (error)
            *error = QStringLiteral("%1 is larger than %2 MB").arg(path).arg(MaxFileBytes / (1024 * 1024));
        return false;
    }
    // Reading one byte past the limit catches a file that grew after the size check without
    // reading it all.
    const QByteArray data = f.read(MaxFileBytes + 1);
    if (data.size() > MaxFileBytes) { // a file still growing, or a device
        if (error)
            *error = QStringLiteral("%1 is larger than %2 MB").arg(path).arg(MaxFileBytes / (1024 * 1024));
        return false;
    }
    parse(data);
    return true;
}

void NsisKnowledge::parse(QByteArrayView data)
{
    m_words.clear();
    m_index.clear();
    m_skipped = 0;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArrayView line = data.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QByteArrayView fields[5];
        int count = 0;
        qsizetype from = 0;
        while (count < 5) {
            // At most five fields: the fourth tab is the last split, so "a\tb\tc\td\te\tf" gives
            // "e\tf" as the summary. Fields a short line lacks stay empty.
            const qsizetype tab = count < 4 ? line.indexOf('\t', from) : -1;
            fields[count++] = line.sliced(from, (tab < 0 ? line.size() : tab) - from);
            if (tab < 0)
                break;
            from = tab + 1;
        }
        const QByteArrayView word = fields[0].trimmed();
        // A line needs at least a word and a kind; shorter lines are counted in m_skipped.
        if (count < 2 || word.isEmpty() || word.size() > MaxWordLength) {
            ++m_skipped;
            continue;
        }
        NsisKnowledgeEntry info;
        info.word = QString::fromUtf8(word);
        info.kind = kindFromName(QString::fromUtf8(fields[1].trimmed()));
        // Each text field is cut to MaxFieldLength bytes before unescaping.
        info.anchor = unescape(fields[2].first(qMin(fields[2].size(), qsizetype(MaxFieldLength))));
        info.usage = unescape(fields[3].first(qMin(fields[3].size(), qsizetype(MaxFieldLength))));
        info.summary = unescape(fields[4].first(qMin(fields[4].size(), qsizetype(MaxFieldLength))));
        const QString key = info.word.toLower();
        // Later duplicates are dropped without being counted as skipped.
        if (m_index.contains(key)) // the first line of a word wins
            continue;
        m_index.insert(key, qsizetype(m_words.size()));
        m_words.push_back(std::move(info));
    }
}

const NsisKnowledgeEntry *NsisKnowledge::find(QStringView word) const
{
    if (word.isEmpty() || word.size() > MaxWordLength)
        return nullptr;
    const auto it = m_index.constFind(word.toString().toLower());
    // The pointer stays valid until the next load or parse clears m_words.
    return it == m_index.cend() ? nullptr : &m_words[std::size_t(*it)];
}

QString nsisManualAnchor(const NsisKnowledge &words, QStringView word)
{
    if (const NsisKnowledgeEntry *info = words.find(word))
        return info->anchor;
    // A plug-in call: the plug-in's own read-me.
    const qsizetype call = word.indexOf(QLatin1String("::"));
    if (call > 0)
        if (const NsisKnowledgeEntry *info = words.find(word.first(call)); info && info->kind == NsisKnowledgeEntry::Kind::Plugin)
            return info->anchor;
    return {};
}

QString nsisHelpWordAt(QStringView text, qsizetype position)
{
    if (position < 0 || position > text.size())
        return {};
    const NsisWordSpan span = nsisWordAt(text, position);
    qsizetype end = span.end;
    // "Loop:" and a sentence's full stop are not part of the word.
    while (end > span.start && (text[end - 1] == u':' || text[end - 1] == u'.'))
        --end;
    return text.sliced(span.start, end - span.start).toString();
}
