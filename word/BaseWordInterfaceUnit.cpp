#include "BaseWordInterfaceUnit.h"

#include "WordEngineProbe.h"

WordVersionInfo WordVersionInfo::FInstalledWordVersion;

quint8 WordVersionInfo::GetMajorVersion(const QString &Version)
{
    for (qsizetype i = 0; i < Version.size(); ++i) {
        const QChar c = Version[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        bool ok = false;
        const int value = Version.left(i).toInt(&ok, 10);
        return static_cast<quint8>(ok ? value : 14);
    }
    return 0;
}

WordVersionInfo WordVersionInfo::GetInstalledWordVersion()
{
    if (FInstalledWordVersion.FWordMajorVersion != 0)
        return FInstalledWordVersion;

    // Starting fails with the automation error, which goes to the caller
    // unchanged; nothing is cached then.
    auto word = tb::wordlayer::startProbeWord();
    WordVersionInfo result;
    try {
        result.FWordBuild = word->build();
        result.FWordVersion = word->version();
        result.FWordMajorVersion = GetMajorVersion(result.FWordVersion);
    } catch (...) {
        result.FWordMajorVersion = 14;
        result.FWordBuild = QStringLiteral("%1.default").arg(14);
        result.FWordVersion = result.FWordBuild;
    }
    FInstalledWordVersion = result;
    word->quit();
    return result;
}

QString WordVersionInfo::ToString() const
{
    return QStringLiteral("%1 (Build %2, Version %3)").arg(FWordMajorVersion).arg(FWordBuild, FWordVersion);
}

void WordVersionInfo::ResetInstalledWordVersion()
{
    FInstalledWordVersion = WordVersionInfo();
}

BaseWordInterface::BaseWordInterface()
{
    SetWordVersion(GetInstalledWordVersion().FWordMajorVersion);
}

QString BaseWordInterface::ToString() const
{
    return QStringLiteral("Word Major Version %1").arg(GetWordMajorVersion());
}
