// nsis-editor-bench: styles one big NSIS file in a QsciScintilla twice per lexer, side by side:
// Scintilla's own NSIS lexer and NsisLexer. Not a test; run on demand.
//   nsis-editor-bench [FILE]   (default /tmp/nsis-corpus.nsi)
// For each lexer: "colourise" = SCI_COLOURISE over the whole text with wrapping off;
// "wrap" = word wrap on, then SCI_ENSUREVISIBLE(last line), which lays out (and so styles)
// every line.
#include <NsisLexer.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
using QSB = QsciScintillaBase;

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::unique_ptr<QsciScintilla> MakeEditor(const QByteArray &text, bool ours, bool wrap)
{
    auto ed = std::make_unique<QsciScintilla>();
    ed->resize(1000, 700);
    ed->setUtf8(true);
    if (ours) {
        auto *lexer = new NsisLexer(QString(), ed.get());
        lexer->setEditorFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        ed->setLexer(lexer);
    } else {
        ed->SendScintilla(QSB::SCI_SETLEXERLANGUAGE, 0UL, "nsis");
        ed->SendScintilla(QSB::SCI_STYLESETFONT, QSB::STYLE_DEFAULT, "DejaVu Sans Mono");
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
    long styled;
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
        std::fprintf(stderr, "%s: lines=%ld display_lines=%ld\n", name, last + 1,
                     ed->SendScintilla(QSB::SCI_VISIBLEFROMDOCLINE, last) + 1);
    }
    std::printf("%-10s colourise_s=%.3f colourise_MBps=%.1f wrap_s=%.3f bytes=%lld styled=%ld\n", name,
                colourise, text.size() / 1e6 / colourise, wrap, static_cast<long long>(text.size()), styled);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/nsis-corpus.nsi");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "nsis-editor-bench: cannot read %s\n", qPrintable(path));
        return 2;
    }
    const QByteArray text = f.readAll();
    Run("scintilla", text, false);
    Run("vellumix", text, true);
    return 0;
}
