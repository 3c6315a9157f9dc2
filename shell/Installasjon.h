#pragma once

#include <QString>

namespace tb {

// Addresses and programs that differ between installations, read from
// {program folder}/Installasjon.txt (key=value; missing file or key: empty):
//   Oppdateringsserver   server of the version file, "https://host" or a bare
//                        host (https is assumed); empty: no version check
//   Artikkelside         the start menu's news page: a server (the path
//                        "/nye-artikler/" is added), a full address or a
//                        local file; empty: none
//   Oppdateringsprogram  the program started to update the system (a path,
//                        relative paths below the program folder); empty: none
//   Tidsavbrudd          time-out of the version check in milliseconds
struct InstallationSettings {
    QString updateServer;
    QString articlePage;
    QString updateProgram;
    int updateTimeoutMs = 4000;

    // Reads the file of the given program folder.
    static InstallationSettings load(const QString &progDir);
    static QString fileName() { return QStringLiteral("Installasjon.txt"); }

    // The server with "https://" put in front when it has no scheme, and
    // without a trailing "/"; empty stays empty.
    static QString serverBase(const QString &server);
};

} // namespace tb
