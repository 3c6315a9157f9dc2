#pragma once

// The size and place the user gives a main window, kept in the user's
// settings (the registry on Windows) per window name, for the next start.

#include <QString>

class QWidget;

namespace tb {

class WindowPlace {
public:
    // Gives the window its kept size and place. A kept place that no longer
    // lies within the available area of its screen (a smaller screen, one
    // taken away) is fitted to the screen it is on. False, with the window
    // untouched, when nothing is kept under the name.
    static bool restore(QWidget *window, const QString &name);

    // Keeps the window's size and place; a maximised window keeps the size
    // and place it had before, and opens maximised.
    static void save(const QWidget *window, const QString &name);

    // Tests: an INI file instead of the user's settings; empty restores them.
    static void setSettingsFile(const QString &path);
};

} // namespace tb
