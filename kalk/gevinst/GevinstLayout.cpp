/*
 * Decides which static asset rows are shown and stacks them, working on the register alone.
 * PlasserRader runs through the Jord, Skog and other-property rows with one running top, so a
 * hidden row takes no room, and PlasserGrupper then sets the boxes from the tax status labels.
 * Both read results of the calculation pass and must follow it.
 */
#include "GevinstLayout.h"

#include "Optimalisering2020Kontroller.h"

namespace tb::kalk {

namespace {

// Holds the running top Y and the tops collected so far for one layout. Y starts at the first Jord
// row.
class Rader {
public:
    explicit Rader(KontrollRegister &k)
        : k(k)
    {}

    // A suffix lacking either its value or its cost price control is passed over and takes no
    // room.
    void PlasserRad(const QString &suffix, bool visAlltid)
    {
        Kontroll *verdi = k.find(QStringLiteral("edtVerdi") + suffix);
        Kontroll *kostpris = k.find(QStringLiteral("edtKostpris") + suffix);
        if (!verdi || !kostpris)
            return;
        const bool visAlt = k[QStringLiteral("cbSkattereformen2005VisAlt")].Checked();
        const bool vis2005 = k[QStringLiteral("cbVisSkattereformen2005")].Checked();
        // The amounts are compared after rounding, so a row with 0.4 in both fields counts as
        // empty.
        if (!visAlltid && !visAlt && verdi->I() == 0 && kostpris->I() == 0) {
            for (const QString &p : RadPrefikser)
                if (Kontroll *c = k.find(p + suffix))
                    c->Visible = false;
            return;
        }
        for (const QString &p : RadPrefikser) {
            Kontroll *c = k.find(p + suffix);
            if (!c)
                continue;
            top[c->name()] = Y;
            // The controls of the 2005 rules follow the forced display. Help buttons get a top but
            // keep the visibility they already had, since a shown row need not have an
            // explanation.
            if (p == QLatin1String("edtReduksjon") || p == QLatin1String("cbIkkeAasete") ||
                p == QLatin1String("cbIkkeAvskrivbar"))
                c->Visible = vis2005;
            else if (!p.startsWith(QLatin1String("btn")))
                c->Visible = true;
        }
        Y += 20;
    }
    // Gives the label and its four sums the same top and does not move Y.
    void sumRad(const QString &label, const QString &slutt)
    {
        top[label] = Y;
        for (const char *p : {"edtSumVerdi", "edtSumAndelVederlag", "edtSumKostpris", "edtSumGevinst"})
            top[QLatin1String(p) + slutt] = Y;
    }

    KontrollRegister &k;
    QHash<QString, int> top;
    int Y = JordTopp;
};

} // namespace

QHash<QString, int> PlasserRader(KontrollRegister &k)
{
    Rader r(k);
    for (int gruppe : {0, 1}) {
        if (gruppe == 1) {
            // With one Jord row shown Y is 44 + 20 = 64, so the heading goes to 72 and the first
            // Skog row to 94.
            r.top[QStringLiteral("lbHeaderSkog")] = r.Y + 8; // clear of the first Skog row
            r.Y += 30;
        }
        bool forste = true;
        for (const GevinstRad &rad : gevinstRader()) {
            if (rad.gruppe != gruppe)
                continue;
            r.PlasserRad(rad.suffix, forste);
            forste = false;
        }
    }
    r.Y += 1;
    r.sumRad(QStringLiteral("lbSumAlmLandbruk"), QStringLiteral("AlmLandbruk"));
    r.Y += 20;
    // These rows start at a fixed top however many stand above. The window recognises them by a
    // top of AnnenTopp or more when it closes the gap.
    r.Y = AnnenTopp;
    bool forste = true;
    for (const QString &s : annenEiendomRader()) {
        r.PlasserRad(s, forste);
        forste = false;
    }
    r.Y += 1;
    r.sumRad(QStringLiteral("lbSumAnnenSkattepliktigEiend"), QStringLiteral("AnnenSkattepliktigEiend"));
    PlasserGrupper(k);
    return r.top;
}

void PlasserGrupper(KontrollRegister &k)
{
    const bool skattepliktig = k[QStringLiteral("lbSkattepliktigMedMuligheter")].Visible ||
                               k[QStringLiteral("lbSkattepliktigUtenMuligheter")].Visible;
    k[QStringLiteral("gbSkattereformen2005NEW")].Visible =
        skattepliktig || k[QStringLiteral("cbVisSkattereformen2005")].Checked();
    k[QStringLiteral("lbSkattereformen2005Info")].Visible = !skattepliktig;
}

} // namespace tb::kalk
