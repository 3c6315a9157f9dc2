#pragma once

// Qt's own dialogs (print, page set-up, file, standard buttons, text menus)
// in bokmål: a translation built into the program from
// core/ui/translations/qtbase_nb.ts.

class QCoreApplication;

namespace tb {

// Installs the translation in the application; false when it cannot be
// loaded. Installing it twice has no further effect.
bool installNorwegianQtTexts();

} // namespace tb
