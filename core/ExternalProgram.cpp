/*
 * Finds an outside program's full path and, when there is none, builds the Norwegian message that
 * names the package to install. The functions keep no state, and only missingText uses another of
 * them, packageOf.
 */
#include "ExternalProgram.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tb {

QString ExternalProgram::find(const QString &program)
{
    if (program.isEmpty())
        return QString();
    // A slash rules out the PATH search: "./lp" is tested as a file, while a bare "lp" goes on to
    // findExecutable.
    if (program.contains(QLatin1Char('/')) || QFileInfo(program).isAbsolute()) {
        const QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

QString ExternalProgram::packageOf(const QString &program)
{
    // Only the last path part is compared, so "/usr/bin/lp" gives the same package as "lp".
    const QString name = QFileInfo(program).fileName();
    if (name == QLatin1String("lp") || name == QLatin1String("lpstat"))
        return QStringLiteral("cups-client");
    if (name == QLatin1String("xdg-open"))
        return QStringLiteral("xdg-utils");
    if (name == QLatin1String("soffice") || name == QLatin1String("libreoffice"))
        return QStringLiteral("libreoffice-writer");
    return QString();
}

QString ExternalProgram::missingText(const QString &program)
{
    QString text = QStringLiteral("Programmet \u00ab%1\u00bb finnes ikke p\u00e5 denne maskinen.").arg(program);
#ifndef Q_OS_WIN
    const QString package = packageOf(program);
    // The single arg fills both %1 marks.
    if (!package.isEmpty())
        text += QStringLiteral(" Installer pakken %1 (som root: apt-get install %1) og pr\u00f8v igjen.").arg(package);
#endif
    return text;
}

QString ExternalProgram::desktopOpener()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return QStringLiteral("xdg-open");
#else
    return QString();
#endif
}

} // namespace tb
