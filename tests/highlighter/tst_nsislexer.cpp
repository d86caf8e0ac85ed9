// NsisLexer in a QsciScintilla: styles, stored line states, restyling of following lines after an
// edit, the vars-in-strings switch, colours and fonts, and word characters.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "highlighter/LongLines.h"
#include "highlighter/NsisLexer.h"
#include "support/TestFiles.h"

namespace {
using QSB = QsciScintillaBase;

// Maps a token kind to the lexer's Scintilla style number, so checks never hard-code style
// numbers.
int StyleOf(NsisTokenKind k)
{
    return NsisLexer::styleForKind(k);
}
} // namespace

class TestNsisLexer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stylesAndLineStates();
    void editOpeningBlockCommentRestylesFollowingLines();
    void editOpeningStringRestylesFollowingLines();
    void restyleStopsWhereStateIsUnchanged();
    void varsInStringsSwitchRescans();
    void attributeColourChangeRepaints();
    void noneColourFollowsEditorColour();
    void editorFontKeepsAttributeStyles();
    void wordCharacters_data();
    void wordCharacters();
    void doubleClickSelectsWholeWord();
    void duplicateKeywordThrows();
    void longLineMiddleIsHidden_data();
    void longLineMiddleIsHidden();

private:
    void setText(const QByteArray &text);
    int styleAt(int line, int index) const;
    // Byte offset of the first character of a line.
    long lineStart(int line) const { return ed->SendScintilla(QSB::SCI_POSITIONFROMLINE, long(line)); }
    // What QScintilla does after an edit in the worst case: ask only for the edited line.
    void styleOnlyLine(int line)
    {
        // Colourises only from the line's start to its end, so any restyling of later lines has to
        // come from the lexer itself.
        ed->SendScintilla(QSB::SCI_COLOURISE, lineStart(line),
                          ed->SendScintilla(QSB::SCI_GETLINEENDPOSITION, long(line)));
    }

    QsciScintilla *ed = nullptr;
    NsisLexer *lexer = nullptr;
};

void TestNsisLexer::init()
{
    // Each test function gets a fresh editor and lexer; cleanup deletes the editor and clears both
    // pointers.
    ed = new QsciScintilla;
    ed->resize(600, 400);
    lexer = new NsisLexer(QString(), ed);
    lexer->setObjectName(QStringLiteral("SynNSISSyn1"));
    ed->setLexer(lexer);
    // UTF-8 mode, so the two bytes of "é" form one character.
    ed->setUtf8(true);
    ed->setWrapMode(QsciScintilla::WrapWord);
}

void TestNsisLexer::cleanup()
{
    delete ed;
    ed = nullptr;
    lexer = nullptr;
}

void TestNsisLexer::setText(const QByteArray &text)
{
    // SCI_SETTEXT replaces the whole document, which is then colourised to the end (-1) so styles
    // are ready before any check.
    ed->SendScintilla(QSB::SCI_SETTEXT, 0UL, text.constData());
    ed->SendScintilla(QSB::SCI_COLOURISE, 0L, -1L);
}

int TestNsisLexer::styleAt(int line, int index) const
{
    // The index is a byte offset within the line, not a character count.
    return int(ed->SendScintilla(QSB::SCI_GETSTYLEAT, lineStart(line) + index));
}

void TestNsisLexer::stylesAndLineStates()
{
    setText("  Section Main\r\n\xC3\xA9 $0 \"s\"\n/* a\n*/ 'b \\\nc' x");
    QCOMPARE(styleAt(0, 0), StyleOf(NsisTokenKind::Space));
    QCOMPARE(styleAt(0, 2), StyleOf(NsisTokenKind::Key));
    QCOMPARE(styleAt(0, 8), StyleOf(NsisTokenKind::Key));
    QCOMPARE(styleAt(0, 10), StyleOf(NsisTokenKind::Identifier));
    QCOMPARE(styleAt(1, 0), StyleOf(NsisTokenKind::Identifier)); // both bytes of the é
    QCOMPARE(styleAt(1, 1), StyleOf(NsisTokenKind::Identifier));
    QCOMPARE(styleAt(1, 3), StyleOf(NsisTokenKind::Variable));
    QCOMPARE(styleAt(1, 6), StyleOf(NsisTokenKind::String));
    QCOMPARE(styleAt(2, 0), StyleOf(NsisTokenKind::Comment));
    QCOMPARE(styleAt(3, 0), StyleOf(NsisTokenKind::Comment));
    QCOMPARE(styleAt(3, 3), StyleOf(NsisTokenKind::String));
    QCOMPARE(styleAt(4, 0), StyleOf(NsisTokenKind::String));
    QCOMPARE(styleAt(4, 3), StyleOf(NsisTokenKind::Identifier));
    const int states[] = {0, 0, 3, 5, 0};
    for (int line = 0; line < 5; ++line)
        QCOMPARE(int(ed->SendScintilla(QSB::SCI_GETLINESTATE, long(line))), states[line]);
}

void TestNsisLexer::editOpeningBlockCommentRestylesFollowingLines()
{
    setText("Name a\nFile b\nFile c\n*/ File d\nFile e");
    QCOMPARE(styleAt(1, 0), StyleOf(NsisTokenKind::Function));
    ed->SendScintilla(QSB::SCI_INSERTTEXT, lineStart(0), "/*");
    styleOnlyLine(0);
    QCOMPARE(styleAt(0, 3), StyleOf(NsisTokenKind::Comment));
    QCOMPARE(styleAt(1, 0), StyleOf(NsisTokenKind::Comment));
    QCOMPARE(styleAt(2, 0), StyleOf(NsisTokenKind::Comment));
    QCOMPARE(styleAt(3, 0), StyleOf(NsisTokenKind::Comment));
    QCOMPARE(styleAt(3, 3), StyleOf(NsisTokenKind::Identifier)); // File after the comment is not first
    QCOMPARE(styleAt(4, 0), StyleOf(NsisTokenKind::Function));

    ed->SendScintilla(QSB::SCI_DELETERANGE, lineStart(0), 2L);
    styleOnlyLine(0);
    QCOMPARE(styleAt(1, 0), StyleOf(NsisTokenKind::Function));
    QCOMPARE(styleAt(2, 0), StyleOf(NsisTokenKind::Function));
    QCOMPARE(styleAt(3, 0), StyleOf(NsisTokenKind::Identifier));
}

void TestNsisLexer::editOpeningStringRestylesFollowingLines()
{
    setText("StrCpy $0 a \\\nb \\\nc\" File x\nFile y");
    QCOMPARE(styleAt(1, 0), StyleOf(NsisTokenKind::Identifier));
    QCOMPARE(styleAt(2, 0), StyleOf(NsisTokenKind::Identifier));
    ed->SendScintilla(QSB::SCI_INSERTTEXT, lineStart(0) + 10, "\"");
    styleOnlyLine(0);
    QCOMPARE(styleAt(0, 10), StyleOf(NsisTokenKind::String));
    QCOMPARE(styleAt(1, 0), StyleOf(NsisTokenKind::String));
    QCOMPARE(styleAt(2, 0), StyleOf(NsisTokenKind::String));
    QCOMPARE(styleAt(2, 1), StyleOf(NsisTokenKind::String));
    QCOMPARE(styleAt(2, 3), StyleOf(NsisTokenKind::Identifier));
    QCOMPARE(styleAt(3, 0), StyleOf(NsisTokenKind::Function));
}

void TestNsisLexer::restyleStopsWhereStateIsUnchanged()
{
    QByteArray text = "x\n/* a */\n";
    text += QByteArray("File z\n").repeated(1000);
    setText(text);
    // linesStyled counts the lines the lexer has scanned; only the difference from this point is
    // checked.
    const long long before = lexer->linesStyled();
    ed->SendScintilla(QSB::SCI_INSERTTEXT, lineStart(1) + 4, "b ");
    styleOnlyLine(1);
    QCOMPARE(lexer->linesStyled() - before, 1LL);

    ed->SendScintilla(QSB::SCI_INSERTTEXT, lineStart(0), "/*");
    styleOnlyLine(0);
    QCOMPARE(lexer->linesStyled() - before, 1LL + 2); // line 0 and line 1, where the comment closes again
    QCOMPARE(styleAt(1, 0), StyleOf(NsisTokenKind::Comment));
    QCOMPARE(styleAt(2, 0), StyleOf(NsisTokenKind::Function));
}

void TestNsisLexer::varsInStringsSwitchRescans()
{
    setText("DetailPrint \"a $0 b\"\nDetailPrint \"$INSTDIR\"");
    QCOMPARE(styleAt(0, 15), StyleOf(NsisTokenKind::Variable));
    QCOMPARE(styleAt(1, 14), StyleOf(NsisTokenKind::Variable));
    // The switch restyles without another SCI_COLOURISE call, as the check right after it shows.
    lexer->highlighter().SetHighlightVarsInsideStrings(false);
    QCOMPARE(styleAt(0, 15), StyleOf(NsisTokenKind::String));
    QCOMPARE(styleAt(1, 14), StyleOf(NsisTokenKind::String));
    lexer->highlighter().SetHighlightVarsInsideStrings(true);
    QCOMPARE(styleAt(1, 14), StyleOf(NsisTokenKind::Variable));
}

void TestNsisLexer::attributeColourChangeRepaints()
{
    const int style = StyleOf(NsisTokenKind::Number);
    // 0x008000 reads the same in RGB and BGR order, so the default number colour needs no swap.
    QCOMPARE(ed->SendScintilla(QSB::SCI_STYLEGETFORE, long(style)), long(0x008000));
    // Changing the attribute reaches Scintilla at once: RGB 12 34 56 comes back as 0x563412.
    lexer->highlighter().NumberAttri()->SetForeground(SynColor::rgb(0x12, 0x34, 0x56));
    // Scintilla keeps colours as BGR.
    QCOMPARE(ed->SendScintilla(QSB::SCI_STYLEGETFORE, long(style)), long(0x563412));
    QCOMPARE(lexer->color(style), QColor(0x12, 0x34, 0x56));
    // Parameter and switch share one attribute.
    lexer->highlighter().ParameterAttri()->SetStyle(fsBold);
    QVERIFY(lexer->font(StyleOf(NsisTokenKind::Parameter)).bold());
    QVERIFY(lexer->font(StyleOf(NsisTokenKind::ParameterWSlash)).bold());
}

void TestNsisLexer::noneColourFollowsEditorColour()
{
    // Kinds without their own colour fall back: Key and Space to the editor foreground, Identifier
    // and PluginCall to the palette's window text; Comment keeps its grey, and paper follows the
    // editor background.
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    lexer->setEditorColors(QColor(200, 10, 20), QColor(250, 250, 240));
    QCOMPARE(lexer->color(StyleOf(NsisTokenKind::Key)), QColor(200, 10, 20));
    QCOMPARE(lexer->color(StyleOf(NsisTokenKind::Space)), QColor(200, 10, 20));
    QCOMPARE(lexer->color(StyleOf(NsisTokenKind::Identifier)), windowText);
    QCOMPARE(lexer->color(StyleOf(NsisTokenKind::PluginCall)), windowText);
    QCOMPARE(lexer->color(StyleOf(NsisTokenKind::Comment)), QColor(128, 128, 128));
    QCOMPARE(lexer->paper(StyleOf(NsisTokenKind::Comment)), QColor(250, 250, 240));
    // The editor colour (200, 10, 20) in Scintilla's BGR order is 0x14 0x0A 0xC8, that is
    // 0x140AC8.
    QCOMPARE(ed->SendScintilla(QSB::SCI_STYLEGETFORE, long(StyleOf(NsisTokenKind::Key))), long(0x140AC8));
}

void TestNsisLexer::editorFontKeepsAttributeStyles()
{
    QFont f(QStringLiteral("DejaVu Sans Mono"), 13);
    lexer->setEditorFont(f);
    for (int s = 0; s < NsisLexer::StyleCount; ++s) {
        // Style numbers without a description are unused and skipped.
        if (lexer->description(s).isEmpty())
            continue;
        const QFont sf = lexer->font(s);
        QCOMPARE(sf.family(), f.family());
        QCOMPARE(sf.pointSize(), 13);
        QCOMPARE(ed->SendScintilla(QSB::SCI_STYLEGETSIZE, long(s)), 13L);
        // Family and size come from the editor font, while bold stays only on Key and italic only
        // on Comment.
        QCOMPARE(sf.bold(), s == StyleOf(NsisTokenKind::Key));
        QCOMPARE(sf.italic(), s == StyleOf(NsisTokenKind::Comment));
        QCOMPARE(ed->SendScintilla(QSB::SCI_STYLEGETITALIC, long(s)) != 0, s == StyleOf(NsisTokenKind::Comment));
    }
    QCOMPARE(lexer->editorFont(), f);
    // A bold editor font stays bold everywhere; italic comments stay italic.
    f.setBold(true);
    lexer->setEditorFont(f);
    QVERIFY(lexer->font(StyleOf(NsisTokenKind::Identifier)).bold());
    QVERIFY(lexer->font(StyleOf(NsisTokenKind::Comment)).italic());
}

void TestNsisLexer::wordCharacters_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("word");
    // Each row gives a byte index in a line and the word found there: "$", "!", "." and "/" belong
    // to words, while ":" splits them.
    QTest::newRow("variable") << QByteArray("SetOutPath $INSTDIR\\x") << 14 << QByteArray("$INSTDIR");
    QTest::newRow("directive") << QByteArray("  !insertmacro MUI_PAGE") << 5 << QByteArray("!insertmacro");
    QTest::newRow("callback") << QByteArray("Function .onInit") << 12 << QByteArray(".onInit");
    QTest::newRow("switch") << QByteArray("File /lang x") << 7 << QByteArray("/lang");
    // The colon ends the label, so it is not part of the word.
    QTest::newRow("label without colon") << QByteArray("Label: Goto x") << 2 << QByteArray("Label");
    QTest::newRow("plugin call split at colons") << QByteArray("nsExec::Exec") << 9 << QByteArray("Exec");
}

void TestNsisLexer::wordCharacters()
{
    QFETCH(QByteArray, line);
    QFETCH(int, at);
    QFETCH(QByteArray, word);
    setText(line);
    // The last argument 1 makes Scintilla extend only over word characters.
    const long start = ed->SendScintilla(QSB::SCI_WORDSTARTPOSITION, long(at), 1L);
    const long end = ed->SendScintilla(QSB::SCI_WORDENDPOSITION, long(at), 1L);
    QCOMPARE(line.mid(start, end - start), word);
    // The lexer's word characters, in byte order.
    QCOMPARE(QByteArray(lexer->wordCharacters()),
             QByteArray("!$./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"));
}

void TestNsisLexer::doubleClickSelectsWholeWord()
{
    // Clicks go to real screen coordinates, so the editor must be shown and exposed first.
    setText("!insertmacro X $INSTDIR");
    ed->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed));
    for (const auto &[index, word] :
         {std::pair{3, QStringLiteral("!insertmacro")}, std::pair{18, QStringLiteral("$INSTDIR")}}) {
        const int x = int(ed->SendScintilla(QSB::SCI_POINTXFROMPOSITION, 0UL, long(index)));
        const int y = int(ed->SendScintilla(QSB::SCI_POINTYFROMPOSITION, 0UL, long(index)));
        // A few pixels right of and below the character's top-left corner lands inside its glyph.
        const QPoint p(x + 2, y + 5);
        // A single click first places the caret, then the double click selects the word under it.
        QTest::mouseClick(ed->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(ed->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(ed->selectedText(), word);
        QTest::qWait(500); // past the double-click interval before the next word
    }
}

void TestNsisLexer::duplicateKeywordThrows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NSIS.syn"));
    // The two spellings in one list collide, and the lexer's constructor lets the duplicate error
    // through.
    writeFile(path, "[Function]\n1=Pop,POP\n");
    try {
        NsisLexer l(path);
        QFAIL("no error");
    } catch (const NsisDuplicateKeyword &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("Keyword \"Pop\" already in list"));
    }
}

// Of a line too long to draw whole, only the middle is in the undrawn style, cut between whole
// UTF-8 characters; the head keeps the styles a short line gets, and the line's end state (a block
// comment opened in the hidden middle) still reaches the next line.
void TestNsisLexer::longLineMiddleIsHidden_data()
{
    // A line of at most LongLineHead + LongLineTail bytes is drawn whole.
    const long limit = LongLineHead + LongLineTail;
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<long>("hiddenFrom"); // -1: nothing hidden
    QTest::addColumn<long>("hiddenTo");
    // Exactly at the limit ("Name " plus limit − 5 bytes), nothing is hidden.
    QTest::newRow("at the limit") << QByteArray("Name ") + QByteArray(limit - 5, 'x') << -1L << -1L;
    // One byte more, and only the byte at LongLineHead is hidden.
    QTest::newRow("one byte over") << QByteArray("Name ") + QByteArray(limit - 4, 'x') << LongLineHead
                                   << LongLineHead + 1;
    // "é" is C3 A9: a cut on its second byte moves back to its first; "€" (E2 82 AC) at the tail
    // cut moves forward past it.
    const QByteArray utf8 = QByteArray("Name ") + QByteArray(LongLineHead - 6, 'x') + "\xC3\xA9"
                            + QByteArray(2000, 'y') + "\xE2\x82\xAC" + QByteArray(LongLineTail - 2, 'w');
    // "Name " plus LongLineHead − 6 bytes puts "é" at bytes LongLineHead − 1 and LongLineHead, so
    // the head cut moves back one byte; the tail starts on the second byte of "€", so the tail cut
    // moves forward two bytes.
    QTest::newRow("cut inside characters") << utf8 << LongLineHead - 1 << long(utf8.size()) - LongLineTail + 2;
    QByteArray comment = QByteArray("Name a") + QByteArray(LongLineHead, ' ') + "/* opened here";
    comment += QByteArray(LongLineTail, 'c');
    QTest::newRow("block comment opened in the middle")
        << comment << LongLineHead << long(comment.size()) - LongLineTail;
}

void TestNsisLexer::longLineMiddleIsHidden()
{
    QFETCH(QByteArray, line);
    QFETCH(long, hiddenFrom);
    QFETCH(long, hiddenTo);
    // CR LF ends the long line, and the first word of the next line shows the long line's end
    // state.
    setText(line + "\r\nFile next\r\n");
    QCOMPARE(styleAt(0, 0), StyleOf(NsisTokenKind::Key));
    QCOMPARE(styleAt(0, 4), StyleOf(NsisTokenKind::Space));
    // The hidden style must be set to invisible in the editor.
    QVERIFY(!ed->SendScintilla(QSB::SCI_STYLEGETVISIBLE, long(LongLineHiddenStyle)));
    long from = -1, to = -1;
    for (long i = 0; i < line.size(); ++i)
        if (styleAt(0, int(i)) == LongLineHiddenStyle) {
            if (from < 0)
                from = i;
            to = i + 1;
        }
    QCOMPARE(from, hiddenFrom);
    QCOMPARE(to, hiddenTo);
    for (long i = from; i < to; ++i) // one run, no hole
        QCOMPARE(styleAt(0, int(i)), LongLineHiddenStyle);
    // Byte line.size() + 1 is the LF of the CR LF break.
    QCOMPARE(styleAt(0, int(line.size()) + 1), StyleOf(NsisTokenKind::Space)); // the line break
    const bool commentOpen = line.contains("/*");
    // A comment left open in the hidden middle makes "File" on the next line a comment; otherwise
    // it is a function.
    QCOMPARE(styleAt(1, 0), StyleOf(commentOpen ? NsisTokenKind::Comment : NsisTokenKind::Function));
}

QTEST_MAIN(TestNsisLexer)
#include "tst_nsislexer.moc"
