#pragma once

// The command line of the calculations program: one text "<Fil>path<Navn>name"
// that the system splits at blanks into several arguments.

#include <QString>
#include <QStringList>

namespace tb::kalk {

struct KalkKommandolinje {
    bool standalone = true; // no arguments
    QString tekst;          // the arguments joined with single blanks
    QString fil;            // from the sixth character up to "<Navn>"
    QString navn;           // after "<Navn>"
};

KalkKommandolinje lesKommandolinje(const QStringList &arguments); // without the program
// The folder of the path up to and including its last "/" or "\".
QString filKatalog(const QString &path);
// The calculation number of a file name: "Kalk7.txt" 7, "Kalk11.txt" 11 and
// a version file "Kalk7_v2.txt" 7; 0 when the name yields none.
int kalkNrFraFilnavn(const QString &path);

// The negative part of an integer: -a for a negative a, else 0.
int IfNegative(int a);
// The same number as a double.
double IntToDouble(int a);

} // namespace tb::kalk
