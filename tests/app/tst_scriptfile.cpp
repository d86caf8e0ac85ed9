/*
 * Tests the script file functions: line-break detection, byte-exact round trips across encodings,
 * error reports when a read or write fails, and how a save keeps a file's inode, mode, owner,
 * group and extended attributes. Some tests start a separate save helper program, kill it either
 * on entry to a chosen system call (through strace) or after a random delay, and then check that
 * the file holds the old or the new text, or that earlierCopyOf finds a copy holding the old text.
 * Fixtures live in m_dir, which every test shares, or in a test's own QTemporaryDir when
 * permission or environment changes must stay local. Tests that need a second user skip unless run
 * as root, switch effective ids around a single save, and restore them before checking results.
 */
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "app/ScriptFile.h"
#include "core/SafeFile.h"

namespace {
// Owner and group id given to fixtures, and used for seteuid or setpriv, whenever a test needs a
// user other than the one running it; it equals the literal 65534 that some tests write out.
constexpr uid_t kNobody = 65534;

// A script of about size bytes, line after line.
QByteArray bigScript(qint64 size)
{
    // The loop stops once the size reaches or passes size, so the result can overrun by up to one
    // line; the 64 spare bytes reserved cover that last line. A size of 0 or less gives an empty
    // array.
    QByteArray out;
    out.reserve(size + 64);
    for (int line = 0; out.size() < size; ++line)
        out += "DetailPrint \"line " + QByteArray::number(line) + " of a long script\"\r\n";
    return out;
}

QStringList folderEntries(const QString &dir)
{
    // Files only, hidden ones included because temporaries and copies start with a dot, sorted by
    // name so two listings of the same folder compare equal.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray attribute(const QString &path, const char *name)
{
    char value[256];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return n < 0 ? QByteArray("<none>") : QByteArray(value, n);
}

// An access ACL as the kernel stores it: version 2, then (tag, permissions, id) entries.
QByteArray accessAcl(uid_t user)
{
    // le32 writes the low 16 bits first through le16, so each value comes out least significant
    // byte first. A 4-byte header plus five 8-byte entries gives 44 bytes. Only the second entry
    // carries the given user; the others carry 0xFFFFFFFF.
    QByteArray acl;
    auto le16 = [&](quint16 v) { acl.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto le32 = [&](quint32 v) { le16(quint16(v & 0xFFFF)), le16(quint16(v >> 16)); };
    le32(2);
    const struct {
        quint16 tag, perm;
        quint32 id;
    } entries[] = {{0x01, 6, 0xFFFFFFFF},
                   {0x02, 6, quint32(user)},
                   {0x04, 4, 0xFFFFFFFF},
                   {0x10, 6, 0xFFFFFFFF},
                   {0x20, 4, 0xFFFFFFFF}};
    for (const auto &e : entries) {
        le16(e.tag);
        le16(e.perm);
        le32(e.id);
    }
    return acl;
}
} // namespace

class TestScriptFile : public QObject
{
    Q_OBJECT
private:
    // Lives for the whole run and is shared by every test function, so names written here (rt.nsi,
    // FILE, FOLDER, the per-kind folders, pipe.nsi) persist from one row or test to the next.
    QTemporaryDir m_dir;
    // Creates or truncates name under m_dir and returns the full path. Any failure ends the whole
    // run through qFatal, not just one row.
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
        // An open failure yields the marker "<unreadable>", so a comparison fails visibly instead
        // of matching an expected empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // Rewrites a fixture in place, so hard links keep sharing it.
    static void overwrite(const QString &path, const QByteArray &bytes)
    {
        // Opening the existing path with Truncate reuses its inode instead of creating a new one,
        // unlike a save that replaces the file.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot rewrite fixture");
    }
    // The save helper, as nobody when asked; it prints "r" just before it saves.
    static void startHelper(QProcess &helper, const QStringList &arguments, bool asNobody)
    {
        // setpriv sets both real and effective uid and gid to 65534 and drops supplementary groups
        // before running the helper, so the save has only that user's rights. SAVE_HELPER is a
        // string macro naming the helper program; arguments follow it.
        if (asNobody)
            helper.start(QStringLiteral("setpriv"),
                         QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", SAVE_HELPER} + arguments);
        else
            helper.start(QStringLiteral(SAVE_HELPER), arguments);
    }

private slots:
    // A single style wins only when it is the only one present. Any mix, and a text with no break
    // at all, gives CrLf.
    void detectStyle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::newRow("crlf") << "a\r\nb\r\n" << int(LineBreakStyle::CrLf);
        QTest::newRow("lf") << "a\nb\n" << int(LineBreakStyle::Lf);
        QTest::newRow("cr") << "a\rb\r" << int(LineBreakStyle::Cr);
        QTest::newRow("mixed lf and crlf") << "a\nb\r\n" << int(LineBreakStyle::CrLf);
        // CrLf wins even though neither style in this mix is CrLf.
        QTest::newRow("mixed lf and cr") << "a\nb\r" << int(LineBreakStyle::CrLf);
        QTest::newRow("no break") << "a" << int(LineBreakStyle::CrLf);
        QTest::newRow("empty") << "" << int(LineBreakStyle::CrLf);
    }
    void detectStyle()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        // Compared as int because the data column holds the enum as int.
        QCOMPARE(int(detectLineBreakStyle(text)), style);
    }

    // Opening and saving without an edit writes back the same bytes.
    void roundTrip_data()
    {
        // The encoding column is what readScriptFile must detect. The bytes column is what
        // scriptBytes must rebuild from the decoded text without any edit.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::newRow("crlf") << QByteArray("Name \"x\"\r\nSection\r\nSectionEnd\r\n") << int(TextEncoding::Utf8);
        QTest::newRow("lf") << QByteArray("Name \"x\"\nSection\n") << int(TextEncoding::Utf8);
        QTest::newRow("cr") << QByteArray("Name \"x\"\rSection\r") << int(TextEncoding::Utf8);
        // Every break must come back exactly as it was, so reading keeps mixed breaks and does not
        // normalize them.
        QTest::newRow("mixed") << QByteArray("a\nb\r\nc\rd\n") << int(TextEncoding::Utf8);
        QTest::newRow("no final break") << QByteArray("a\r\nlast") << int(TextEncoding::Utf8);
        QTest::newRow("utf8 with bom") << QByteArray("\xEF\xBB\xBF"
                                                     "Caption \"\xC3\xA9t\xC3\xA9\"\r\n")
                                       << int(TextEncoding::Utf8Bom);
        // Lone high bytes are not valid UTF-8, so the file reads as Latin1, and every byte, \x80
        // and \xFF included, must be written back.
        QTest::newRow("latin1 bytes") << QByteArray("Caption \"\xE9t\xE9\x80\xFF\"\r\n") << int(TextEncoding::Latin1);
        QTest::newRow("empty") << QByteArray() << int(TextEncoding::Utf8);
        // The length is given explicitly because the data contains NUL bytes, which would end a C
        // string early: 2 BOM bytes plus six 2-byte units make 14.
        QTest::newRow("utf16 le bom") << QByteArray("\xFF\xFEN\0a\0\xE9\0\xAC\x20\r\0\n\0", 14)
                                      << int(TextEncoding::Utf16Le);
        // Almost all of this text is valid UTF-8 except one byte. Detection must still say Utf8,
        // and the save must reproduce that byte unchanged.
        QTest::newRow("utf-8 with a stray byte") << QByteArray("Name \"Gr\xC3\xB6\xC3\x9F"
                                                               "e \xE2\x80\x93 Caf\xC3\xA9\xE9\"\r\n")
                                                 << int(TextEncoding::Utf8);
        // Without a BOM, the byte order must be told from the data alone. The two rows differ only
        // in which half of each unit carries the zero bytes.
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
        // Each row overwrites the same rt.nsi. scriptBytes is checked in memory before
        // writeScriptFile runs, so a mismatch shows whether encoding or writing went wrong.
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
        // Only the break added after the last line follows the style. The "\r\n" already inside
        // the text stays as it is, as the lf row "a\r\nb\n" shows.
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
        // An empty text gets no break at all, whatever the style.
        QCOMPARE(scriptBytes(QString(), format), QByteArray());
    }

    // With Latin1 noted, a character that fits one byte stays one byte, while one beyond Latin-1
    // is written as its UTF-8 bytes instead of being lost. The CRLF expected after each row comes
    // from the default style of a fresh ScriptText.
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

    // Each kind builds a different path that cannot be read. The reason column is a fragment the
    // error text must contain.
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
        // For "missing", nothing is created at this path.
        QString path = m_dir.filePath(kind);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(m_dir.path()).mkpath(kind));
        } else if (kind == QLatin1String("binary")) {
            // Eight bytes with NULs among them; the length is passed because of those NULs.
            path = write(kind, QByteArray("MZ\x90\0\x03\0\0\0", 8));
        } else if (kind == QLatin1String("huge")) {
            // 50 MB is far above the 16 MB limit that tooLargeSizeIsExact reports.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(50 * 1024 * 1024)); // sparse: 50 MB without writing them
        }
        ScriptText script;
        // A sentinel text: a failed read must leave the caller's ScriptText as it was, so the open
        // document keeps its current text.
        script.text = QStringLiteral("untouched");
        QString error;
        QVERIFY(!readScriptFile(path, &script, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // The error must name the path as well as the reason.
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(script.text, QStringLiteral("untouched"));
    }

    // Three targets that cannot take a file: an empty path, an existing folder, and a path under a
    // regular file.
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
        // FILE is rewritten on every row and FOLDER is made if missing. The check on FILE matters
        // most in the "inside a file" row, where FILE is the would-be parent.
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
        // sameInode is true where the save must rewrite the file in place. The other rows may
        // replace the file with a new one, as long as mode, owner and group carry over.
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
        // Only root can chown a file to another user.
        if (kind == QLatin1String("otherowner") && !root)
            QSKIP("needs root to give the file to another user");
        // Each kind gets its own subfolder, so the final entry count sees only that row's files.
        QDir(m_dir.path()).mkpath(kind);
        const QString dir = m_dir.filePath(kind);
        QString file = write(kind + QStringLiteral("/s.nsi"), "old text\n");
        // An explicit mode, because the check after the save compares against 0640 exactly, and
        // the creation mode would otherwise depend on the umask.
        QVERIFY(::chmod(QFile::encodeName(file), 0640) == 0);
        QString other;
        if (kind == QLatin1String("hardlink")) {
            other = dir + QStringLiteral("/other-name.nsi");
            QVERIFY(::link(QFile::encodeName(file), QFile::encodeName(other)) == 0);
        } else if (kind == QLatin1String("symlink")) {
            // The link link.nsi points at s.nsi by a relative name. The save goes through the
            // link, other names the target so its content can be read after the save, and the link
            // must still be a link afterwards.
            other = file;
            file = dir + QStringLiteral("/link.nsi");
            QVERIFY(QFile::link(QStringLiteral("s.nsi"), file));
        } else if (kind == QLatin1String("otherowner")) {
            // The save still runs as root here, and must keep the foreign owner and group.
            QVERIFY(::chown(QFile::encodeName(file), 65534, 65534) == 0);
        } else if (kind == QLatin1String("rofolder")) {
            // Root writes any folder: the save then runs as the file's owner, another user,
            // whose state folder takes the copy of the earlier text.
            if (root) {
                // The state folder belongs to the other user, who then runs the save, so the
                // earlier-text copy can land there. m_dir is set to 0711 so that user can pass
                // through it to reach the file.
                const QString state = m_dir.filePath(QStringLiteral("state"));
                QVERIFY(QDir().mkpath(state) && ::chown(QFile::encodeName(state), 65534, 65534) == 0);
                qputenv("XDG_STATE_HOME", QFile::encodeName(state));
                QVERIFY(::chown(QFile::encodeName(file), 65534, 65534) == 0
                        && ::chmod(QFile::encodeName(m_dir.path()), 0711) == 0);
            }
            // Only root may add entries to a 0555 folder, while the file itself stays writable by
            // its owner, so the save cannot put a new file beside it.
            QVERIFY(::chmod(QFile::encodeName(dir), 0555) == 0);
        }
        struct stat before, after;
        QVERIFY(::stat(QFile::encodeName(file), &before) == 0);
        QString error;
        // The effective gid is set before the uid, because once the uid is no longer 0 the process
        // cannot change its gid. Restoring goes the other way: uid 0 first, then the gid.
        const bool asOwner = root && kind == QLatin1String("rofolder");
        if (asOwner)
            QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        // The result is checked only after ids, environment and folder mode are restored. A
        // QVERIFY returns early, and would otherwise leave the folder read-only and the
        // environment changed for later rows.
        const bool ok = writeScriptFile(file, "new text\n", &error);
        if (asOwner)
            QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        qunsetenv("XDG_STATE_HOME");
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
        // The 07777 mask drops the file-type bits and keeps permission, setuid, setgid and sticky
        // bits.
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        // One entry means the file alone: no temporary and no earlier copy left behind. Hard link
        // and symlink rows also hold the second name.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 kind == QLatin1String("plain") || kind == QLatin1String("otherowner")
                         || kind == QLatin1String("rofolder")
                     ? 1
                     : 2);
    }

    // A save killed at any moment of an in-place rewrite leaves the old or the new text, or a
    // damaged file beside a whole copy of the old text that Open finds and offers back.
    void killDuringInPlaceSave_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("change"); // bytes added (deleted when negative)
        // The hard link forces an in-place rewrite. Adding 1 byte and deleting 40 make the new
        // text longer and shorter than the old, so both growth and truncation are cut off
        // part-way.
        QTest::newRow("hard link, a character added") << "hardlink" << 1;
        QTest::newRow("hard link, a line deleted") << "hardlink" << -40;
        QTest::newRow("read-only folder, a character added") << "rofolder" << 1;
    }
    void killDuringInPlaceSave()
    {
        QFETCH(QString, kind);
        QFETCH(int, change);
        const bool roFolder = kind == QLatin1String("rofolder");
        if (roFolder && ::geteuid() != 0)
            QSKIP("needs root to run the save as another user");
        // A test-local folder, so permissions and the state folder do not reach m_dir.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("scripts"));
        const QString state = dir.filePath(QStringLiteral("state"));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(state));
        const QString file = folder + QStringLiteral("/big.nsi");
        // 3 MB makes one save last long enough for random kills to land in the middle of writing.
        const QByteArray old = bigScript(3 * 1024 * 1024);
        QByteArray changed = old;
        // The change sits a third of the way in, so every byte after it shifts position.
        if (change > 0)
            changed.insert(old.size() / 3, QByteArray(change, 'x'));
        else
            changed.remove(old.size() / 3, -change);
        // overwrite keeps the inode, so a hard link made below still shares the file in every
        // later round.
        overwrite(file, old);
        // The helper reads the new text from this file and saves it over its first argument.
        const QString content = dir.filePath(QStringLiteral("content"));
        overwrite(content, changed);
        // The other user owns the file and the state folder, the test folder is 0755 so that user
        // can reach them, and the scripts folder is 0555 so no file can be created beside the
        // script: the earlier copy has to go to the state folder.
        if (roFolder) {
            QVERIFY(::chmod(QFile::encodeName(dir.path()), 0755) == 0);
            QVERIFY(::chown(QFile::encodeName(file), kNobody, kNobody) == 0);
            QVERIFY(::chown(QFile::encodeName(state), kNobody, kNobody) == 0);
            QVERIFY(::chmod(QFile::encodeName(folder), 0555) == 0);
        } else {
            QVERIFY(::link(QFile::encodeName(file), QFile::encodeName(folder + QStringLiteral("/other.nsi"))) == 0);
        }
        // The previous value is kept so the scope guard can restore it. The guard also reopens the
        // folder on every way out, early QVERIFY returns included.
        const QByteArray oldState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state));
        const auto restoreEnv = qScopeGuard([&] {
            qputenv("XDG_STATE_HOME", oldState);
            ::chmod(QFile::encodeName(folder), 0755);
        });

        // One whole save first: how long it takes sets the range of the kills.
        QProcess helper;
        // The helper prints "r" just before saving. The clock starts once that arrives, so saveUs
        // measures mostly the save itself. It has a floor of 1000 us: a 400 us save counts as
        // 1000, which keeps the random bound above zero.
        QElapsedTimer clock;
        startHelper(helper, {file, content}, roFolder);
        QVERIFY(helper.waitForReadyRead(10000));
        clock.start();
        QVERIFY(helper.waitForFinished(30000));
        const qint64 saveUs = qMax<qint64>(clock.nsecsElapsed() / 1000, 1000);
        QCOMPARE(helper.exitCode(), 0);
        QCOMPARE(readBytes(file), changed);
        // A save that finishes must leave no copy of the earlier text.
        QVERIFY(earlierCopyOf(file).isEmpty());

        // The kills: at the entry of every call the save makes to the file system, through
        // strace, then at random moments.
        const QStringList calls = {"openat", "pwrite64", "fallocate", "ftruncate",
                                   "fsync",  "rename",   "unlink",    "close"};
        // Each pair names a call and its n-th entry, counted from the start of the helper process,
        // kept only once the save has begun.
        QList<QPair<QString, int>> points;
        const QString log = state + QStringLiteral("/calls");
        // Without strace, the test runs only the ten random-delay rounds.
        const bool traced = !QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty();
        if (traced) {
            overwrite(file, old);
            QProcess tracer;
            // write is traced too, so the helper's write of "r" to standard output shows in the
            // log and marks where the save starts.
            const QStringList arguments = {"-o",        log,  "-e",   "trace=write," + calls.join(','),
                                           SAVE_HELPER, file, content};
            if (roFolder)
                tracer.start(QStringLiteral("setpriv"),
                             QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "strace"} + arguments);
            else
                tracer.start(QStringLiteral("strace"), arguments);
            QVERIFY(tracer.waitForFinished(30000));
            QFile lines(log);
            QVERIFY(lines.open(QIODevice::ReadOnly));
            QHash<QString, int> seen;
            bool saving = false;
            for (const QByteArray &line : lines.readAll().split('\n')) {
                const QString call = QString::fromLatin1(line.left(line.indexOf('(')));
                // seen counts every entry of a call, including startup ones, to match strace's
                // when= numbering. If openat appears five times before "r" and twice after, the
                // points are (openat, 6) and (openat, 7). ++seen[call] is never zero, so the &&
                // only adds the saving test.
                if (line.startsWith("write(1, \"r\""))
                    saving = true;
                else if (calls.contains(call) && ++seen[call] && saving)
                    points << qMakePair(call, seen[call]);
            }
            // More than five points shows the trace covered the save and not just startup.
            QVERIFY(points.size() > 5);
        }
        // The seed goes into every random round's message, so a failing run can be repeated.
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        const QByteArray name = QFile::encodeName(file);
        int damaged = 0, copies = 0;
        // One round per traced point, then ten rounds at random delays.
        const qsizetype rounds = points.size() + 10;
        for (qsizetype round = 0; round < rounds; ++round) {
            // Every round starts again from the old text on the same inode.
            overwrite(file, old);
            QString where;
            if (round < points.size()) {
                const auto &[call, nth] = points.at(round);
                where = QStringLiteral("killed entering %1 #%2").arg(call).arg(nth);
                // strace delivers SIGKILL to the helper on the nth entry of that call, so the save
                // dies before the call runs. Its own output is discarded.
                QStringList arguments = {"-o", "/dev/null",
                                         "-e", "trace=" + call,
                                         "-e", QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(nth)};
                if (roFolder)
                    arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "strace"} + arguments;
                helper.start(roFolder ? QStringLiteral("setpriv") : QStringLiteral("strace"),
                             arguments << SAVE_HELPER << file << content);
                QVERIFY(helper.waitForFinished(30000));
            } else {
                // A delay from 0 up to just under saveUs. A kill that lands after the helper has
                // already finished should leave the changed text.
                const quint32 delay = random.bounded(quint32(saveUs));
                where = QStringLiteral("killed %1 us into the save (seed %2)").arg(delay).arg(seed);
                startHelper(helper, {file, content}, roFolder);
                QVERIFY(helper.waitForReadyRead(10000));
                QThread::usleep(delay);
                ::kill(pid_t(helper.processId()), SIGKILL);
                QVERIFY(helper.waitForFinished(30000));
            }
            const QByteArray now = readBytes(file);
            const QString copy = earlierCopyOf(file);
            // A copy must sit beside the file in the hard link case, or in the state folder for
            // the read-only folder, and hold exactly the old text.
            if (!copy.isEmpty()) {
                ++copies;
                QVERIFY2(copy.startsWith(roFolder ? state : folder), qPrintable(copy));
                QVERIFY2(readBytes(copy) == old, qPrintable(where));
            }
            // Text that is neither old nor new counts as damaged, and is allowed only when a copy
            // of the old text exists.
            if (now != old && now != changed) {
                ++damaged;
                QVERIFY2(!copy.isEmpty(), qPrintable(where + QStringLiteral(": damaged and no copy")));
            }
            // Copies are cleared so earlierCopyOf in the next round cannot find one left over from
            // this round.
            removeEarlierCopies(file);
        }
        qInfo("%lld kills: %d left a copy, %d a damaged file (a save takes %lld us)", qint64(rounds), copies, damaged,
              saveUs);
    }

    // Past the file-size limit the save fails with a reason instead of the signal ending the
    // program; the file and its folder are as they were.
    void fileSizeLimitIsReported_data()
    {
        // Without a link the save may replace the file. With a hard link it must rewrite in place.
        // Both ways must report the limit.
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("replaced") << false;
        QTest::newRow("rewritten in place") << true;
    }
    void fileSizeLimitIsReported()
    {
        QFETCH(bool, hardLink);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.nsi"));
        overwrite(file, "Name small\r\n");
        if (hardLink)
            QVERIFY(::link(QFile::encodeName(file), QFile::encodeName(dir.filePath(QStringLiteral("o.nsi")))) == 0);
        const QString content = dir.filePath(QStringLiteral("content"));
        // 2 MB of new text against the 1048576-byte limit handed to the helper.
        overwrite(content, bigScript(2 * 1024 * 1024));
        const QStringList before = folderEntries(dir.path());
        QProcess helper;
        startHelper(helper, {"--file-size-limit", "1048576", file, content}, false);
        QVERIFY(helper.waitForFinished(30000));
        // NormalExit shows no signal ended the helper. It exits with code 1 and a message on
        // standard error.
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(helper.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("too large")) && said.contains(file), qPrintable(said));
        QCOMPARE(readBytes(file), QByteArray("Name small\r\n"));
        // The same listing before and after shows no temporary or copy was left.
        QCOMPARE(folderEntries(dir.path()), before);
    }

    // Extended attributes (an ACL among them) survive a save; where they cannot be given to a
    // new file, the file is rewritten in place and keeps them.
    void saveKeepsAttributes_data()
    {
        // sameInode is true only where the save runs as the file's owner with a security attribute
        // on the file, so there the file is rewritten in place.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<bool>("sameInode");
        QTest::newRow("user attribute") << "user.origin" << false << false;
        QTest::newRow("access ACL") << "system.posix_acl_access" << false << false;
        QTest::newRow("security attribute, saved by its owner") << "security.vellumix-test" << true << true;
        // The new file must not gain what the folder gives new files and the old one lacked.
        QTest::newRow("folder's default ACL, none on the file") << "system.posix_acl_default" << false << false;
    }
    void saveKeepsAttributes()
    {
        QFETCH(QString, name);
        QFETCH(bool, asNobody);
        QFETCH(bool, sameInode);
        if (::geteuid() != 0)
            QSKIP("needs root for security attributes and another user");
        QTemporaryDir dir;
        // 0777 lets the other user create files in this folder, so an in-place rewrite there is
        // not forced by the folder's permissions.
        QVERIFY(::chmod(QFile::encodeName(dir.path()), 0777) == 0);
        const QString file = dir.filePath(QStringLiteral("s.nsi"));
        overwrite(file, "old text\n");
        // For the default-ACL row, the ACL is set on the folder, and the file's access ACL is what
        // gets checked. System names take the binary ACL for kNobody; other names take the plain
        // value "kept".
        const bool onFolder = name.endsWith(QLatin1String("default"));
        const QByteArray key = onFolder ? QByteArray("system.posix_acl_access") : name.toLatin1();
        QByteArray value = name.startsWith(QLatin1String("system.")) ? accessAcl(kNobody) : QByteArray("kept");
        const QByteArray holder = QFile::encodeName(onFolder ? dir.path() : file);
        // File systems differ in which namespaces they accept, so a refusal skips the row and
        // gives the reason.
        if (::setxattr(holder.constData(), name.toLatin1().constData(), value.constData(), size_t(value.size()), 0)
            != 0)
            QSKIP(qPrintable(QStringLiteral("this file system takes no %1: %2").arg(name, qt_error_string(errno))));
        // The file had no access ACL before, so after the save it must still have none, even
        // though the folder offers a default one to new files.
        if (onFolder)
            value = "<none>";
        if (asNobody)
            QVERIFY(::chown(QFile::encodeName(file), kNobody, kNobody) == 0);
        struct stat before, after;
        QVERIFY(::stat(QFile::encodeName(file), &before) == 0);
        if (asNobody)
            QVERIFY(::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0);
        QString error;
        const bool ok = writeScriptFile(file, "new text\n", &error);
        if (asNobody)
            QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        QVERIFY2(ok, qPrintable(error));
        QVERIFY(::stat(QFile::encodeName(file), &after) == 0);
        QCOMPARE(readBytes(file), QByteArray("new text\n"));
        QCOMPARE(attribute(file, key.constData()), value);
        // The whole st_mode is compared, file type included, so a replaced file must match the old
        // one's mode bit for bit.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino == before.st_ino, sameInode);
        // Only the script remains: no temporary and no copy of the earlier text.
        QCOMPARE(folderEntries(dir.path()), QStringList{"s.nsi"});
    }

    // A save clears its folder of our temporary files that a killed save left: only ours,
    // older than a minute, of a process that is gone, and of this user.
    void staleTemporariesAreRemoved_data()
    {
        QTest::addColumn<QString>("name"); // PID: a process that has ended; LIVE: a running one
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<bool>("removed");
        // Only the first row meets every condition for removal. Each other row breaks exactly one:
        // age, a live process, owner, or the name pattern.
        QTest::newRow("ours, old, process gone") << ".s.nsi.PID-a1B2c3.vxtmp" << 120 << false << true;
        QTest::newRow("ours, recent") << ".s.nsi.PID-a1B2c3.vxtmp" << 10 << false << false;
        QTest::newRow("ours, process running") << ".s.nsi.LIVE-a1B2c3.vxtmp" << 120 << false << false;
        QTest::newRow("another user's") << ".s.nsi.PID-a1B2c3.vxtmp" << 120 << true << false;
        QTest::newRow("not our name") << ".s.nsi.a1B2c3" << 120 << false << false;
        QTest::newRow("a user's file") << "notes.PID-a1B2c3.txt" << 120 << false << false;
    }
    void staleTemporariesAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(int, ageSeconds);
        QFETCH(bool, otherUser);
        QFETCH(bool, removed);
        if (otherUser && ::geteuid() != 0)
            QSKIP("needs root to give a file to another user");
        // true is started and waited for, so its pid belongs to a process that has ended. LIVE
        // becomes 1, a process that runs as long as the system does.
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        const qint64 endedPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        name.replace(QStringLiteral("PID"), QString::number(endedPid));
        name.replace(QStringLiteral("LIVE"), QStringLiteral("1"));
        QTemporaryDir dir;
        const QString stale = dir.filePath(name);
        overwrite(stale, "half a save");
        // Both access and modification times are moved back. 120 seconds is past the one-minute
        // mark and 10 seconds is not.
        const struct timespec times[2] = {{time(nullptr) - ageSeconds, 0}, {time(nullptr) - ageSeconds, 0}};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), times, 0) == 0);
        if (otherUser)
            QVERIFY(::chown(QFile::encodeName(stale), kNobody, kNobody) == 0);
        QString error;
        // Saving another file, s.nsi, in the same folder is what runs the cleanup.
        QVERIFY2(writeScriptFile(dir.filePath(QStringLiteral("s.nsi")), "text\n", &error), qPrintable(error));
        QCOMPARE(!QFileInfo::exists(stale), removed);
    }

    // The too-large message tells the size apart from the limit, with no more digits than that takes.
    void tooLargeSizeIsExact_data()
    {
        // The number of decimals grows until size and limit differ. One byte over is about
        // 0.00000095 MB, which first shows at six places (16.000001). 40000 bytes is about 0.038
        // MB, which shows at two places (16.04). 17.3 MB differs at one.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("said");
        QTest::newRow("one byte over") << MaxScriptBytes + 1 << "16.000001 MB; the limit is 16.000000 MB";
        QTest::newRow("well over") << qint64(17.3 * 1024 * 1024) << "17.3 MB; the limit is 16.0 MB";
        QTest::newRow("just over") << MaxScriptBytes + 40000 << "16.04 MB; the limit is 16.00 MB";
    }
    void tooLargeSizeIsExact()
    {
        QFETCH(qint64, size);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("big.nsi")));
        // resize sets the exact size without writing data, so the check is on the reported size
        // only.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size));
        f.close();
        ScriptText script;
        QString error;
        QVERIFY(!readScriptFile(f.fileName(), &script, &error));
        QVERIFY2(error.contains(said), qPrintable(error));
    }

    // A name that is not UTF-8 is opened and saved back under the very same bytes, also when
    // a dialog hands it back with replacement marks.
    void nameThatIsNotUtf8()
    {
        QTemporaryDir dir;
        // The name holds bytes that are not valid UTF-8. The file is made with raw POSIX calls, so
        // exactly those bytes end up on disk.
        const QByteArray bytes = QFile::encodeName(dir.path()) + "/caf\xE9 \xFF.nsi";
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0 && ::write(fd, "Name old\n", 9) == 9 && ::close(fd) == 0);
        // pathFromBytes and pathBytes must round-trip the exact bytes. resolveShownName must map
        // the name with U+FFFD where each bad byte was back to that same path.
        const QString path = pathFromBytes(bytes);
        QCOMPARE(pathBytes(path), bytes);
        QCOMPARE(resolveShownName(dir.path() + QStringLiteral("/caf\uFFFD \uFFFD.nsi")), path);
        ScriptText script;
        QString error;
        QVERIFY2(readScriptFile(path, &script, &error), qPrintable(error));
        QCOMPARE(script.text, QStringLiteral("Name old\n"));
        QVERIFY2(writeScriptFile(path, "Name new\n", &error), qPrintable(error));
        // Reading back through the original byte name proves the save wrote to that name and not
        // to a re-encoded one.
        const int again = ::open(bytes.constData(), O_RDONLY);
        char read[16] = {};
        QVERIFY(again >= 0);
        QCOMPARE(::read(again, read, sizeof read), ssize_t(9));
        ::close(again);
        QCOMPARE(QByteArray(read, 9), QByteArray("Name new\n"));
        // Not through QDir: it leaves such names out.
        int entries = 0;
        // Counts names that do not start with a dot, which skips . and .. along with any hidden
        // temporary. Exactly one means no second file under another spelling of the name.
        if (DIR *listing = ::opendir(QFile::encodeName(dir.path()).constData())) {
            while (const dirent *e = ::readdir(listing))
                entries += e->d_name[0] != '.';
            ::closedir(listing);
        }
        QCOMPARE(entries, 1);
        ::unlink(bytes.constData());
    }

    // A named pipe is never opened as a script (that blocked for good) nor replaced by a file.
    void namedPipeIsLeftAlone()
    {
        // pipe.nsi is made in the shared m_dir, so the test removes it at the end.
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.nsi"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo), 0644) == 0);
        ScriptText script;
        QString error;
        QVERIFY(!readScriptFile(fifo, &script, &error));
        // The read must refuse before opening the pipe, and the write must refuse to replace it.
        // lstat afterwards confirms the path is still a pipe.
        QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
        QVERIFY(!writeScriptFile(fifo, "text\n", &error));
        QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(fifo), &st) == 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QFile::remove(fifo);
    }
};

// Runs every private slot as a test with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestScriptFile)
#include "tst_scriptfile.moc"
