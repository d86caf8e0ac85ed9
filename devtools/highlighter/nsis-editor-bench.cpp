// nsis-editor-bench: styles one big NSIS file in a QsciScintilla twice per lexer, side by side:
// Scintilla's own NSIS lexer and NsisLexer. Not a test; run on demand.
//   nsis-editor-bench [--runs N] [FILE]   (default /tmp/nsis-corpus.nsi, 1 run)
// For each lexer: "colourise" = SCI_COLOURISE over the whole text with wrapping off;
// "wrap" = word wrap on, then SCI_ENSUREVISIBLE(last line), which styles and lays out every
// line. Both editors use the same font; Scintilla's lexer gets SciTE's NSIS keyword lists when
// /usr/share/scite/nsis.properties is there, as the peer benchmark does. Runs alternate the order.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "highlighter/NsisLexer.h"

namespace {
using QSB = QsciScintillaBase;

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

const char *const FontFamily = "DejaVu Sans Mono";

// keywords.*, keywords2.* ... of a SciTE properties file, continuation lines joined.
QList<QByteArray> SciteKeywordLists(const QString &path)
{
    QList<QByteArray> lists(4);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString all = QString::fromLatin1(f.readAll());
    all.replace(QRegularExpression(QStringLiteral("\\\r?\n")), QStringLiteral(" "));
    const QRegularExpression key(QStringLiteral("^keywords([2-4]?)\\.[^=]*=(.*)$"));
    for (const QString &line : all.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = key.match(line.trimmed());
        if (m.hasMatch())
            lists[m.captured(1).isEmpty() ? 0 : m.captured(1).toInt() - 1] = m.captured(2).simplified().toLatin1();
    }
    return lists;
}

std::unique_ptr<QsciScintilla> MakeEditor(const QByteArray &text, bool ours, bool wrap)
{
    auto ed = std::make_unique<QsciScintilla>();
    ed->resize(1000, 700);
    ed->setUtf8(true);
    if (ours) {
        auto *lexer = new NsisLexer(QString(), ed.get());
        lexer->setEditorFont(QFont(QString::fromLatin1(FontFamily), 10));
        ed->setLexer(lexer);
    } else {
        ed->SendScintilla(QSB::SCI_SETLEXERLANGUAGE, 0UL, "nsis");
        static const QList<QByteArray> lists = SciteKeywordLists(QStringLiteral("/usr/share/scite/nsis.properties"));
        for (int i = 0; i < lists.size(); ++i)
            ed->SendScintilla(QSB::SCI_SETKEYWORDS, static_cast<unsigned long>(i), lists[i].constData());
        if (!lists.isEmpty())
            ed->SendScintilla(QSB::SCI_SETPROPERTY, "nsis.uservars", "1");
        ed->SendScintilla(QSB::SCI_STYLESETFONT, QSB::STYLE_DEFAULT, FontFamily);
        ed->SendScintilla(QSB::SCI_STYLESETSIZE, QSB::STYLE_DEFAULT, 10L);
        ed->SendScintilla(QSB::SCI_STYLECLEARALL);
    }
    ed->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    ed->SendScintilla(QSB::SCI_SETUNDOCOLLECTION, 0L);
    ed->SendScintilla(QSB::SCI_ADDTEXT, static_cast<unsigned long>(text.size()), text.constData());
    ed->show();
    return ed;
}

void Run(const char *name, const QByteArray &text, bool ours)
{
    double colourise, wrap;
    long styled, wrapStyled;
    {
        auto ed = MakeEditor(text, ours, false);
        const auto t0 = std::chrono::steady_clock::now();
        ed->SendScintilla(QSB::SCI_COLOURISE, 0L, -1L);
        colourise = Seconds(t0);
        styled = ed->SendScintilla(QSB::SCI_GETENDSTYLED);
    }
    {
        auto ed = MakeEditor(text, ours, true);
        const long last = ed->SendScintilla(QSB::SCI_GETLINECOUNT) - 1;
        const auto t0 = std::chrono::steady_clock::now();
        ed->SendScintilla(QSB::SCI_ENSUREVISIBLE, last);
        wrap = Seconds(t0);
        wrapStyled = ed->SendScintilla(QSB::SCI_GETENDSTYLED);
        std::fprintf(stderr, "%s: lines=%ld display_lines=%ld\n", name, last + 1,
                     ed->SendScintilla(QSB::SCI_VISIBLEFROMDOCLINE, last) + 1);
    }
    std::printf("%-10s colourise_s=%.3f colourise_MBps=%.1f wrap_s=%.3f bytes=%lld styled=%ld wrap_styled=%ld\n", name,
                colourise, text.size() / 1e6 / colourise, wrap, static_cast<long long>(text.size()), styled,
                wrapStyled);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QString path = QStringLiteral("/tmp/nsis-corpus.nsi");
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            path = QString::fromLocal8Bit(argv[i]);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "nsis-editor-bench: cannot read %s\n", qPrintable(path));
        return 2;
    }
    const QByteArray text = f.readAll();
    for (int r = 0; r < runs; ++r) {
        const bool oursFirst = r % 2 == 1;
        Run(oursFirst ? "vellumix" : "scintilla", text, oursFirst);
        Run(oursFirst ? "scintilla" : "vellumix", text, !oursFirst);
    }
    return 0;
}
