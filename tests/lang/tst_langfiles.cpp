/*
 * Checks the shipped language files under the source tree's Language folder, without any window.
 * Each file must be valid UTF-8 and carry every key english.lng carries, with a value that reads,
 * is not blank and keeps the English text's %n places. Its five menu captions must each mark one
 * letter, all different and neither s nor x. english.lng's ResourceStrings must also match the
 * texts built into the program, number for number in both directions. The helpers in the anonymous
 * namespace supply the folder, the literal-key rule, the place lists and a loader that only warns
 * on failure.
 */
#include <QFile>
#include <QtTest>

#include "core/TextCodec.h"
#include "lang/LangFile.h"
#include "lang/LangValue.h"
#include "lang/ResourceStrings.h"

namespace {
QString languageDir()
{
    // The folder comes from the VX_SOURCE_DIR environment variable; when it is unset the path
    // becomes "/Language/" at the file system root.
    return qEnvironmentVariable("VX_SOURCE_DIR") + QStringLiteral("/Language/");
}

// Keys used as written: the messages and the menu captions the main window reads itself.
bool isLiteral(const QString &section, const QString &key)
{
    static const QStringList menuKeys = {"File", "Edit", "Tools",           "Options",
                                         "Help", "Exit", "LangAct.Caption", "MRUAct.Caption"};
    // Any key of Messages counts as literal, but in TForm1 only the eight listed keys do; both the
    // section and the key compare without case.
    return section.compare(QLatin1String("Messages"), Qt::CaseInsensitive) == 0
           || (section.compare(QLatin1String("TForm1"), Qt::CaseInsensitive) == 0
               && menuKeys.contains(key, Qt::CaseInsensitive));
}

// The numbered places (%1, %2 ...) of a text, sorted; a translation must keep every one.
QStringList placeholders(const QString &text)
{
    QStringList found;
    // Only one digit is taken after %, so "%12" counts as "%1"; "Open %2 of %1" gives ["%1", "%2"]
    // after sorting, so a translation may reorder the places but must keep each one, repeats
    // included ("%1 %1" is not "%1").
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("%\\d")).globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

LangFile loadShipped(const QString &name)
{
    LangFile f;
    // A file that fails to load comes back empty, so everyKeyTranslated reports its keys as
    // missing instead of stopping at the load.
    if (!f.load(languageDir() + name + QStringLiteral(".lng")))
        qWarning("missing %s", qPrintable(name));
    return f;
}
} // namespace

// The shipped language files: whatever english.lng names, every other language names too, with
// a value that is there and reads.
class TestLangFiles : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyTranslated_data()
    {
        QTest::addColumn<QString>("language");
        // english is listed too, so english.lng is checked against itself: all its values must
        // read, be non-blank and match their own places.
        for (const char *language : {"english", "bosnian", "french", "german", "russian", "spain"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void everyKeyTranslated()
    {
        QFETCH(QString, language);
        QFile raw(languageDir() + language + QStringLiteral(".lng"));
        QVERIFY2(raw.open(QIODevice::ReadOnly), qPrintable(raw.fileName()));
        const QByteArray bytes = raw.readAll();
        // The encoding is checked on the raw bytes, apart from however LangFile decodes them.
        QVERIFY2(isValidUtf8(bytes.constData(), bytes.size()), "not UTF-8");

        const LangFile english = loadShipped(QStringLiteral("english"));
        const LangFile file = loadShipped(language);
        const QStringList sections = english.sectionNames();
        // If english.lng lost a whole section, the loop below would just check less, so these five
        // must be there.
        for (const char *section : {"Messages", "TForm1", "TAboutForm", "TTmpForm", "ResourceStrings"})
            QVERIFY2(sections.contains(QLatin1String(section)), section);
        QStringList problems;
        for (const QString &section : sections) {
            for (const LangFile::Entry &e : english.section(section)) {
                const QString where = section + QLatin1Char('/') + e.first;
                if (!file.hasKey(section, e.first)) {
                    problems << where + QStringLiteral(": missing");
                    continue;
                }
                const QString value = file.value(section, e.first);
                // Literal keys are compared as written; the rest go through parseLangValue, whose
                // empty result is reported as "does not read".
                const std::optional<QString> text = isLiteral(section, e.first) ? value : parseLangValue(value);
                if (!text)
                    problems << where + QStringLiteral(": does not read: ") + value;
                else if (text->trimmed().isEmpty())
                    problems << where + QStringLiteral(": empty");
                else if (placeholders(*text) != placeholders(parseLangValue(e.second).value_or(e.second)))
                    problems << where + QStringLiteral(": not the places of the English text: ") + value;
            }
        }
        // Problems are gathered first so one run names every bad key of the language, not just the
        // first.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Each menu of the bar opens with Alt and a letter of its own, one no command's Alt key
    // (Alt+S saves, Alt+X exits) already takes.
    void menuLettersAreDistinct_data() { everyKeyTranslated_data(); }
    void menuLettersAreDistinct()
    {
        QFETCH(QString, language);
        const LangFile file = loadShipped(language);
        QStringList letters;
        // Only the five bar menus are checked; Exit is not among them.
        for (const char *menu : {"File", "Edit", "Tools", "Options", "Help"}) {
            const QString caption = file.value(QStringLiteral("TForm1"), QString::fromLatin1(menu));
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            // Exactly one ampersand with a character after it: "&Datei" passes, while "Datei&",
            // "Datei" and "&Da&tei" fail.
            QVERIFY2(amp >= 0 && amp + 1 < caption.size() && caption.indexOf(QLatin1Char('&'), amp + 1) < 0,
                     qPrintable(caption));
            // The letter after the ampersand is kept in lower case, so "&Datei" gives "d" and
            // "&datei" gives the same.
            letters << caption.mid(amp + 1, 1).toLower();
        }
        letters.removeDuplicates();
        // After duplicates are dropped, five letters remain only if all five menus differ.
        QCOMPARE(letters.size(), 5);
        QVERIFY(!letters.contains(QStringLiteral("s")) && !letters.contains(QStringLiteral("x")));
    }

    // english.lng and the English built into the program are the same texts, number for number,
    // so a language file that leaves a text out shows what English shows.
    void englishFileMatchesTheBuiltInTexts()
    {
        const LangFile english = loadShipped(QStringLiteral("english"));
        const QHash<int, QString> file = readResourceStrings(english);
        QStringList problems;
        // First direction: every number the program has must be in english.lng with exactly the
        // built-in text.
        for (int id : builtInResourceIds()) {
            if (!file.contains(id))
                problems << QStringLiteral("%1: not in english.lng").arg(id);
            else if (file.value(id) != builtInResourceString(id))
                problems << QStringLiteral("%1: english.lng has \"%2\", the program \"%3\"")
                                .arg(id)
                                .arg(file.value(id), builtInResourceString(id));
        }
        for (auto it = file.cbegin(); it != file.cend(); ++it)
            if (builtInResourceString(it.key()).isEmpty())
                problems << QStringLiteral("%1: unknown to the program").arg(it.key());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLangFiles)
#include "tst_langfiles.moc"
