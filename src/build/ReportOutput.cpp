/*
 * Streams a child's decoded output, then each extra line, into a ReportPane between beginText and
 * endText; an extra line gets a leading break only when text came before it.
 */
#include "build/ReportOutput.h"

#include "build/BuildReport.h"
#include "build/ProcessRunner.h"
#include "ui/ReportPane.h"

void showReportInPane(ReportPane &pane, const QByteArray &output, const QStringList &extraLines)
{
    pane.beginText(countLineBreaks(output) + extraLines.size());
    bool empty = true;
    forEachReportPiece(output, [&](const QString &piece) {
        pane.addText(piece);
        empty = false;
    });
    for (const QString &line : extraLines) {
        pane.addText(empty ? line : QLatin1Char('\n') + line);
        empty = false;
    }
    pane.endText();
}
