/*
 * Keeps an INI file as its list of lines. Each line holds its raw text and, for headers and
 * entries, the section, key and value that IniLine read from it. Writing back joins the raw texts
 * with the break found at parse time, in the encoding found at load. Lookups scan the lines in
 * order and match names without regard to case, so the first header or entry wins. setValue
 * rewrites a matching entry, or adds one after its section's last entry, or appends a new section
 * at the end.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>

#include "core/IniText.h"
#include "core/SafeFile.h"

namespace {
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

bool IniFile::load(const QString &path, QString *error)
{
    m_lines.clear();
    if (!QFileInfo::exists(path))
        return true;
    // Settings, language and keyword files are small; a named pipe in their place must not
    // hold start-up forever.
    QByteArray bytes;
    QString why;
    if (!readRegularFile(path, MaxFileBytes, &bytes, &why)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), why);
        return false;
    }
    // readRegularFile can hand back one byte over the limit. left() drops it, so a longer file is
    // read as its first MaxFileBytes bytes rather than refused.
    const DecodedText decoded = decodeText(bytes.left(MaxFileBytes));
    m_encoding = decoded.encoding;
    parse(decoded.text);
    return true;
}

void IniFile::parse(const QString &text)
{
    m_lines.clear();
    m_newline = IniLine::lineBreakOf(text);
    // current carries the last header's name down to the entries under it. Entries before any
    // header get an empty section.
    QString current;
    IniLine::forEach(text, [&](const IniLine &read) {
        Line line;
        line.raw = read.text.toString();
        if (read.kind == IniLine::Header) {
            line.kind = Line::Header;
            line.section = read.name.toString();
            current = line.section;
        } else if (read.kind == IniLine::Entry) {
            line.kind = Line::Entry;
            line.section = current;
            line.key = read.name.toString();
            line.value = read.value.toString();
        }
        // Comments, blank and unreadable lines are kept as Other with their raw text, so toText
        // writes them back unchanged.
        m_lines.push_back(std::move(line));
    });
}

template <typename F>
void IniFile::forEachEntry(const QString &section, F &&f) const
{
    // f returns false to stop the walk early.
    for (const Line &line : m_lines)
        if (line.kind == Line::Entry && sameName(line.section, section))
            if (!f(line))
                return;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Line &line : m_lines)
        if (line.kind == Line::Header && !names.contains(line.section, Qt::CaseInsensitive))
            names << line.section;
    return names;
}

bool IniFile::hasSection(const QString &section) const
{
    return findHeader(section) >= 0;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    forEachEntry(section, [&](const Line &line) {
        // A key repeated in the section, or in a repeated section, is listed once, in the spelling
        // of its first occurrence.
        if (!names.contains(line.key, Qt::CaseInsensitive))
            names << line.key;
        return true;
    });
    return names;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return findEntry(section, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int i = findEntry(section, key);
    return i < 0 ? defaultValue : m_lines[size_t(i)].value;
}

int IniFile::findHeader(const QString &section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Header && sameName(m_lines[i].section, section))
            return int(i);
    return -1;
}

int IniFile::findEntry(const QString &section, const QString &key) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Line::Entry && sameName(line.section, section) && sameName(line.key, key))
            return int(i);
    }
    return -1;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Line entry;
    entry.kind = Line::Entry;
    entry.section = section;
    entry.key = key;
    entry.value = value;
    entry.raw = key + QLatin1Char('=') + value;

    const int existing = findEntry(section, key);
    if (existing >= 0) {
        // The file's own spelling of key and section is kept: setting "path" over "Path=old"
        // writes "Path=new".
        entry.key = m_lines[size_t(existing)].key;
        entry.section = m_lines[size_t(existing)].section;
        entry.raw = entry.key + QLatin1Char('=') + value;
        m_lines[size_t(existing)] = std::move(entry);
        return;
    }
    const int header = findHeader(section);
    if (header < 0) {
        // A blank line separates a new section from a non-blank last line. For example, [A], x=1
        // becomes [A], x=1, blank, [B], k=v. An empty file gets no blank line.
        if (!m_lines.empty() && !m_lines.back().raw.trimmed().isEmpty())
            m_lines.push_back(Line{});
        Line h;
        h.kind = Line::Header;
        h.section = section;
        h.raw = QLatin1Char('[') + section + QLatin1Char(']');
        m_lines.push_back(std::move(h));
        m_lines.push_back(std::move(entry));
        return;
    }
    // After the section's last entry, so blank lines and comments between sections stay put.
    size_t insertAt = size_t(header) + 1;
    for (size_t i = insertAt; i < m_lines.size() && m_lines[i].kind != Line::Header; ++i)
        if (m_lines[i].kind == Line::Entry)
            insertAt = i + 1;
    m_lines.insert(m_lines.begin() + qsizetype(insertAt), std::move(entry));
}

QString IniFile::toText() const
{
    QString out;
    for (const Line &line : m_lines) {
        out += line.raw;
        // Every line, the last one too, ends with the break, so a text without a final break gains
        // one.
        out += m_newline;
    }
    return out;
}

bool IniFile::save(const QString &path, QString *error) const
{
    QString why;
    if (!writeFileSafely(path, encodeText(toText(), m_encoding), &why)) {
        if (error)
            *error = QStringLiteral("Cannot write file \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), why);
        return false;
    }
    return true;
}
