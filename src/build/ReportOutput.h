#pragma once
#include <QByteArray>
#include <QStringList>

class ReportPane;

// A child's output, decoded piece by piece straight into the pane, then the extra lines.
void showReportInPane(ReportPane &pane, const QByteArray &output, const QStringList &extraLines = {});
