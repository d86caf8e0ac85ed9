#include <QApplication>

#include "app/Startup.h"
#include "core/MemoryReuse.h"

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellumix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vellumix.Vellumix"));
    return startVellumix(app);
}
