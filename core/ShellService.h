#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace tb {

// Starting programs and opening files or addresses with the desktop's
// associated program. Tests install a recording fake.
class ShellService {
public:
    virtual ~ShellService() = default;

    // Starts program detached with an argument list (never through a shell).
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingFolder = QString());
    // Opens a file, or an http, https or mailto address; any other scheme is refused.
    virtual bool openUrl(const QUrl &url);

    // Opens a local file with its associated program.
    bool openFile(const QString &path);

    // Why the last start or open of this service failed, in Norwegian (a
    // missing program names itself and its package); empty when not known.
    QString lastError() const { return m_lastError; }
    // openUrl and openFile that tell the user why when they fail.
    bool openUrlOrTell(const QUrl &url, QWidget *parent = nullptr);
    bool openFileOrTell(const QString &path, QWidget *parent = nullptr);

    static bool isAllowedUrl(const QUrl &url);
    // An http, https or mailto address: what a link in a page shown by the
    // programs may open on the desktop (never a file or share).
    static bool isWebLink(const QUrl &url);

    static ShellService &instance();
    // Installs service (not owned); nullptr restores the desktop service.
    static void setInstance(ShellService *service);

protected:
    QString m_lastError;
};

} // namespace tb
