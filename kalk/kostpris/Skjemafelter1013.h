#pragma once

// The map from the cost-price form's control names to the form fields of its
// report template (the field identifiers of the tax form RF-1013).

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace tb::kalk {

// The pairs in the map's order.
QList<QPair<QString, QString>> Skjemafelter1013Par();
// Control name to form-field name; lookups compare names exactly.
const QHash<QString, QString> &Dictionary1013();

} // namespace tb::kalk
