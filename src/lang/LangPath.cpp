/*
 * Applies one key of a language file to a tree of LangNode. The dotted path is read one step at a
 * time, each step a name with an optional "(n)" index. The node's kind for that name decides
 * whether the value is set there or the walk goes one level deeper. Any step that does not fit its
 * kind makes the whole key fail.
 */
#include "lang/LangPath.h"

#include "lang/LangValue.h"

namespace {
// Paths with more steps than this fail.
constexpr int MaxSteps = 32;

struct Step {
    QString name;
    int index = -1; // -1: no "(n)"
    bool valid = false;
};

// "Items(2)" gives name Items and index 2, and "Label" gives index -1. "(2)", "A(x)", "A(-1)" and
// "A(2" are invalid.
Step parseStep(const QString &head)
{
    Step step;
    const QString h = head.trimmed();
    const qsizetype open = h.indexOf(QLatin1Char('('));
    if (open < 0) {
        step.name = h;
        step.valid = !h.isEmpty();
        return step;
    }
    if (!h.endsWith(QLatin1Char(')')) || open == 0)
        return step;
    bool ok = false;
    const int index = h.mid(open + 1, h.size() - open - 2).trimmed().toInt(&ok);
    if (!ok || index < 0)
        return step;
    step.name = h.left(open).trimmed();
    step.index = index;
    step.valid = !step.name.isEmpty();
    return step;
}
} // namespace

bool applyLangKey(LangNode &root, const QString &path, const QString &rawValue)
{
    LangNode *node = &root;
    // held owns the child node that node points at; each step replaces it.
    std::unique_ptr<LangNode> held;
    QString rest = path;
    for (int depth = 0; depth < MaxSteps; ++depth) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        const bool hasTail = dot >= 0;
        const Step step = parseStep(hasTail ? rest.left(dot) : rest);
        const QString tail = hasTail ? rest.mid(dot + 1) : QString();
        if (!step.valid)
            return false;
        std::unique_ptr<LangNode> next;
        switch (node->kind(step.name)) {
        case LangKind::Text: {
            // Text must be the last step and have no index; a value that fails to parse or parses
            // empty is rejected.
            if (hasTail || step.index >= 0)
                return false;
            const std::optional<QString> text = parseLangValue(rawValue);
            return text && !text->isEmpty() && node->setText(step.name, *text);
        }
        case LangKind::Strings: {
            // A string list needs the rest of the path to be exactly "Strings", in any case, as in
            // "Lines.Strings".
            if (step.index >= 0 || tail.trimmed().compare(QLatin1String("Strings"), Qt::CaseInsensitive) != 0)
                return false;
            const std::optional<QStringList> items = parseLangList(rawValue);
            return items && node->setStrings(step.name, *items);
        }
        // Objects and unknown names need a further step and no index, while collections need both.
        case LangKind::Object:
            if (!hasTail || step.index >= 0)
                return false;
            next = node->object(step.name);
            break;
        case LangKind::Collection:
            if (!hasTail || step.index < 0)
                return false;
            next = node->item(step.name, step.index);
            break;
        case LangKind::None:
            if (!hasTail || step.index >= 0)
                return false;
            next = node->component(step.name);
            break;
        }
        // A child the node cannot give ends the walk with false.
        if (!next)
            return false;
        held = std::move(next);
        node = held.get();
        rest = tail;
    }
    return false;
}
