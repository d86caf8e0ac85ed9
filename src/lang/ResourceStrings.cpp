#include "lang/ResourceStrings.h"

#include "lang/LangFile.h"
#include "lang/LangValue.h"

namespace {
QHash<int, QString> &current()
{
    static QHash<int, QString> strings;
    return strings;
}
} // namespace

QHash<int, QString> readResourceStrings(const LangFile &file)
{
    QHash<int, QString> out;
    for (const LangFile::Entry &e : file.section(QStringLiteral("ResourceStrings"))) {
        bool ok = false;
        const int id = e.first.section(QLatin1Char('_'), 0, 0).trimmed().toInt(&ok);
        const std::optional<QString> text = parseLangValue(e.second);
        if (ok && text && !text->isEmpty() && !out.contains(id))
            out.insert(id, *text);
    }
    return out;
}

void setResourceStrings(const QHash<int, QString> &strings)
{
    current() = strings;
}

QString resourceString(int id, const QString &builtIn)
{
    return current().value(id, builtIn);
}
