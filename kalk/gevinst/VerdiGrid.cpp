/*
 * Turns a list of property objects into display rows for three panels, one pass per panel, so each
 * panel keeps the order of the list. ByggVerdiGrid empties the report memos and finds the first
 * rental cabin, then asks the caller's function for the figures of each object and makes cell
 * texts, panel sums and a height from them. On the way it writes the gain back into the list and,
 * for the first two panels, adds a line to the memos.
 */
#include "VerdiGrid.h"

#include "KalkFil.h"
#include "NumberEdit.h"
#include "Optimalisering2020Kontroller.h"
#include "SentralVerdier.h"

#include <cmath>

namespace tb::kalk {

const std::array<GridHeader, 7> &gridKolonner()
{
    static const std::array<GridHeader, 7> k{{
        {182, 104, QStringLiteral("Verdi")},
        {290, 104, QStringLiteral("Andel vederlag")},
        {398, 104, QStringLiteral("Kostpris")},
        {506, 48, QStringLiteral("Kj\u00f8ps\u00e5r")},
        {558, 104, QStringLiteral("Ny kostpris\netter oppregulering")},
        {690, 104, QStringLiteral("P\u00e5kostninger")},
        {798, 104, QStringLiteral("Gevinst/tap")},
    }};
    return k;
}

QString panelTittel(int naringstype)
{
    switch (naringstype) {
    case 0:
        return QStringLiteral("Jordbruk");
    case 1:
        return QStringLiteral("Skogbruk");
    default:
        return QStringLiteral("Annen fast eiendom");
    }
}

namespace {

QString vis(long double v, bool visNull, bool tusen = true)
{
    return v == 0 && !visNull ? QString() : tb::formatNumberText(v, 0, tusen);
}

long double rund(long double v)
{
    return std::nearbyint(v);
}

} // namespace

VerdiGrid ByggVerdiGrid(KontrollRegister &k, QList<Verdier2020> &liste, const ObjektBeregner &beregn)
{
    for (const QString &m : PrintMemoer)
        k[m].Lines.clear();
    const QString hytte = QStringLiteral("4) Utleiehytter mv.");
    qsizetype forsteHytte = -1;
    for (qsizetype i = 0; i < liste.size() && forsteHytte < 0; ++i)
        if (liste[i].NARINGSTYPE == 1 && postAv(liste[i]) == hytte)
            forsteHytte = i;

    VerdiGrid g;
    for (int type = 0; type < 3; ++type) {
        GridPanel &p = g.paneler[size_t(type)];
        p.naringstype = type;
        for (qsizetype i = 0; i < liste.size(); ++i) {
            Verdier2020 &o = liste[i];
            if (o.NARINGSTYPE != type)
                continue;
            const ObjektTall t = beregn(o, i == forsteHytte);
            GridRad r;
            r.id = o.ID;
            r.etikett = o.BESKRIVELSE.isEmpty() ? o.KOSTPRISOPPGAVE : o.BESKRIVELSE;
            r.hint = o.BESKRIVELSE.isEmpty() ? QString() : o.KOSTPRISOPPGAVE;
            int aar = 0;
            // A year that lesHeltall cannot read counts as 0, which vis turns into an empty cell.
            if (!lesHeltall(o.BYGGEAAR.trimmed(), &aar))
                aar = 0;
            using LD = long double;
            r.verdi = {LD(o.FULLVERDI),     LD(t.andelVederlag), LD(o.SALDOVERDI), LD(aar),
                       LD(t.oppregulering), LD(o.PAAKAASTNING),  LD(t.gevinst)};
            // Column 6 shows a zero only for an exempt object; column 3, the year, is the one
            // formatted with tusen off.
            for (size_t c = 0; c < 7; ++c)
                r.tekst[c] = vis(r.verdi[c], c == 6 && t.fritatt, c != 3);
            r.synlig[4] = t.visOppregulering;
            if (!t.visOppregulering)
                r.tekst[4].clear();
            r.oppreguleringsTekst = t.visOppregulering ? t.oppreguleringsTekst : QString();
            r.tiAarsTekst = t.fritatt ? QString() : t.tiAarsTekst;
            o.GEVINST = t.gevinst;
            // Each figure is rounded before it is added, so 1.4 and 1.4 sum to 2, not 3.
            p.sum[0] += rund(r.verdi[0]);
            p.sum[1] += rund(r.verdi[1]);
            p.sum[2] += rund(r.verdi[2]);
            p.sum[3] += rund(r.verdi[6]);
            if (type == 0 || type == 1) {
                k[QStringLiteral("PRINT_Beskrivelse")].Lines << r.etikett.left(20);
                // Blank cells add a line too, which keeps the eight memos in step row by row. Memo
                // 0 holds the label, so column c goes to memo c + 1.
                for (size_t c = 0; c < 7; ++c)
                    k[PrintMemoer[qsizetype(c) + 1]].Lines << r.tekst[c].trimmed();
            }
            p.rader.push_back(std::move(r));
        }
        const int n = int(p.rader.size());
        // Three rows give 20 * 3 + 55 = 115.
        p.hoyde = n >= 1 ? 20 * n + 55 : 35;
    }
    return g;
}

} // namespace tb::kalk
