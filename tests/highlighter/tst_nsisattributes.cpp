// Display attributes and properties of the highlighter: defaults, roles, characters, change
// reports and copying.
#include <QtTest>

#include <vector>

#include "highlighter/SynHighlighterNSIS.h"

// Each test builds its own TSynNSISSyn, so changed settings and listeners never carry over between
// tests.
class TestNsisAttributes : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void attributeListSortedByName();
    void rolesAndNames();
    void characters();
    void varsInStringsReportsOnlyChanges();
    void attributeChangeReportsTheAttribute();
    void reportsDroppedWhileLoading();
    void assignCopiesSettings();
};

void TestNsisAttributes::defaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind"); // SynColor::Kind
    QTest::addColumn<int>("rgb");
    QTest::addColumn<int>("style");
    auto row = [](const char *name, SynColor c, int style) {
        // Packs the colour as 0xRRGGBB in one int, so rgb(128, 0, 128) gives 8388608 + 128 =
        // 8388736.
        QTest::newRow(name) << QString::fromLatin1(name) << int(c.kind) << ((c.r << 16) | (c.g << 8) | c.b) << style;
    };
    row("Comment", SynColor::rgb(128, 128, 128), fsItalic);
    row("Function", SynColor::rgb(0, 0, 128), 0);
    row("Directive", SynColor::rgb(255, 0, 0), 0);
    row("Variable", SynColor::rgb(128, 0, 128), 0);
    row("Identifier", SynColor::windowText(), 0);
    // Rows differ only in the colour's kind and its channels, so a default SynColor is told apart
    // from windowText() by its kind.
    row("Reserved Word", SynColor{}, fsBold);
    row("Number", SynColor::rgb(0, 128, 0), 0);
    row("Space", SynColor{}, 0);
    row("String", SynColor::rgb(128, 128, 0), 0);
    row("Parameter", SynColor::rgb(0, 128, 128), 0);
    row("Plugin call", SynColor::windowText(), 0);
    row("Callback function", SynColor::windowText(), 0);
}

void TestNsisAttributes::defaults()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, rgb);
    QFETCH(int, style);
    TSynNSISSyn hl;
    const TSynHighlighterAttributes *a = hl.Attribute(name.toStdString());
    QVERIFY(a);
    const SynColor fg = a->Foreground();
    QCOMPARE(int(fg.kind), kind);
    QCOMPARE((fg.r << 16) | (fg.g << 8) | fg.b, rgb);
    QCOMPARE(int(a->Style()), style);
    // No attribute has a default background.
    QCOMPARE(int(a->Background().kind), int(SynColor::None));
    // The defaults read back equal to the current values, because nothing has been changed yet.
    QVERIFY(a->DefaultForeground() == fg);
    QCOMPARE(int(a->DefaultStyle()), style);
}

void TestNsisAttributes::attributeListSortedByName()
{
    TSynNSISSyn hl;
    std::vector<std::string> names;
    for (const TSynHighlighterAttributes *a : hl.Attributes())
        names.push_back(a->Name());
    QCOMPARE(names,
             (std::vector<std::string>{"Callback function", "Comment", "Directive", "Function", "Identifier", "Number",
                                       "Parameter", "Plugin call", "Reserved Word", "Space", "String", "Variable"}));
    // The list is ordered by name, and a lookup by name returns the same object as the role
    // getter.
    QCOMPARE(hl.Attribute("Reserved Word"), hl.KeyAttri());
    // A lookup with any other case returns null.
    QCOMPARE(hl.Attribute("reserved word"), nullptr); // names match exactly
}

void TestNsisAttributes::rolesAndNames()
{
    TSynNSISSyn hl;
    QCOMPARE(hl.DefaultAttribute(0), hl.CommentAttri());
    QCOMPARE(hl.DefaultAttribute(1), hl.IdentifierAttri());
    QCOMPARE(hl.DefaultAttribute(2), hl.KeyAttri());
    QCOMPARE(hl.DefaultAttribute(3), hl.StringAttri());
    QCOMPARE(hl.DefaultAttribute(4), hl.SpaceAttri());
    // Only roles 0 to 4 exist; any index outside them, above or below, returns null.
    QCOMPARE(hl.DefaultAttribute(5), nullptr);
    QCOMPARE(hl.DefaultAttribute(-1), nullptr);
    QCOMPARE(hl.AttributeForKind(NsisTokenKind::Parameter), hl.ParameterAttri());
    // Both parameter kinds are drawn with the one Parameter attribute.
    QCOMPARE(hl.AttributeForKind(NsisTokenKind::ParameterWSlash), hl.ParameterAttri());
    QCOMPARE(hl.AttributeForKind(NsisTokenKind::Null), nullptr);
    // Null and Unknown tokens have no attribute.
    QCOMPARE(hl.AttributeForKind(NsisTokenKind::Unknown), nullptr);
    QCOMPARE(TSynNSISSyn::LanguageName(), std::string("NSIS Script"));
    QCOMPARE(hl.DefaultFilter(), std::string("NSIS Script Files (*.nsi)|*.nsi"));
    QVERIFY(hl.HighlightVarsInsideStrings());
    QVERIFY(hl.Enabled());
    QVERIFY(hl.SampleSource().empty());
}

void TestNsisAttributes::characters()
{
    TSynNSISSyn hl;
    QCOMPARE(hl.WordBreakCharacters(), std::string("\"'()*+,-:;=?[\\]^{|}"));
    std::string latin1;
    // Codes 192 to 255 minus two leave 62 characters, which are added to the identifier and word
    // character strings.
    for (int c = 192; c < 256; ++c)
        if (c != 215 && c != 247)
            latin1 += char(c);
    QCOMPARE(TSynNSISSyn::IdentifierChars(),
             "!$./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz" + latin1);
    // Word characters: the identifier characters without the word breaks, so ':' separates words.
    QCOMPARE(hl.WordCharacters(), "!$./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz" + latin1);
}

void TestNsisAttributes::varsInStringsReportsOnlyChanges()
{
    TSynNSISSyn hl;
    std::vector<const void *> sources;
    hl.AddChangeListener([&](const void *s) { sources.push_back(s); });
    hl.SetHighlightVarsInsideStrings(true);
    // Setting the current value true again raises no report.
    QVERIFY(sources.empty());
    hl.SetHighlightVarsInsideStrings(false);
    // A real change reports the highlighter itself as the source.
    QCOMPARE(sources, std::vector<const void *>{&hl});

    const QByteArray line = "\"a $0 b\"";
    hl.StartLine(std::string_view(line.constData(), std::size_t(line.size())), 0);
    QCOMPARE(hl.TokenKind(), int(NsisTokenKind::String));
    // With variables in strings off, "$0" does not split the string: the whole 8-byte line is one
    // String token.
    QCOMPARE(hl.TokenLength(), int(line.size()));
}

void TestNsisAttributes::attributeChangeReportsTheAttribute()
{
    TSynNSISSyn hl;
    std::vector<const void *> sources;
    const int id = hl.AddChangeListener([&](const void *s) { sources.push_back(s); });
    // Setting the colour it already has raises no report, so only the style change and the Key
    // colour change are heard.
    hl.StringAttri()->SetForeground(SynColor::rgb(128, 128, 0)); // unchanged
    hl.StringAttri()->SetStyle(fsBold);
    hl.KeyAttri()->SetForeground(SynColor::rgb(1, 2, 3));
    QCOMPARE(sources, (std::vector<const void *>{hl.StringAttri(), hl.KeyAttri()}));
    // SetStyle changes the current style only; DefaultStyle stays 0.
    QCOMPARE(int(hl.StringAttri()->DefaultStyle()), 0); // defaults stay
    hl.RemoveChangeListener(id);
    hl.SpaceAttri()->SetStyle(fsItalic);
    // After RemoveChangeListener the Space change is not heard, so two reports remain.
    QCOMPARE(sources.size(), std::size_t(2));
}

void TestNsisAttributes::reportsDroppedWhileLoading()
{
    TSynNSISSyn hl;
    std::vector<const void *> sources;
    hl.AddChangeListener([&](const void *s) { sources.push_back(s); });
    hl.BeginLoading();
    hl.SetHighlightVarsInsideStrings(false);
    hl.NumberAttri()->SetStyle(fsBold);
    // Changes made between BeginLoading and EndLoading are not reported one by one.
    QVERIFY(sources.empty());
    hl.EndLoading();
    // EndLoading sends a single report with a null source in place of the dropped ones.
    QCOMPARE(sources, std::vector<const void *>{nullptr});
}

void TestNsisAttributes::assignCopiesSettings()
{
    TSynNSISSyn from, to;
    from.CommentAttri()->SetForeground(SynColor::rgb(9, 9, 9));
    from.CommentAttri()->SetBackground(SynColor::rgb(1, 1, 1));
    from.KeyAttri()->SetStyle(fsItalic | fsUnderline);
    from.SetDefaultFilter("x|*.x");
    from.SetEnabled(false);
    from.SetWordBreakCharacters("+");
    from.SetHighlightVarsInsideStrings(false);

    std::vector<const void *> sources;
    to.AddChangeListener([&](const void *s) { sources.push_back(s); });
    to.Assign(from);
    QVERIFY(to.CommentAttri()->Foreground() == SynColor::rgb(9, 9, 9));
    QVERIFY(to.CommentAttri()->Background() == SynColor::rgb(1, 1, 1));
    QCOMPARE(int(to.KeyAttri()->Style()), int(fsItalic | fsUnderline));
    QCOMPARE(to.DefaultFilter(), std::string("x|*.x"));
    QVERIFY(!to.Enabled());
    QCOMPARE(to.WordBreakCharacters(), std::string("+"));
    QVERIFY(!to.HighlightVarsInsideStrings());
    // Assign reports each attribute that changed once, even Comment with two changes, and then the
    // highlighter itself for its own settings; unchanged attributes are not reported.
    QCOMPARE(sources, (std::vector<const void *>{to.CommentAttri(), to.KeyAttri(), &to}));
}

QTEST_GUILESS_MAIN(TestNsisAttributes)
#include "tst_nsisattributes.moc"
