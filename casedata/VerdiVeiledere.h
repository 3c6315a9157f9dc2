#pragma once

// The PDF guides and the tables of the values page's dialogs in the program
// folder.

#include <QString>

namespace tb {

// {program folder}/HJELP/pdf/Info/fil (found without regard to letter case).
QString veilederPdf(const QString &fil);
// Opens the guide with the program associated with PDF files.
void apneVeileder(const QString &fil);
// {program folder}/TABELLER and {program folder}/RAPPORTER.
QString tabellMappe();
QString rapportMappe();
// {program folder}/HJELP.
QString hjelpMappe();

} // namespace tb
