#pragma once

#include <QString>

namespace tb {

// The outside programs the system hands work to (the print command, the
// desktop's opener, LibreOffice): where they are and, when one is missing,
// what the user is told.
class ExternalProgram {
public:
    // The program's full path: a path is taken as it is when executable, a bare
    // name is looked up in PATH. Empty when not found.
    static QString find(const QString &program);
    // The Norwegian message for a program that was not found: its name and
    // the package that brings it.
    static QString missingText(const QString &program);
    // The Debian package that brings program; empty when not known.
    static QString packageOf(const QString &program);
    // The desktop's opener of files and addresses ("xdg-open" on Linux);
    // empty where the platform opens them itself.
    static QString desktopOpener();
};

} // namespace tb
