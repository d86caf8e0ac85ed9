/*
 * Tests the language core against a small object tree held in memory. parseLangValue and
 * parseLangList turn raw values into text, applyLangKey walks a dotted key through the tree by way
 * of the LangNode interface, and LangFile, with IniFile for comparison, reads sections and entries
 * from text or from a file. FakeObject holds the tree and FakeNode serves it as a LangNode. Each
 * key test dumps the tree before and after, so a correct change shows as one substring replaced
 * and a refused key as no change at all. The resource-string test also sets, then resets, a table
 * that resourceString shares across calls.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

#include "core/IniFile.h"
#include "lang/LangFile.h"
#include "lang/LangPath.h"
#include "lang/LangValue.h"
#include "lang/ResourceStrings.h"

namespace {
// A small object tree as a window would offer it: named parts, text and list properties,
// object properties and collections.
struct FakeObject {
    QString name;
    // Each map is sorted by key in QString's case-sensitive order, which fixes the order in which
    // dump writes the entries.
    std::map<QString, QString> texts;
    std::map<QString, QStringList> lists;
    std::map<QString, FakeObject *> objects;
    std::map<QString, QList<FakeObject *>> collections;
    QList<FakeObject *> parts;

    // Writes the name, then the texts, the lists joined by '|', the object properties, the
    // collection items and the parts, each nested object in its own braces: LoadAct gives
    // "LoadAct{Caption=Open;Hint=Load;}". The same tree always gives the same string, so comparing
    // two dumps shows whether anything changed.
    QString dump() const
    {
        QString out = name + QLatin1Char('{');
        for (const auto &[k, v] : texts)
            out += k + QLatin1Char('=') + v + QLatin1Char(';');
        for (const auto &[k, v] : lists)
            out += k + QLatin1Char('=') + v.join(QLatin1Char('|')) + QLatin1Char(';');
        for (const auto &[k, v] : objects)
            out += v->dump();
        for (const auto &[k, v] : collections)
            for (const FakeObject *o : v)
                out += o->dump();
        for (const FakeObject *p : parts)
            out += p->dump();
        return out + QLatin1Char('}');
    }
};

// A linear, case-insensitive search over any of the maps, returning end() when no key matches.
// std::map::find compares case-sensitively, but the "any case" row needs "CAPTION" to find
// "Caption".
template <typename Map>
auto findKey(Map &map, const QString &name)
{
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->first.compare(name, Qt::CaseInsensitive) == 0)
            return it;
    return map.end();
}

// Serves one FakeObject through LangNode. kind answers from the maps in the order texts, lists,
// objects, collections. setText, setStrings, object and item look the name up with no fallback, so
// they expect a name that kind has already reported with the matching kind.
class FakeNode : public LangNode
{
public:
    explicit FakeNode(FakeObject *o)
        : m_o(o)
    {}
    LangKind kind(const QString &p) const override
    {
        if (findKey(m_o->texts, p) != m_o->texts.end())
            return LangKind::Text;
        if (findKey(m_o->lists, p) != m_o->lists.end())
            return LangKind::Strings;
        if (findKey(m_o->objects, p) != m_o->objects.end())
            return LangKind::Object;
        if (findKey(m_o->collections, p) != m_o->collections.end())
            return LangKind::Collection;
        return LangKind::None;
    }
    bool setText(const QString &p, const QString &v) override
    {
        findKey(m_o->texts, p)->second = v;
        return true;
    }
    bool setStrings(const QString &p, const QStringList &v) override
    {
        findKey(m_o->lists, p)->second = v;
        return true;
    }
    std::unique_ptr<LangNode> object(const QString &p) override
    {
        return std::make_unique<FakeNode>(findKey(m_o->objects, p)->second);
    }
    std::unique_ptr<LangNode> item(const QString &p, int index) override
    {
        const QList<FakeObject *> &items = findKey(m_o->collections, p)->second;
        // An index past the last item gives nullptr: with a single action bar, Items(3) finds
        // nothing.
        return index < items.size() ? std::make_unique<FakeNode>(items[index]) : nullptr;
    }
    std::unique_ptr<LangNode> component(const QString &name) override
    {
        // Searches the parts by name at any depth, so "CheckBox9" is found inside GroupBox1 even
        // though the form does not hold it directly.
        FakeObject *found = find(m_o, name);
        return found ? std::make_unique<FakeNode>(found) : nullptr;
    }

private:
    // Checks every direct part before going deeper, so a direct part wins over a deeper one with
    // the same name. Objects and collections are not searched.
    static FakeObject *find(FakeObject *o, const QString &name)
    {
        for (FakeObject *p : o->parts)
            if (p->name.compare(name, Qt::CaseInsensitive) == 0)
                return p;
        for (FakeObject *p : o->parts)
            if (FakeObject *f = find(p, name))
                return f;
        return nullptr;
    }
    // Not owned: the FakeWindow that holds the objects must outlive the node.
    FakeObject *m_o;
};

// The form's tree: its parts are LoadAct, ActionManager1, LangBox, LabeledEdit1 and GroupBox1,
// which holds CheckBox9. ActionManager1.ActionBars(0) is bar0, whose Items(0) is FileMenu, whose
// Items(0) is LoadItem. LangBox has the list Items, and LabeledEdit1 has the object property
// EditLabel.
struct FakeWindow {
    FakeObject form{QStringLiteral("Form"), {{QStringLiteral("Caption"), QStringLiteral("Form")}}};
    FakeObject load{
        QStringLiteral("LoadAct"),
        {{QStringLiteral("Caption"), QStringLiteral("Open")}, {QStringLiteral("Hint"), QStringLiteral("Load")}}};
    FakeObject manager{QStringLiteral("ActionManager1")};
    FakeObject bar{QStringLiteral("bar0")};
    FakeObject fileMenu{QStringLiteral("FileMenu"), {{QStringLiteral("Caption"), QStringLiteral("File")}}};
    FakeObject openItem{QStringLiteral("LoadItem"), {{QStringLiteral("Caption"), QStringLiteral("&Open")}}};
    FakeObject langBox{QStringLiteral("LangBox")};
    FakeObject edit{QStringLiteral("LabeledEdit1")};
    FakeObject label{QStringLiteral("label"), {{QStringLiteral("Caption"), QStringLiteral("Name")}}};
    FakeObject group{QStringLiteral("GroupBox1")};
    FakeObject check{QStringLiteral("CheckBox9"), {{QStringLiteral("Caption"), QStringLiteral("Modern")}}};

    // The links are pointers to this window's own members, so a copy of a FakeWindow would still
    // point into the original.
    FakeWindow()
    {
        fileMenu.collections[QStringLiteral("Items")] = {&openItem};
        bar.collections[QStringLiteral("Items")] = {&fileMenu};
        manager.collections[QStringLiteral("ActionBars")] = {&bar};
        langBox.lists[QStringLiteral("Items")] = {QStringLiteral("Russian"), QStringLiteral("English")};
        edit.objects[QStringLiteral("EditLabel")] = &label;
        group.parts = {&check};
        form.parts = {&load, &manager, &langBox, &edit, &group};
    }
};
} // namespace

class TestLangCore : public QObject
{
    Q_OBJECT
private slots:
    // Rows for parseLangValue. A value is built from quoted parts, with '' standing for a quote,
    // #decimal codes before, between or after parts, and unquoted text. Unquoted text needs more
    // than one character and no quote inside, but may be followed by quoted parts. "''" is valid
    // and empty, while "" is not.
    void valueSyntax_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("quoted") << "'Open script'" << true << "Open script";
        QTest::newRow("doubled quote") << "'it''s'" << true << "it's";
        QTest::newRow("only a quote") << "''''" << true << "'";
        QTest::newRow("codes between parts") << "'Line'#13#10'two'" << true << "Line\r\ntwo";
        QTest::newRow("code alone") << "#65#66" << true << "AB";
        // 128512 is above 65535, so it becomes two UTF-16 units. Codes above U+10FFFF and
        // surrogate codes such as 55296 are refused in the rows below.
        QTest::newRow("code beyond BMP") << "#128512'!'" << true << QString::fromUtf8("\xF0\x9F\x98\x80!");
        QTest::newRow("unquoted") << "Datei" << true << "Datei";
        QTest::newRow("unquoted with quote inside") << "l'aide" << false << "";
        QTest::newRow("unquoted then quoted") << "ab'cd'" << true << "abcd";
        QTest::newRow("trailing blank kept") << "'Print script '" << true << "Print script ";
        QTest::newRow("empty quotes") << "''" << true << "";
        QTest::newRow("one character") << "X" << false << "";
        QTest::newRow("one quote") << "'" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("unclosed") << "'Open" << false << "";
        QTest::newRow("text after closing quote") << "'Open' script" << false << "";
        QTest::newRow("quote after closing quote text") << "'a'b'c'" << false << "";
        QTest::newRow("hash without digits") << "'a'#'b'" << false << "";
        QTest::newRow("code too large") << "#99999999" << false << "";
        QTest::newRow("surrogate code") << "#55296" << false << "";
    }

    void valueSyntax()
    {
        QFETCH(QString, raw);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        const std::optional<QString> parsed = parseLangValue(raw);
        // An invalid value yields no value at all, rather than an empty text.
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, text);
    }

    // Rows for parseLangList: items split at commas outside quotes, unquoted items are trimmed,
    // empty items are kept, and an empty input is refused.
    void listSyntax_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("quoted") << "'Russian','English'" << true << QStringList{"Russian", "English"};
        QTest::newRow("plain with blanks") << " zlib , bzip2,lzma " << true << QStringList{"zlib", "bzip2", "lzma"};
        QTest::newRow("mixed, comma inside quotes") << "'a, b',c" << true << QStringList{"a, b", "c"};
        QTest::newRow("doubled quote") << "'it''s'" << true << QStringList{"it's"};
        QTest::newRow("empty item kept") << "a,,b" << true << QStringList{"a", "", "b"};
        QTest::newRow("unclosed") << "'a,b" << false << QStringList();
        QTest::newRow("text after quote") << "'a'x,b" << false << QStringList();
        QTest::newRow("nothing") << "" << false << QStringList();
    }

    void listSyntax()
    {
        QFETCH(QString, raw);
        QFETCH(bool, valid);
        QFETCH(QStringList, items);
        const std::optional<QStringList> parsed = parseLangList(raw);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, items);
    }

    // Key rows. A key without a dot names the window's own property, and parts are found at any
    // depth. A collection needs an index in parentheses, where blanks are allowed and negative or
    // too-large values are refused. A string list is set only through its Strings step. A value
    // that parseLangValue accepts can still be refused here: '' is valid text, yet it leaves the
    // tree unchanged.
    void keyPaths_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("changed"); // "" : nothing may change; else "old>new" in the dump
        QTest::newRow("action caption") << "LoadAct.Caption"
                                        << "'Öffnen'"
                                        << "Caption=Open>Caption=Öffnen";
        QTest::newRow("any case") << "loadact.CAPTION"
                                  << "'Öffnen'"
                                  << "Caption=Open>Caption=Öffnen";
        QTest::newRow("hint") << "LoadAct.Hint"
                              << "'Laden'"
                              << "Hint=Load>Hint=Laden";
        QTest::newRow("window's own") << "Caption"
                                      << "'Fenster'"
                                      << "Caption=Form>Caption=Fenster";
        QTest::newRow("layout path") << "ActionManager1.ActionBars(0).Items(0).Items(0).Caption"
                                     << "'&Öffnen'"
                                     << "Caption=&Open>Caption=&Öffnen";
        QTest::newRow("blanks around index") << "ActionManager1.ActionBars( 0 ).Items(0).Caption"
                                             << "'Datei'"
                                             << "Caption=File>Caption=Datei";
        QTest::newRow("part of a part") << "CheckBox9.Caption"
                                        << "'Modern UI'"
                                        << "Caption=Modern>Caption=Modern UI";
        QTest::newRow("object property") << "LabeledEdit1.EditLabel.Caption"
                                         << "'Nom'"
                                         << "Caption=Name>Caption=Nom";
        QTest::newRow("string list") << "LangBox.Items.Strings"
                                     << "'Russisch','Englisch'"
                                     << "Items=Russian|English>Items=Russisch|Englisch";
        QTest::newRow("names nothing") << "NoSuchAct.Caption"
                                       << "'x y'"
                                       << "";
        QTest::newRow("no property") << "LoadAct.Width"
                                     << "'12'"
                                     << "";
        QTest::newRow("a part, no property") << "LoadAct"
                                             << "'x y'"
                                             << "";
        QTest::newRow("past a text") << "LoadAct.Caption.Font"
                                     << "'x y'"
                                     << "";
        QTest::newRow("index on a text") << "LoadAct.Caption(0)"
                                         << "'x y'"
                                         << "";
        QTest::newRow("index out of range") << "ActionManager1.ActionBars(0).Items(3).Caption"
                                            << "'x y'"
                                            << "";
        QTest::newRow("negative index") << "ActionManager1.ActionBars(-1).Items(0).Caption"
                                        << "'x y'"
                                        << "";
        QTest::newRow("collection without index") << "ActionManager1.ActionBars.Items(0).Caption"
                                                  << "'x y'"
                                                  << "";
        QTest::newRow("index on a part") << "LoadAct(0).Caption"
                                         << "'x y'"
                                         << "";
        QTest::newRow("list without Strings") << "LangBox.Items"
                                              << "'a','b'"
                                              << "";
        QTest::newRow("list, bad value") << "LangBox.Items.Strings"
                                         << "'a"
                                         << "";
        QTest::newRow("object without step") << "LabeledEdit1.EditLabel"
                                             << "'x y'"
                                             << "";
        QTest::newRow("malformed value") << "LoadAct.Caption"
                                         << "'Open"
                                         << "";
        QTest::newRow("empty value") << "LoadAct.Caption"
                                     << "''"
                                     << "";
        QTest::newRow("empty step") << "LoadAct..Caption"
                                    << "'x y'"
                                    << "";
        // A path of 501 steps that names nothing must be refused without changing the tree.
        QTest::newRow("deep nonsense") << QString(QStringLiteral("a.")).repeated(500) + QStringLiteral("b") << "'x y'"
                                       << "";
    }

    // Builds the expected dump by replacing the first occurrence of the old text in the dump taken
    // before. For "Caption=Open>Caption=Öffnen" that is LoadAct's caption, first in dump order,
    // since LoadItem holds "Caption=&Open". A refused key must leave the dump identical, so
    // nothing may change in part.
    void keyPaths()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, changed);
        FakeWindow w;
        const QString before = w.form.dump();
        FakeNode root(&w.form);
        const bool applied = applyLangKey(root, key, value);
        QCOMPARE(applied, !changed.isEmpty());
        QString expected = before;
        if (applied) {
            const QStringList change = changed.split(QLatin1Char('>'));
            // Guards the row itself: the old text must appear in the dump.
            QVERIFY(expected.contains(change[0]));
            expected.replace(expected.indexOf(change[0]), change[0].size(), change[1]);
        }
        QCOMPARE(w.form.dump(), expected);
    }

    // The settings reader and the language-file reader read one text alike.
    void iniReadersAgree_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries"); // section/key=value, in file order
        const QString longKey(600, QLatin1Char('k'));
        const QString longestKey(LangFile::MaxKeyLength, QLatin1Char('k'));
        // Lines may end in CR, LF or CR LF in any mix. A key longer than MaxKeyLength drops its
        // whole entry, while a key of exactly that length is kept. A header missing its closing
        // bracket still opens a section. An entry whose key is empty after trimming is dropped,
        // while an empty value is kept.
        QTest::newRow("CR-only breaks") << "[Messages]\r1=one\r2=two\r"
                                        << QStringList{"Messages/1=one", "Messages/2=two"};
        QTest::newRow("mixed breaks") << "[S]\nA=1\r\nB=2\rC=3" << QStringList{"S/A=1", "S/B=2", "S/C=3"};
        QTest::newRow("600-character key") << "[S]\r\n" + longKey + "=v\r\nk=w\r\n" << QStringList{"S/k=w"};
        QTest::newRow("longest key") << "[S]\n" + longestKey + "=v\n" << QStringList{"S/" + longestKey + "=v"};
        QTest::newRow("header without bracket") << "[S\nk=v" << QStringList{"S/k=v"};
        QTest::newRow("empty key") << "[S]\n=v\n = w\nk=\n" << QStringList{"S/k="};
    }
    // Both readers are asked about the sections IniFile found, and each must list the same entries
    // in file order.
    void iniReadersAgree()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        IniFile ini;
        ini.parse(text);
        LangFile lang;
        lang.parse(text);
        QStringList fromIni, fromLang;
        for (const QString &section : ini.sectionNames()) {
            for (const QString &key : ini.keys(section))
                fromIni << section + '/' + key + '=' + ini.value(section, key);
            for (const LangFile::Entry &e : lang.section(section))
                fromLang << section + '/' + e.first + '=' + e.second;
        }
        QCOMPARE(fromIni, entries);
        QCOMPARE(fromLang, entries);
    }

    // Lines before the first section, comment lines starting with ; or #, lines without = and
    // lines with an empty key are dropped. Keys and values are trimmed. Section names match in any
    // case, so the second [tform1] adds to TForm1. Of two keys that differ only in case, the first
    // is kept with its own spelling. Values stay raw, quotes included.
    void fileSections()
    {
        LangFile f;
        f.parse(QStringLiteral("; comment\nstray=before any section\n[TForm1]\nB.Caption='b'\n  a.caption = 'a'  \n"
                               "A.Caption='second'\n# comment\nnoequals\n=novalue\n[Messages]\r\n3=Save?\r\n"
                               "[tform1]\nC.Caption='c'\n[Broken\nk=v\n"));
        const QList<LangFile::Entry> form = f.section(QStringLiteral("TFORM1"));
        QCOMPARE(form.size(), 3);
        QCOMPARE(form[0], LangFile::Entry("B.Caption", "'b'"));
        QCOMPARE(form[1], LangFile::Entry("a.caption", "'a'")); // the first of two equal keys
        QCOMPARE(form[2], LangFile::Entry("C.Caption", "'c'")); // a repeated section goes on
        QCOMPARE(f.value(QStringLiteral("messages"), QStringLiteral("3")), QStringLiteral("Save?"));
        QCOMPARE(f.value(QStringLiteral("Broken"), QStringLiteral("k")), QStringLiteral("v"));
        QVERIFY(!f.hasKey(QStringLiteral("TForm1"), QStringLiteral("stray")));
        // A 5000-character value is cut to MaxValueLength characters rather than dropped.
        f.parse(QStringLiteral("[S]\nk=") + QString(5000, QLatin1Char('x')));
        QCOMPARE(f.value(QStringLiteral("S"), QStringLiteral("k")).size(), LangFile::MaxValueLength);
    }

    // Damaged files load what they can: a file that is not UTF-8 one byte per character, a
    // huge one its beginning, quickly.
    void damagedFiles()
    {
        QTemporaryDir dir;
        const QString latin = dir.filePath(QStringLiteral("latin.lng"));
        QFile l(latin);
        QVERIFY(l.open(QIODevice::WriteOnly));
        // The byte 0xD6 is not valid UTF-8, so the file is read one byte per character and that
        // byte becomes U+00D6. The bytes 0xFF 0xFE 0x00 and the unclosed header after the entry
        // don't stop the entry from loading.
        l.write("[TForm1]\nLoadAct.Caption='\xd6"
                "ffnen'\n\xff\xfe\x00[junk\n");
        l.close();
        LangFile f;
        QVERIFY(f.load(latin));
        QCOMPARE(f.value(QStringLiteral("TForm1"), QStringLiteral("LoadAct.Caption")), QString::fromUtf8("'\xc3\x96"
                                                                                                         "ffnen'"));

        const QString huge = dir.filePath(QStringLiteral("huge.lng"));
        QFile h(huge);
        QVERIFY(h.open(QIODevice::WriteOnly));
        h.write("[TForm1]\nLoadAct.Caption='Laden'\n");
        const QByteArray line = "No.Such.Path(1).Caption='" + QByteArray(80, 'x') + "'\n";
        // Repeats an 80-character line until at least 50 MiB are written, all of it after the one
        // entry the check needs.
        for (qsizetype written = 0; written < 50 * 1024 * 1024; written += line.size())
            h.write(line);
        h.close();
        QVERIFY(f.load(huge));
        QCOMPARE(f.value(QStringLiteral("TForm1"), QStringLiteral("LoadAct.Caption")), QStringLiteral("'Laden'"));
        // A missing file makes load return false and leaves f empty, even though f held the huge
        // file's entries just before.
        QVERIFY(!f.load(dir.filePath(QStringLiteral("missing.lng"))));
        QVERIFY(f.isEmpty());
    }

    // Keys in [ResourceStrings] start with a number, optionally followed by an underscore and a
    // name, and a blank may sit between the number and the underscore. Of two keys with the same
    // number the first wins, and a key that starts with a name is not read. Values that don't
    // parse, or are empty, are skipped, which leaves 3 of the 7 entries.
    void resourceStrings()
    {
        LangFile f;
        f.parse(QStringLiteral("[ResourceStrings]\n1001_OK='Gut'\n 1002 _Cancel='Abbrechen'\n1003='&Ja'\n"
                               "1001_again='Zweites'\nYes_1004='x y'\n1004_No='unclosed\n1005_Close=''\n"));
        const QHash<int, QString> s = readResourceStrings(f);
        QCOMPARE(s.value(ResOk), QStringLiteral("Gut"));
        QCOMPARE(s.value(ResCancel), QStringLiteral("Abbrechen"));
        QCOMPARE(s.value(ResYes), QStringLiteral("&Ja"));
        QVERIFY(!s.contains(ResNo));
        QVERIFY(!s.contains(ResClose));
        QCOMPARE(s.size(), 3);
        // setResourceStrings replaces a table shared by resourceString, which returns the given
        // default for any id the table lacks. Setting an empty table at the end restores the
        // defaults for whatever runs later.
        setResourceStrings(s);
        QCOMPARE(resourceString(ResOk, QStringLiteral("OK")), QStringLiteral("Gut"));
        QCOMPARE(resourceString(ResNo, QStringLiteral("&No")), QStringLiteral("&No"));
        setResourceStrings({});
        QCOMPARE(resourceString(ResOk, QStringLiteral("OK")), QStringLiteral("OK"));
    }
};

QTEST_GUILESS_MAIN(TestLangCore)
#include "tst_langcore.moc"
