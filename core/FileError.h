#pragma once

#include <QString>

#include <stdexcept>

namespace tb {

// Why the last load or save of path on this thread failed (a Norwegian
// text naming the file); "Kan ikke åpne filen ..." when none did.
QString fileErrorText(const QString &path);

// Why a file could not be written into folder, from the system's error
// number: "disken er full", "mappen er skrivebeskyttet", "mappen finnes
// ikke"; where the number says nothing of these, the folder itself is
// looked at. Empty when no cause can be told.
QString writeFailureCause(int systemError, const QString &folder);

// A file that the system needs could not be opened, read or written.
// Carries the path; what() is a Norwegian text for a message box.
class EFileError : public std::runtime_error {
public:
    explicit EFileError(const QString &path)
        : std::runtime_error(fileErrorText(path).toStdString())
        , m_path(path)
    {}
    const QString &path() const { return m_path; }
    QString message() const { return QString::fromStdString(what()); }

private:
    QString m_path;
};

// A settings file that the program cannot run with; what() is a Norwegian
// text for a message box that names the file and what is wrong.
class ESettingsError : public std::runtime_error {
public:
    explicit ESettingsError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

} // namespace tb
