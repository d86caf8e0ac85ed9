#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "app/ScriptFile.h"

class TestScriptFile : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
        return path;
    }
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

private slots:
    void detectStyle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::newRow("crlf") << "a\r\nb\r\n" << int(LineBreakStyle::CrLf);
        QTest::newRow("lf") << "a\nb\n" << int(LineBreakStyle::Lf);
        QTest::newRow("cr") << "a\rb\r" << int(LineBreakStyle::Cr);
        QTest::newRow("mixed lf and crlf") << "a\nb\r\n" << int(LineBreakStyle::CrLf);
        QTest::newRow("mixed lf and cr") << "a\nb\r" << int(LineBreakStyle::CrLf);
        QTest::newRow("no break") << "a" << int(LineBreakStyle::CrLf);
        QTest::newRow("empty") << "" << int(LineBreakStyle::CrLf);
    }
    void detectStyle()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        QCOMPARE(int(detectLineBreakStyle(text)), style);
    }

    // Opening and saving without an edit writes back the same bytes.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::newRow("crlf") << QByteArray("Name \"x\"\r\nSection\r\nSectionEnd\r\n") << int(TextEncoding::Utf8);
        QTest::newRow("lf") << QByteArray("Name \"x\"\nSection\n") << int(TextEncoding::Utf8);
        QTest::newRow("cr") << QByteArray("Name \"x\"\rSection\r") << int(TextEncoding::Utf8);
        QTest::newRow("mixed") << QByteArray("a\nb\r\nc\rd\n") << int(TextEncoding::Utf8);
        QTest::newRow("no final break") << QByteArray("a\r\nlast") << int(TextEncoding::Utf8);
        QTest::newRow("utf8 with bom") << QByteArray("\xEF\xBB\xBF"
                                                     "Caption \"\xC3\xA9t\xC3\xA9\"\r\n")
                                       << int(TextEncoding::Utf8Bom);
        QTest::newRow("latin1 bytes") << QByteArray("Caption \"\xE9t\xE9\x80\xFF\"\r\n") << int(TextEncoding::Latin1);
        QTest::newRow("empty") << QByteArray() << int(TextEncoding::Utf8);
        QTest::newRow("utf16 le bom") << QByteArray("\xFF\xFEN\0a\0\xE9\0\xAC\x20\r\0\n\0", 14)
                                      << int(TextEncoding::Utf16Le);
        QTest::newRow("utf-8 with a stray byte") << QByteArray("Name \"Gr\xC3\xB6\xC3\x9F"
                                                               "e \xE2\x80\x93 Caf\xC3\xA9\xE9\"\r\n")
                                                 << int(TextEncoding::Utf8);
        QTest::newRow("utf16 le, no bom")
            << QByteArray("N\0a\0m\0e\0 \0\xE9\0\xAC\x20\r\0\n\0", 18) << int(TextEncoding::Utf16LeNoBom);
        QTest::newRow("utf16 be, no bom")
            << QByteArray("\0N\0a\0m\0e\x4E\x00\0\n", 12) << int(TextEncoding::Utf16BeNoBom);
        QTest::newRow("utf16 be bom") << QByteArray("\xFE\xFF\0N\0a\xD8\x3D\xDE\x00\0\n", 12)
                                      << int(TextEncoding::Utf16Be);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        const QString path = write(QStringLiteral("rt.nsi"), bytes);
        ScriptText script;
        QString error;
        QVERIFY2(readScriptFile(path, &script, &error), qPrintable(error));
        QCOMPARE(int(script.encoding), encoding);
        QCOMPARE(scriptBytes(script.text, script), bytes);
        QVERIFY2(writeScriptFile(path, scriptBytes(script.text, script), &error), qPrintable(error));
        QCOMPARE(readBytes(path), bytes);
    }

    // A text of our own gets a break of the noted style after its last line.
    void newTextEndsWithBreak_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("crlf") << int(LineBreakStyle::CrLf) << QByteArray("a\r\nb\r\n");
        QTest::newRow("lf") << int(LineBreakStyle::Lf) << QByteArray("a\r\nb\n");
        QTest::newRow("cr") << int(LineBreakStyle::Cr) << QByteArray("a\r\nb\r");
    }
    void newTextEndsWithBreak()
    {
        QFETCH(int, style);
        QFETCH(QByteArray, expected);
        ScriptText format;
        format.lineBreaks = LineBreakStyle(style);
        QCOMPARE(scriptBytes(QStringLiteral("a\r\nb"), format), expected);
        QCOMPARE(scriptBytes(QString(), format), QByteArray());
    }

    void typedCharacterBeyondLatin1_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("fits one byte") << QStringLiteral("\u00e9") << QByteArray("\xE9\r\n");
        QTest::newRow("needs utf-8") << QStringLiteral("\u20ac") << QByteArray("\xE2\x82\xAC\r\n");
    }
    void typedCharacterBeyondLatin1()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        ScriptText format;
        format.encoding = TextEncoding::Latin1;
        QCOMPARE(scriptBytes(text, format), bytes);
    }

    void readFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "does not exist";
        QTest::newRow("folder") << "folder"
                                << "folder";
        QTest::newRow("binary") << "binary"
                                << "binary";
        QTest::newRow("huge") << "huge"
                              << "too large";
    }
    void readFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString path = m_dir.filePath(kind);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(m_dir.path()).mkpath(kind));
        } else if (kind == QLatin1String("binary")) {
            path = write(kind, QByteArray("MZ\x90\0\x03\0\0\0", 8));
        } else if (kind == QLatin1String("huge")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(50 * 1024 * 1024)); // sparse: 50 MB without writing them
        }
        ScriptText script;
        script.text = QStringLiteral("untouched");
        QString error;
        QVERIFY(!readScriptFile(path, &script, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(script.text, QStringLiteral("untouched"));
    }

    void writeFailuresLeaveFileAlone_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("no file name") << QString();
        QTest::newRow("a folder") << "FOLDER";
        QTest::newRow("inside a file") << "FILE/child.nsi";
    }
    void writeFailuresLeaveFileAlone()
    {
        QFETCH(QString, target);
        const QString existing = write(QStringLiteral("FILE"), "original\r\n");
        QDir(m_dir.path()).mkpath(QStringLiteral("FOLDER"));
        const QString path = target.isEmpty() ? QString() : m_dir.filePath(target);
        QString error;
        QVERIFY(!writeScriptFile(path, "new text", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readBytes(existing), QByteArray("original\r\n"));
    }

    // Saving keeps what makes the file itself: its inode where the file must stay the same
    // object (hard links, a folder we cannot write), and its mode, owner and group always.
    void saveKeepsFileIdentity_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("sameInode");
        QTest::newRow("plain file, mode 0640") << "plain" << false;
        QTest::newRow("hard link") << "hardlink" << true;
        QTest::newRow("read-only folder, writable file") << "rofolder" << true;
        QTest::newRow("owned by another user") << "otherowner" << false;
        QTest::newRow("symbolic link") << "symlink" << false;
    }
    void saveKeepsFileIdentity()
    {
        QFETCH(QString, kind);
        QFETCH(bool, sameInode);
        const bool root = ::geteuid() == 0;
        if (kind == QLatin1String("otherowner") && !root)
            QSKIP("needs root to give the file to another user");
        QDir(m_dir.path()).mkpath(kind);
        const QString dir = m_dir.filePath(kind);
        QString file = write(kind + QStringLiteral("/s.nsi"), "old text\n");
        QVERIFY(::chmod(QFile::encodeName(file), 0640) == 0);
        QString other;
        if (kind == QLatin1String("hardlink")) {
            other = dir + QStringLiteral("/other-name.nsi");
            QVERIFY(::link(QFile::encodeName(file), QFile::encodeName(other)) == 0);
        } else if (kind == QLatin1String("symlink")) {
            other = file;
            file = dir + QStringLiteral("/link.nsi");
            QVERIFY(QFile::link(QStringLiteral("s.nsi"), file));
        } else if (kind == QLatin1String("otherowner")) {
            QVERIFY(::chown(QFile::encodeName(file), 65534, 65534) == 0);
        } else if (kind == QLatin1String("rofolder")) {
            // Root writes any folder: the save then runs as the file's owner, another user.
            if (root)
                QVERIFY(::chown(QFile::encodeName(file), 65534, 65534) == 0
                        && ::chmod(QFile::encodeName(m_dir.path()), 0711) == 0);
            QVERIFY(::chmod(QFile::encodeName(dir), 0555) == 0);
        }
        struct stat before, after;
        QVERIFY(::stat(QFile::encodeName(file), &before) == 0);
        QString error;
        const bool asOwner = root && kind == QLatin1String("rofolder");
        if (asOwner)
            QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        const bool ok = writeScriptFile(file, "new text\n", &error);
        if (asOwner)
            QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        ::chmod(QFile::encodeName(dir), 0755);
        QVERIFY2(ok, qPrintable(error));
        QVERIFY(::stat(QFile::encodeName(file), &after) == 0);
        QCOMPARE(readBytes(file), QByteArray("new text\n"));
        if (!other.isEmpty())
            QCOMPARE(readBytes(other), QByteArray("new text\n"));
        if (kind == QLatin1String("symlink"))
            QVERIFY(QFileInfo(file).isSymLink());
        if (sameInode)
            QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 kind == QLatin1String("plain") || kind == QLatin1String("otherowner")
                         || kind == QLatin1String("rofolder")
                     ? 1
                     : 2);
    }

    // A named pipe is never opened as a script (that blocked for good) nor replaced by a file.
    void namedPipeIsLeftAlone()
    {
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.nsi"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo), 0644) == 0);
        ScriptText script;
        QString error;
        QVERIFY(!readScriptFile(fifo, &script, &error));
        QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
        QVERIFY(!writeScriptFile(fifo, "text\n", &error));
        QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(fifo), &st) == 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QFile::remove(fifo);
    }
};

QTEST_GUILESS_MAIN(TestScriptFile)
#include "tst_scriptfile.moc"
