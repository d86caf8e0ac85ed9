#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// NSIS lines as plain data. The reader and the [Code] translator say what each argument is;
// only the writer turns them into text (NsisWriter.h: writeNsisCode), and it quotes every text
// argument there, so no text of the input can end a string or a line early.
struct NsisArg {
    enum class Kind {
        Word, // the converter's own token: an instruction, flag, root key, variable, LogicLib test
        Text, // NSIS content (constants mapped, '$' doubled), quoted for its place by the writer
    };
    Kind kind = Kind::Word;
    QString text;
    bool operator==(const NsisArg &) const = default;
};

struct NsisLine {
    int depth = 0;        // blocks it sits in (LogicLib, Function), two spaces each
    QList<NsisArg> args;  // the instruction and its arguments; empty for a comment or blank line
    QString comment;      // text of the input for a comment after the arguments or on its own line
    bool commentOnly = false; // a comment line: no arguments; without them and this, a blank line

    NsisLine() = default;
    // Starts a line with an instruction of the converter's own ("File", "${If}", "WriteRegStr").
    explicit NsisLine(const QString &instruction) { args.append({NsisArg::Kind::Word, instruction}); }
    explicit NsisLine(const char *instruction)
        : NsisLine(QString::fromLatin1(instruction))
    {}

    NsisLine &word(const QString &w) &
    {
        args.append({NsisArg::Kind::Word, w});
        return *this;
    }
    NsisLine &&word(const QString &w) && { return std::move(word(w)); }
    NsisLine &word(const char *w) & { return word(QString::fromLatin1(w)); }
    NsisLine &&word(const char *w) && { return std::move(word(QString::fromLatin1(w))); }
    NsisLine &text(const QString &content) &
    {
        args.append({NsisArg::Kind::Text, content});
        return *this;
    }
    NsisLine &&text(const QString &content) && { return std::move(text(content)); }
    NsisLine &add(const QList<NsisArg> &more) &
    {
        args.append(more);
        return *this;
    }
    NsisLine &&add(const QList<NsisArg> &more) && { return std::move(add(more)); }
    NsisLine &&withComment(const QString &c) &&
    {
        comment = c;
        return std::move(*this);
    }

    static NsisLine commentLine(const QString &c)
    {
        NsisLine l;
        l.comment = c;
        l.commentOnly = true;
        return l;
    }
    static NsisLine blank() { return {}; }
    bool operator==(const NsisLine &) const = default;
};

using NsisCode = QList<NsisLine>;

// The lines one block deeper (or by levels).
inline NsisCode indented(NsisCode code, int by = 1)
{
    for (NsisLine &l : code)
        l.depth += by;
    return code;
}
