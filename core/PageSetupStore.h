#pragma once

// The page set-up's header and footer of the current user, kept in the
// user's settings (the registry on Windows). A value is either missing or a
// text, possibly empty.
//
// Windows that print pages blank both values while they are open and put
// them back when they close. Several windows and programs may do so at the
// same time: the first one saves the values, the last one restores them, so
// no window restores the blanks of another.

#include <QString>

#include <optional>

namespace tb {

class PageSetupStore {
public:
    static inline const QString Header = QStringLiteral("Header");
    static inline const QString Footer = QStringLiteral("Footer");

    // nullopt when the value is missing.
    static std::optional<QString> value(const QString &name);
    static void setValue(const QString &name, const QString &text);
    static void remove(const QString &name);

    // Saves the values (first caller only) and writes both as empty texts.
    static void blank();
    // Ends one blank(); the last one writes the saved values back, deleting
    // a value that was missing or empty.
    static void restore();
    // How many blank() calls have not been ended.
    static int blankers();

    // Tests: an INI file instead of the user's settings; empty restores them.
    static void setSettingsFile(const QString &path);
};

} // namespace tb
