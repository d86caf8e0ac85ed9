#include <QApplication>

#include "app/InstanceLink.h"
#include "app/Startup.h"
#include "core/MemoryReuse.h"

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    // A second start hands its file over and ends before the display is opened.
    InstanceLink link;
    QStringList files;
    if (const std::optional<int> done = handOverStart(argc, argv, link, files))
        return *done;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellumix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vellumix.Vellumix"));
    return startVellumix(app, files, link);
}
