/*
 * Registers the fields of the undivided-estate revaluation and recalculates them in place. The row
 * lists supply the name prefixes and Kolonner the suffixes, and both the constructor and Beregn
 * build control names from them. Beregn works in stages through the register: inherited share, new
 * status, write-up, then the sums. Each stage reads the whole numbers stored by the one before, so
 * the order matters.
 */
#include "OppskrivingUskifte.h"

#include "CheckedMath.h"

namespace tb::kalk {

namespace {
// The one row that is written up when cbBotid is checked.
const QString A40 = QStringLiteral("IIIA40");
const QString ArvTekst75 = QStringLiteral("Arvet andel\r\n75 %");
const QString ArvTekst100 = QStringLiteral("Arvet andel\r\n100 %");
} // namespace

// Built once on the first call and kept for the life of the program, so Beregn can hold pointers
// to its elements. The order is also the order on screen.
const std::vector<OppskrivingUskifte::Rad> &OppskrivingUskifte::raderA()
{
    static const std::vector<Rad> r = {
        {"IIIA36", "1a) Jord, veier, grøfter mv."},
        {"IIIA37", "1b) Melkekvote"},
        {"IIIA38", "1c) Annet"},
        {"IIIA39", "1d) Festeavgifter mv"},
        {"IIIA40", "2a) V\u00e5ningshus"},
        {"IIIA41", "2b) K\u00e5rbolig"},
        {"IIIA42", "2c) Ikke avskrivbar"},
        {"IIIA43", "2d) Stabbur"},
        {"IIIA44", "2e) Bygn. ute av drift"},
        {"IIIA45", "2f) Vannledning"},
        {"IIIA46", "2g) Annet"},
        {"IIIA47", "3a) Vannledning"},
        {"IIIA48", "3b) Nedgravd vannledning"},
        {"IIIA49", "3c) Annet"},
        {"IIIA50", "4a) Husdyrbygg"},
        {"IIIA51", "4b) Annet"},
        {"IIIA52", "4c) Annet"},
        {"IIIA53", "4d) Annet"},
        {"IIIA54", "4e) Annet"},
    };
    return r;
}

const std::vector<OppskrivingUskifte::Rad> &OppskrivingUskifte::raderB()
{
    static const std::vector<Rad> r = {
        {"IIIb16", "1) Skog og grunn"},
        {"IIIb17", "2) Festegrunn"},
        {"IIIb18", "3) Annet"},
        {"IIIb19", "4) Hytter mv."},
        {"IIIb20", "5) Skoghusv\u00e6re"},
        {"IIIb21", "6) Driftsbygning"},
        {"IIIb22", "7) Annet"},
        {"IIIb23", "8) Annet"},
    };
    return r;
}

OppskrivingUskifte::OppskrivingUskifte(KontrollRegister &reg)
    : FK(reg)
{
    // Returns the new control, so a caller can go on to set its rule, caption, visibility or click
    // handler.
    auto add = [&](Kontrolltype t, const QString &name, int tag) -> Kontroll & {
        Kontroll &c = FK.add(t, name);
        c.Tag = tag;
        return c;
    };
    add(Kontrolltype::Edit, QStringLiteral("Tunbytte"), 1);
    Kontroll &dato = add(Kontrolltype::Edit, QStringLiteral("Dato"), 1);
    dato.MaxLength = 12;
    dato.Regel = Inndata::Dato;
    // The handler captures this, so the model must stay at its address and outlive the clicks on
    // the control.
    add(Kontrolltype::CheckBox, QStringLiteral("cbBotid"), 1).OnClick = [this] { Beregn(); };
    add(Kontrolltype::NumberEdit, QStringLiteral("edtArvetAndel"), 2).Visible = false;
    add(Kontrolltype::GroupBox, QStringLiteral("btnVaniongshus"), 0).Visible = false;
    add(Kontrolltype::Label, QStringLiteral("lbArvetAndel"), 0).SetCaption(ArvTekst75);
    // 19 farm rows and 8 forest rows with five columns each give 135 number fields.
    for (const auto *rader : {&raderA(), &raderB()})
        for (const Rad &r : *rader)
            for (const QString &kol : Kolonner)
                add(Kontrolltype::NumberEdit, r.navn + kol, 2);
    for (const char *s : {"SUM_StatusA", "SUM_TakstA", "SUM_ArvA", "IIIA_SUM_Verdi", "SUMA_Regnskap", "SUM_StatusB",
                          "SUM_TakstB", "SUM_ArvB", "IIIB_SUM_Verdi", "SUMB_Regnskap"})
        add(Kontrolltype::NumberEdit, QLatin1String(s), 2);
}

void OppskrivingUskifte::Beregn()
{
    const bool botid = k(QStringLiteral("cbBotid")).Checked();
    k(QStringLiteral("btnVaniongshus")).Visible = botid;
    std::vector<const Rad *> alle;
    for (const Rad &r : raderA())
        alle.push_back(&r);
    for (const Rad &r : raderB())
        alle.push_back(&r);

    // With _Status 1000 and _Takst 3000 the dwelling gets _Arv 1500 and _Verdi 500 + 1500 = 2000.
    // Each other row gets _Arv 0 and keeps its status, so its write-up is 0.
    if (botid) {
        // Only the dwelling is written up, and the whole inherited half.
        k(QStringLiteral("edtArvetAndel")).SetVerdi(100);
        k(QStringLiteral("lbArvetAndel")).SetCaption(ArvTekst100);
        for (const Rad *r : alle)
            k(r->navn + QStringLiteral("_Arv"))
                .SetVerdi(r->navn == A40 ? roundHalfEven(I(A40 + QStringLiteral("_Takst")) / 2.0L) : 0);
        for (const Rad *r : alle) {
            const int status = I(r->navn + QStringLiteral("_Status"));
            k(r->navn + QStringLiteral("_Verdi"))
                .SetVerdi(r->navn == A40 ? roundHalfEven(status / 2.0L + I(A40 + QStringLiteral("_Arv"))) : status);
        }
    } else {
        k(QStringLiteral("edtArvetAndel")).SetVerdi(75);
        k(QStringLiteral("lbArvetAndel")).SetCaption(ArvTekst75);
        // Half the valuation at three quarters: _Takst 1000 gives 1000 / 2 * 0.75 = 375.
        for (const Rad *r : alle)
            k(r->navn + QStringLiteral("_Arv"))
                .SetVerdi(roundHalfEven(I(r->navn + QStringLiteral("_Takst")) / 2.0L * 0.75L));
        // Reads the _Arv just stored, already rounded. _Status 401 with _Arv 375 gives 575.5,
        // which rounds to the even 576.
        for (const Rad *r : alle)
            k(r->navn + QStringLiteral("_Verdi"))
                .SetVerdi(
                    roundHalfEven(I(r->navn + QStringLiteral("_Status")) / 2.0L + I(r->navn + QStringLiteral("_Arv"))));
    }
    // The write-up can be negative: _Status 1000 with _Takst 0 gives _Verdi 500 and _Regnskap
    // -500.
    for (const Rad *r : alle)
        k(r->navn + QStringLiteral("_Regnskap"))
            .SetVerdi(checkedSub(I(r->navn + QStringLiteral("_Verdi")), I(r->navn + QStringLiteral("_Status"))));

    // Adds the stored whole numbers, so a sum agrees with the rows shown above it. The addition is
    // checked at every step because the total is a 32-bit integer.
    auto sum = [&](const std::vector<Rad> &rader, const QString &kol) {
        std::int32_t s = 0;
        for (const Rad &r : rader)
            s = checkedAdd(s, I(r.navn + kol));
        return s;
    };
    // The sums come last, once each row column has its new value. The column suffix picks what is
    // added and the row list picks the group.
    k(QStringLiteral("IIIA_SUM_Verdi")).SetVerdi(sum(raderA(), QStringLiteral("_Verdi")));
    k(QStringLiteral("IIIB_SUM_Verdi")).SetVerdi(sum(raderB(), QStringLiteral("_Verdi")));
    k(QStringLiteral("SUM_StatusA")).SetVerdi(sum(raderA(), QStringLiteral("_Status")));
    k(QStringLiteral("SUM_TakstA")).SetVerdi(sum(raderA(), QStringLiteral("_Takst")));
    k(QStringLiteral("SUM_ArvA")).SetVerdi(sum(raderA(), QStringLiteral("_Arv")));
    k(QStringLiteral("SUMA_Regnskap")).SetVerdi(sum(raderA(), QStringLiteral("_Regnskap")));
    k(QStringLiteral("SUM_StatusB")).SetVerdi(sum(raderB(), QStringLiteral("_Status")));
    k(QStringLiteral("SUM_TakstB")).SetVerdi(sum(raderB(), QStringLiteral("_Takst")));
    k(QStringLiteral("SUM_ArvB")).SetVerdi(sum(raderB(), QStringLiteral("_Arv")));
    k(QStringLiteral("SUMB_Regnskap")).SetVerdi(sum(raderB(), QStringLiteral("_Regnskap")));
}

} // namespace tb::kalk
