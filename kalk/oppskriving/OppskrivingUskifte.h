#pragma once

// Revaluation in undivided estate as data: the controls of calculation 9
// and its recalculation, without a screen. Half of each property row keeps
// its input value; the inherited half is taken at the valuation (at three
// quarters of it, unless only the dwelling is written up).

#include "KalkKontroller.h"

#include <QString>

#include <vector>

namespace tb::kalk {

class OppskrivingUskifte {
public:
    struct Rad {
        QString navn;  // control name prefix, as "IIIA36"
        QString tekst; // caption of the row
    };
    static const std::vector<Rad> &raderA(); // "A. Jordbruk"
    static const std::vector<Rad> &raderB(); // "B. Skogbruk"
    static inline const QStringList Kolonner = {QStringLiteral("_Status"), QStringLiteral("_Takst"),
                                                QStringLiteral("_Arv"), QStringLiteral("_Verdi"),
                                                QStringLiteral("_Regnskap")};

    // Adds the controls of the form to k; cbBotid's click recalculates.
    explicit OppskrivingUskifte(KontrollRegister &k);

    void Beregn();

private:
    Kontroll &k(const QString &name) const { return FK[name]; }
    int I(const QString &name) const { return FK[name].I(); }

    KontrollRegister &FK;
};

} // namespace tb::kalk
