#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Where a line of the converted script came from: its line in the .iss, and for a line
// pulled in by #include also the included file and the line there.
struct SourceRef {
    int line = 0;
    QString includedFile;
    int includedLine = 0;
};

// What the converter could not carry over, one note per thing, in .iss order.
class ConversionReport
{
public:
    enum class Kind { NotConverted, Partial };
    struct Note {
        SourceRef at;
        Kind kind;
        QString text;
    };

    void notConverted(const SourceRef &at, const QString &text);
    void partial(const SourceRef &at, const QString &text);
    void countConverted() { ++m_converted; }

    const QList<Note> &notes() const { return m_notes; }
    int converted() const { return m_converted; }
    int count(Kind kind) const;

    // A piece of the script quoted in a note, cut to a readable length.
    static QString excerpt(const QString &text);

    // Notes sorted by line, each as one report line ("Line 12: not converted: ...").
    QStringList lines(int limit) const;
    static QString noteLine(const Note &note);

private:
    QList<Note> m_notes;
    int m_converted = 0;
};
