// Saves a script through the editor's own code, for tests that stop or limit it:
//   save_helper [--file-size-limit BYTES] FILE NEW_CONTENT_FILE
// Prints "r" once the new content is read, just before the save starts; exit status 0 when
// saved, 1 with the reason on standard error when not, 2 for a wrong command line.
#include <QFile>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#include "app/ScriptFile.h"

int main(int argc, char **argv)
{
    int arg = 1;
    if (argc == 5 && std::strcmp(argv[1], "--file-size-limit") == 0) {
        const rlim_t limit = rlim_t(std::strtoull(argv[2], nullptr, 10));
        const struct rlimit r = {limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0)
            return 2;
        arg = 3;
    } else if (argc != 3) {
        return 2;
    }
    QFile content(QString::fromLocal8Bit(argv[arg + 1]));
    if (!content.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = content.readAll();
    std::fputs("r", stdout);
    std::fflush(stdout);
    QString error;
    if (!writeScriptFile(QString::fromLocal8Bit(argv[arg]), bytes, &error)) {
        std::fputs(error.toLocal8Bit().constData(), stderr);
        return 1;
    }
    return 0;
}
