#pragma once

// What the end of every pass of the taxable-gain form lays out: which static
// asset rows and controls are shown and where the rows stand, and which of
// the rule boxes are shown. On the control register, without a screen; the
// window moves its widgets to the tops given.

#include "KalkKontroller.h"

#include <QHash>
#include <QString>

namespace tb::kalk {

// Design tops of the first Jord row and of the first other-property row
// inside the box of the static rows.
inline constexpr int JordTopp = 44;
inline constexpr int AnnenTopp = 870;

// Shows or hides every static row (a row whose value and cost price are
// both 0 is hidden unless it is the first of its group or "Vis alle linjer"
// is checked) and gives the tops of the shown rows' controls, the Skog
// heading and the two sum rows, by control name. Then PlasserGrupper.
QHash<QString, int> PlasserRader(KontrollRegister &k);

// The boxes' visibility: the 2005 box when a taxable status is shown or its
// display is forced; its information text when no taxable status is shown.
void PlasserGrupper(KontrollRegister &k);

} // namespace tb::kalk
