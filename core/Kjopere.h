#pragma once

// The buyers of a case as its central data name them: the buyer, and the
// buyer page's second person when that person is a co-owner (spouse,
// registered partner, sibling or cohabitant).

#include <QList>
#include <QString>

#include <functional>

namespace tb {

struct Kjoper {
    QString navn;  // first name and surname
    QString fnr;   // birth number as stored
    QString andel; // share, as typed ("1/2")
};

// verdi gives the value of a central-data key.
QList<Kjoper> Kjopere(const std::function<QString(const QString &)> &verdi);

} // namespace tb
