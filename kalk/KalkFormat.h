#pragma once

// The number formats of the calculations' texts: "%f" (two decimals, no
// thousands separators) and "%.0n" (no decimals, thousands separators), in
// Norwegian form (decimal comma, U+00A0 between thousands), never printf's.

#include <QString>

namespace tb::kalk {

QString FormatF(double value);
QString FormatN0(double value);

} // namespace tb::kalk
