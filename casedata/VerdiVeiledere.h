#pragma once

// The PDF guides and the tables of the values page's dialogs in the program
// folder.

#include <QString>

class QWidget;

namespace tb {

// {program folder}/HJELP/pdf/Info/fil (found without regard to letter case).
QString veilederPdf(const QString &fil);
// Opens the guide with the program associated with PDF files; a missing
// guide is told.
void apneVeileder(const QString &fil, QWidget *parent = nullptr);
// {program folder}/TABELLER and {program folder}/RAPPORTER.
QString tabellMappe();
QString rapportMappe();
// {program folder}/HJELP.
QString hjelpMappe();

} // namespace tb
