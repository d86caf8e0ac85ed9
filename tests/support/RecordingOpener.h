#pragma once
#include <QList>
#include <QPair>
#include <QUrl>

#include "ui/Opener.h"

// Records what the desktop would have been asked to open.
class RecordingOpener : public Opener
{
public:
    QList<QPair<QString, QString>> files; // path, working folder
    QList<QUrl> urls;
    QString failure;     // what every request answers; empty: opened
    bool browser = true; // what canShowPages answers
    QString openFile(const QString &path, const QString &workingDirectory) override
    {
        files << qMakePair(path, workingDirectory);
        return failure;
    }
    QString openUrl(const QUrl &url) override
    {
        urls << url;
        return failure;
    }
    bool canShowPages() const override { return browser; }
};
