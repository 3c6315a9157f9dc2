/*
 * Sets up and recalculates the opening-value form through a register of named controls, with most
 * of the arithmetic done by the shared kostpris steps. LagRegister has to run first, because the
 * functions that take a register look their controls up by name in it. From then on the register
 * is the shared state: each step reads fields that earlier steps may have written, and no results
 * are kept outside it. VelgSide picks the page from the option boxes, and the caller hands a page
 * to Beregn. HentRegnskapskontoer fills the account fields, and a later Beregn clears them again
 * for rows without an import.
 */
#include "OppstartsverdierModell.h"

#include <map>

namespace tb::kalk::oppstart {

using kostpris::Rad;
using kostpris::Rader;
using kostpris::Variant;

namespace {

struct Radtekst {
    const char *rad;
    const char *ledetekst;
    const char *post; // the post text of the property values
};

// The entries stand in the same order as kostpris::Rader(): 19 rows of group A, 8 of B and 3 of C.
// They are looked up by position, not by row name, so a row added, removed or moved in one list
// needs the same change in the other, or labels and post texts shift to the wrong rows.
const std::vector<Radtekst> &Radtekster()
{
    static const std::vector<Radtekst> t = {
        {"IIIA36", "Jord, gr\u00f8fter mv", "1a) Jord, gr\u00f8fter mv"},
        {"IIIA37", "Melkekvote", "1b) Melkekvote"},
        {"IIIA38", "Veier, steingjerder mv", "1c) Veier, steingjerder mv"},
        {"IIIA39", "Festeavg., tomter, o.l.", "1d) Festeavgifter, tomter o.l."},
        {"IIIA40", "V\u00e5ningshus", "2a) V\u00e5ningshus"},
        {"IIIA41", "K\u00e5rbolig", "2b) K\u00e5rbolig"},
        {"IIIA42", "Ikke avskrivbare arb.boliger...", "2c) Ikke avskrivbare arb.boliger og utleiehytter"},
        {"IIIA43", "Stabbur, seterhus mv", "2d) Stabbur, seterhus mv"},
        {"IIIA44", "Bygninger ute av bruk", "2e) Bygninger ute av bruk"},
        {"IIIA45", "Vannledning", "2f) Faste vannledninger (hovedbruk i boliger)"},
        {"IIIA46", "Andre ikke-avskrivbare bygninger", "2g) Andre ikke-avskrivbare bygninger"},
        {"IIIA47", "Fast vannledning til driftsbygninger", "3a) Fast vannledning til driftsbygninger"},
        {"IIIA48", "Nedgravd del av vanningsanlegg", "3b) Nedgravd del av vanningsanlegg"},
        {"IIIA49", "Annet avskrivbart anlegg", "3c) Annet avskrivbart anlegg"},
        {"IIIA50", "Husdyrbygg (over 20 \u00e5r)", "4a) Husdyrbygg (over 20 \u00e5r)"},
        {"IIIA51", "Driftsbygning 1", "4b) Driftsbygning 1"},
        {"IIIA52", "Fast tekn.utstyr i driftsbygning 1", "4c) Fast teknisk utstyr i driftsbygning 1"},
        {"IIIA53", "Driftsbygning 2", "4d) Driftsbygning 2"},
        {"IIIA54", "Fast tekn.utstyr i driftsbygning 2", "4e) Fast teknisk utstyr i driftsbygning 2"},
        {"IIIB16", "Skog og grunn", "1) Skog og grunn"},
        {"IIIB17", "Festeavg., tomter, o.l.", "2) Festegrunn"},
        {"IIIB18", "Annet anlegg ifm skogbruk", "3) Annet anlegg ifm skogbruk"},
        {"IIIB19", "Utleiehytter mv.", "4) Utleiehytter mv."},
        {"IIIB20", "Skoghusv\u00e6re", "5) Skoghusv\u00e6re"},
        {"IIIB21", "Driftsbygning 1", "6) Driftsbygning 1"},
        {"IIIB22", "Driftsbygning 2", "7) Driftsbygning 2"},
        {"IIIB23", "Fast teknisk utstyr i driftsbygning", "8) Fast teknisk utstyr i driftsbygning"},
        {"IIIC10", "Annen fast eiendom (ikke jord/skog) 1", "1) Annen fast eiendom (ikke jord/skog) 1"},
        {"IIIC11", "Annen fast eiendom (ikke jord/skog) 2", "2) Annen fast eiendom (ikke jord/skog) 2"},
        {"IIIC12", "Annen fast eiendom (ikke jord/skog) 3", "3) Annen fast eiendom (ikke jord/skog) 3"},
    };
    return t;
}

const Radtekst &tekst(const Rad &rad)
{
    // The index is the distance from the first element, so rad must refer to an element of Rader()
    // itself; a copy lies elsewhere in memory and gives a meaningless index. For IIIB16 the
    // distance is 19, just past the group A rows.
    const int i = int(&rad - &Rader().front());
    return Radtekster()[size_t(i)];
}

void set(const KontrollRegister &r, const QString &n, long double v)
{
    r[n].SetVerdi(v);
}

// Cells of a row on the old distribution page.
QStringList Celler(const Rad &rad)
{
    // The Verdi column is left out, so PlasserRader does not touch its visibility. A name in this
    // list need not have a control, as PlasserRader looks each one up with find and skips a null.
    QStringList c{rad.prefiks() + QStringLiteral("_Ledetekst")};
    for (const QString &k : kostpris::Kolonner(rad.gruppe))
        if (k != QLatin1String("Verdi"))
            c << rad.kol(k);
    c << KontoNavn(rad);
    if (HarSaldogruppe(rad))
        c << SaldogruppeNavn(rad);
    return c;
}

} // namespace

QString Ledetekst(const Rad &rad)
{
    return QString::fromUtf8(tekst(rad).ledetekst);
}

// IIIA46 and IIIB20 are the last rows of their groups without a box; group C has one on all rows.
// LagRegister creates the boxes by this same test, so code that uses SaldogruppeNavn has to ask
// here first.
bool HarSaldogruppe(const Rad &rad)
{
    return (rad.gruppe == 'A' && rad.nr >= 47) || (rad.gruppe == 'B' && rad.nr >= 21) || rad.gruppe == 'C';
}

QString KontoNavn(const Rad &rad)
{
    return rad.prefiks() + QStringLiteral("_Regnskapskonto");
}

QString SaldogruppeNavn(const Rad &rad)
{
    return QStringLiteral("cb") + rad.prefiks() + QStringLiteral("_Saldogruppe");
}

// Compares the post text and not the label, because labels repeat: "Driftsbygning 1" is the label
// of both IIIA51 and IIIB21, while their posts are "4b) Driftsbygning 1" and "6) Driftsbygning 1".
// The pointer goes into Rader(), so the row can be passed on to Ledetekst.
const Rad *RadForPost(const QString &kostprisoppgave)
{
    for (const Rad &rad : Rader())
        if (kostprisoppgave == QString::fromUtf8(tekst(rad).post))
            return &rad;
    return nullptr;
}

const QStringList &Memoer()
{
    static const QStringList m = {
        QStringLiteral("JORD_Konto"),        QStringLiteral("JORD_Beskrivelse"), QStringLiteral("JORD_Saldo"),
        QStringLiteral("JORD_Verdi"),        QStringLiteral("SKOG_Konto"),       QStringLiteral("SKOG_Beskrivelse"),
        QStringLiteral("SKOG_Saldo"),        QStringLiteral("SKOG_Verdi"),       QStringLiteral("ANNEN_Konto"),
        QStringLiteral("ANNEN_Beskrivelse"), QStringLiteral("ANNEN_Saldo"),      QStringLiteral("ANNEN_Verdi")};
    return m;
}

const QStringList &NySummer()
{
    static const QStringList s = {QStringLiteral("NY_SUM_JORD_1"),  QStringLiteral("NY_SUM_JORD_2"),
                                  QStringLiteral("NY_SUM_SKOG_1"),  QStringLiteral("NY_SUM_SKOG_2"),
                                  QStringLiteral("NY_SUM_ANNEN_1"), QStringLiteral("NY_SUM_ANNEN_2")};
    return s;
}

// These are the names of the originals; the copy of each has "_2" added. LagRegister and
// KopierTilDokumentasjon both walk this list, so a name added here gets its control and its
// copying together, but the original must already be among the shared controls.
const QStringList &Dokumentasjonskopier()
{
    static const QStringList k = {QStringLiteral("IIIA_SUM_VerdiFordeltUten"),
                                  QStringLiteral("IIIB_SUM_VerdiFordeltUten"),
                                  QStringLiteral("IIIC_SUM_VerdiFordeltUten"),
                                  QStringLiteral("Va"),
                                  QStringLiteral("Vb"),
                                  QStringLiteral("Vc"),
                                  QStringLiteral("VIA"),
                                  QStringLiteral("VIB"),
                                  QStringLiteral("VII")};
    return k;
}

void LagRegister(KontrollRegister &r)
{
    // The shared controls must exist before the lines below, which change several of them by name.
    kostpris::LagRegister(r, Variant::Oppstart);
    const auto add = [&](Kontrolltype t, const QString &n, int tag = 0) -> Kontroll & {
        Kontroll &k = r.add(t, n);
        k.Tag = tag;
        return k;
    };
    add(Kontrolltype::Edit, QStringLiteral("edtTunbytte"), 1);
    for (const Rad &rad : Rader()) {
        add(Kontrolltype::Label, rad.prefiks() + QStringLiteral("_Ledetekst")).SetCaption(Ledetekst(rad));
        add(Kontrolltype::Edit, KontoNavn(rad));
        if (HarSaldogruppe(rad))
            add(Kontrolltype::Edit, SaldogruppeNavn(rad));
    }
    // Starts checked, so PlasserRader shows the rows without an import too until the box is
    // cleared.
    add(Kontrolltype::CheckBox, QStringLiteral("cbVisAlleLinjer")).SetChecked(true);
    for (const QString &n : Dokumentasjonskopier())
        add(Kontrolltype::NumberEdit, n + QStringLiteral("_2"), 2);
    add(Kontrolltype::Memo, QStringLiteral("Memo"), 1);
    for (const QString &n : Memoer())
        add(Kontrolltype::Memo, n, 1).Visible = false;
    for (const QString &n : NySummer())
        add(Kontrolltype::NumberEdit, n, 2).Visible = false;
    // Shares show two decimals.
    for (const Rad &rad : Rader()) {
        r[rad.kol(QStringLiteral("Andel"))].Desimaler = 2;
        // Group C is handled as having no AndelUten share, so that name is not looked up for it.
        if (rad.gruppe != 'C')
            r[rad.kol(QStringLiteral("AndelUten"))].Desimaler = 2;
    }
    r[QStringLiteral("IIIA41_VerdiFordeltUten_TEMP")].Visible = false;
    r[QStringLiteral("panKarverdi")].Visible = false;
    r[QStringLiteral("edtFullverdiUtenKar")].Visible = false;
    for (const char *n : {"cbArving", "cb10aar", "cb75pst", "rbSelgerTarGevinsten", "rbIkkeHaGevinst", "cbNarstaende",
                          "cbIkkeNarstaende", "cbAlt3BotidEgenBolig"})
        r[QLatin1String(n)].Tag = 1;
    // Gives tag 2 to the number fields that still have 0. It runs after the controls are added, so
    // that it reaches the shared ones and this form's own, and it leaves a tag set earlier alone.
    for (const auto &k : r.all())
        if (k->type() == Kontrolltype::NumberEdit && k->Tag == 0)
            k->Tag = 2;
    r[QStringLiteral("cbArving")].SetCaption(QStringLiteral("Arveberettiget etter lov"));
    r[QStringLiteral("cb10aar")].SetCaption(QStringLiteral("Har eid eiendommen i minst 10 \u00e5r"));
    r[QStringLiteral("cb75pst")].SetCaption(QStringLiteral("Vederlaget er under 75%"));
}

// Besides choosing, this sets the visibility of the IIIA41 button, and does so even when the gain
// calculation is missing. With cbArving and cb10aar checked but cb75pst not, the page is
// Arv100pst; with all three it is Arv75pst. With cbArving cleared it is FriHandel whatever the
// other two say.
Importside VelgSide(const KontrollRegister &r, bool gevinstFinnes)
{
    const bool arving = r[QStringLiteral("cbArving")].Checked();
    const bool tiAar = r[QStringLiteral("cb10aar")].Checked();
    const bool under75 = r[QStringLiteral("cb75pst")].Checked();
    // Shown first on each call, so that a button hidden by an earlier free-sale choice comes back.
    r[QStringLiteral("IIIA41_Button")].Visible = true;
    Importside side;
    if (!arving) {
        side = Importside::FriHandel;
        r[QStringLiteral("IIIA41_Button")].Visible = false;
    } else {
        side = tiAar && under75 ? Importside::Arv75pst : Importside::Arv100pst;
    }
    return gevinstFinnes ? side : Importside::ManglerData;
}

// Account data put into a row whose Import is 0, whether typed or fetched, therefore lasts only
// until the next Beregn.
void TomKontoerUtenImport(const KontrollRegister &r)
{
    for (const Rad &rad : Rader()) {
        if (r[rad.kol(QStringLiteral("Import"))].I() != 0)
            continue;
        r[KontoNavn(rad)].SetText(QString());
        if (HarSaldogruppe(rad))
            r[SaldogruppeNavn(rad)].SetText(QString());
    }
}

void KopierTilDokumentasjon(const KontrollRegister &r)
{
    for (const QString &n : Dokumentasjonskopier())
        set(r, n + QStringLiteral("_2"), r[n].I());
}

void PlasserRader(const KontrollRegister &r)
{
    const bool alle = r[QStringLiteral("cbVisAlleLinjer")].Checked();
    // 0 matches no group, so the first row in the list also counts as the start of one.
    char gruppe = 0;
    for (const Rad &rad : Rader()) {
        // Works because the rows of a group stand together. With the box cleared and no imports,
        // IIIA36, IIIB16 and IIIC10 are the rows that stay visible.
        const bool forste = rad.gruppe != gruppe;
        gruppe = rad.gruppe;
        const bool vis = forste || alle || r[rad.kol(QStringLiteral("Import"))].I() != 0;
        for (const QString &c : Celler(rad))
            if (Kontroll *k = r.find(c))
                k->Visible = vis;
    }
}

// The steps hand values to each other through the register, so their order is part of the
// calculation. The page is taken as given and not chosen here, so after a change of options the
// caller has to run VelgSide first.
bool Beregn(const KontrollRegister &r, Importside aktiv, bool oversiktSynlig)
{
    const Variant v = Variant::Oppstart;
    // The imported values are adopted on every run.
    kostpris::OverforForslag(r, v);
    kostpris::OverforRader(r);
    kostpris::InfoKnapper(r, v);
    kostpris::NullstillAndreSider(r, aktiv, v);
    const bool last = kostpris::FyllSide1(r, oversiktSynlig, aktiv);
    kostpris::Narstaende(r);
    kostpris::SeksjonI(r);
    kostpris::Karverdi(r, v);
    TomKontoerUtenImport(r);
    kostpris::GruppeSummer(r);
    kostpris::Importvarsler(r);
    kostpris::Andeler(r);
    kostpris::Fordeling(r, aktiv, v);
    kostpris::SluttSummer(r);
    kostpris::LosoreSummer(r, v);
    kostpris::KontrollSide34(r);
    kostpris::SeksjonII(r);
    // Comes after the shared steps, so that the documentation page gets the figures of this run
    // and not of the previous one.
    KopierTilDokumentasjon(r);
    PlasserRader(r);
    return last;
}

// The texts are written without a test for empty ones, so a later object with no account number
// blanks what an earlier one on the same post put there. Two objects on "4b) Driftsbygning 1" both
// write IIIA51_Regnskapskonto. Objects whose post matches no row are skipped, and rows without any
// object keep their text.
void HentRegnskapskontoer(const KontrollRegister &r, const QList<Verdier2020> &objekter)
{
    for (const Verdier2020 &v : objekter) {
        const Rad *rad = RadForPost(v.KOSTPRISOPPGAVE);
        if (!rad)
            continue;
        r[KontoNavn(*rad)].SetText(v.REGNSKAPSKONTO);
        if (HarSaldogruppe(*rad))
            r[SaldogruppeNavn(*rad)].SetText(v.SALDOGRUPPE);
    }
}

} // namespace tb::kalk::oppstart
