/*
 * Splits a preprocessed Inno Setup script into its bracketed sections, then parses the lines
 * inside them. splitSections walks the source lines once. It keeps a pointer to the last section
 * it appended, so each following line lands in that section, and lines before any header go to
 * outside. Entry lines ("Name: value; ...") are read by parseEntry and "Key=Value" lines by
 * parseDirective. Both return false and fill the error text on failure. isInnoSection checks a
 * lower-case section key against a fixed list of names.
 */
#include "iss2nsi/IssScript.h"

namespace {
bool isSectionHeader(const QString &trimmed)
{
    // Needs at least the two brackets and no '[' between them. So "[Files]" is a header, "[a[b]"
    // is not, and "[]" passes with an empty name.
    return trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))
           && !trimmed.mid(1, trimmed.size() - 2).contains(QLatin1Char('['));
}
} // namespace

bool isInnoSection(const QString &key)
{
    // Built once on first use. The match is case-sensitive, so callers pass the lower-case key
    // that splitSections stores in IssSection::key.
    static const QStringList known = {QStringLiteral("setup"),
                                      QStringLiteral("languages"),
                                      QStringLiteral("custommessages"),
                                      QStringLiteral("messages"),
                                      QStringLiteral("langoptions"),
                                      QStringLiteral("types"),
                                      QStringLiteral("components"),
                                      QStringLiteral("tasks"),
                                      QStringLiteral("installdelete"),
                                      QStringLiteral("dirs"),
                                      QStringLiteral("files"),
                                      QStringLiteral("icons"),
                                      QStringLiteral("ini"),
                                      QStringLiteral("registry"),
                                      QStringLiteral("run"),
                                      QStringLiteral("uninstalldelete"),
                                      QStringLiteral("uninstallrun"),
                                      QStringLiteral("code")};
    return known.contains(key);
}

// Linear search over the params. parseEntry stores names in lower case, so the name asked for must
// be lower case to match.
bool IssEntry::has(QLatin1StringView name) const
{
    for (const Param &p : params) {
        if (p.name == name)
            return true;
    }
    return false;
}

// Returns the first param with that name when it repeats. A missing name gives an empty string,
// the same as an empty value, so has() is the way to tell the two apart.
QString IssEntry::value(QLatin1StringView name) const
{
    for (const Param &p : params) {
        if (p.name == name)
            return p.value;
    }
    return {};
}

IssScript splitSections(const QList<IssSourceLine> &lines)
{
    IssScript script;
    IssSection *current = nullptr;
    for (const IssSourceLine &line : lines) {
        const QString trimmed = line.text.trimmed();
        // Taken from the section in force before this line, so a header line itself is never
        // treated as code.
        const bool inCode = current && current->key == QLatin1String("code");
        // Pascal code may hold a line such as "[x]"; only a known header ends [Code].
        if (isSectionHeader(trimmed) && !(inCode && trimmed.contains(QLatin1Char(' ')))) {
            IssSection section;
            // The brackets are dropped and the name trimmed, so "[ Files ]" gives the name "Files"
            // and the key "files".
            section.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            section.key = section.name.toLower();
            section.at = line.at;
            script.sections.append(section);
            // The pointer into the list is taken after the append. Sections are appended only
            // here, and current is reset at once, so it never points at a moved element.
            current = &script.sections.last();
            continue;
        }
        // [Code] lines are kept untrimmed, blanks and comments included, so the Pascal text keeps
        // its layout.
        if (inCode) {
            current->lines.append(line);
            continue;
        }
        // "//" starts a comment line of the preprocessor, as ';' does one of Inno Setup.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1String("//")))
            continue;
        // Other lines are stored trimmed, with their source position.
        if (current)
            current->lines.append({line.at, trimmed});
        else
            script.outside.append({line.at, trimmed});
    }
    return script;
}

// Reads pairs until the end of the line. For example, `Source: "a b.exe"; DestDir: {app}` gives
// source="a b.exe" and destdir="{app}". On failure, entry keeps the params parsed before the
// error.
bool parseEntry(const IssSourceLine &line, IssEntry *entry, QString *error)
{
    const QString &s = line.text;
    const qsizetype n = s.size();
    entry->at = line.at;
    entry->params.clear();
    qsizetype pos = 0;
    for (;;) {
        while (pos < n && s[pos].isSpace())
            ++pos;
        if (pos >= n)
            break;
        const qsizetype nameStart = pos;
        // A name is made of letters, digits and '_' and is lower-cased. A line that starts with
        // any other character gives an empty name and the error below.
        while (pos < n && (s[pos].isLetterOrNumber() || s[pos] == QLatin1Char('_')))
            ++pos;
        const QString name = s.mid(nameStart, pos - nameStart).toLower();
        while (pos < n && s[pos].isSpace())
            ++pos;
        if (name.isEmpty() || pos >= n || s[pos] != QLatin1Char(':')) {
            *error = QStringLiteral("expected \"Name: value\" at \"%1\"").arg(s.mid(nameStart, 40));
            return false;
        }
        ++pos;
        while (pos < n && s[pos].isSpace())
            ++pos;
        QString value;
        if (pos < n && s[pos] == QLatin1Char('"')) {
            ++pos;
            bool closed = false;
            // Copies the runs between quotes; a doubled quote stands for one.
            while (pos < n) {
                // Each pass copies up to the next quote. For `"say ""hi"""`, the passes give `say
                // `, `"`, `hi`, `"`, then stop at the last quote, giving the value say "hi".
                const qsizetype quote = s.indexOf(QLatin1Char('"'), pos);
                if (quote < 0) {
                    pos = n;
                    break;
                }
                value += QStringView(s).mid(pos, quote - pos);
                if (quote + 1 < n && s[quote + 1] == QLatin1Char('"')) {
                    value += QLatin1Char('"');
                    pos = quote + 2;
                    continue;
                }
                pos = quote + 1;
                closed = true;
                break;
            }
            if (!closed) {
                *error = QStringLiteral("the value of %1 has no closing quote").arg(name);
                return false;
            }
            while (pos < n && s[pos].isSpace())
                ++pos;
            // After the closing quote, only blanks followed by ';' or the end of the line may
            // follow.
            if (pos < n && s[pos] != QLatin1Char(';')) {
                *error = QStringLiteral("text after the closing quote of %1").arg(name);
                return false;
            }
        } else {
            // An unquoted value runs to the next ';' and is trimmed, so it cannot contain ';'
            // itself.
            const qsizetype end = s.indexOf(QLatin1Char(';'), pos);
            value = s.mid(pos, (end < 0 ? n : end) - pos).trimmed();
            pos = end < 0 ? n : end;
        }
        entry->params.append({name, value});
        // Skips the separator. A trailing ';' leaves only blanks, and the loop then ends at its
        // end-of-line test.
        if (pos < n && s[pos] == QLatin1Char(';'))
            ++pos;
    }
    // A line of only blanks reaches here with no params.
    if (entry->params.isEmpty()) {
        *error = QStringLiteral("an empty entry");
        return false;
    }
    return true;
}

bool parseDirective(const IssSourceLine &line, IssDirective *directive, QString *error)
{
    // Splits at the first '=', so the value may contain further '='. eq <= 0 rejects both a
    // missing '=' and an empty key, as in "=x".
    const qsizetype eq = line.text.indexOf(QLatin1Char('='));
    if (eq <= 0) {
        *error = QStringLiteral("expected \"Directive=Value\"");
        return false;
    }
    directive->at = line.at;
    // The key keeps its case. For example, `AppName = "My App"` gives key AppName and value My
    // App.
    directive->key = line.text.left(eq).trimmed();
    QString value = line.text.mid(eq + 1).trimmed();
    // A value may be quoted, to keep blanks at its ends.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    directive->value = value;
    return true;
}
