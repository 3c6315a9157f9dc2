#pragma once

// Case folders for the benchmarks: one numbered case folder under
// <data>/DATA/TUNBYTTER with its Dokumenter folder and Info.txt; every tenth
// case is archived.

#include "TextFile.h"

#include <QDir>
#include <QString>

inline QString writeBenchCase(const QString &dataDir, int n)
{
    const QString folder =
        dataDir + QStringLiteral("/DATA/TUNBYTTER/Tunbytte") + QString::number(n).rightJustified(4, u'0');
    QDir().mkpath(folder + QStringLiteral("/Dokumenter"));
    tb::TextFile::writeLines(folder + QStringLiteral("/Info.txt"),
                             {QStringLiteral("id=Kv"), QStringLiteral("Navn=Selger %1").arg(n),
                              QStringLiteral("CreationDate=14.02.24"), QStringLiteral("CreationTime=09.30"),
                              QStringLiteral("Opprettet av=Systemadministrator"),
                              QStringLiteral("Aktiv=") + (n % 10 ? QStringLiteral("True") : QStringLiteral("False")),
                              QStringLiteral("Versjon=2025.1"), QStringLiteral("Tunbytte=G\u00e5rd %1").arg(n)});
    return folder;
}
