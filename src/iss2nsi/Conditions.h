#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "iss2nsi/NsisCode.h"

// A Components:, Tasks:, Languages: or architecture condition: names joined by and, or, not
// and parentheses; names side by side mean "or".
struct Condition {
    enum class Kind { Name, Not, And, Or };
    Kind kind = Kind::Name;
    QString name;
    QList<Condition> items;

    static Condition leaf(const QString &name) { return {Kind::Name, name, {}}; }
    static Condition all(QList<Condition> items);
    QStringList names() const;
};

bool parseCondition(const QString &text, Condition *out, QString *error);
// Prefixes every name ("c:", "t:", ...) so conditions of different kinds can be joined.
Condition tagged(const Condition &c, const QString &prefix);

// How one name is tested in NSIS: the arguments of a LogicLib test for ${If} when there is one
// (empty when not), and lines that leave 1 or 0 in a register for conditions that need
// and/or/not mixed.
struct LeafTest {
    std::function<QList<NsisArg>(const QString &name)> test;
    std::function<NsisCode(const QString &name, const QString &reg)> evaluate;
};

// The lines that open an ${If} block entered when the condition holds. False when the
// condition nests too deeply for the ten registers $R0..$R9.
bool openCondition(const Condition &c, const LeafTest &leaves, NsisCode *lines);
