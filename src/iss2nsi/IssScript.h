#pragma once
#include <QList>
#include <QString>

#include "iss2nsi/IssPreprocessor.h"

// One "Name: value; Name: value" line of a section such as [Files]. Names are kept in lower case.
struct IssEntry {
    struct Param {
        QString name;
        QString value;
    };
    SourceRef at;
    QList<Param> params;

    bool has(QLatin1StringView name) const;
    QString value(QLatin1StringView name) const;
};

// One "Directive=Value" line of [Setup] or [CustomMessages].
struct IssDirective {
    SourceRef at;
    QString key;
    QString value;
};

struct IssSection {
    QString name; // as written between the brackets
    QString key;  // the same in lower case
    SourceRef at;
    // Entry lines; blank and comment lines are left out except in [Code], which keeps every line.
    QList<IssSourceLine> lines;
};

struct IssScript {
    QList<IssSection> sections;
    // Lines that are not comments before the first section: nothing knows what they mean.
    QList<IssSourceLine> outside;
};

// True for the sections Inno Setup knows, by lower-case name.
bool isInnoSection(const QString &key);

IssScript splitSections(const QList<IssSourceLine> &lines);
bool parseEntry(const IssSourceLine &line, IssEntry *entry, QString *error);
bool parseDirective(const IssSourceLine &line, IssDirective *directive, QString *error);
