/*
 * Builds completion lists for NSIS scripts. nsisCompletionPrefix finds the part of a word typed
 * before the caret, and nsisScriptNames collects the script's own Function, !macro, !define and
 * Var names line by line. NsisCompletionWords merges words from a language, a knowledge file or a
 * plain list, and re-sorts and de-duplicates the whole list after every add. It keeps that order
 * so matches can binary-search the stored words and then the script's names, which come back
 * already sorted from nsisScriptNames.
 */
#include "nsis/NsisCompletion.h"

#include <algorithm>

#include "nsis/NsisKnowledge.h"
#include "nsis/NsisLanguage.h"

namespace {
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'!' || c == u':';
}

bool lessNoCase(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Ties under case-insensitive order fall back to exact order, so the sort is total: "Abc" and
    // "abc" compare equal ignoring case, then 'A' sorts before 'a', so "Abc" comes first.
    return c != 0 ? c < 0 : a < b;
}

void sortUnique(QStringList &words)
{
    std::sort(words.begin(), words.end(), lessNoCase);
    // std::unique drops only neighbours, which is why the sort comes first; it keeps the first of
    // each run, so with "Abc" and "abc" the list keeps "Abc".
    words.erase(std::unique(words.begin(), words.end(),
                            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                words.end());
}

// The next blank-separated token from pos, quotes taken off; pos moves past it.
QStringView nextToken(QStringView line, qsizetype &pos)
{
    while (pos < line.size() && line[pos].isSpace())
        ++pos;
    if (pos >= line.size())
        return {};
    const QChar q = line[pos];
    // A quoted token ends at the next matching quote or, if unclosed, at the line's end; pos then
    // lands one past the end, so the next call returns an empty view.
    if (q == u'"' || q == u'\'' || q == u'`') {
        const qsizetype end = line.indexOf(q, pos + 1);
        const qsizetype stop = end < 0 ? line.size() : end;
        const QStringView t = line.mid(pos + 1, stop - pos - 1);
        pos = stop + 1;
        return t;
    }
    const qsizetype from = pos;
    while (pos < line.size() && !line[pos].isSpace())
        ++pos;
    return line.mid(from, pos - from);
}

// A name worth offering: no blanks or sigils a completion could not type back.
bool plainName(QStringView name)
{
    // Empty names and names over 256 characters are never offered.
    if (name.isEmpty() || name.size() > 256)
        return false;
    return std::all_of(name.begin(), name.end(), isWordChar);
}
} // namespace

NsisCompletionPrefix nsisCompletionPrefix(QStringView line, qsizetype column)
{
    column = std::clamp<qsizetype>(column, 0, line.size());
    qsizetype start = column;
    // '$' and '{' are not word characters, so they are added back by hand below. For "  ${Fi" with
    // column 6, start walks back to 4, then steps over "${" to 2, and the prefix is "${Fi".
    while (start > 0 && isWordChar(line[start - 1]))
        --start;
    if (start >= 2 && line[start - 1] == u'{' && line[start - 2] == u'$')
        start -= 2;
    else if (start >= 1 && line[start - 1] == u'$')
        start -= 1;
    return {start, line.mid(start, column - start).toString()};
}

NsisScriptNames nsisScriptNames(QStringView script)
{
    NsisScriptNames out;
    qsizetype from = 0;
    while (from < script.size()) {
        qsizetype end = script.indexOf(u'\n', from);
        if (end < 0)
            end = script.size();
        const QStringView line = script.mid(from, end - from);
        from = end + 1;
        qsizetype pos = 0;
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        if (pos >= line.size())
            continue;
        // Most lines start with none of the four words; skip them before any token is cut.
        const char16_t first = line[pos].toLower().unicode();
        // Cheap first-letter filter, case folded: 'f' for Function, '!' for !macro and !define,
        // 'v' for Var.
        if (first != u'f' && first != u'!' && first != u'v')
            continue;
        const QStringView head = nextToken(line, pos);
        QStringView name;
        QString word;
        if (head.compare(u"Function", Qt::CaseInsensitive) == 0 || head.compare(u"!macro", Qt::CaseInsensitive) == 0) {
            name = nextToken(line, pos);
            if (plainName(name))
                word = name.toString();
        } else if (head.compare(u"!define", Qt::CaseInsensitive) == 0
                   || head.compare(u"Var", Qt::CaseInsensitive) == 0) {
            // Options such as /ifndef, /date or /GLOBAL come before the name.
            do
                name = nextToken(line, pos);
            while (name.startsWith(u'/'));
            // A head of three characters can only be "Var" here: "Var /GLOBAL count" gives
            // "$count" and "!define /ifndef VER" gives "${VER}". A line with nothing after its
            // options yields an empty name, which plainName rejects.
            if (plainName(name))
                word = head.size() == 3 ? u'$' + name.toString() : QStringLiteral("${") + name.toString() + u'}';
        }
        if (!word.isEmpty())
            out.words << word;
    }
    sortUnique(out.words);
    return out;
}

void NsisCompletionWords::addLanguage(const NsisLanguage &language)
{
    // All eight kinds are gathered first so the list is sorted once, not per kind.
    for (NsisWordKind kind :
         {NsisWordKind::Attribute, NsisWordKind::Instruction, NsisWordKind::CompileCommand, NsisWordKind::Variable,
          NsisWordKind::Callback, NsisWordKind::Parameter, NsisWordKind::Constant, NsisWordKind::Define})
        m_words << language.words(kind);
    sortWords();
}

void NsisCompletionWords::addKnowledge(const NsisKnowledge &knowledge)
{
    // Plug-in entries and words longer than the knowledge file's limit are not offered.
    for (const NsisKnowledgeEntry &e : knowledge.words())
        if (e.kind != NsisKnowledgeEntry::Kind::Plugin && e.word.size() <= NsisKnowledge::MaxWordLength)
            m_words << e.word;
    sortWords();
}

void NsisCompletionWords::add(const QStringList &words)
{
    m_words << words;
    sortWords();
}

void NsisCompletionWords::sortWords()
{
    // Keyword files may hold words no one would type; a word with a blank cannot come back from a list.
    m_words.removeIf([](const QString &w) { return w.isEmpty() || w.contains(u' '); });
    sortUnique(m_words);
}

QStringList NsisCompletionWords::matches(QStringView prefix, const NsisScriptNames &script) const
{
    QStringList out;
    auto takeFrom = [&](const QStringList &sorted) {
        // Since the list is sorted ignoring case, every word starting with prefix sits in one run.
        // lower_bound finds its first entry by comparing only each word's leading prefix.size()
        // characters.
        auto it = std::lower_bound(sorted.begin(), sorted.end(), prefix, [](const QString &w, QStringView p) {
            return QStringView(w).left(p.size()).compare(p, Qt::CaseInsensitive) < 0;
        });
        // out is shared by both calls, so the cap counts stored words and script names together.
        // If the stored words already fill MaxMatches, no script name is added.
        for (; it != sorted.end() && it->startsWith(prefix, Qt::CaseInsensitive) && out.size() < MaxMatches; ++it)
            out << *it;
    };
    takeFrom(m_words);
    const qsizetype own = out.size();
    takeFrom(script.words);
    // Re-sorted only when script names were added; this also drops a script name equal, ignoring
    // case, to a stored word.
    if (out.size() > own)
        sortUnique(out);
    return out;
}
