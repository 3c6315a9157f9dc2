/*
 * Describes the RF-1013 cost-price form as data: one list of pages and one flat list of fields,
 * each field carrying its page, row, column, type, name, text and panel. A builder function per
 * page (or set of pages) appends its fields through one shared Bygger, whose current page and
 * panel apply to whatever is added next. Both lists are built on first request and then kept for
 * the life of the program. LagKostpris2018Kontroller walks the field list and creates a control in
 * the register for every field that has a name, then sets the signed-amount rules and the starting
 * choices. Fields without a name are plain texts and exist only in the list.
 */
#include "Kostpris2018Oppsett.h"

#include "KostprisModell.h"

#include <map>

using namespace Qt::StringLiterals;

namespace tb::kalk {

namespace {

using kostpris::Rad;

// Joins prefix and number without padding or separator, so nr("Va", 37) gives "Va37". The
// zero-padded names on TabSheet8 are therefore built separately.
QString nr(const char *prefiks, int i)
{
    return QLatin1String(prefiks) + QString::number(i);
}

// Builds the table page by page.
class Bygger {
public:
    // Grows with each add(), and the order here is also the order in which the controls later
    // enter the register.
    std::vector<Kostpris2018Felt> felt;
    // Page given to each new field. It stays in force until a builder sets another, so every
    // builder sets it before its first add().
    QString side;
    // Panel given to each new field, or empty for none. It outlives the builder that set it,
    // because all builders share one Bygger; a builder that sets it must clear it, or the next
    // page's fields land in the wrong panel.
    QString panel;

    // Appends one field on the current page and panel and returns a reference into the vector, so
    // that the caller can adjust it. The next add() may reallocate the vector and leave that
    // reference dangling, so finish all changes to one field before adding another.
    Kostpris2018Felt &add(int rad, int kol, Kontrolltype t, const QString &navn, const QString &tekst = {}, int tag = 0)
    {
        Kostpris2018Felt f;
        f.side = side;
        f.rad = rad;
        f.kol = kol;
        f.type = t;
        f.navn = navn;
        f.tekst = tekst;
        f.tag = tag;
        f.panel = panel;
        // Number edits start with a limit of 14 characters. Other types keep the struct's own
        // default unless the caller sets a limit.
        if (t == Kontrolltype::NumberEdit)
            f.maxLength = 14;
        felt.push_back(f);
        return felt.back();
    }
    // A plain text of the page.
    Kostpris2018Felt &tekst(int rad, int kol, const QString &t, int spenn = 1)
    {
        // The empty name marks the field as plain text: it gets a place in the grid but no control
        // in the register, so code that looks controls up by name can't reach it. Use add() with a
        // name for a label that must change at run time.
        Kostpris2018Felt &f = add(rad, kol, Kontrolltype::Label, QString(), t);
        f.spenn = spenn;
        return f;
    }
    // A number edit printed in the report (Tag 2).
    Kostpris2018Felt &tall(int rad, int kol, const QString &navn, bool lesbar = false)
    {
        // Tag 2 is the default here. Callers whose number must not carry it, such as the control
        // totals, reset the tag to 0 on the returned field.
        Kostpris2018Felt &f = add(rad, kol, Kontrolltype::NumberEdit, navn, {}, 2);
        f.lesbar = lesbar;
        return f;
    }
    // A text edit with tag 1. A maks of 0 means that the table sets no limit, since the register
    // only takes over limits above zero for text edits; "Eiendommer" relies on this.
    Kostpris2018Felt &redigering(int rad, int kol, const QString &navn, int maks)
    {
        Kostpris2018Felt &f = add(rad, kol, Kontrolltype::Edit, navn, {}, 1);
        f.maxLength = maks;
        return f;
    }
    // The text may hold two parts split by "|", as in "Overfør|Overfør forslagene fra
    // Gevinstberegningen", where the first is the short one. Buttons keep tag 0.
    Kostpris2018Felt &knapp(int rad, int kol, const QString &navn, const QString &tekst)
    {
        return add(rad, kol, Kontrolltype::Button, navn, tekst);
    }
};

// Builds the page shown without a gain calculation and the four import pages, one for each way of
// taking over the property. The import pages share one layout and differ in their lines and in the
// number alt that goes into their control names.
void importsider(Bygger &b)
{
    b.side = u"tsManglerData"_s;
    b.tekst(0, 0,
            u"Du har ikke kjørt kalkylen \"Skattepliktig gevinst\" for dette tunbyttet.\r\n\r\nDet anbefales at du "
            u"går gjennom beregningene i \"Skattepliktig gevinst\" før du tar fatt på Kostprisoppgaven."_s);

    struct Linje {
        const char *kode; // empty: a section heading
        QString tekst;
    };
    // Lays out one import page: caption in column 0, the read-only imported figure in 1, the
    // editable value in 2 and a hidden info button in 3. Row 0 holds the column headings. The page
    // tsFriHandel has six lines, so they fill rows 1 to 6 and the transfer button lands on row 7.
    const auto side = [&](const char *navn, int alt, const std::vector<Linje> &linjer, const char *knapp) {
        b.side = QLatin1String(navn);
        b.tekst(0, 1, u"Oppl. fra gevinstberegning"_s);
        b.tekst(0, 2, u"Kostprisoppgave"_s);
        int rad = 1;
        for (const Linje &l : linjer) {
            // A line with an empty code takes a whole row as a heading and creates no controls.
            if (!*l.kode) {
                b.tekst(rad++, 0, l.tekst, 4).tag = -1; // heading
                continue;
            }
            // The control names come from the alternative together with the line code. The same
            // code, such as D10a, occurs on several pages, and the alternative is what tells them
            // apart.
            const kostpris::Post p{alt, QLatin1String(l.kode), {}};
            b.tekst(rad, 0, l.tekst);
            Kostpris2018Felt &imp = b.add(rad, 1, Kontrolltype::NumberEdit, p.importNavn());
            imp.lesbar = imp.importfelt = true;
            imp.maxLength = 14;
            b.add(rad, 2, Kontrolltype::NumberEdit, p.verdiNavn()).maxLength = 14;
            b.knapp(rad, 3, p.infoNavn(), u"i|Forslaget fra Gevinstberegningen"_s).synlig = false;
            ++rad;
            // The line C8 is followed by a check box on a row of its own, so the lines below move
            // down by one. Only alternatives 3 and 4 have C8, which gives cbAlt3BotidEgenBolig and
            // cbAlt4BotidEgenBolig.
            if (QLatin1String(l.kode) == QLatin1String("C8")) {
                const QString cb = QStringLiteral("cbAlt%1BotidEgenBolig").arg(alt);
                b.add(rad++, 0, Kontrolltype::CheckBox, cb,
                      u"Selger oppfyller krav til bo og eietid i \"Egen bolig\""_s, 1)
                    .spenn = 3;
            }
        }
        // After the loop rad is the first free row, so the button sits below the value column
        // however many lines and check boxes the page has.
        b.knapp(rad, 2, QLatin1String(knapp), u"Overfør|Overfør forslagene fra Gevinstberegningen"_s);
    };
    const QString pluss = u" (+)"_s, minus = u" (-)"_s;
    // E3 and E7 are absent here because they are computed lines; samletKostpris marks both as such
    // on TabSheet1.
    side("tsFriHandel", 1,
         {{"", u"E  Fylles ut når eiendommen er overtatt i fri handel"_s},
          {"E1", u"1   Avtalt kjøpesum for fast eiendom og evt løsøre iflg. kjøpekontrakt eller annet "
                 u"overdragelsesdokument"_s},
          {"E2", u"2   Kjøpesum for løsøre (maskiner, buskap, varelager mv.) til fradrag"_s + minus},
          {"E4",
           u"4   Kjøpskostnader (meglerprovisjon, konsesjonsgebyr, dokumentavgift, tinglysningsgebyr mv.)"_s + pluss},
          {"E5", u"5   Kapitalisert verdi av andre kårytelser enn borett"_s + minus},
          {"E6", u"6   Kapitalisert verdi av borett"_s + minus}},
         "cxButton3");
    // The section D lines are the same for alternatives 2, 3 and 4 and are appended to each list,
    // so a change here reaches all three pages.
    const std::vector<Linje> d = {{"", u"D  Løsøre (maskiner, buskap, varelager mv.)"_s},
                                  {"D10a", u"10  Selgers inngangsverdi - driftsløsøre"_s},
                                  {"D10b", u"+/- Skattlagt gevinst/fradragsført tap hos selger"_s}};
    std::vector<Linje> alt2 = {
        {"", u"A  Fylles ut når kjøper setter inngangsverdien til 3/4 av antatt salgsverdi etter reglene i Sktl. "
             u"§ 9-7 (5)"_s},
        {"A1", u"1   Omsetningsverdi/takst - fast eiendom: Jordbruk/Skogbruk"_s},
        {"A2", u"2   Kostnader ved overtakelse"_s + pluss},
        {"A3", u"3   Andre kårytelser enn borett"_s + minus},
        {"A4", u"4   Kapitalisert verdi av borett"_s + minus},
        {"", u"*) Disse tallene omregnes til 75% på side 1"_s},
        {"", u"B  Selgers inngangsverdi annen fast eiendom"_s},
        {"B7a", u"7  Selgers inngangsverdi - fast eiendom: Annet"_s},
        {"B7b", u"+/- Skattlagt gevinst/fradragsført tap hos selger"_s}};
    alt2.insert(alt2.end(), d.begin(), d.end());
    side("tsArv75pst", 2, alt2, "cxSpeedButton3");
    std::vector<Linje> alt3 = {
        {"", u"A"_s},
        {"A2", u"2  Kjøpskostnader (megler, konsesjonsgebyr, dok.avgift, tinglysningsgebyr mv.)"_s + pluss},
        {"", u"B  Fylles ut når kjøper i utgangspunktet trer inn i selgers inngangsverdier"_s},
        {"B6a", u"6  Selgers inngangsverdi - fast eiendom: Jord/Skog"_s},
        {"B6b", u"+/- Skattlagt gevinst/fradragsført tap hos selger"_s},
        {"B7a", u"7  Selgers inngangsverdi - fast eiendom: Annet"_s},
        {"B7b", u"+/- Skattlagt gevinst/fradragsført tap hos selger"_s},
        {"", u"C  Linje 8 fylles ut når våningshus kan settes til antatt salgsverdi"_s},
        {"C8", u"8   Omsetningsverdi/takst på våningshus"_s}};
    alt3.insert(alt3.end(), d.begin(), d.end());
    // The same list serves alternatives 3 and 4. Only the page name, the control names and the
    // button differ between the two.
    side("tsArv100pst", 3, alt3, "cxButton1");
    side("tsArvIkkebotid", 4, alt3, "cxButton2");
}

// The radio buttons and check boxes from row 4 on belong to panHeaderInfo. Three of them are
// switched on when the controls are created, at the end of LagKostpris2018Kontroller, so their
// names must match there.
void informasjon(Bygger &b)
{
    b.side = u"TabSheet0"_s;
    b.add(0, 0, Kontrolltype::Label, u"lbTunbytte"_s, u"Tunbytte"_s);
    {
        Kostpris2018Felt &navn = b.add(0, 1, Kontrolltype::Edit, u"edtTunbytte"_s);
        navn.spenn = 2;
        navn.lesbar = true; // the case's name
    }
    b.add(1, 0, Kontrolltype::CheckBox, u"cbNarstaende"_s, u"Nærstående"_s, 1);
    b.add(1, 1, Kontrolltype::Label, u"lbSlektskap"_s, u"Hva slags slektsforhold"_s);
    b.redigering(1, 2, u"Slektskap"_s, 40);
    b.add(1, 3, Kontrolltype::CheckBox, u"cbIkkeNarstaende"_s, u"Ikke nærstående"_s, 1).synlig = false;
    b.knapp(2, 0, u"btnRettledning"_s, u"Rettledning til Kostprisoppgaven"_s);
    b.knapp(2, 1, u"btnInformasjon"_s, u"Hvordan bruke Kostpriskalkylen"_s);
    // Set before the group box itself is added, so the box carries its own name as its panel. On
    // TabSheet6 the boxes panDetaljer and panSum are added first and have no panel.
    b.panel = u"panHeaderInfo"_s;
    b.add(3, 0, Kontrolltype::GroupBox, u"panHeaderInfo"_s, u"Fra Skattepliktig gevinst"_s);
    b.add(4, 0, Kontrolltype::RadioButton, u"rbSelgerTarGevinsten"_s, u"Selger tar gevinsten"_s);
    b.add(4, 1, Kontrolltype::RadioButton, u"rbIkkeHaGevinst"_s, u"Selger vil ikke ha inntekstoppgjør"_s);
    b.add(5, 0, Kontrolltype::CheckBox, u"cbArving"_s, u"Arveberettiget etter lov"_s, 1);
    b.add(5, 1, Kontrolltype::CheckBox, u"cb10aar"_s, u"Har eid eiendommen i minst 10 år"_s, 1);
    b.add(5, 2, Kontrolltype::CheckBox, u"cb75pst"_s, u"Vederlaget er under 75%"_s, 1);
    // Without this the import pages, which are built next, would be placed in panHeaderInfo.
    b.panel.clear();
}

// One row per entry, with the caption as plain text in column 0 and a text edit in column 1. The
// edits are named exactly as in the list, so renaming an entry changes the name under which its
// control is found.
void skjemaopplysninger(Bygger &b)
{
    b.side = u"TabSheet2"_s;
    const struct {
        const char *navn, *tekst;
        int maks;
    } felt[] = {{"Dato", "Overdragelsesdato", 10},
                {"TidligereEierNavn", "Tidligere eier", 40},
                {"FNr", "Fødselsnummer", 11},
                {"Navn", "Navn", 40},
                {"Andel", "Ideell andel", 10},
                {"FNr2", "Fødselsnummer, kjøper 2", 11},
                {"Navn2", "Navn, kjøper 2", 40},
                {"Andel2", "Ideell andel, kjøper 2", 10},
                {"PNr", "Postnummer", 4},
                {"Eiendom", "Eiendommens navn", 40},
                {"GNr", "Gårdsnummer", 6},
                {"BNr", "Bruksnummer", 6},
                {"Eiendommer", "Alle eiendommer", 0},
                {"PSted", "Poststed", 30},
                {"Adresse", "Adresse", 40},
                {"FaktiskVederlag", "Faktisk vederlag", 14}};
    int rad = 0;
    for (const auto &f : felt) {
        // The captions hold letters outside ASCII and are stored as UTF-8, so they must go through
        // fromUtf8; QLatin1String would garble "Fødselsnummer". It is enough for the control
        // names, which are plain ASCII.
        b.tekst(rad, 0, QString::fromUtf8(f.tekst));
        Kostpris2018Felt &e = b.redigering(rad++, 1, QLatin1String(f.navn), f.maks);
        if (QLatin1String(f.navn) == QLatin1String("Dato"))
            e.regel = Inndata::Dato;
    }
}

// The first column shows the post code, the second the text and the third the amount. Computed
// lines are read-only, and the others can be typed in.
void samletKostpris(Bygger &b)
{
    b.side = u"TabSheet1"_s;
    const struct {
        const char *post, *navn, *tekst;
        bool beregnet;
    } poster[] = {
        {"", "", "A  Kjøper setter inngangsverdien til 3/4 av antatt salgsverdi", false},
        {"A1", "orid_35586_1", "Omsetningsverdi/takst - fast eiendom: Jordbruk/Skogbruk", false},
        {"", "orid_35587_1", "75 % av linje 1", true},
        {"A2", "orid_35588_1", "Kostnader ved overtakelse (dokumentavgift, tinglysingsgebyr, kjøpskostnader)", false},
        {"A3", "orid_35589_1", "Andre kårytelser enn borett", false},
        {"", "orid_35590_1", "75 % av linje 3", true},
        {"A4", "orid_35591_1", "Kapitalisert verdi av borett", false},
        {"", "orid_35592_1", "75 % av linje 4", true},
        {"A5", "orid_35593_1", "Sum", true},
        {"", "", "B  Kjøper trer inn i selgers inngangsverdier", false},
        {"B6", "orid_35594_1", "Selgers inngangsverdi - fast eiendom: Jord/Skog", false},
        {"", "orid_35595_1", "+/- Skattlagt gevinst/fradragsført tap hos selger", false},
        {"", "orid_35596_1", "= Sum linje 6", true},
        {"B7", "orid_35597_1", "Selgers inngangsverdi - fast eiendom: Annet", false},
        {"", "orid_35598_1", "+/- Skattlagt gevinst/fradragsført tap hos selger", false},
        {"", "orid_35599_1", "= Sum linje 7", true},
        {"", "", "C  Våningshus som kan settes til antatt salgsverdi", false},
        {"C8", "orid_35600_1", "Omsetningsverdi/takst på våningshus", false},
        {"C9", "orid_35601_1", "Sum fast eiendom (postene 5 - 8)", true},
        {"", "", "D  Løsøre", false},
        {"D10", "orid_35602_1", "Selgers inngangsverdi - driftsløsøre", false},
        {"", "orid_35603_1", "+/- Skattlagt gevinst/fradragsført tap hos selger", false},
        {"", "orid_35604_1", "= Sum linje 10", true},
        {"", "", "E  Fylles ut når eiendommen er overtatt i fri handel", false},
        {"E1", "orid_13374_1", "Avtalt kjøpesum for fast eiendom og evt løsøre", false},
        {"E2", "orid_13388_1", "Kjøpesum for løsøre til fradrag", false},
        {"E3", "orid_13389_1", "Pris for overtatt fast eiendom (1 - 2)", true},
        {"E4", "orid_13390_1", "Kjøpskostnader", false},
        {"E5", "orid_24443_1", "Kapitalisert verdi av andre kårytelser enn borett", false},
        {"E6", "orid_24444_1", "Kapitalisert verdi av borett", false},
        {"E7", "orid_13391_1", "Kostpris for fast eiendom (postene 3 + 4 - 5 - 6)", true},
    };
    int rad = 0;
    for (const auto &p : poster) {
        // The name decides what is a heading, not the post code: "75 % av linje 1" has no code but
        // still has an amount field, orid_35587_1.
        if (!*p.navn) {
            b.tekst(rad++, 0, QString::fromUtf8(p.tekst), 3).tag = -1;
            continue;
        }
        b.tekst(rad, 0, QLatin1String(p.post));
        b.tekst(rad, 1, QString::fromUtf8(p.tekst));
        b.tall(rad++, 2, QLatin1String(p.navn), p.beregnet);
    }
}

void grovfordeling(Bygger &b)
{
    b.side = u"TabSheet7"_s;
    const char *tekster[] = {"1   Fast eiendom jordbruk",
                             "2   Fast eiendom skogbruk",
                             "3   Annen fast eiendom",
                             "4   Sum fast eiendom",
                             "1a  Avskrivbart driftsløsøre i jordbruket",
                             "1b  Buskap",
                             "1c  Vare- og materiallager",
                             "2a  Avskrivbart driftsløsøre i skogbruket",
                             "2b  Lager av skogsvirke og annet lager",
                             "3   Andre eiendeler, f.eks. meieriandeler o.l. og løsøre i andre næringer mv.",
                             "4   Sum løsøre"};
    b.tekst(0, 0, u"A  Fast eiendom"_s, 2).tag = -1;
    b.tekst(0, 2, u"Fra post I"_s);
    int rad = 1;
    for (int i = 1; i <= 11; ++i) {
        // The heading of section B takes an extra row before the fifth amount, so from there the
        // row is one more than the number: II4 is on row 4, but II5 on row 6 and II11 on row 12.
        if (i == 5)
            b.tekst(rad++, 0, u"B  Løsøre"_s, 2).tag = -1;
        b.tekst(rad, 0, QString::fromUtf8(tekster[i - 1]));
        b.tall(rad, 1, nr("II", i), true);
        if (i == 4 || i == 11) {
            b.tall(rad, 2, i == 4 ? u"orid_35605_1"_s : u"orid_35606_1"_s, true);
            b.knapp(rad, 3, i == 4 ? u"btn35605"_s : u"btn35606"_s, u"!|Kontroller opplysningene"_s);
        }
        ++rad;
    }
}

// The largest page. The rows and their order come from kostpris::Rader(), while the map below only
// supplies captions and the names of the extra edits. After the rows follow the totals, the block
// of depreciation groups, which is a page entry of its own, and the panel with the detailed
// calculation.
void fastEiendom(Bygger &b)
{
    b.side = u"TabSheet6"_s;
    // The row captions; the editable ones name their caption label and text edit.
    struct Linje {
        // A part that a row lacks must be an empty string, not a null pointer, because the code
        // below tests the first character of each.
        const char *tekst, *etikett, *edit, *aar, *annet;
    };
    const std::map<QString, Linje> linjer = {
        {u"IIIA36"_s, {"1a) Jord, grøfter mv", "", "", "", ""}},
        {u"IIIA37"_s, {"1b) Melkekvote", "", "", "", ""}},
        {u"IIIA38"_s, {"1c) Annet", "lbA1c", "IIIA2", "IIIA16", "IIIA30"}},
        {u"IIIA39"_s, {"1b) Festeavg., tomter, o.l.", "", "", "IIIA10", "IIIA25"}},
        {u"IIIA40"_s, {"2a) Våningshus", "", "", "IIIA11", "IIIA26"}},
        {u"IIIA41"_s, {"2b) Kårbolig", "", "", "IIIA12", "IIIA27"}},
        {u"IIIA42"_s, {"2c) Ikke avskrivbare", "", "", "IIIA13", "IIIA28"}},
        {u"IIIA43"_s, {"2d) Stabbur, seterhus mv", "", "", "IIIA14", "IIIA29"}},
        {u"IIIA44"_s, {"2e) Bygn. ute av bruk", "", "", "IIIA15", ""}},
        {u"IIIA45"_s, {"2f) Vannledning", "", "", "IIIA17", ""}},
        {u"IIIA46"_s, {"2g) Annet", "lbA2g", "IIIA3", "", ""}},
        {u"IIIA47"_s, {"3a) Vannledning", "", "", "IIIA18", ""}},
        {u"IIIA48"_s, {"3b) Nedgravd v.anlegg", "", "", "", ""}},
        {u"IIIA49"_s, {"3c) Annet", "lbA3c", "IIIA4", "IIIA19", ""}},
        {u"IIIA50"_s, {"4a) Husdyrbygg", "", "", "IIIA20", "IIIA31"}},
        {u"IIIA51"_s, {"4b) Annet", "lbA4b", "IIIA6", "IIIA21", "IIIA32"}},
        {u"IIIA52"_s, {"4c) Annet", "lbA4c", "IIIA7", "IIIA22", "IIIA33"}},
        {u"IIIA53"_s, {"4d) Annet", "lbA4d", "IIIA8", "IIIA23", "IIIA34"}},
        {u"IIIA54"_s, {"4e) Annet", "lbA4e", "IIIA9", "IIIA24", "IIIA35"}},
        {u"IIIB16"_s, {"1) Skog og grunn", "", "", "", ""}},
        {u"IIIB17"_s, {"2) Festeavg., tomter, o.l.", "", "", "", ""}},
        {u"IIIB18"_s, {"3) Annet", "lbB3", "IIIB1", "IIIB4", "IIIB10"}},
        {u"IIIB19"_s, {"4) Utleiehytter mv.", "", "", "IIIB5", "IIIB11"}},
        {u"IIIB20"_s, {"5) Skoghusvære", "", "", "IIIB6", "IIIB12"}},
        {u"IIIB21"_s, {"6) Driftsbygning", "", "", "IIIB7", "IIIB13"}},
        {u"IIIB22"_s, {"7) Annet", "lbB7", "IIIB2", "IIIB8", "IIIB14"}},
        {u"IIIB23"_s, {"8) Annet", "lbB8", "IIIB3", "IIIB9", "IIIB15"}},
        {u"IIIC10"_s, {"1) Annet", "lbC1", "IIIC1", "IIIC4", "IIIC7"}},
        {u"IIIC11"_s, {"2) Annet", "lbC2", "IIIC2", "IIIC5", "IIIC8"}},
        {u"IIIC12"_s, {"3) Annet", "lbC3", "IIIC3", "IIIC6", "IIIC9"}},
    };
    // Columns: 0 caption, 1 import, 2 value, 3 share, 4-7 details, 8 final, 9 year, 10 area, 11 group.
    const QStringList kolonner = {u"Import"_s,
                                  u"Verdi"_s,
                                  u"Andel"_s,
                                  u"Verdi75"_s,
                                  u"AndelUten"_s,
                                  u"AndelOmkostninger"_s,
                                  u"OverskytendeKarrett"_s,
                                  u"VerdiFordeltUten"_s};
    // The long caption over the captions and the imports; "Overfør" over
    // the values it fills.
    b.knapp(0, 0, u"btnInformasjonSide2"_s, u"Informasjon til side 2 i Kostprisskjemaet"_s).spenn = 2;
    b.knapp(0, 2, u"btnDoImport2"_s, u"Overfør|Overfør forslagene fra Gevinstberegningen"_s);
    b.knapp(0, 3, u"btnVisDetaljer"_s, u"Detaljer|Vis detaljert utregning"_s);
    b.knapp(0, 8, u"btnKarBolig"_s, u"Kårbolig|Vis detaljert utregning"_s);
    b.add(1, 1, Kontrolltype::Label, u"lbImport"_s, u"Verdi (takst) fra Gevinstberegning"_s);
    b.add(1, 2, Kontrolltype::Label, u"lbVerdi"_s, u"Detaljfordeling av\r\nfullverdi"_s);
    b.add(1, 3, Kontrolltype::Label, u"lbAndel"_s, u"Andel %"_s);
    b.add(1, 4, Kontrolltype::GroupBox, u"panDetaljer"_s);
    b.add(1, 8, Kontrolltype::GroupBox, u"panSum"_s);
    b.panel = u"panDetaljer"_s;
    b.tekst(1, 4, u"Verdi\r\n75 %"_s);
    b.tekst(1, 5, u"Andel % uten kårb."_s);
    b.tekst(1, 6, u"Andel\r\nomkostninger"_s);
    b.tekst(1, 7, u"Overskytende\r\nkårrett (og andre kår)"_s);
    b.panel = u"panSum"_s;
    b.tekst(1, 8, u"Endelig\r\nkostpris"_s);
    b.tekst(1, 9, u"År"_s);
    b.tekst(1, 10, u"Areal"_s);
    b.tekst(1, 11, u"Saldogruppe"_s);
    b.panel.clear();

    // Rows 0 and 1 are taken by the buttons and the column headings.
    int rad = 2;
    // Zero means that no group has been opened yet, which keeps a sum row from appearing above the
    // first group.
    char gruppe = 0;
    // Closes a group with two rows: the sums, and below them a label for the difference. It moves
    // the shared rad on by two. For group A the names are IIIA_SUM_Import, IIIA_SUM_Verdi and
    // IIIA_SUM_VerdiFordeltUten; the first two get tag 0 and the last keeps tag 2.
    const auto sumrad = [&](char g) {
        const QString p = QStringLiteral("III") + QLatin1Char(g) + QStringLiteral("_SUM_");
        b.tekst(rad, 0, u"Sum"_s);
        b.tall(rad, 1, p + u"Import"_s, true).tag = 0;
        b.tall(rad, 2, p + u"Verdi"_s, true).tag = 0;
        b.knapp(rad, 3, u"btnImportWarning"_s + QLatin1Char(g), u"!|Avvik mot Gevinstberegningen"_s);
        b.panel = u"panSum"_s;
        b.tall(rad, 8, p + u"VerdiFordeltUten"_s, true);
        b.panel.clear();
        ++rad;
        // The difference under the sums, with the room of three columns
        // whether the detail columns are shown or not.
        b.add(rad++, 1, Kontrolltype::Label, u"lbImportWarning"_s + QLatin1Char(g)).spenn = 3;
    };
    for (const Rad &r : kostpris::Rader()) {
        // A change of group letter closes the previous group and opens the next with a heading.
        // This needs the rows of a group to stand together in Rader(); a group that came back
        // later would get a second heading and a second set of sum controls with the same names.
        if (r.gruppe != gruppe) {
            if (gruppe)
                sumrad(gruppe);
            gruppe = r.gruppe;
            b.tekst(rad++, 0,
                    r.gruppe == 'A'   ? u"A  Jordbruk"_s
                    : r.gruppe == 'B' ? u"B  Skogbruk"_s
                                      : u"C  Annen fast eiendom (ikke jord/skog)"_s,
                    3)
                .tag = -1;
        }
        // at() throws std::out_of_range for an unknown row, so a row added to Rader() must also
        // get an entry in the map above.
        const Linje &l = linjer.at(r.prefiks());
        if (*l.etikett) {
            const QString t = QString::fromUtf8(l.tekst);
            // The pen sign is part of the visible caption, while the text after "|" is cut off
            // again when the label's control gets its caption.
            b.add(rad, 0, Kontrolltype::Label, QLatin1String(l.etikett), t + u" (\U0001F58A)"_s).tekst +=
                u"|Klikk på ledeteksten for å endre tekst"_s;
            // The edit lies hidden in the same cell as its caption label, so that one can take the
            // place of the other when the text is changed. For row IIIA38 these are IIIA2 and
            // lbA1c.
            b.redigering(rad, 0, QLatin1String(l.edit), 40).synlig = false;
        } else {
            b.tekst(rad, 0, QString::fromUtf8(l.tekst));
        }
        for (int k = 0; k < kolonner.size(); ++k) {
            // Groups don't all need the same columns. A missing one is skipped, but the position
            // still follows k, so the remaining fields stay under their headings.
            const QString &kol = kolonner[k];
            if (!kostpris::Kolonner(r.gruppe).contains(kol))
                continue;
            Kostpris2018Felt &f = b.add(rad, k + 1, Kontrolltype::NumberEdit, r.kol(kol));
            f.maxLength = 14;
            // Only the value column can be typed in; imports, shares and results are read-only.
            f.lesbar = kol != QLatin1String("Verdi");
            f.importfelt = kol == QLatin1String("Import");
            // The percentages Andel and AndelUten get two decimals. AndelOmkostninger starts with
            // the same word but is left out of the rule and gets none, like the other columns.
            f.desimaler = kol.startsWith(QLatin1String("Andel")) && kol != QLatin1String("AndelOmkostninger") ? 2 : 0;
            // Indexes 3 to 6 are Verdi75 to OverskytendeKarrett, in grid columns 4 to 7, which
            // belong to the detail panel. The field was added with no panel, so it is set here on
            // the field itself.
            if (k >= 3 && k <= 6)
                f.panel = u"panDetaljer"_s;
            if (k == 7) {
                f.tag = 2;
                f.panel = u"panSum"_s;
            }
        }
        b.panel = u"panSum"_s;
        if (*l.aar)
            b.redigering(rad, 9, QLatin1String(l.aar), 4).regel = Inndata::Aar;
        if (*l.annet)
            b.tall(rad, 10, QLatin1String(l.annet));
        // Rows that are not listed in Saldorader() get no combo box, and their cell in column 11
        // stays empty.
        for (const kostpris::Saldorad &sr : kostpris::Saldorader())
            if (sr.rad == r.prefiks())
                b.add(rad, 11, Kontrolltype::CxComboBox, sr.comboNavn()).items = sr.items;
        // The next row starts with the caption, import and value columns, which lie outside the
        // panels.
        b.panel.clear();
        ++rad;
    }
    // The loop only closes a group when the next one starts, so the last group needs its sum row
    // here.
    sumrad(gruppe);

    b.tekst(rad, 0, u"TOTALSUM POST III"_s);
    b.tall(rad, 8, u"edtTotalsumPostIII"_s, true).tag = 0;
    b.knapp(rad++, 9, u"btnKontrollfeltPostIII"_s, u"!|Kontroller opplysningene"_s);
    b.tekst(rad, 0, u"Kontrollfelt s.1"_s);
    b.tall(rad++, 8, u"edtKontrollfeltPostIII"_s, true).tag = 0;

    // The depreciation-group columns, in a block of their own.
    b.side = u"gbSaldogrupper"_s;
    // The block has its own grid starting at row 0. The row reached on TabSheet6 is kept, and page
    // and row are both restored after the block, so that the panel below continues under the
    // totals.
    const int etterSaldo = rad;
    rad = 0;
    b.tekst(rad, 0, u"Saldogrupper"_s).tag = -1;
    b.tekst(rad, 1, u"Saldogr. H > 20 år"_s);
    b.tekst(rad, 2, u"Saldogr. H < 20 år"_s);
    b.tekst(rad, 3, u"Saldogr. J"_s);
    b.tekst(rad++, 4, u"Saldogr. D"_s);
    for (const kostpris::Saldorad &s : kostpris::Saldorader()) {
        b.tekst(rad, 0, QString::fromUtf8(linjer.at(s.rad).tekst));
        int k = 1;
        // The order must match the four headings above. An empty name gives no field, but k still
        // moves on, so a row with only a D group has its field in column 4.
        for (const QString &n : {s.hOver20, s.hUnder20, s.j, s.d}) {
            if (!n.isEmpty())
                b.tall(rad, k, n, true);
            ++k;
        }
        ++rad;
    }
    b.side = u"TabSheet6"_s;
    rad = etterSaldo;

    // The box starts hidden and its fields carry its name as their panel. The four fields of the
    // list get tag 0, while the two orid fields after them keep tag 2.
    b.panel = u"panKarverdi"_s;
    b.add(rad, 0, Kontrolltype::GroupBox, u"panKarverdi"_s, u"Detaljert beregning av kårverdi"_s).synlig = false;
    b.tekst(rad, 0, u"Detaljert beregning av kårverdi"_s).tag = -1;
    b.knapp(rad++, 2, u"cxSpeedButton5"_s, u"X"_s);
    const char *kar[][2] = {{"edtKarboligRedusert", "75% kårbolig"},
                            {"edtKarrett", "Kårrett"},
                            {"edtNettoKarverdi", "Netto kårverdi"},
                            {"edtFullverdiUtenKar", "Fullverdi u/kår"}};
    for (const auto &k : kar) {
        b.tekst(rad, 0, QString::fromUtf8(k[1])).synlig = QLatin1String(k[0]) != QLatin1String("edtFullverdiUtenKar");
        Kostpris2018Felt &f = b.tall(rad++, 1, QLatin1String(k[0]), true);
        f.tag = 0;
        // edtFullverdiUtenKar is created as a control like the others, but it and its caption stay
        // hidden. It still takes a row in the grid.
        f.synlig = QLatin1String(k[0]) != QLatin1String("edtFullverdiUtenKar");
    }
    b.tekst(rad, 0, u"Kårbolig, 75 %"_s);
    b.tall(rad++, 1, u"orid_24445_1"_s, true);
    b.tekst(rad, 0, u"Borett, 75 %"_s);
    b.tall(rad++, 1, u"orid_24446_1"_s, true);
    b.panel.clear();
}

// IV1 to IV3 are amounts, but IV4 to IV8 are free text with tag 1, although the names run on in
// one series.
void kapitalinntekter(Bygger &b)
{
    b.side = u"TabSheet5"_s;
    b.tekst(0, 0, u"IV  Kapitalinntekter"_s, 2).tag = -1;
    const char *iv[] = {"1  Leieinntekter av bolig og fritidseiendom", "2  Bortforpaktning og utleie av jord",
                        "3  Andre kapitalinntekter"};
    for (int i = 1; i <= 3; ++i) {
        b.tekst(i, 0, QString::fromUtf8(iv[i - 1]));
        b.tall(i, 1, nr("IV", i));
    }
    b.tekst(4, 0, u"Driftsform (produksjon og omfang)"_s, 2).tag = -1;
    // The heading takes row 4, so field number i goes on row i + 1, and the lines are numbered
    // from one again: IV4 is on row 5 with the caption "1)".
    for (int i = 4; i <= 8; ++i) {
        b.tekst(i + 1, 0, QString::number(i - 3) + u")"_s);
        b.redigering(i + 1, 1, nr("IV", i), 40);
    }
}

// Adds the same four totals at the foot of both TabSheet3 and TabSheet4. The suffix, "_1" or "_2",
// keeps the control names apart. The row is passed by value and the caller's count does not move,
// so this must be the last thing added to a page.
void totaler(Bygger &b, int rad, const char *s)
{
    const QString suff = QLatin1String(s);
    const char *t[][2] = {{"edtTotalsumSide3", "Sum Post V (side 3)"},
                          {"edtTotalsumSide4", "Sum Post VI + VII (side 4)"},
                          {"edtTotalsumSide34", "TOTALSUM"},
                          {"edtKontrollfeltSide34", "Kontrollfelt s.1"}};
    for (const auto &p : t) {
        b.tekst(rad, 0, QString::fromUtf8(p[1]));
        b.tall(rad, 3, QLatin1String(p[0]) + suff, true).tag = 0;
        // Only the control field has a check button, and the warning label lies on the same row
        // between caption and amount.
        if (QLatin1String(p[0]) == QLatin1String("edtKontrollfeltSide34")) {
            b.knapp(rad, 4, u"btnKontrollfeltSide34"_s + suff, u"!|Kontroller opplysningene"_s);
            b.add(rad, 1, Kontrolltype::Label, u"lbWarningSide34"_s + suff).spenn = 2;
        }
        ++rad;
    }
}

// The names of a section run column by column, not row by row. In part a each of the four columns
// has 32 numbers, so row 5 holds Va5, Va37, Va69 and Va101. The bare prefix, as in "Va", is the
// name of the section's sum.
void losoreJord(Bygger &b)
{
    b.side = u"TabSheet3"_s;
    b.tekst(0, 0, u"V a  Avskrivbart driftsløsøre i jordbruket"_s, 4).tag = -1;
    b.tekst(1, 0, u"Beskrivelse"_s);
    b.tekst(1, 1, u"Anskaffelsesår"_s);
    b.tekst(1, 2, u"Saldogruppe"_s);
    b.tekst(1, 3, u"Kostpris"_s);
    int rad = 2;
    for (int i = 1; i <= 32; ++i, ++rad) {
        b.redigering(rad, 0, nr("Va", i), 40);
        if (i != 3 && i != 4)
            b.redigering(rad, 1, nr("Va", 32 + i), 4).regel = Inndata::Aar;
        if (i != 3 && i != 4)
            b.redigering(rad, 2, nr("Va", 64 + i), 4);
        b.tall(rad, 3, nr("Va", 96 + i)).lesbar = false;
    }
    b.tekst(rad, 0, u"Sum avskrivbart driftsløsøre"_s);
    b.tall(rad++, 3, u"Va"_s, true);

    b.tekst(rad++, 0, u"V b  Buskap"_s, 4).tag = -1;
    b.tekst(rad, 1, u"Antall"_s);
    b.tekst(rad++, 3, u"Kostpris"_s);
    // Vb1 to Vb18 are the counts and Vb19 to Vb36 the amounts of the same rows, so Vb1 belongs
    // with Vb19.
    for (int i = 1; i <= 18; ++i, ++rad) {
        b.tall(rad, 1, nr("Vb", i)).regel = Inndata::Antall;
        b.tall(rad, 3, nr("Vb", 18 + i));
    }
    b.tekst(rad, 0, u"Sum buskap"_s);
    b.tall(rad++, 3, u"Vb"_s, true);

    b.tekst(rad++, 0, u"V c  Vare- og materiallager"_s, 4).tag = -1;
    b.tekst(rad, 1, u"Mengde"_s);
    b.tekst(rad++, 3, u"Kostpris"_s);
    // The numbers of part c have gaps, so the two lists are paired by position instead of by a
    // fixed distance: the first row holds Vc4 and Vc20, the ninth Vc14 and Vc30.
    const int mengde[] = {4, 5, 6, 7, 9, 10, 11, 12, 14, 16, 17, 18, 19};
    const int verdi[] = {20, 21, 22, 24, 25, 26, 27, 28, 30, 31, 33, 34, 35, 36};
    for (int i = 0; i < 14; ++i, ++rad) {
        // There are 13 quantities but 14 amounts. The last row has only the amount Vc36, and the
        // test keeps the index inside the shorter list.
        if (i < 13)
            b.redigering(rad, 1, nr("Vc", mengde[i]), 14);
        b.tall(rad, 3, nr("Vc", verdi[i]));
    }
    b.tekst(rad, 0, u"Sum vare- og materiallager"_s);
    b.tall(rad++, 3, u"Vc"_s, true);
    totaler(b, rad, "_1");
}

// Numbered column by column like TabSheet3, here with seven rows per column: row 1 holds VIa1,
// VIa8, VIa15 and VIa22. The sums are called VIA and VIB in capitals and differ from the prefixes
// of their rows only by case, so look-ups must use the exact spelling.
void losoreSkog(Bygger &b)
{
    b.side = u"TabSheet4"_s;
    b.tekst(0, 0, u"VI A  Avskrivbart driftsløsøre i skogbruket, saldogruppene A, C og D"_s, 4).tag = -1;
    int rad = 1;
    for (int i = 1; i <= 7; ++i, ++rad) {
        b.redigering(rad, 0, nr("VIa", i), 40);
        b.redigering(rad, 1, nr("VIa", 7 + i), 4).regel = Inndata::Aar;
        b.redigering(rad, 2, nr("VIa", 14 + i), 4);
        b.tall(rad, 3, nr("VIa", 21 + i));
    }
    b.tekst(rad, 0, u"Sum"_s);
    b.tall(rad++, 3, u"VIA"_s, true);
    b.tekst(rad++, 0, u"VI B  Lager av skogsvirke og annet lager"_s, 4).tag = -1;
    // The columns start at 2, 4 and 7, so the rows are VIb2, VIb4, VIb7 and VIb3, VIb5, VIb8;
    // number 6 is not used.
    for (int i = 0; i < 2; ++i, ++rad) {
        b.redigering(rad, 0, nr("VIb", 2 + i), 40);
        b.redigering(rad, 1, nr("VIb", 4 + i), 14);
        b.tall(rad, 3, nr("VIb", 7 + i));
    }
    b.tekst(rad, 0, u"Sum"_s);
    b.tall(rad++, 3, u"VIB"_s, true);
    b.tekst(rad++, 0,
            u"VII  Andeler i landbruks- samvirket o.l. samt ev. driftsløsøre i virksomhet utenom jord- og skogbruk"_s,
            4)
        .tag = -1;
    for (int i = 1; i <= 4; ++i, ++rad) {
        b.redigering(rad, 0, nr("VII", i), 40);
        b.tall(rad, 3, nr("VII", 4 + i));
    }
    b.tekst(rad, 0, u"Sum"_s);
    b.tall(rad++, 3, u"VII"_s, true);
    totaler(b, rad, "_2");
}

// The area names don't follow one pattern, as VIIIa1 and VIIIa3 show, so they are written out
// instead of being built from numbers.
void arealer(Bygger &b)
{
    b.side = u"TabSheet8"_s;
    b.tekst(0, 0, u"VIII A  Jordbruksareal (dekar)"_s, 2).tag = -1;
    b.tekst(1, 1, u"Fulldyrket"_s);
    b.tekst(1, 2, u"Overflatedyrket"_s);
    b.tekst(1, 3, u"Udyrket"_s);
    const char *a[][4] = {{"Eget areal", "VIIIAa1", "VIIIAb1", "VIIIAc1"},
                          {"Leid areal", "VIIIAa2", "VIIIAb2", "VIIIAc2"},
                          {"Annet areal", "VIIIa1", "VIIIa3", "VIIIAc3"},
                          {"Sum", "VIIIAa", "VIIIAb", "VIIIAc"}};
    int rad = 2;
    for (const auto &l : a) {
        b.tekst(rad, 0, QString::fromUtf8(l[0]));
        // The four lines fill rows 2 to 5, and row 5 is the sum, hence read-only. A line added to
        // the table moves the sum, and this number must then follow.
        for (int k = 1; k <= 3; ++k)
            b.tall(rad, k, QLatin1String(l[k]), rad == 5).regel = Inndata::Antall;
        ++rad;
    }
    b.tekst(rad++, 0, u"VIII B  Skogteiger"_s, 2).tag = -1;
    b.tekst(rad, 0, u"Teig"_s);
    b.tekst(rad, 1, u"Dekar i alt"_s);
    b.tekst(rad, 2, u"Produktive dekar"_s);
    b.tekst(rad, 3, u"Årlig tilvekst"_s);
    b.tekst(rad++, 4, u"Bonitet"_s);
    for (int i = 1; i <= 5; ++i, ++rad) {
        // The zero belongs to the name, giving VIIIB01 to VIIIB05, unlike the other columns of the
        // same row, such as VIIIBa1.
        b.redigering(rad, 0, QStringLiteral("VIIIB0%1").arg(i), 30);
        b.tall(rad, 1, nr("VIIIBa", i)).regel = Inndata::Antall;
        b.tall(rad, 2, nr("VIIIBb", i)).regel = Inndata::Antall;
        b.tall(rad, 3, nr("VIIIBc", i)).regel = Inndata::Antall;
        b.redigering(rad, 4, nr("VIIIBd", i), 10);
    }
    b.tekst(rad, 0, u"Sum"_s);
    b.tall(rad, 1, u"VIIIBa"_s, true);
    b.tall(rad, 2, u"VIIIBb"_s, true);
    b.tall(rad++, 3, u"VIIIBc"_s, true);
    b.tekst(rad++, 0, u"IX  Andre opplysninger"_s, 2).tag = -1;
    Kostpris2018Felt &m = b.add(rad, 0, Kontrolltype::Memo, u"Memo"_s, {}, 1);
    m.maxLength = 225;
    m.spenn = 5;
}

} // namespace

// Lists the pages in the order wanted, which does not follow the numbers in their names. Each page
// name that a builder sets has an entry here, so a new page needs both a builder and an entry with
// exactly the same name.
const std::vector<Kostpris2018Side> &Kostpris2018Sider()
{
    static const std::vector<Kostpris2018Side> s = {
        // Short captions, so that the eight tabs fit a screen 1024 pixels
        // wide; the form's page and part in full as the tab's hint.
        {u"TabSheet0"_s, u"Informasjon"_s},
        {u"TabSheet2"_s, u"1 Skjemaopplysninger|SIDE 1 (Skjemaopplysninger)"_s, false},
        {u"TabSheet1"_s, u"1 Samlet kostpris|SIDE 1 (Samlet kostpris)"_s},
        {u"TabSheet7"_s, u"1 Grovfordeling|SIDE 1 (Grovfordeling)"_s},
        {u"TabSheet6"_s, u"2 Fast eiendom|SIDE 2 (Fast eiendom)"_s},
        {u"TabSheet5"_s, u"2 Kapitalinntekter mv.|SIDE 2 (Kapitalinntekter og driftsform)"_s},
        {u"TabSheet3"_s, u"3 Løsøre jord|SIDE 3 (Driftsløsøre jord)"_s},
        {u"TabSheet4"_s, u"4 Løsøre skog|SIDE 4 (Driftsløsøre skog)"_s},
        {u"TabSheet8"_s, u"4 Arealer mv.|SIDE 4 (Arealer og andre opplysninger)"_s},
        {u"gbSaldogrupper"_s, {}, false, false, u"TabSheet6"_s},
        {u"tsManglerData"_s, u"Mangler \"Skattepliktig gevinst\""_s, false, true},
        {u"tsFriHandel"_s, u"Fri handel"_s, false, true},
        {u"tsArv75pst"_s, u"Arv+10år + <75%"_s, false, true},
        {u"tsArv100pst"_s, u"Arv+10år + 75-100%"_s, false, true},
        {u"tsArvIkkebotid"_s, u"Arv, ikke botid"_s, false, true},
    };
    return s;
}

// The list is filled once, on the first call, and callers share the same constant vector, so
// references to its fields stay valid.
const std::vector<Kostpris2018Felt> &Kostpris2018Felter()
{
    static const std::vector<Kostpris2018Felt> f = [] {
        // One Bygger goes through all the builders and gathers their fields in a single vector.
        // Each builder sets its own page, but the panel is carried over and must be empty when a
        // builder returns.
        Bygger b;
        informasjon(b);
        importsider(b);
        skjemaopplysninger(b);
        samletKostpris(b);
        grovfordeling(b);
        fastEiendom(b);
        kapitalinntekter(b);
        losoreJord(b);
        losoreSkog(b);
        arealer(b);
        return b.felt;
    }();
    return f;
}

// Creates the controls without any window, from the table alone. Position, panel and the read-only
// mark are not passed on to the register here; they remain in the table.
void LagKostpris2018Kontroller(KontrollRegister &r)
{
    for (const Kostpris2018Felt &f : Kostpris2018Felter()) {
        // Plain texts have no name to be found by. The headings with tag -1 are among them, so
        // that tag does not reach the register.
        if (f.navn.isEmpty())
            continue;
        Kontroll &k = r.add(f.type, f.navn);
        k.Tag = f.tag;
        k.Visible = f.synlig;
        k.Items = f.items;
        // Only labels take their text from the table here, and only the part before the first "|".
        // The texts of buttons and check boxes stay in the table.
        if (f.type == Kontrolltype::Label)
            k.SetCaption(f.tekst.section(QLatin1Char('|'), 0, 0));
        if (f.regel)
            k.Regel = *f.regel;
        // The number of decimals has to be in place before Vis() is called. For other types a
        // limit of zero or less is passed over, so the control keeps its own.
        if (f.type == Kontrolltype::NumberEdit) {
            k.MaxLength = f.maxLength;
            k.Desimaler = f.desimaler;
            k.Vis();
        } else if (f.maxLength > 0) {
            k.MaxLength = f.maxLength;
        }
    }
    // Must come after the loop, since the controls have to exist and the signed rule replaces one
    // set from the table. Names without a control are skipped.
    for (const QString &n : kostpris::InndataMedFortegn())
        if (Kontroll *k = r.find(n))
            k->Regel = Inndata::BelopMedFortegn;
    // The starting choices on the information page: the seller takes the gain, the buyer is an
    // heir, and the property has been owned for at least ten years. The check box cb75pst is not
    // touched.
    r[QStringLiteral("rbSelgerTarGevinsten")].SetChecked(true);
    r[QStringLiteral("cbArving")].SetChecked(true);
    r[QStringLiteral("cb10aar")].SetChecked(true);
}

} // namespace tb::kalk
