#pragma once
#include <QString>

#include <functional>
#include <vector>

class QColor;

// The window's report pane as commands see it: read-only text of whole lines, lines that lead
// somewhere, and a Stop button while a child runs. Lines count from 0 as the text's '\n' count them.
class ReportPane
{
public:
    virtual ~ReportPane() = default;

    virtual void clear() = 0;
    // Replaces the text piece by piece, then shows its end. lineCount is about how many lines
    // will come: a large report is held in a cheaper form.
    virtual void beginText(qsizetype lineCount) = 0;
    virtual void addText(const QString &piece) = 0;
    virtual void endText() = 0;
    // The whole text at once, shown from its end.
    void setText(const QString &text)
    {
        beginText(text.count(QLatin1Char('\n')));
        addText(text);
        endText();
    }
    // One more line after the text, its end in view.
    virtual void appendLine(const QString &line) = 0;
    virtual QString text() const = 0;

    // The caret on a line, scrolled into view; a line the pane does not have changes nothing.
    virtual void showLine(qsizetype line) = 0;

    // Lines drawn as links, with a pointing hand over them; a double-click or Enter on one calls
    // the handler with its line. New text ends them.
    virtual void setLinkLines(std::vector<bool> isLink) = 0;
    virtual bool isLinkLine(qsizetype line) const = 0;
    virtual void setLinkColor(const QColor &color) = 0;
    virtual void setLinkHandler(std::function<void(qsizetype line)> handler) = 0;

    // A Stop button beside the text while a child runs; a click calls stop.
    virtual void showStopButton(std::function<void()> stop) = 0;
    virtual void hideStopButton() = 0;
};
