#include "ShellService.h"

#include "FileSystem.h"

#include <QDesktopServices>
#include <QProcess>

namespace tb {

namespace {
ShellService g_desktop;
ShellService *g_shell = &g_desktop;
} // namespace

bool ShellService::startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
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
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

bool ShellService::openUrl(const QUrl &url)
{
    if (!isAllowedUrl(url))
        return false;
    return QDesktopServices::openUrl(url);
}

bool ShellService::openFile(const QString &path)
{
    const QString real = fs::resolve(path);
    if (!fs::exists(real))
        return false;
    return openUrl(QUrl::fromLocalFile(real));
}

ShellService &ShellService::instance()
{
    return *g_shell;
}

void ShellService::setInstance(ShellService *service)
{
    g_shell = service ? service : &g_desktop;
}

} // namespace tb
