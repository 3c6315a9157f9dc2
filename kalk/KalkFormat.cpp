/*
 * Both formats delegate to FormatNorsk and differ only in decimals and thousands separators.
 */
#include "KalkFormat.h"

#include "Konvertering.h"

namespace tb::kalk {

QString FormatF(double value)
{
    return FormatNorsk(value, 2, false);
}

QString FormatN0(double value)
{
    return FormatNorsk(value, 0, true);
}

} // namespace tb::kalk
