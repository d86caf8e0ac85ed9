#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

// The whole report at once, scrolled so its last lines are in view.
void showInPane(QPlainTextEdit *pane, const QString &text);
// A child's output, decoded piece by piece straight into the pane, then the extra lines.
void showReportInPane(QPlainTextEdit *pane, const QByteArray &output, const QStringList &extraLines = {});
inline constexpr int PaneGroupingFrom = 4096; // lines; below this, one block per line
inline constexpr int PaneLinesPerBlock = 64;
