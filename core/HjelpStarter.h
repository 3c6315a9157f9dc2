#pragma once

// The help launcher with the active user's favourites file
// ({user folder}/Favoritt.txt); see SmaaRutiner.h for the command line.

#include <QString>

class QWidget;

namespace HjelpUtils {

// Starts the help viewer of the program folder on Emne.
void Hjelp(const QString &Emne);

// Opens a PDF guide of the program folder (found without regard to letter
// case) with the program associated with PDF files. A missing guide is told
// through the message service with its path and what to do; false then.
bool VisVeiledning(const QString &fil, QWidget *parent = nullptr);
// The message for a guide that is not found at fil.
QString ManglerVeiledning(const QString &fil);
// The message for a guide menu that finds no guide in folder.
QString IngenVeiledninger(const QString &folder);

} // namespace HjelpUtils
