#pragma once

// The layout table of the cost-price form: every control with its exact name
// (its key in the calculation file, in the report's field map and in the
// arithmetic), its kind, Tag, page and place. The window is built from it.

#include "KalkKontroller.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tb::kalk {

struct Kostpris2018Side {
    QString navn;     // "TabSheet1", or an import page "tsFriHandel"
    QString tekst;    // caption of the tab, "|" and its hint
    bool fane = true; // its tab is shown (import pages: never)
    bool importside = false;
    QString forelder = {}; // a block of its own grid below the fields of that page
};

struct Kostpris2018Felt {
    QString side;
    int rad = 0;
    int kol = 0;
    int spenn = 1; // grid columns taken
    Kontrolltype type = Kontrolltype::Label;
    QString navn;  // empty: a plain text of the page, not a control
    QString tekst; // caption of labels, check boxes, buttons; hint of buttons after "|"
    int tag = 0;
    int maxLength = 0;
    int desimaler = 0;
    bool lesbar = false;     // read-only (computed or imported)
    bool importfelt = false; // sky blue
    bool synlig = true;
    QString panel; // shown only while that panel is visible
    QStringList items;
    std::optional<Inndata> regel; // what the field takes, when not the kind's own
};

const std::vector<Kostpris2018Side> &Kostpris2018Sider();
const std::vector<Kostpris2018Felt> &Kostpris2018Felter();
// Adds every named control of the table to the register, in table order,
// with its Tag, maximum length, decimals, items, input rule and design
// visibility.
void LagKostpris2018Kontroller(KontrollRegister &r);

} // namespace tb::kalk
