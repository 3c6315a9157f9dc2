/*
 * Reads an installation's settings from its key=value file and brings a server address into one
 * form; a file that cannot be loaded leaves the defaults.
 */
#include "Installasjon.h"

#include "FileSystem.h"
#include "KeyValueList.h"

#include <QDir>

namespace tb {

InstallationSettings InstallationSettings::load(const QString &progDir)
{
    InstallationSettings s;
    KeyValueList kv;
    if (!kv.load(fs::join(progDir, fileName())))
        return s;
    s.updateServer = kv.value(QStringLiteral("Oppdateringsserver")).trimmed();
    s.articlePage = kv.value(QStringLiteral("Artikkelside")).trimmed();
    s.updateProgram = kv.value(QStringLiteral("Oppdateringsprogram")).trimmed();
    if (!s.updateProgram.isEmpty() && QDir::isRelativePath(fs::normalize(s.updateProgram)))
        s.updateProgram = fs::join(progDir, s.updateProgram);
    bool ok = false;
    // Text that is no whole number, zero and negative values leave the default of 4000 ms.
    const int ms = kv.value(QStringLiteral("Tidsavbrudd")).trimmed().toInt(&ok);
    if (ok && ms > 0)
        s.updateTimeoutMs = ms;
    return s;
}

QString InstallationSettings::serverBase(const QString &server)
{
    QString base = server.trimmed();
    if (base.isEmpty())
        return base;
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("https://"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace tb
