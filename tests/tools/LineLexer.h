/*
 * A minimal QScintilla custom lexer for tests. It scans each line of the requested range and uses
 * three styles: 0 by default, 2 for a whole line starting with ';', and 1 for Section, SectionEnd
 * or Name as a line's first word. Style 1 is bold in KeywordColor and style 2 is in CommentColor,
 * so tests can compare rendered colours against these constants.
 */
#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>

#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

inline const QColor KeywordColor(0, 0, 255);
inline const QColor CommentColor(0, 140, 0);

// Colours like the NSIS highlighter does: comment lines, and a bold keyword at a line's start.
class LineLexer : public QsciLexerCustom
{
public:
    LineLexer()
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        setDefaultFont(font);
        setFont(font, -1);
        font.setBold(true);
        setFont(font, 1);
        setColor(KeywordColor, 1);
        setColor(CommentColor, 2);
    }
    const char *language() const override { return "test"; }
    // Only styles 0 to 2 get names; any higher style number has an empty description.
    QString description(int style) const override { return style <= 2 ? QStringLiteral("s%1").arg(style) : QString(); }
    // One style byte per byte of text, handed over in one piece (ASCII fixtures: units are bytes).
    void styleText(int start, int end) override
    {
        const QString text = editor()->text(start, end);
        // Every byte starts at style 0, so the bytes the loop does not fill stay plain, including
        // each newline.
        QByteArray styles(end - start, 0);
        for (int lineStart = 0; lineStart < text.size();) {
            int lineEnd = int(text.indexOf(QLatin1Char('\n'), lineStart));
            if (lineEnd < 0)
                lineEnd = int(text.size());
            const QStringView line = QStringView(text).mid(lineStart, lineEnd - lineStart);
            // The word is everything before the first space. A line starting with a space
            // therefore yields an empty word, so an indented keyword is not styled. For "Section
            // Main", bytes 0 to 6 get style 1.
            const QStringView word = line.left(line.indexOf(QLatin1Char(' ')) < 0 ? line.size() : line.indexOf(QLatin1Char(' '))).trimmed();
            if (line.startsWith(QLatin1Char(';')))
                std::fill(styles.begin() + lineStart, styles.begin() + lineEnd, char(2));
            else if (word == QLatin1String("Section") || word == QLatin1String("SectionEnd") || word == QLatin1String("Name"))
                std::fill(styles.begin() + lineStart, styles.begin() + lineStart + word.size(), char(1));
            lineStart = lineEnd + 1;
        }
        startStyling(start);
        // startStyling sets where the style run begins, then SCI_SETSTYLINGEX applies all the
        // style bytes from there in one call.
        editor()->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, styles.size(), styles.constData());
    }
};
