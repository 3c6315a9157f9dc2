#pragma once

// The help launcher with the active user's favourites file
// ({user folder}/Favoritt.txt); see VX.Utils.FileUtils.h for the command line.

#include <QString>

namespace HjelpUtils {

// Starts the help viewer of the program folder on Emne.
void Hjelp(const QString &Emne);

} // namespace HjelpUtils
