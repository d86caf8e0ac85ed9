#include <QFile>
#include <QtTest>

#include "core/TextCodec.h"
#include "lang/LangFile.h"
#include "lang/LangValue.h"

namespace {
QString languageDir()
{
    return qEnvironmentVariable("VX_SOURCE_DIR") + QStringLiteral("/Language/");
}

// Keys used as written: the messages and the menu captions the main window reads itself.
bool isLiteral(const QString &section, const QString &key)
{
    static const QStringList menuKeys = {"File", "Edit", "Tools",           "Options",
                                         "Help", "Exit", "LangAct.Caption", "MRUAct.Caption"};
    return section.compare(QLatin1String("Messages"), Qt::CaseInsensitive) == 0
           || (section.compare(QLatin1String("TForm1"), Qt::CaseInsensitive) == 0
               && menuKeys.contains(key, Qt::CaseInsensitive));
}

LangFile loadShipped(const QString &name)
{
    LangFile f;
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
        for (const char *language : {"english", "bosnian", "french", "german", "russian", "spain"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void everyKeyTranslated()
    {
        QFETCH(QString, language);
        QFile raw(languageDir() + language + QStringLiteral(".lng"));
        QVERIFY2(raw.open(QIODevice::ReadOnly), qPrintable(raw.fileName()));
        const QByteArray bytes = raw.readAll();
        QVERIFY2(isValidUtf8(bytes.constData(), bytes.size()), "not UTF-8");

        const LangFile english = loadShipped(QStringLiteral("english"));
        const LangFile file = loadShipped(language);
        const QStringList sections = english.sectionNames();
        for (const QString &section : {"Messages", "TForm1", "TAboutForm", "TTmpForm", "ResourceStrings"})
            QVERIFY2(sections.contains(section), qPrintable(section));
        QStringList problems;
        for (const QString &section : sections) {
            for (const LangFile::Entry &e : english.section(section)) {
                const QString where = section + QLatin1Char('/') + e.first;
                if (!file.hasKey(section, e.first)) {
                    problems << where + QStringLiteral(": missing");
                    continue;
                }
                const QString value = file.value(section, e.first);
                const std::optional<QString> text = isLiteral(section, e.first) ? value : parseLangValue(value);
                if (!text)
                    problems << where + QStringLiteral(": does not read: ") + value;
                else if (text->trimmed().isEmpty())
                    problems << where + QStringLiteral(": empty");
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLangFiles)
#include "tst_langfiles.moc"
