#pragma once

// The list of property value objects that the property value dialog edits:
// loaded from and saved to the case's property value file, sorted, given
// the standard set, added to from the accounting import and from the older
// value form, split, and summed into the older fixed structure. No window
// and no message box; a sum that leaves 32 bits raises tb::EIntOverflow and
// leaves the list as it was.

#include "VerdierEiendom.h"

#include <QList>
#include <QStringList>

namespace tb {

class SentralData;

class Eiendomsverdier {
public:
    QList<Verdier2020> liste;

    // Highest ID of the list plus 1 (1 for an empty list).
    std::int32_t nesteId() const;
    // Index of the first object with the ID; -1 when none.
    qsizetype indeks(std::int32_t id) const;

    // Category ascending, group text ascending (ordinal), full value descending.
    void sorter();
    // Appends the eight standard objects.
    void leggTilStandardsett();
    // A new record for the object dialog: next ID, everything else empty.
    Verdier2020 nyttObjekt() const;

    // Replaces the object with the record's ID (its gain and area kept).
    void erstatt(const Verdier2020 &endret);
    // Splits the entered part off the object with the ID: its amounts are
    // reduced (not below 0) and a new object is appended; sorts.
    void splitt(std::int32_t id, const Verdier2020 &utskilt);
    void slett(std::int32_t id);

    // Appends one imported object per post of the accounting import whose
    // lines ("post=amount") sum above 0; sorts. Returns the number added.
    int importerFraRegnskap(const QStringList &importLinjer);
    // Appends the figures of the older value form found in the central
    // data; sorts. Returns the number added.
    int overforGamleTall(const SentralData &sentral);

    std::int32_t sumFullverdi() const;
    std::int32_t sumSaldoverdi() const;

    VerdierFastEiendomOld gammelStruktur() const { return VerdierFastEiendomOld::fraObjekter(liste); }
};

} // namespace tb
