#pragma once

// The case log and the user log: "dd.mm.yy, hh.mm, text" lines, newest first.

#include <QDateTime>
#include <QString>

// One line at the top of Logg.txt in the current case folder; nothing when no
// case is current. Throws tb::EFileError when the log cannot be written.
void LoggFoerTunbytte(const QString &aLoggElement);
// One line at the top of the log file fil (made when missing). The user log
// (LoggFoerBruker) lies with the active user.
void LoggFoerFil(const QString &fil, const QString &aLoggElement);
// The dated prefix "dd.mm.yy, hh.mm, " of a line written at moment.
QString LoggPrefiks(const QDateTime &moment);
