#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcWordEngine)

namespace tb::word {

// Process-wide settings of the document engine. The programs set them from
// their settings at start; tests set them directly.
struct EngineConfig {
    // Application.Version. Environment TB_WORD_VERSION overrides the default.
    QString version = QStringLiteral("16.0");
    QString build = QStringLiteral("16.0.0");
    // Creating an Application fails (StartFailed). Environment TB_WORD_FAIL_START=1.
    bool failStart = false;
    // LibreOffice program; empty: "soffice" looked up in PATH.
    QString sofficeProgram;
    // Time limit of one LibreOffice run.
    int officeTimeoutMs = 120000;
    // Print command (CUPS lp) and its time limit.
    QString lpProgram = QStringLiteral("lp");
    int printTimeoutMs = 60000;
    // The desktop's document editor for Application.Visible := True:
    // program and arguments, the file appended. Empty: the shell's open-file.
    QStringList editorCommand;
    // Author of new comments.
    QString commentAuthor = QStringLiteral("Tunbytte");
    QString commentInitials = QStringLiteral("TB");
    // Opens a file in the desktop's editor; tests replace it. Returns false
    // when the editor could not be started.
    std::function<bool(const QString &path)> openInEditor;
    // Upper limits for hostile packages.
    qint64 maxPartBytes = 64ll * 1024 * 1024;
    int maxEntries = 10000;
    int maxXmlDepth = 256;

    static EngineConfig &instance();
    // Back to the defaults (and the environment).
    static void reset();
};

// Fault injection: the next `count` calls of the named operation throw
// EOleException(code). Operation names are "<Object>.<Member>", for example
// "View.setType", "View.setShowBookmarks", "Document.protect".
class FaultInjector {
public:
    static void failNext(const QString &operation, int count, uint32_t code = 0x800A11FD);
    static void clear();
    // Called by the engine at the top of each operation.
    static void check(const char *operation);
};

} // namespace tb::word
