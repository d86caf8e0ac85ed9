#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Writes a fixture file, making its folder; executable for stand-in programs.
inline void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// Restores an environment variable whatever the test does to it.
struct EnvGuard {
    QByteArray name, value;
    bool wasSet;
    explicit EnvGuard(const char *n)
        : name(n)
        , value(qgetenv(n))
        , wasSet(qEnvironmentVariableIsSet(n))
    {}
    ~EnvGuard()
    {
        if (wasSet)
            qputenv(name.constData(), value);
        else
            qunsetenv(name.constData());
    }
};
