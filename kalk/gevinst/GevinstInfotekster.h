#pragma once

// The texts of the taxable-gain form's information buttons, composed from
// its controls. Lines are separated by "\n".

#include "KalkKontroller.h"

#include <QString>

namespace tb::kalk {

// The text the button shows; empty when it shows nothing (or has no text).
QString infoTekst(const KontrollRegister &k, const QString &knapp);

// The offsetting of livestock against stock, for the button of either
// column (buskap: the livestock button). When the offset moved the other
// column's loss into this one against a larger gain, the offset is
// explained from this side rather than as a loss of this column.
QString samordningTekst(const KontrollRegister &k, bool buskap);

} // namespace tb::kalk
