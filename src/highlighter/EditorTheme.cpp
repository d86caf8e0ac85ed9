/*
 * Builds the editor's colours from a palette and checks them by contrast ratio. forPalette starts
 * from the light defaults. On a dark palette it replaces page, text and margins and brightens
 * colours that fall short of MinContrast against the page. foreground maps each highlighter colour
 * through a fixed table of dark partners or the same brightening.
 */
#include "highlighter/EditorTheme.h"

#include <QGuiApplication>

#include <cmath>
#include <utility>

namespace {
// Contrast ratio a colour must reach against the page; black on white gives the maximum of 21.
constexpr double MinContrast = 4.5;

double channel(int v)
{
    // Linearises an 8-bit sRGB channel: a straight line below the threshold, the power curve above
    // it.
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Dark-paper partners of the attribute colours the highlighter starts with.
struct DarkVariant {
    QRgb light, dark;
};
constexpr DarkVariant DarkVariants[] = {
    {qRgb(128, 128, 128), qRgb(160, 160, 160)}, // comment
    {qRgb(0, 0, 128), qRgb(130, 170, 255)},     // function
    {qRgb(255, 0, 0), qRgb(255, 120, 110)},     // directive
    {qRgb(128, 0, 128), qRgb(220, 145, 230)},   // variable
    {qRgb(0, 128, 0), qRgb(120, 205, 120)},     // number
    {qRgb(128, 128, 0), qRgb(215, 200, 110)},   // string
    {qRgb(0, 128, 128), qRgb(95, 205, 205)},    // parameter
};
} // namespace

EditorTheme::EditorTheme()
    : m_page(Qt::white)
    , m_text(Qt::black)
    , m_windowText(QGuiApplication::palette().color(QPalette::WindowText))
    , m_edge(Qt::white)
    , m_error(0xd0, 0x20, 0x20)
    , m_warning(0xe0, 0x90, 0x00)
    , m_link(QGuiApplication::palette().color(QPalette::Link))
    , m_reportBack(QGuiApplication::palette().color(QPalette::Button))
{}

EditorTheme EditorTheme::forPalette(const QPalette &palette)
{
    EditorTheme t;
    t.m_windowText = palette.color(QPalette::WindowText);
    t.m_link = palette.color(QPalette::Link);
    t.m_reportBack = palette.color(QPalette::Button);
    if (!isDarkPalette(palette))
        return t;
    t.m_dark = true;
    // A dark desktop may still hand out a light base colour; the page stays dark regardless.
    t.m_page = palette.color(QPalette::Base).lightness() < 128 ? palette.color(QPalette::Base) : QColor(0x1e, 0x1e, 0x1e);
    t.m_text = palette.color(QPalette::Text);
    // Palette text below 4.5:1 on the chosen page falls back to a fixed light colour; window text
    // then falls back to that text colour.
    if (contrast(t.m_text, t.m_page) < MinContrast)
        t.m_text = QColor(0xdc, 0xdc, 0xdc);
    if (contrast(t.m_windowText, t.m_page) < MinContrast)
        t.m_windowText = t.m_text;
    t.m_caret = t.m_text;
    t.m_selectionBack = palette.color(QPalette::Highlight);
    t.m_selectionText = palette.color(QPalette::HighlightedText);
    t.m_marginBack = t.m_page.lighter(130);
    t.m_marginText = t.readable(QColor(0x90, 0x90, 0x90));
    t.m_edge = t.m_page;
    t.m_error = QColor(0xff, 0x60, 0x60);
    t.m_warning = QColor(0xff, 0xb8, 0x30);
    t.m_link = t.readable(t.m_link);
    return t;
}

double EditorTheme::contrast(const QColor &a, const QColor &b)
{
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    // The 0.05 keeps the ratio finite for black: white on black is (1 + 0.05) / (0 + 0.05) = 21.
    return (la + 0.05) / (lb + 0.05);
}

QColor EditorTheme::readable(const QColor &c) const
{
    if (contrast(c, m_page) >= MinContrast)
        return c;
    // Same hue, lighter, until it reads; white at worst.
    QColor hsl = c.toHsl();
    // Steps of 8 from the colour's own lightness: starting at 100 it tries 100, 108, ..., 252, and
    // it returns white if none reaches MinContrast.
    for (int l = hsl.lightness(); l <= 255; l += 8) {
        const QColor lifted = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), l);
        if (contrast(lifted, m_page) >= MinContrast)
            return lifted;
    }
    return QColor(Qt::white);
}

QColor EditorTheme::foreground(SynColor c) const
{
    switch (c.kind) {
    case SynColor::WindowText: return m_windowText;
    case SynColor::None: return m_text;
    case SynColor::Rgb: break;
    }
    const QColor colour(c.r, c.g, c.b);
    if (!m_dark)
        return colour;
    // Exact matches with a table entry's light colour take its fixed dark partner without a
    // contrast check, e.g. pure red becomes (255, 120, 110); other colours are brightened.
    for (const DarkVariant &v : DarkVariants)
        if (v.light == colour.rgb())
            return QColor(v.dark);
    return readable(colour);
}

QColor EditorTheme::background(SynColor c) const
{
    switch (c.kind) {
    case SynColor::WindowText: return m_windowText;
    case SynColor::None: return m_page;
    case SynColor::Rgb: break;
    }
    // Explicit background colours are returned unchanged, on dark palettes as well.
    return QColor(c.r, c.g, c.b);
}
