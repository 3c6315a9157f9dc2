/*
 * Fills a control register with the controls of the taxable-gain form and hands out the name lists
 * that go with them; nothing here calculates. A fixed table of asset rows is the shared source:
 * the registration function builds control names from a prefix and a row's suffix, such as
 * edtVerdi + Jord1, and the list functions build the same names again by the same rules. A suffix,
 * prefix or row condition changed in one place must therefore be changed in the others, or a list
 * names a control that was not registered. The register is flat, so a control is not tied here to
 * the group box or panel it belongs to.
 */
#include "Optimalisering2020Kontroller.h"

namespace tb::kalk {

namespace {

QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The two possible hints for a row's cost price field. They are built during static initialisation
// of this file, so the row table, which copies them on its first use, must not be asked for from
// another file's static initialiser.
const QString Kostpris = QStringLiteral("Kostpris");
const QString Saldoverdi = QStringLiteral("Saldoverdi");

} // namespace

// Builds the table on the first call and returns the same constant vector afterwards. Pointers and
// references to its rows therefore stay valid until the program ends.
const std::vector<GevinstRad> &gevinstRader()
{
    // The order matters: rows are registered and listed in this order, with land and buildings
    // (group 0) first, forest (group 1) next and other property (group 2) last. The suffix must be
    // unique because it identifies the row in control names; the display text need not be, and
    // "Annet" serves several rows. Suffixes are used exactly as spelled, IkkeAvskivbar included.
    // The true/false value decides whether a row gets its edtOppregulering field, and the last
    // value is the hint of its cost price field.
    static const std::vector<GevinstRad> rader{
        {"Jord1", "Jord 1", 0, u(u"1a) Jord, gr\u00f8fter mv"), 1, true, Kostpris},
        {"Jord2", "Jord 2", 0, u(u"1a) Jord, gr\u00f8fter mv"), 2, true, Kostpris},
        {"Jord3", "Jord 3", 0, u(u"1a) Jord, gr\u00f8fter mv"), 3, true, Kostpris},
        {"Melkekvote", "Melkekvote", 0, "1b) Melkekvote", 0, false, Saldoverdi},
        {"AnnetP1c", "Annet", 0, "1c) Veier, steingjerder mv", 0, true, Kostpris},
        {"Festeavgift", "Festeavgift", 0, "1d) Festeavgifter, tomter o.l.", 0, true, Kostpris},
        {"EgenBolig", "Egen bolig", 0, u(u"2a) V\u00e5ningshus"), 0, false, Kostpris},
        {"KarBolig", u(u"K\u00e5rbolig"), 0, u(u"2b) K\u00e5rbolig"), 0, true, Kostpris},
        {"IkkeAvskivbar", "Ikke avskrivbar", 0, "2c) Ikke avskrivbare arb.boliger og utleiehytter", 0, true, Kostpris},
        {"AndreBoliger1", "Andre boliger 1", 0, "2d) Stabbur, seterhus mv", 1, true, Kostpris},
        {"AndreBoliger2", "Andre boliger 2", 0, "2d) Stabbur, seterhus mv", 2, true, Kostpris},
        {"AndreBoliger3", "Andre boliger 3", 0, "2d) Stabbur, seterhus mv", 3, true, Kostpris},
        {"BygningIkkeIBruk", "Bygn. ute av bruk", 0, "2e) Bygninger ute av bruk", 0, true, Kostpris},
        {"VannBolig", "VannledningBolig", 0, "2f) Faste vannledninger (hovedbruk i boliger)", 0, true, Kostpris},
        {"AnnetP2g", "Annet (Post 2g)", 0, "2g) Andre ikke-avskrivbare bygninger", 0, true, Kostpris},
        {"VannDrift", "VannledningDrift", 0, "3a) Fast vannledning til driftsbygninger", 0, false, Kostpris},
        {"NedgravdVanningsanlegg", "NedgravdVanningsanlegg", 0, "3b) Nedgravd del av vanningsanlegg", 0, false,
         Kostpris},
        {"FasteTeknInst", "Faste tekn. inst.", 0, "3c) Annet avskrivbart anlegg", 0, false, Saldoverdi},
        {"Driftsbygninger", "Driftsbygninger", 0, u(u"4a) Husdyrbygg (over 20 \u00e5r)"), 0, false, Saldoverdi},
        {"AnnetP4b", "Annet", 0, "4b) Driftsbygning 1", 0, false, Kostpris},
        {"AnnetP4c", "Annet", 0, "4c) Fast teknisk utstyr i driftsbygning 1", 0, false, Kostpris},
        {"AnnetP4d", "Annet", 0, "4d) Driftsbygning 2", 0, false, Kostpris},
        {"AnnetP4e", "Annet", 0, "4e) Fast teknisk utstyr i driftsbygning 2", 0, false, Kostpris},
        {"Skog1", "Skog 1", 1, "1) Skog og grunn", 1, true, Kostpris},
        {"Skog2", "Skog 2", 1, "1) Skog og grunn", 2, true, Kostpris},
        {"Skog3", "Skog 3", 1, "1) Skog og grunn", 3, true, Kostpris},
        {"FestegrunnSkog", "Festegrunn", 1, "2) Festegrunn", 0, true, Kostpris},
        {"SkogAnnetP3", "Annet", 1, "3) Annet anlegg ifm skogbruk", 0, true, Kostpris},
        {"EgenHytte1", "Egen hytte 1", 1, "4) Utleiehytter mv.", 1, true, Kostpris},
        {"EgenHytte2", "Egen hytte 2", 1, "4) Utleiehytter mv.", 2, true, Kostpris},
        {"EgenHytte3", "Egen hytte 3", 1, "4) Utleiehytter mv.", 3, true, Kostpris},
        {"Skoghusvar", u(u"Skoghusv\u00e6r"), 1, u(u"5) Skoghusv\u00e6re"), 0, true, Kostpris},
        {"DriftsbygnSkog", "Driftsbygn. skog", 1, "6) Driftsbygning 1", 0, false, Saldoverdi},
        {"SkogAnnetP7", "Annet", 1, "7) Driftsbygning 2", 0, false, Kostpris},
        {"SkogAnnetP8", "Annet", 1, "8) Fast teknisk utstyr i driftsbygning", 0, false, Kostpris},
        {"AnnenSkattepliktigEiend1", "Annen sk.pl. eiend.", 2, "1) Annen fast eiendom (ikke jord/skog) 1", 0, false,
         Kostpris},
        {"AnnenSkattepliktigEiend2", "Annen sk.pl. eiend.", 2, "2) Annen fast eiendom (ikke jord/skog) 2", 0, false,
         Kostpris},
        {"AnnenSkattepliktigEiend3", "Annen sk.pl. eiend.", 2, "3) Annen fast eiendom (ikke jord/skog) 3", 0, false,
         Kostpris},
    };
    return rader;
}

// Finds a row by a linear search for the exact, case-sensitive suffix. The caller gets a pointer
// into the static table and must not delete it.
const GevinstRad *gevinstRad(const QString &suffix)
{
    for (const GevinstRad &r : gevinstRader())
        if (r.suffix == suffix)
            return &r;
    // An unknown or empty suffix ends here, so callers have to test the result before using it.
    return nullptr;
}

// Suffixes of groups 0 and 1 together, in table order: 23 land and building rows followed by 12
// forest rows, 35 in total. The test is "not group 2", so a row given a new group number would
// also be counted as agriculture.
QStringList landbruksRader()
{
    QStringList r;
    for (const GevinstRad &rad : gevinstRader())
        if (rad.gruppe != 2)
            r << rad.suffix;
    return r;
}

// The complement of landbruksRader: the three AnnenSkattepliktigEiend rows. Between them the two
// lists cover the table once, without overlap.
QStringList annenEiendomRader()
{
    QStringList r;
    for (const GevinstRad &rad : gevinstRader())
        if (rad.gruppe == 2)
            r << rad.suffix;
    return r;
}

// Picks rows by their flag and not by group. In the present table that gives 22 rows, 13 from
// group 0 and 9 from group 1; no row of group 2 has the flag.
QStringList oppreguleringsRader()
{
    QStringList r;
    for (const GevinstRad &rad : gevinstRader())
        if (rad.harOppregulering)
            r << rad.suffix;
    return r;
}

namespace {

// Thin helper over the register: each method adds one control, sets its starting state and returns
// a reference, so the caller can go on to set a hint, rule or value in the same statement. The
// optional arguments come in different orders from method to method, so check the signature before
// passing a bare false or number.
class Bygger {
public:
    explicit Bygger(KontrollRegister &k)
        : k(k)
    {}

    // The common step behind the other methods. Tag and Visible are written on every call, so a
    // control that is given neither starts with Tag 0 and visible.
    Kontroll &add(Kontrolltype t, const QString &name, int tag = 0, bool visible = true)
    {
        Kontroll &c = k.add(t, name);
        c.Tag = tag;
        c.Visible = visible;
        return c;
    }
    // An amount edit: Tag 2 unless told.
    Kontroll &belop(const QString &name, int tag = 2, bool visible = true)
    {
        return add(Kontrolltype::NumberEdit, name, tag, visible);
    }
    // A year or short whole number: no thousands separators.
    Kontroll &aar(const QString &name, int tag, int lengde, bool visible = true)
    {
        // Starts as an ordinary amount and then takes away the thousands separator, so that a year
        // reads 2020 and not as a grouped number. Vis is called after both settings so that it
        // works with the new format.
        Kontroll &c = belop(name, tag, visible);
        c.VisTusenskille = false;
        c.MaxLength = lengde;
        c.Vis();
        return c;
    }
    // A read-only figure with Tag 1. Two flags follow the decimals: the first is visNull and the
    // second is visible, so tall(name, 2, false) still makes a visible label.
    Kontroll &tall(const QString &name, int desimaler, bool visNull, bool visible = true)
    {
        Kontroll &c = add(Kontrolltype::NumberLabel, name, 1, visible);
        c.Desimaler = desimaler;
        c.VisNull = visNull;
        c.Vis();
        return c;
    }
    // Here visible comes before tag, the reverse of belop and boks. A third argument of false
    // hides the label.
    Kontroll &label(const QString &name, const QString &caption, bool visible = true, int tag = 0)
    {
        Kontroll &c = add(Kontrolltype::Label, name, tag, visible);
        c.SetCaption(caption);
        return c;
    }
    // To hide a button that has no caption, an empty QString must be passed first, since visible
    // is the third argument.
    Kontroll &knapp(const QString &name, const QString &caption = QString(), bool visible = true)
    {
        Kontroll &c = add(Kontrolltype::Button, name, 0, visible);
        c.SetCaption(caption);
        return c;
    }
    // The tag has no default, so each check box states it; the boxes below use both 0 and 1.
    Kontroll &boks(const QString &name, const QString &caption, int tag, bool visible = true)
    {
        Kontroll &c = add(Kontrolltype::CheckBox, name, tag, visible);
        c.SetCaption(caption);
        return c;
    }
    Kontroll &gruppe(const QString &name, const QString &caption, bool visible = true)
    {
        Kontroll &c = add(Kontrolltype::GroupBox, name, 0, visible);
        c.SetCaption(caption);
        return c;
    }
    Kontroll &panel(const QString &name, bool visible = true) { return add(Kontrolltype::Panel, name, 0, visible); }

    // Held by reference: the register must outlive the builder, which is a local variable of the
    // registration function.
    KontrollRegister &k;
};

// Puts the asset's name in quotation marks at the end of a fixed sentence, so "Egen bolig" gives:
// Selger oppfyller krav til bo og eietid i "Egen bolig".
QString bottid(const char16_t *navn)
{
    return u(u"Selger oppfyller krav til bo og eietid i \"") + u(navn) + QLatin1Char('"');
}

// The cells of one row of the consideration grid.
void gridRad(Bygger &b, const QString &rad, const QStringList &kolonner)
{
    for (const QString &k : kolonner)
        b.belop(QStringLiteral("lb") + k + rad);
}

} // namespace

// Adds the form's controls with their starting state, section by section from the header to the
// static asset rows. Hiding a box or panel does not touch the Visible flag of the controls that
// belong to it; those keep their own. Code that reads Visible from the register must bear that in
// mind.
void leggTilOptimalisering2020Kontroller(KontrollRegister &kontroller)
{
    Bygger b(kontroller);

    // Header.
    b.label(QStringLiteral("lbTunbytte"), QStringLiteral("Tunbytte"), true, 1);
    b.add(Kontrolltype::Edit, QStringLiteral("Tunbytte"), 1);
    b.label(QStringLiteral("lbOverdragelsestidspunkt"), QStringLiteral("Overdragelsestidspunkt"), true, 1);
    {
        Kontroll &d = b.add(Kontrolltype::MaskEdit, QStringLiteral("edtOverdragelsestidspunkt"), 1);
        d.MaxLength = 10;
        // The empty date mask: two blanks, a dot, two blanks, a dot and four blanks make exactly
        // the ten characters allowed by MaxLength. An unfilled date is thus not an empty string.
        d.SetText(QStringLiteral("  .  .    "));
    }
    // A hidden four-digit year beside the visible date field, with Tag 0 instead of the amount
    // fields' usual 2.
    b.aar(QStringLiteral("edtOverdragelsesAar"), 0, 4, false);

    // General information.
    b.gruppe(QStringLiteral("gbGenerellInformasjon"), QStringLiteral("Generell informasjon"));
    b.label(QStringLiteral("lbFullverdi"), QStringLiteral("Full verdi fast eiendom"));
    // These amounts differ in nothing but their names, so they share the defaults: Tag 2 and
    // visible. Note lb2, which has no column letter and is not a cell of the consideration grid.
    for (const char *n : {"edtA1",         "edtB1",          "edtA3",          "edtB3", "edtA2",
                          "edtB2",         "edtA4",          "edtB4",          "edtA5", "edtB5",
                          "edtSumVerdier", "edtAasete",      "edtA6",          "edtA7", "edtA8",
                          "edtA9",         "edtLatentSkatt", "edtSumOppgjort", "lb2",   "edtOverdragelsesomkostninger"})
        b.belop(QLatin1String(n));
    b.boks(QStringLiteral("cbKjoperArveberettiget"), QStringLiteral("Arveberettiget etter lov"), 1);
    b.boks(QStringLiteral("cbSelgerEidI10Ar"), u(u"Har eid eiendommen i minst 10 \u00e5r"), 1);
    b.boks(QStringLiteral("cb75pst"), QStringLiteral("Vederlaget er under 75%"), 1);
    b.label(QStringLiteral("lbFritattForSkatteplikt"),
            QStringLiteral("Overdragelse av fast eiendom alm. landbruk er fritatt for skatteplikt!"), false);
    b.label(QStringLiteral("lbInfoVederlag3Ledetekst"), QStringLiteral("Vederlag etter arveavgiftsreformen 2014, uten kapitalisert borett:"),
            false);
    // The first flag turns visNull on and the second hides the label; its lead text and percent
    // sign are hidden in the same way, so the three have to be shown together.
    b.tall(QStringLiteral("lbInfoVederlag3"), 2, true, false);
    b.label(QStringLiteral("lbInfoVederlag3Pst"), QStringLiteral("%"), false);
    b.knapp(QStringLiteral("btnVederlagsfordeling2"), QString(), false);

    // The consideration grid (older court-made rule).
    b.knapp(QStringLiteral("btnVisInderoydommen"), u(u"Vis beregninger etter Inder\u00f8ydommen"));
    b.gruppe(QStringLiteral("gbInderoydommen"), u(u"Beregning av tap / gevinst (etter Inder\u00f8ydommen)"), false);
    // Column B of the grid lies in its hidden panel, added after the grid.
    const QStringList &alle = GridKolonner;
    // Not all rows have the full set of columns: row 2 is limited to four, and the two _Kar rows
    // to A and G. Code that loops over rows and columns must allow for cells that were never
    // registered.
    gridRad(b, "1", alle);
    gridRad(b, "2", {"A", "H", "I", "G"});
    gridRad(b, "3", alle);
    gridRad(b, "5", alle);
    gridRad(b, "6", alle);
    gridRad(b, "7", alle);
    gridRad(b, "_KarPos", {"A", "G"});
    gridRad(b, "_LatentSkatt", alle);
    gridRad(b, "8", alle);
    gridRad(b, "10_Fordeling", alle);
    // Looks up by name a cell that the grid row just above has added, so it must stay below that
    // call.
    kontroller[QStringLiteral("lbG10_Fordeling")].Visible = false;
    gridRad(b, "9", alle);
    gridRad(b, "_KarNeg", {"A", "G"});
    gridRad(b, "10_Pos", alle);
    gridRad(b, "10_Neg", alle);
    b.panel(QStringLiteral("panHiddenInderoydommen"), false);
    // Column B exists for these nine rows alone; there is no lbB1, lbB2 or lbB3. The cells keep
    // Visible true, and it is the panel before them that is hidden.
    for (const char *rad : {"5", "6", "7", "_LatentSkatt", "8", "10_Fordeling", "9", "10_Pos", "10_Neg"})
        b.belop(QStringLiteral("lbB") + QLatin1String(rad));
    b.tall(QStringLiteral("lbAndelFastEiendom"), 2, false, false);
    b.tall(QStringLiteral("lbAndelFastEiendomNy"), 2, false, false);
    for (const char *n : {"lbHAndel", "lbIAndel", "lbAndelF", "lbAndelB"})
        b.tall(QLatin1String(n), 1, false, false);
    b.knapp(QStringLiteral("btnVederlagsfordeling"));
    b.knapp(QStringLiteral("btnGevinstAlmLandbr"), QString(), false);
    b.knapp(QStringLiteral("btnIGevinstAnnenIkkeNaring"), QString(), false);
    b.knapp(QStringLiteral("btnGevinstMaskin"));
    b.knapp(QStringLiteral("btnSamordningBuskap")).Hint = QStringLiteral("|Mer om samordning av l\u00f8s\u00f8re");
    b.knapp(QStringLiteral("btnSamordningLager")).Hint = QStringLiteral("|Mer om samordning av l\u00f8s\u00f8re");
    b.knapp(QStringLiteral("btnKapKarFeil"), QString(), false);

    // The 2005 rules.
    b.gruppe(QStringLiteral("gbSkattereformen2005NEW"),
             QStringLiteral("Beregning av tap / gevinst (etter Skattereformen 2005)"));
    b.panel(QStringLiteral("panAnalyseInfo"));
    b.tall(QStringLiteral("lbPstVederlag"), 2, false);
    b.tall(QStringLiteral("lbDifferanseSkattefritt"), 0, false);
    b.panel(QStringLiteral("panAnalyseBotid"));
    b.boks(QStringLiteral("cbBotidEgenBolig"), bottid(u"Egen bolig"), 1);
    b.boks(QStringLiteral("cbBotidEgenHytte"), bottid(u"Egen hytte 1"), 1);
    b.label(QStringLiteral("lbSkattereformen2005Info"),
            u(u"OBS: Kolonnene om kostpris, kj\u00f8ps\u00e5r og p\u00e5kostninger\r\n"
              u"er ikke relevante for dette tunbyttet.\r\n"
              u"Denne modulen vises n\u00e5 p.g.a. den detaljerte vederlagsfordelingen."),
            false);
    b.panel(QStringLiteral("panAnalyseRegnestykkeNEW"));
    b.panel(QStringLiteral("panMyGridJord"));
    b.panel(QStringLiteral("panMyGridSkog"));
    b.panel(QStringLiteral("panMyGridAnnen"));
    b.panel(QStringLiteral("panVerdiAnnenSkattepliktigEiend"));
    b.label(QStringLiteral("lbHEaderLosore"), u(u"L\u00f8s\u00f8re/andre verdier"));
    // Four fields for each movable-property row. The matching LosoreTotalt fields are added
    // separately just below and start hidden, so the total is not one of the rows to loop over.
    for (const QString &r : LosoreRader)
        for (const char *p : {"edtVerdi", "edtAndelVederlag", "edtKostpris", "edtGevinst"})
            b.belop(QLatin1String(p) + r);
    for (const char *p : {"edtVerdi", "edtAndelVederlag", "edtKostpris", "edtGevinst"})
        b.belop(QLatin1String(p) + QStringLiteral("LosoreTotalt"), 2, false);
    b.gruppe(QStringLiteral("GroupBox1"), QStringLiteral("Samlet gevinst/tap"));
    for (const char *n :
         {"edtTotalsumAlmLandbr", "edtTotalsumAnnenSkPl", "edtTotalsumLosore", "edtTotalsumAnnet", "edtTotalsumSamlet"})
        b.belop(QLatin1String(n));

    // The seller's choice under the 2014 rules.
    b.gruppe(QStringLiteral("gbArveavgiftsreformen2014"),
             QStringLiteral("Selgers valg etter Skattelovsendring fra 2014"));
    // The three name endings of the seller's choice. They are used three times in this function:
    // for the _Old cells, the _New cells and the column B cells of _Old, so a new ending reaches
    // all three sets.
    const QStringList slutter{"_SkattepliktigGevinst", "_KjAvskrGrl", "_KjIkkeAvskrKostpris"};
    b.boks(QStringLiteral("cbSelgerTarGevinsten"), QStringLiteral("Alternativ 1:   Selger tar gevinsten"), 1);
    // Gives names such as lbA_SkattepliktigGevinst_Old. The _Old suffix goes with alternative 1
    // and _New with alternative 2.
    for (const QString &s : slutter)
        for (const QString &k : GridKolonner)
            b.belop(QStringLiteral("lb") + k + s + QStringLiteral("_Old"));
    b.boks(QStringLiteral("cbIkkeHaGevinst"), QStringLiteral("Alternativ 2:   Selger vil ikke ha inntekstoppgj\u00f8r"),
           1);
    b.panel(QStringLiteral("panIkkeHaGevinst"));
    for (const QString &s : slutter) {
        for (const QString &k : GridKolonner)
            b.belop(QStringLiteral("lb") + k + s + QStringLiteral("_New"));
        // Column B of the _New set is hidden cell by cell. For the _Old set it is registered
        // further down, after a hidden panel of its own, with the cells themselves left visible.
        b.belop(QStringLiteral("lbB") + s + QStringLiteral("_New"), 2, false);
    }
    b.label(QStringLiteral("lbIkkeHaGevinstInfo"), QStringLiteral("Dette valget er ikke mulig."), false);
    {
        Kontroll &rb1 = b.add(Kontrolltype::RadioButton, QStringLiteral("rbSelgerTarGevinsten"), 1);
        rb1.SetCaption(QStringLiteral("Selger tar gevinsten"));
        // Alternative 1 is the starting choice. It is set before the click handlers exist, so no
        // handler of this pair can run at this point.
        rb1.SetChecked(true);
        Kontroll &rb2 = b.add(Kontrolltype::RadioButton, QStringLiteral("rbIkkeHaGevinst"), 1);
        rb2.SetCaption(QStringLiteral("Selger vil ikke ha inntekstoppgj\u00f8r"));
        // The register knows no radio group for these two, so each handler switches the other
        // button off. Both handlers refer to the controls themselves and run long after this
        // function has returned, so the register must not move or remove either control while they
        // can be clicked. A click that leaves its own button off changes nothing.
        rb1.OnClick = [&rb1, &rb2] {
            if (rb1.Checked())
                rb2.SetChecked(false);
        };
        rb2.OnClick = [&rb1, &rb2] {
            if (rb2.Checked())
                rb1.SetChecked(false);
        };
    }
    // The three messages about the tax result all start hidden, so a new register makes no claim
    // about the outcome before something has been worked out.
    b.label(
        QStringLiteral("lbSkattefrittVedFordeling"),
        u(u"Overdragelse av fast eiendom alm. landbruk er fritatt for skatteplikt etter at vederlaget p\u00e5 er "
          u"fordelt til l\u00f8s\u00f8re og andre verdier.\r\nDenne fordelingen har medf\u00f8rt at vederlaget p\u00e5 "
          u"fast eiendom alm. landbruk n\u00e5 er redusert til 75% av salgsverdien."),
        false);
    b.label(QStringLiteral("lbSkattepliktigMedMuligheter"),
            u(u"Overdragelse av fast eiendom alm. landbruk er skattepliktig, men det er forholdet mellom vederlag og "
              u"salgsverdi som avgj\u00f8r dette.\r\nNB: Se detaljer under \"Skattereformen 2005\""),
            false);
    b.label(QStringLiteral("lbSkattepliktigUtenMuligheter"),
            QStringLiteral("Overdragelse av fast eiendom alm. landbruk er skattepliktig!"), false);
    b.add(Kontrolltype::Edit, QStringLiteral("edtSkattetekst"), 1, false);

    // Costs against tax reductions.
    b.gruppe(QStringLiteral("gbSkattereduksjon"), u(u"Omkostninger mv. vurdert mot n\u00e5verdi av skattereduksjoner"));
    // Starting values of 5 and 32 percent. A length of 3 leaves room for 100, and the loop below
    // adds the percent rule for input. The lb prefix is misleading: both are registered as number
    // edits.
    b.aar(QStringLiteral("lbOppsumAvkastning"), 1, 3).SetVerdi(5);
    b.aar(QStringLiteral("lbOppsumSkatt"), 1, 3).SetVerdi(32);
    for (const char *n : {"lbOppsumAvkastning", "lbOppsumSkatt"})
        kontroller[QLatin1String(n)].Regel = Inndata::Prosent;
    b.knapp(QStringLiteral("btnHentOmkostninger1"), QStringLiteral("Hent omkostninger")).Hint =
        QStringLiteral("Hent omkostninger for tunbyttet fra\n\"Beregning av tinglysningsgebyr og dokumentavgift\"");
    for (const char *n : {"lbOppsum1", "lbOppsummeringArv4", "lbOppsummeringLatentSkatt", "lbOppsummeringArv5",
                          "lbOppsummeringArv6", "lbOppsummeringArv7", "lbOppsummeringArvSum"})
        b.belop(QLatin1String(n));
    b.panel(QStringLiteral("panSpace"));

    // The hidden working view.
    b.gruppe(QStringLiteral("gbBereging"), QStringLiteral("SKJULTE FELTER - Spesifisering av full verdi fast eiendom"),
             false);
    b.belop(QStringLiteral("edtKarDelsum"), 0);
    b.belop(QStringLiteral("edtKapBoDelsum"), 0);
    // One pair of fields for each of the three other-property rows, numbered like their suffixes.
    // They carry Tag 0, as do the part sums before them and the totals after them, where amount
    // fields normally have 2.
    for (int i = 1; i <= 3; ++i) {
        b.belop(QStringLiteral("edtKarAnnenSkattepliktigEiend%1").arg(i), 0);
        b.belop(QStringLiteral("edtKapBoAnnenSkattepliktigEiend%1").arg(i), 0);
    }
    b.belop(QStringLiteral("edtKarTotalt"), 0);
    b.belop(QStringLiteral("edtKapBoTotalt"), 0);
    b.panel(QStringLiteral("Panel1"), false);
    {
        Kontroll &rg = b.add(Kontrolltype::RadioGroup, QStringLiteral("rgAntKjopere"), 1);
        rg.SetCaption(u(u"Antall kj\u00f8pere"));
        rg.Items = {QStringLiteral("1"), QStringLiteral("2")};
        // ItemIndex counts from zero, so 0 selects the item "1" and the number of buyers is the
        // index plus one.
        rg.ItemIndex = 0;
    }
    b.boks(QStringLiteral("cbAasete"), u(u"Har kj\u00f8per \u00e5seterett til eiendommen?"), 1);
    b.knapp(QStringLiteral("btnInfoImport"));
    b.knapp(QStringLiteral("btnForskjellInneroySkattereform")).Hint =
        QStringLiteral("|Mer om skattefritak ved overdragelse av landbrukseiendom");
    b.panel(QStringLiteral("Panel2"), false);
    b.tall(QStringLiteral("lbInfoVederlag1"), 2, true);
    b.tall(QStringLiteral("lbInfoVederlag2"), 2, true);
    b.panel(QStringLiteral("panHiddenArveavgiftsreformen2014"), false);
    // The _Old half of column B, for example lbB_KjAvskrGrl_Old.
    for (const QString &s : slutter)
        b.belop(QStringLiteral("lbB") + s + QStringLiteral("_Old"));
    b.panel(QStringLiteral("panHiddenSkattereformen2005"), false);
    b.belop(QStringLiteral("edtSumVerdiAnnenSkattepliktigEiend_NARING"));
    b.belop(QStringLiteral("edtSumVerdiAnnenSkattepliktigEiend_IKKENARING"));
    b.boks(QStringLiteral("cbVisSkattereformen2005"), QStringLiteral("Overstyr visning av Skattereformen 2005"), 1,
           false);
    b.boks(QStringLiteral("cbSkattereformen2005VisAlt"), QStringLiteral("Vis alle linjer"), 0, false);
    b.boks(QStringLiteral("cb100pst"), QStringLiteral("Vederlag er < 100%"), 1, false);
    b.add(Kontrolltype::ListBox, QStringLiteral("ListBox1"), 0, false);
    // The memos and the two sets of report figures take their names from shared lists, so a name
    // added to one of those lists is registered here without further change. All of them are
    // hidden.
    for (const QString &m : PrintMemoer)
        b.add(Kontrolltype::Memo, m, 1, false);
    for (const QString &m : RapportSummer)
        b.belop(m, 2, false);
    for (const QString &m : RapportEiendeler)
        b.belop(m, 2, false);
    b.knapp(QStringLiteral("btnLagre"), QStringLiteral("Send Oppstartsverdier"), false);

    // The static asset rows.
    b.gruppe(QStringLiteral("gbSkattereformen2005OLD"),
             QStringLiteral("Beregning av tap / gevinst (etter Skattereformen 2005) - NY DYNAMISK OVERSIKT"), false);
    b.label(QStringLiteral("lbHeaderJord"), QStringLiteral("Jord"));
    b.label(QStringLiteral("lbHeaderSkog"), QStringLiteral("Skog"));
    b.label(QStringLiteral("lbHeaderAnnenEiendom"), QStringLiteral("Annen eiendom"));
    // Jord1 gets the full agricultural set of twelve controls. Melkekvote lacks the two
    // edtOppregulering and btnOppregulering controls and gets ten. A row of group 2 gets nine: it
    // has no purchase year and no reduction field or button, but two extra check boxes.
    for (const GevinstRad &r : gevinstRader()) {
        const bool annen = r.gruppe == 2;
        b.label(QStringLiteral("lb") + r.suffix, r.tekst);
        b.belop(QStringLiteral("edtVerdi") + r.suffix);
        b.belop(QStringLiteral("edtAndelVederlag") + r.suffix);
        // The hint tells the user which figure is expected: Saldoverdi for Melkekvote,
        // FasteTeknInst, Driftsbygninger and DriftsbygnSkog, Kostpris for the other rows.
        b.belop(QStringLiteral("edtKostpris") + r.suffix).Hint = r.kostprisHint;
        // Other property has no purchase year. Code that asks for edtKjopsar must first rule out
        // group 2, as sjekkOgBeregnFelter does.
        if (!annen)
            b.aar(QStringLiteral("edtKjopsar") + r.suffix, 1, 4).Regel = Inndata::Aar;
        // Field and button come as a pair, but the button starts hidden while the field is
        // visible.
        if (r.harOppregulering) {
            b.belop(QStringLiteral("edtOppregulering") + r.suffix);
            b.knapp(QStringLiteral("btnOppregulering") + r.suffix, QString(), false);
        }
        b.belop(QStringLiteral("edtPakostninger") + r.suffix);
        // The reduction starts hidden with Tag 0, unlike the visible amounts with Tag 2 around it.
        if (!annen)
            b.belop(QStringLiteral("edtReduksjon") + r.suffix, 0, false);
        b.belop(QStringLiteral("edtGevinst") + r.suffix);
        if (!annen)
            b.knapp(QStringLiteral("btnReduksjon") + r.suffix, QString(), false);
        if (annen) {
            b.boks(QStringLiteral("cbIkkeNaring") + r.suffix, QStringLiteral("Ikke n\u00e6ring"), 0);
            b.boks(QStringLiteral("cbIkkeAasete") + r.suffix, QStringLiteral("Ikke \u00e5sete"), 0);
        }
        // Outside the group test, so all 38 rows have this box; it starts hidden.
        b.boks(QStringLiteral("cbIkkeAvskrivbar") + r.suffix, QStringLiteral("Ikke avskrivbar"), 0, false);
        // The agricultural sums are added right after the last forest row, which keeps them
        // between the forest and other-property rows in the register. The place is found by
        // suffix: if SkogAnnetP8 is renamed or removed, the sums are not registered at all, and a
        // forest row placed after it ends up below them.
        if (r.suffix == QLatin1String("SkogAnnetP8")) {
            b.label(QStringLiteral("lbSumAlmLandbruk"), QStringLiteral("Sum alm.landbruk"));
            for (const char *p : {"edtSumVerdi", "edtSumAndelVederlag", "edtSumKostpris", "edtSumGevinst"})
                b.belop(QLatin1String(p) + QStringLiteral("AlmLandbruk"));
        }
    }
    b.label(QStringLiteral("lbSumAnnenSkattepliktigEiend"), QStringLiteral("Sum annen sk.pl."));
    for (const char *p : {"edtSumVerdi", "edtSumAndelVederlag", "edtSumKostpris", "edtSumGevinst"})
        b.belop(QLatin1String(p) + QStringLiteral("AnnenSkattepliktigEiend"));

    // Outside the scroll box: the status bar, whose caption is its text.
    b.panel(QStringLiteral("StatusBar1"));
}

// Collects value, cost price and purchase year for the asset rows, then the fixed fields and the
// movable-property rows. The table gives 38 × 2 + 35 = 111 names and the fixed fields 19, with two
// more for each movable-property row.
QStringList sjekkOgBeregnFelter()
{
    QStringList r;
    for (const GevinstRad &rad : gevinstRader()) {
        r << QStringLiteral("edtVerdi") + rad.suffix << QStringLiteral("edtKostpris") + rad.suffix;
        // The same condition as at registration, since edtKjopsar does not exist for group 2.
        if (rad.gruppe != 2)
            r << QStringLiteral("edtKjopsar") + rad.suffix;
    }
    for (const char *n : {"edtA1", "edtB1", "edtA2", "edtB2", "edtA3", "edtB3", "edtA4", "edtB4", "edtA5", "edtB5",
                          "edtA6", "edtA7", "edtA8", "edtA9", "edtAasete", "edtLatentSkatt",
                          "edtOverdragelsesomkostninger", "edtKarDelsum", "edtKapBoDelsum"})
        r << QLatin1String(n);
    for (const QString &l : LosoreRader)
        r << QStringLiteral("edtVerdi") + l << QStringLiteral("edtKostpris") + l;
    return r;
}

// One name per row, 38 in all. The improvement fields have a list of their own and appear in
// neither of the two other field lists.
QStringList pakostningFelter()
{
    QStringList r;
    for (const GevinstRad &rad : gevinstRader())
        r << QStringLiteral("edtPakostninger") + rad.suffix;
    return r;
}

// Takes the row fields that the two lists above leave out: share of consideration,
// edtOppregulering, reduction and gain. No row field appears in two of the three lists. The sums,
// the totals and a few single fields follow.
QStringList beregnVedForlatFelter()
{
    QStringList r;
    for (const GevinstRad &rad : gevinstRader()) {
        r << QStringLiteral("edtAndelVederlag") + rad.suffix;
        // Without this test the list would name fields that were never registered, such as
        // edtOppreguleringMelkekvote.
        if (rad.harOppregulering)
            r << QStringLiteral("edtOppregulering") + rad.suffix;
        if (rad.gruppe != 2)
            r << QStringLiteral("edtReduksjon") + rad.suffix;
        r << QStringLiteral("edtGevinst") + rad.suffix;
    }
    for (const QString &l : LosoreRader)
        r << QStringLiteral("edtAndelVederlag") + l << QStringLiteral("edtGevinst") + l;
    for (const char *p : {"edtVerdi", "edtAndelVederlag", "edtKostpris", "edtGevinst"})
        r << QLatin1String(p) + QStringLiteral("LosoreTotalt");
    // Some names here do not follow the row pattern and must match the registration letter by
    // letter: the sum rows end in AlmLandbruk, but the grand total is edtTotalsumAlmLandbr.
    for (const char *n : {"edtSumVerdiAlmLandbruk", "edtSumAndelVederlagAlmLandbruk", "edtSumKostprisAlmLandbruk",
                          "edtSumGevinstAlmLandbruk", "edtSumVerdiAnnenSkattepliktigEiend",
                          "edtSumAndelVederlagAnnenSkattepliktigEiend", "edtSumKostprisAnnenSkattepliktigEiend",
                          "edtSumGevinstAnnenSkattepliktigEiend", "edtTotalsumAlmLandbr", "edtTotalsumAnnenSkPl",
                          "edtTotalsumLosore", "edtTotalsumAnnet", "edtTotalsumSamlet", "edtSumOppgjort",
                          "edtOverdragelsestidspunkt", "lbOppsumAvkastning", "lbOppsumSkatt", "lbOppsum1"})
        r << QLatin1String(n);
    for (int i = 1; i <= 3; ++i)
        r << QStringLiteral("edtKarAnnenSkattepliktigEiend%1").arg(i)
          << QStringLiteral("edtKapBoAnnenSkattepliktigEiend%1").arg(i);
    return r;
}

// Nine fixed names, two boxes for each of the three other-property rows and one for each of the 38
// rows give 53. Of the seller's choice it holds the radio buttons, not the check boxes
// cbSelgerTarGevinsten and cbIkkeHaGevinst.
QStringList beregnVedKlikkFelter()
{
    QStringList r{
        "rgAntKjopere",    "cbAasete", "cbBotidEgenBolig",        "cbBotidEgenHytte",          "rbSelgerTarGevinsten",
        "rbIkkeHaGevinst", "cb100pst", "cbVisSkattereformen2005", "cbSkattereformen2005VisAlt"};
    for (const GevinstRad &rad : gevinstRader()) {
        if (rad.gruppe == 2)
            r << QStringLiteral("cbIkkeNaring") + rad.suffix << QStringLiteral("cbIkkeAasete") + rad.suffix;
        r << QStringLiteral("cbIkkeAvskrivbar") + rad.suffix;
    }
    return r;
}

} // namespace tb::kalk
