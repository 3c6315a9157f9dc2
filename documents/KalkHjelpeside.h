#pragma once

#include <QString>

// The help page of a calculation file ("…/Kalk7.txt"): the calculation's page
// under the help folder's "Kalkyler", or the empty text when the name is not
// "Kalk" with one or two digits and an extension, or the number has none.
QString GetHelpFileNameKalk(const QString &Kalk);
