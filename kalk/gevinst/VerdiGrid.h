#pragma once

// The grid of property value objects of the taxable-gain form: one row per
// object of kinds 0, 1 and 2 in three panels, with its figures, the sums per
// panel and the report memos. The figures of one object come from the
// calculation; this assembles the rows, stores each object's gain and fills
// the memos. No widgets: the window draws the result.

#include "KalkKontroller.h"
#include "VerdierEiendom.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tb::kalk {

// One column of the grid's header table.
struct GridHeader {
    int Venstre;
    int Bredde;
    QString Tittel;
};
const std::array<GridHeader, 7> &gridKolonner();

// The calculation's figures of one object.
struct ObjektTall {
    int andelVederlag = 0;         // column 2
    bool visOppregulering = false; // column 5 and its help button shown
    int oppregulering = 0;         // column 5
    QString oppreguleringsTekst;
    bool fritatt = false; // own home or first cabin: the gain shows "0"
    int gevinst = 0;      // column 7
    QString tiAarsTekst;
};
// forsteHytte: the object is the first "4) Utleiehytter mv." of the list,
// the one the "Egen hytte 1" row stands for.
using ObjektBeregner = std::function<ObjektTall(const Verdier2020 &objekt, bool forsteHytte)>;

struct GridRad {
    std::int32_t id = 0;
    QString etikett;
    QString hint; // the post when the label is the description
    std::array<long double, 7> verdi{};
    std::array<QString, 7> tekst; // as the cells show them
    std::array<bool, 7> synlig{true, true, true, true, true, true, true};
    QString oppreguleringsTekst; // help 1, shown when not empty
    QString tiAarsTekst;         // help 2, shown when not empty
};

struct GridPanel {
    int naringstype = 0;
    std::vector<GridRad> rader;
    std::array<long double, 4> sum{}; // columns 1, 2, 3 and 7
    int hoyde = 35;
};

struct VerdiGrid {
    std::array<GridPanel, 3> paneler;
};

// The panel headings: "Jordbruk", "Skogbruk", "Annen fast eiendom".
QString panelTittel(int naringstype);

// Builds the grid from the objects in list order, stores each object's
// GEVINST and empties and fills the eight report memos.
VerdiGrid ByggVerdiGrid(KontrollRegister &k, QList<Verdier2020> &liste, const ObjektBeregner &beregn);

} // namespace tb::kalk
