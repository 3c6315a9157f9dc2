#pragma once

// The leading number of a text, a Boolean as one of two texts, and the help
// launcher without a favourites file.
//
// The help viewer Hjelp (Hjelp.exe on Windows) lies in the program folder and
// is started detached with ONE argument: "<help folder>;<favourites file>;<page>",
// the help folder being {program folder}/HJELP and the page a path below its
// HTML folder, such as "Ord og uttrykk\Ord og uttrykk.htm". The argument is
// passed as it is (no quotes, no splitting at blanks, no length limit).

#include "Konvertering.h" // BoolToStr(b, strTrue, strFalse)

#include <QString>
#include <QStringList>

// The integer of the digits "0".."9" at the start of s; 8 when s does not
// begin with a digit or the number does not fit in 32 bits.
int GetTheNumbers(const QString &s);

namespace FileUtils {

using ::BoolToStr;

// The help viewer's program path below progDir.
QString HjelpProgram(const QString &progDir);
// The help folder {program folder}/HJELP in the spelling found on disk. On
// Linux the folder must not be spelled exactly "Hjelp", the viewer's name.
QString HjelpKatalog(const QString &progDir);
// The viewer's one argument: help folder, favourites file and page.
QString HjelpParameter(const QString &progDir, const QString &favoritter, const QString &Emne);
// Starts the viewer of progDir on Emne with the given favourites file; does not
// wait and gives no message when it cannot be started.
void StartHjelp(const QString &progDir, const QString &favoritter, const QString &Emne);

// Starts the help viewer of the program folder on Emne, without a favourites file.
void Hjelp(const QString &Emne);

} // namespace FileUtils
