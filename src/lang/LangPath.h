#pragma once
#include <QString>
#include <QStringList>

#include <memory>

// What a step of a key reaches on an object: text, a string list (the key then ends in
// "Strings"), an object to go on inside, or a collection whose next step is "Name(index)".
enum class LangKind { None, Text, Strings, Object, Collection };

// One object of a window as a language file sees it: named properties and owned parts.
class LangNode
{
public:
    virtual ~LangNode() = default;
    virtual LangKind kind(const QString &property) const = 0;
    virtual bool setText(const QString &property, const QString &value) = 0;
    virtual bool setStrings(const QString &property, const QStringList &items) = 0;
    virtual std::unique_ptr<LangNode> object(const QString &property) = 0;
    // nullptr when the index is out of range.
    virtual std::unique_ptr<LangNode> item(const QString &property, int index) = 0;
    // A part owned by this object, or a child control of that name (case-insensitive).
    virtual std::unique_ptr<LangNode> component(const QString &name) = 0;
};

// Applies one key of a window's section from root: property first, then owned part, step by
// step. False when the key names nothing, reaches the wrong kind of property, or its value is
// malformed or empty (the text on screen then stays as it is).
bool applyLangKey(LangNode &root, const QString &path, const QString &rawValue);
