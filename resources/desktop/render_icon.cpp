// Renders the program's SVG icon to one PNG size for the desktop's icon theme.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// The offscreen platform lets the tool run with no display, so it works during a build; it has to
// be set before QGuiApplication is created.
int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: vx_render_icon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const int size = QByteArray(argv[2]).toInt();
    // A missing or unreadable SVG ends with status 1, and so does a size that is not a positive
    // integer (toInt gives 0 for "abc"); a wrong argument count gives status 2.
    if (!svg.isValid() || size <= 0) {
        std::fprintf(stderr, "vx_render_icon: cannot render %s at size %s\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels start undefined, so the square is cleared first; the SVG is then drawn
    // over the whole image.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    // Painting must be finished before save reads the pixels.
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "vx_render_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
