/*
 * Turns a TemplateChoices into the names of its switched-on options, so that two choice sets can
 * be compared with one QCOMPARE and a failure prints readable names. The table pairs each boolean
 * with its name in a fixed order. The loop keeps the names whose value is true, in that order, so
 * equal choices always give equal lists.
 */
#pragma once
#include <QStringList>

#include <utility>

#include "templates/TemplateGenerator.h"

// The options a choice set has switched on, by name, for comparing what the dialog reads.
inline QStringList optionsOn(const TemplateChoices &c)
{
    QStringList on;
    // The license choice is an enum, so it takes two entries, "radio" and "checkbox". At most one
    // of them can be true, and any other enum value adds neither name.
    const std::pair<bool, const char *> flags[] = {{c.modern, "modern"},
                                                   {c.uninstaller, "uninstaller"},
                                                   {c.icons, "icons"},
                                                   {c.registry, "registry"},
                                                   {c.shortcuts, "shortcuts"},
                                                   {c.welcome, "welcome"},
                                                   {c.license, "license"},
                                                   {c.licenseChoice == LicenseChoice::RadioButtons, "radio"},
                                                   {c.licenseChoice == LicenseChoice::CheckBox, "checkbox"},
                                                   {c.components, "components"},
                                                   {c.directory, "directory"},
                                                   {c.startMenu, "startmenu"},
                                                   {c.noDisable, "nodisable"},
                                                   {c.finish, "finish"},
                                                   {c.runProgram, "run"},
                                                   {c.runNotChecked, "runnotchecked"},
                                                   {c.readme, "readme"},
                                                   {c.readmeNotChecked, "readmenotchecked"}};
    for (const auto &[set, name] : flags) {
        if (set)
            on << QString::fromLatin1(name);
    }
    return on;
}
