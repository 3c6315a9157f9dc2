/*
 * Starts programs and opens files or addresses through one replaceable service object. openFile
 * turns a path into a file address and passes it to openUrl, which checks the scheme and the
 * desktop's opener before Qt is asked. A failure leaves its reason in m_lastError, and the OrTell
 * variants show that text at once, before another call can change it.
 */
#include "ShellService.h"

#include "ExternalProgram.h"
#include "FileSystem.h"
#include "MessageService.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>

namespace tb {

namespace {
ShellService g_desktop;
// Callers reach the service through this pointer. An installed service is not owned and must live
// until it is replaced.
ShellService *g_shell = &g_desktop;
} // namespace

bool ShellService::startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    m_lastError.clear();
    // Looked up first so that a missing program gets its own message; the text further down covers
    // a program that is found but does not start.
    if (ExternalProgram::find(program).isEmpty()) {
        m_lastError = ExternalProgram::missingText(program);
        return false;
    }
    if (QProcess::startDetached(program, arguments, workingFolder))
        return true;
    m_lastError = QStringLiteral("Programmet \u00ab%1\u00bb kunne ikke startes.").arg(program);
    return false;
}

bool ShellService::isAllowedUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("file") || scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

bool ShellService::isWebLink(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // Same list as isAllowedUrl without "file", so a link in a page cannot open a local file.
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

bool ShellService::openUrl(const QUrl &url)
{
    m_lastError.clear();
    if (!isAllowedUrl(url)) {
        m_lastError = QStringLiteral("Adressen kan ikke \u00e5pnes: %1").arg(url.toDisplayString());
        return false;
    }
    // Qt hands the address to the desktop's opener and says only false when
    // that program is missing.
    const QString opener = ExternalProgram::desktopOpener();
    // An empty opener name means there is no program to look for, and the check is skipped.
    if (!opener.isEmpty() && ExternalProgram::find(opener).isEmpty()) {
        m_lastError = ExternalProgram::missingText(opener);
        return false;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    m_lastError = url.isLocalFile()
                      ? QStringLiteral("Fant ikke noe program som kan \u00e5pne filen:\r\n%1")
                            .arg(QDir::toNativeSeparators(url.toLocalFile()))
                      : QStringLiteral("Fant ikke noe program som kan \u00e5pne adressen:\r\n%1").arg(url.toDisplayString());
    return false;
}

bool ShellService::openFile(const QString &path)
{
    const QString real = fs::resolve(path);
    if (!fs::exists(real)) {
        // The message shows the path as the caller gave it, not the resolved one.
        m_lastError = QStringLiteral("Finner ikke fil:\r\n") + QDir::toNativeSeparators(path);
        return false;
    }
    // openUrl is virtual, so an installed service also receives the files opened here.
    return openUrl(QUrl::fromLocalFile(real));
}

bool ShellService::openUrlOrTell(const QUrl &url, QWidget *parent)
{
    if (openUrl(url))
        return true;
    // An overriding openUrl may fail without setting a reason; the general text then stands in.
    msg::error(m_lastError.isEmpty() ? QStringLiteral("Adressen kunne ikke \u00e5pnes: ") + url.toDisplayString()
                                     : m_lastError,
               parent);
    return false;
}

bool ShellService::openFileOrTell(const QString &path, QWidget *parent)
{
    if (openFile(path))
        return true;
    msg::error(m_lastError.isEmpty() ? QStringLiteral("Filen kunne ikke \u00e5pnes:\r\n") + QDir::toNativeSeparators(path)
                                     : m_lastError,
               parent);
    return false;
}

ShellService &ShellService::instance()
{
    return *g_shell;
}

void ShellService::setInstance(ShellService *service)
{
    // The pointer never becomes null, so instance can dereference it unchecked.
    g_shell = service ? service : &g_desktop;
}

} // namespace tb
