/*
 * Connects TSynNSISSyn to QScintilla as a custom lexer. styleText restarts at the first line of
 * the requested range, using the end state stored on the line before it, and scans each line into
 * a buffer of style bytes (token kind + 1). It hands that buffer to Scintilla chunk by chunk and
 * keeps each line's end state with SCI_SETLINESTATE. Colours and fonts come from the highlighter's
 * attributes through the theme. A change listener on the highlighter paints the styles again and,
 * when the scan itself changed, recolours the whole document.
 */
#include "highlighter/NsisLexer.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>

#include "highlighter/LongLines.h"

namespace {
using QSB = QsciScintillaBase;

// Text is handed to Scintilla in pieces of about this size.
constexpr long ChunkBytes = 1 << 18;

// Indexed by style number. Styles 4 and 10 (token kinds Null and Unknown) have no name, and the
// empty description() for them is what makes setEditorFont, setEditorColors and
// onHighlighterChanged skip them.
const char *const StyleNames[NsisLexer::StyleCount] = {
    "Default", "Comment", "Identifier", "Reserved Word", "",          "Number",   "Parameter",   "ParameterWSlash",
    "Space",   "String",  "",           "Function",      "Directive", "Variable", "Plugin call", "Callback function",
};
} // namespace

NsisLexer::NsisLexer(const QString &keywordFile, QObject *parent)
    : NsisLexer(NsisKeywordTable::LoadFile(keywordFile.toStdString()), parent)
{}

NsisLexer::NsisLexer(std::shared_ptr<const NsisKeywordTable> keywords, QObject *parent)
    : QsciLexerCustom(parent)
    , m_hl(std::make_unique<TSynNSISSyn>(std::move(keywords)))
    , m_font(QsciLexer::defaultFont())
{
    for (char c : m_hl->WordCharacters())
        if (static_cast<unsigned char>(c) < 0x80) // UTF-8 documents: Scintilla classifies the rest itself
            m_wordChars += c;
    // The listener captures this, so the destructor removes it by the returned id.
    m_listenerId = m_hl->AddChangeListener([this](const void *source) { onHighlighterChanged(source); });
}

NsisLexer::~NsisLexer()
{
    m_hl->RemoveChangeListener(m_listenerId);
}

const char *NsisLexer::language() const
{
    return "NSIS Script";
}

QString NsisLexer::description(int style) const
{
    // An out-of-range style gets an empty name, which the style loops below read as an unused
    // style.
    if (style < 0 || style >= StyleCount)
        return QString();
    return QString::fromLatin1(StyleNames[style]);
}

const char *NsisLexer::wordCharacters() const
{
    return m_wordChars.constData();
}

const TSynHighlighterAttributes *NsisLexer::attributeForStyle(int style) const
{
    // Style 0 has no attribute, so it always takes QsciLexer's defaults; any other style maps back
    // to its kind, e.g. style 5 to kind 4 (Number).
    if (style <= 0 || style >= StyleCount)
        return nullptr;
    return m_hl->AttributeForKind(NsisTokenKind(style - 1));
}

QColor NsisLexer::defaultColor(int style) const
{
    const TSynHighlighterAttributes *a = attributeForStyle(style);
    // No attribute, or a colour of kind None, means the colour set by setEditorColors is used.
    return a && a->Foreground().kind != SynColor::None ? m_theme.foreground(a->Foreground()) : QsciLexer::defaultColor();
}

QColor NsisLexer::defaultPaper(int style) const
{
    const TSynHighlighterAttributes *a = attributeForStyle(style);
    return a && a->Background().kind != SynColor::None ? m_theme.background(a->Background()) : QsciLexer::defaultPaper();
}

QFont NsisLexer::defaultFont(int style) const
{
    QFont f = m_font;
    if (const TSynHighlighterAttributes *a = attributeForStyle(style)) {
        const std::uint8_t s = a->Style();
        // Flags only switch on: a bold editor font stays bold in every style.
        if (s & fsBold)
            f.setBold(true);
        if (s & fsItalic)
            f.setItalic(true);
        if (s & fsUnderline)
            f.setUnderline(true);
        if (s & fsStrikeOut)
            f.setStrikeOut(true);
    }
    return f;
}

void NsisLexer::applyStyle(int style)
{
    setColor(defaultColor(style), style);
    setPaper(defaultPaper(style), style);
    setFont(defaultFont(style), style);
}

void NsisLexer::setEditorFont(const QFont &font)
{
    m_font = font;
    setDefaultFont(font);
    // Style 0 is named "Default", so it gets the plain font here too.
    for (int s = 0; s < StyleCount; ++s)
        if (!description(s).isEmpty())
            setFont(defaultFont(s), s);
}

void NsisLexer::setEditorColors(const QColor &text, const QColor &paper)
{
    setDefaultColor(text);
    setDefaultPaper(paper);
    for (int s = 0; s < StyleCount; ++s)
        if (!description(s).isEmpty())
            applyStyle(s);
}

void NsisLexer::setTheme(const EditorTheme &theme)
{
    m_theme = theme;
    setEditorColors(theme.text(), theme.page());
}

void NsisLexer::onHighlighterChanged(const void *source)
{
    // Every named style is recomputed, since the change may be any attribute's colour or font
    // style.
    for (int s = 0; s < StyleCount; ++s)
        if (!description(s).isEmpty())
            applyStyle(s);
    QsciScintilla *ed = editor();
    if (!ed)
        return;
    // Attribute changes pass the attribute and EndLoading passes null; those need only a repaint,
    // not a new scan.
    if (source == m_hl.get())
        ed->recolor(); // the scan itself changed: every line again
    ed->viewport()->update();
}

void NsisLexer::setEditor(QsciScintilla *ed)
{
    QsciLexerCustom::setEditor(ed);
    // QScintilla keeps a lexer's word characters for auto-completion only; double-click and
    // word movement use Scintilla's own set.
    if (ed)
        ed->SendScintilla(QSB::SCI_SETWORDCHARS, 0UL, m_wordChars.constData());
}

void NsisLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed)
        return;
    const long docLen = ed->SendScintilla(QSB::SCI_GETLENGTH);
    const int lineCount = int(ed->SendScintilla(QSB::SCI_GETLINECOUNT));
    // Clamped so that a range reaching past the document, or ending before its start, still maps
    // to real lines.
    start = int(std::clamp<long>(start, 0, docLen));
    end = int(std::clamp<long>(end, start, docLen));
    int line = int(ed->SendScintilla(QSB::SCI_LINEFROMPOSITION, long(start)));
    const int lastLine = int(ed->SendScintilla(QSB::SCI_LINEFROMPOSITION, long(end > start ? end - 1 : end)));

    // Read on every call because the document's code page may change; in UTF-8 the scanner keeps a
    // multi-byte character in one token.
    m_hl->SetUtf8(ed->SendScintilla(QSB::SCI_GETCODEPAGE) == QSB::SC_CP_UTF8);
    int state = line > 0 ? int(ed->SendScintilla(QSB::SCI_GETLINESTATE, long(line - 1))) : 0;
    // Set here, not once: QScintilla's style resets (a new font) make every style visible again.
    if (ed->SendScintilla(QSB::SCI_STYLEGETVISIBLE, long(LongLineHiddenStyle)))
        ed->SendScintilla(QSB::SCI_STYLESETVISIBLE, long(LongLineHiddenStyle), 0L);
    // Styling always begins at the line's start, even when start lies inside the line, because the
    // scanner runs only whole lines.
    long pos = ed->SendScintilla(QSB::SCI_POSITIONFROMLINE, long(line));
    startStyling(int(pos));

    // Scans one line of `len` bytes at text, fills its styles; true when styling may stop here.
    auto styleLine = [&](const char *text, long len, long eolLen, char *out) {
        // state is captured by reference and carries each line's end state into the next call, so
        // lines must be styled in order.
        m_hl->SetLineState(state);
        // Token positions are offsets into this line, so they index out directly.
        for (m_hl->StartLine(std::string_view(text, std::size_t(len)), line); !m_hl->AtLineEnd(); m_hl->NextToken())
            std::fill_n(out + m_hl->TokenPosition(), m_hl->TokenLength(), char(styleForKind(m_hl->GetTokenKind())));
        std::fill_n(out + len, eolLen, char(styleForKind(NsisTokenKind::Space)));
        // Applied last, so the hidden style overrides the token styles it covers.
        const auto [hideFrom, hideTo] = longLineHiddenPart(text, len);
        std::fill(out + hideFrom, out + hideTo, char(LongLineHiddenStyle));
        ++m_linesStyled;
        state = m_hl->LineState();
        const int old = int(ed->SendScintilla(QSB::SCI_GETLINESTATE, long(line)));
        if (old != state)
            ed->SendScintilla(QSB::SCI_SETLINESTATE, long(line), long(state));
        // Stops once the requested lines are done and the end state equals the stored one, since
        // every following line then starts as before. Otherwise restyling goes on, possibly to the
        // document's end.
        return line >= lastLine && old == state;
    };

    bool done = false;
    while (!done && pos < docLen) {
        // The chunk is widened to end after a whole line. For a line from 0 to 300000, chunkEnd
        // 262144 becomes the next line's start, 300001, so one long line may exceed ChunkBytes.
        long chunkEnd = std::min(docLen, pos + ChunkBytes);
        const long endLine = ed->SendScintilla(QSB::SCI_LINEFROMPOSITION, chunkEnd - 1);
        chunkEnd = endLine + 1 < lineCount ? ed->SendScintilla(QSB::SCI_POSITIONFROMLINE, endLine + 1) : docLen;
        const long chunkLen = chunkEnd - pos;
        const char *text = static_cast<const char *>(
            reinterpret_cast<void *>(ed->SendScintilla(QSB::SCI_GETRANGEPOINTER, pos, chunkLen)));
        if (!text)
            return;
        m_styles.resize(std::size_t(chunkLen));
        long off = 0;
        while (off < chunkLen) {
            long i = off;
            while (i < chunkLen && text[i] != '\n' && text[i] != '\r')
                ++i;
            long eol = 0;
            if (i < chunkLen)
                eol = (text[i] == '\r' && i + 1 < chunkLen && text[i + 1] == '\n') ? 2 : 1;
            const bool stop = styleLine(text + off, i - off, eol, m_styles.data() + off);
            off = i + eol;
            ++line;
            if (stop) {
                done = true;
                break;
            }
        }
        // Only the off bytes styled so far are sent, so an early stop leaves later text with its
        // old styles.
        ed->SendScintilla(QSB::SCI_SETSTYLINGEX, off, m_styles.data());
        pos += off;
    }
    // The empty line after a final line break has no text, but its state is still kept.
    if (!done && pos >= docLen && line == lineCount - 1) {
        char none = 0;
        styleLine("", 0, 0, &none);
    }
}
