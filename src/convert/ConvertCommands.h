#pragma once
#include <QObject>
#include <QString>

#include "build/ProcessRunner.h"
#include "core/SafeFile.h"

class BuildCommands;
class Document;
class TForm2;
class WindowHost;

// Tools > InnoSetup Converter: the dialog, the converter run as a child of the build's runner,
// and the script it wrote loaded into the editor.
class ConvertCommands : public QObject
{
    Q_OBJECT
public:
    ConvertCommands(WindowHost &host, Document &document, BuildCommands &build, QObject *parent = nullptr);
    ~ConvertCommands() override;

    void iss2nsiActExecute();
    void SpeedButton1Click();

    // Made on first use with the host's window as parent, then kept.
    TForm2 *form2();

    static QString converterDir();
    static QString converterProgram();

private:
    void conversionFinished(const QString &field, const QString &converted, const FileStamp &before,
                            const ProcessRunner::Result &result);
    void deleteConverterHeader();

    WindowHost &m_host;
    Document &m_document;
    BuildCommands &m_build;
    TForm2 *m_form2 = nullptr;
};
