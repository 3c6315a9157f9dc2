/*
 * Turns a case's stored values into the texts of one document and writes them into its Word
 * bookmarks or form fields. The constructor picks the document's line of codes and
 * LagBokmerkeListe splits it into groups that can be switched off with SettValgt.
 * ImporterSentraleData then takes the sorted codes still wanted, gets each text from TekstForKode
 * and writes it under the bookmark's name. TekstForKode chooses between plain values, templates
 * and the three code tables by the code's length and leading characters. LagBokmerkeListe must run
 * before the import, since it also settles whether the document is a form.
 */
#include "FieldEngine.h"

#include "AktivTilstand.h"
#include "CheckedMath.h"
#include "Eierandeler.h"
#include "Erklaeringer.h"
#include "Clock.h"
#include "EOleException.h"
#include "FileSystem.h"
#include "Kjopere.h"
#include "Paths.h"
#include "ReferenceTables.h"
#include "Rettigheter.h"
#include "TextFile.h"
#include "Konvertering.h"
#include "WordInterface.h"
#include "KopiereDataDialog.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

// Line breaks inside texts bound for Word are a lone carriage return, which Word takes as a
// paragraph mark.
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

// Codes matched whole before the rules on code length apply. Without this list "1528arv" would be
// read as part "ar" of property key 528 by tabellP, which is no number and prints nothing.
const QStringList kSpesialKoder = {QStringLiteral("1528arv"), QStringLiteral("1528gave"),
                                   QStringLiteral("1528arvgaveaasete"), QStringLiteral("1528andelsaereie")};

// Points with single blanks between them and none at the end: Dots(3) is ". . .", five characters,
// and Dots(0) is empty.
QString Dots(int n)
{
    QStringList p;
    for (int i = 0; i < n; ++i)
        p << QStringLiteral(".");
    return p.join(QLatin1Char(' '));
}

QString blanke(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Thousands form of a sum that may pass the 32-bit range.
QString tusen(long double v)
{
    return Tusenskille(double(v), false);
}

QString klokke()
{
    return tb::Clock::instance().now().toString(QStringLiteral("hh.mm"));
}

// Only the exact text "True" counts, so a value that was never filled in is false here. Tests
// written as != "False" treat the same empty value as yes.
bool erSann(const QString &v)
{
    return v == QLatin1String("True");
}

} // namespace

// ---------------------------------------------------------------------------
// Mapping files

FieldEngine::Mapping FieldEngine::Mapping::Les(const QString &folder)
{
    // Four lists are read at once, but of the alias file only the path is kept: LagAlias opens it
    // each time an import asks for it.
    Mapping m;
    m.Bokmerker.load(tb::Paths::in(folder, tb::Paths::BookmarksFile));
    m.BokmerkeNavn.load(tb::Paths::in(folder, tb::Paths::BookmarkGroupsFile));
    m.Koblinger.load(tb::Paths::in(folder, tb::Paths::FieldTemplatesFile));
    m.NKoblinger.load(tb::Paths::in(folder, tb::Paths::NynorskFieldTemplatesFile));
    m.AliasFil = tb::Paths::in(folder, tb::Paths::AliasFile);
    return m;
}

FieldEngine::FieldEngine(tb::SentralData sentral, Mapping mapping, const QString &dokumentId, const QString &brukerNavn,
                         bool nynorsk)
    : FSentral(std::move(sentral))
    , FMapping(std::move(mapping))
    , FDokumentId(dokumentId)
    , FBrukerNavn(brukerNavn)
    , FNynorsk(nynorsk)
{
    // A per-person copy ("DOK22_2") takes the code line of its document.
    const qsizetype u = FDokumentId.indexOf(QLatin1Char('_'));
    if (u >= 0) {
        // "DOK22_2" becomes person "2" of document "DOK22". An empty FPersonNr means the base
        // copy, and V chooses the person record by that difference.
        FPersonNr = FDokumentId.mid(u + 1).trimmed();
        FDokumentId.truncate(u);
    }
    // Must follow the cut above, since the code line is stored under the document's own id. It
    // reads FMapping because the argument has been moved from.
    FBokmerker = FMapping.Bokmerker.value(FDokumentId);
}

// ---------------------------------------------------------------------------
// Groups

void FieldEngine::LagBokmerkeListe()
{
    // FListeMulige, FGruppenavn and FValgt share one index, so they are emptied and filled
    // together. Calling this again drops earlier choices and selects every group anew.
    FListeMulige.clear();
    FListeMedUansett.clear();
    FGruppenavn.clear();
    FValgt.clear();
    // The first character of the code line steers the document: "2" makes it a form, which changes
    // both how amounts are written and how Word is called, and "0" stops any codes from being
    // read. An empty line gives no form and no groups.
    FDokErSkjema = !FBokmerker.isEmpty() && FBokmerker.startsWith(QLatin1Char('2'));
    FVisFelter = !FBokmerker.startsWith(QLatin1Char('0'));
    if (FBokmerker.isEmpty() || !FVisFelter)
        return;

    // The leading flag and the character after it are not codes. A line "1;1101;00002" leaves
    // "1101;00002", which the loop cuts at each semicolon; a remainder of one or two characters
    // ends it.
    QString rest = FBokmerker.mid(2);
    while (rest.size() > 2) {
        const qsizetype semi = rest.indexOf(QLatin1Char(';'));
        const QString kode = semi < 0 ? rest : rest.left(semi);
        rest = semi < 0 ? QString() : rest.mid(semi + 1);
        // A code of up to four characters stands for one stored value, and its key follows the
        // first character: "1101" belongs to group 101.
        if (kode.size() < 5) {
            LeggIListe(kode.mid(1, 3), kode);
            continue;
        }
        // Longer codes name a template by what follows their first character. The local name hides
        // the method, hence this->.
        const QString mal = this->mal(kode.mid(1));
        // With no key reference there is no group the user could switch off, so the code is kept
        // apart and is part of each export.
        if (!mal.contains(QLatin1Char('@'))) {
            FListeMedUansett << kode;
            continue;
        }
        // Each "@" is followed by a three-character key, and the code joins the group of each one:
        // "@102_@101" puts it in both 102 and 101. The jump of three, with the loop's own step,
        // moves past the key.
        for (qsizetype i = 0; i < mal.size(); ++i) {
            if (mal.at(i) == QLatin1Char('@')) {
                LeggIListe(mal.mid(i + 1, 3), kode);
                i += 3;
            }
        }
    }
    for (qsizetype i = 0; i < FValgt.size(); ++i)
        FValgt[i] = true;
}

// Keeps one entry for each key in the form "key;name;code;code". GenererValgteBokMerker and
// LeggTilFeltILogg take the name from part 1 and the codes from part 2 on, so a group name must
// not hold a semicolon.
void FieldEngine::LeggIListe(const QString &Kode3, const QString &HeleKode)
{
    for (QString &entry : FListeMulige) {
        if (ItemPart(entry, 0) == Kode3) {
            entry += QLatin1Char(';') + HeleKode;
            return;
        }
    }
    // First code of a new key: all three lists grow by one element here, which keeps their indexes
    // in step.
    const QString navn = FMapping.BokmerkeNavn.value(Kode3);
    FListeMulige << Kode3 + QLatin1Char(';') + navn + QLatin1Char(';') + HeleKode;
    FGruppenavn << navn;
    FValgt << true;
}

// The index is that of the group in FListeMulige; one outside the list is ignored.
void FieldEngine::SettValgt(int i, bool valgt)
{
    if (i >= 0 && i < FValgt.size())
        FValgt[i] = valgt;
}

// A code shared by several groups is exported as long as one of them is selected, so switching off
// a group does not always remove all its codes. Each code ends with a semicolon, the last one too,
// and ImporterSentraleData counts these to set the progress range.
QString FieldEngine::GenererValgteBokMerker() const
{
    QStringList koder;
    for (qsizetype i = 0; i < FListeMulige.size(); ++i) {
        if (!FValgt.value(i))
            continue;
        koder << FListeMulige.at(i).split(QLatin1Char(';')).mid(2);
    }
    koder << FListeMedUansett;
    // Sorting without regard to case puts equal codes side by side, so the loop below needs only
    // the previous code to drop repeats: 1102, 1101, 1101 become "1101;1102;". It also fixes the
    // order in which Word's bookmarks are filled.
    std::sort(koder.begin(), koder.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QString ut;
    QString forrige;
    bool forst = true;
    for (const QString &k : koder) {
        if (!forst && k.compare(forrige, Qt::CaseInsensitive) == 0)
            continue;
        forst = false;
        forrige = k;
        ut += k + QLatin1Char(';');
    }
    return ut;
}

// Gives the document's bookmark renamings as lines for a key-value list. An entry
// "SI1101@Navn;SI1102@Adr" becomes "SI1101=Navn" and "SI1102=Adr", one on each line. Without an
// alias file or an entry for the document the result is empty and the bookmarks keep their
// standard names.
QString FieldEngine::LagAlias() const
{
    tb::KeyValueList alias;
    if (!tb::fs::isFile(FMapping.AliasFil))
        return QString();
    alias.load(FMapping.AliasFil);
    const QString verdi = alias.value(FDokumentId);
    if (verdi.isEmpty())
        return QString();
    QStringList linjer;
    for (QString del : verdi.split(QLatin1Char(';')))
        linjer << del.replace(QLatin1Char('@'), QLatin1Char('='));
    return linjer.join(CRLF) + CRLF;
}

// ---------------------------------------------------------------------------
// Texts

QString FieldEngine::mal(const QString &navn) const
{
    // The choice is made for each template by itself, so a Nynorsk document falls back to the
    // common text where no Nynorsk one is listed.
    if (FNynorsk && FMapping.NKoblinger.contains(navn))
        return FMapping.NKoblinger.value(navn);
    return FMapping.Koblinger.value(navn);
}

// Expands a template character by character: "*" is a new paragraph, "_" a blank, "@" with three
// characters the text for that key, and the rest is copied. "*@102_@101" thus gives a paragraph
// mark, the text for 102, a blank and the text for 101. There is no escape, so these three signs
// cannot be printed from a template.
QString FieldEngine::VanligKobling(const QString &Bokmerke) const
{
    const QString mal = this->mal(Bokmerke);
    QString ut;
    for (qsizetype i = 0; i < mal.size(); ++i) {
        const QChar c = mal.at(i);
        if (c == QLatin1Char('*')) {
            ut += CR;
        } else if (c == QLatin1Char('@')) {
            ut += U(mal.mid(i + 1, 3));
            // A reference cut short by the end of the template has been used above with the
            // characters it had, and nothing is left to copy.
            if (i + 3 >= mal.size())
                break;
            i += 3;
        } else if (c == QLatin1Char('_')) {
            ut += QLatin1Char(' ');
        } else {
            ut += c;
        }
    }
    return ut;
}

// Gives a stored value the form in which it is printed. Only values with a point are touched: a
// written-out date gets its spacing, "10.mai 2024" becoming "10. mai 2024", and the pattern is
// case-sensitive, so only month names in small letters match.
QString FieldEngine::Utskrift(const QString &verdi)
{
    if (!verdi.contains(QLatin1Char('.')))
        return verdi;
    for (QChar c : verdi)
        if (c.isLetterOrNumber()) {
            // The stored long form of a date, alone or inside a text ("Vinstra,
            // den 05.mars 2025"): no leading zero, a blank after the point.
            static const QRegularExpression lang(
                QStringLiteral("\\b0?(\\d{1,2})\\.\\s?(januar|februar|mars|april|mai|juni|juli|august|september|"
                               "oktober|november|desember) (\\d{4})\\b"));
            QString ut = verdi;
            ut.replace(lang, QStringLiteral("\\1. \\2 \\3"));
            return ut;
        }
    // Reached when the value has points but no letter or digit, such as a date mask that was never
    // filled in. It counts as empty, so callers can test for emptiness and put a dotted line or
    // nothing.
    return QString();
}

// Writes out a date typed in figures: "05.03.2025" gives day 5 and month 3, printed as "5. mars
// 2025". The year must have four digits. Text that does not fit, or has a day above 31 or a month
// above 12, goes through Utskrift instead and keeps its wording.
QString FieldEngine::Dato(const QString &verdi)
{
    static const QRegularExpression kort(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    const auto m = kort.match(verdi);
    if (m.hasMatch()) {
        const int d = m.captured(1).toInt(), mnd = m.captured(2).toInt();
        if (d >= 1 && d <= 31 && mnd >= 1 && mnd <= 12)
            return QString::number(d) + QStringLiteral(". ") + NorskMaanedNavn(mnd) + QLatin1Char(' ') + m.captured(3);
    }
    return Utskrift(verdi);
}

// Nearly all reading of single case values passes through here, so texts and tests see the printed
// form, not the raw one. Words such as "True" or "Gift" hold no point and come through unchanged,
// which the comparisons elsewhere depend on.
QString FieldEngine::V(const QString &key) const
{
    QString v = FSentral.value(key);
    // A per-person copy reads its own person where the template reads the
    // first; the base copy of a waiver the first person who waives that right
    // (none: nobody is named).
    const int frafall = FDokumentId.compare(QLatin1String("DOK22"), Qt::CaseInsensitive) == 0   ? 9
                        : FDokumentId.compare(QLatin1String("DOK11"), Qt::CaseInsensitive) == 0 ? 10
                                                                                                : -1;
    // The person rows run 400 to 409 and go on as 410, 411 and so forth. The search stops at the
    // first number not in the case, so the rows must follow each other without gaps.
    if (key == QLatin1String("400") && (!FPersonNr.isEmpty() || frafall >= 0)) {
        v.clear();
        for (int i = 0;; ++i) {
            const QString k =
                i < 10 ? QStringLiteral("40") + QString::number(i) : QStringLiteral("4") + QString::number(i);
            if (!FSentral.contains(k))
                break;
            const QString rad = FSentral.value(k);
            // A numbered copy looks for its number in part 8 of the row, the base copy for a true
            // mark in part 9 (DOK22) or 10 (DOK11). The index is never -1 here, because an empty
            // FPersonNr enters this block only when frafall is set. With no match the value stays
            // empty.
            if (FPersonNr.isEmpty() ? StrToBool(ItemPart(rad, frafall)) : ItemPart(rad, 8).trimmed() == FPersonNr) {
                v = rad;
                break;
            }
        }
    }
    // Just these keys have a date in figures written out. A date such as 05.03.2025 under another
    // key is printed as it was stored.
    static const QSet<QString> datoer = {QStringLiteral("114"), QStringLiteral("214"), QStringLiteral("358"),
                                         QStringLiteral("360")};
    return datoer.contains(key) ? Dato(Utskrift(v)) : Utskrift(v);
}

// TekstForKode asks this twice: to decide whether a short code's value is grouped in thousands,
// and whether a form field must get a plain whole number.
bool FieldEngine::ErBelop(const QString &key)
{
    // The values and settlement (5xx), the life-annuity rights' annual and
    // capitalised values and the latent tax; the other 6xx keys are dates,
    // sexes and boxes.
    static const QSet<QString> seksHundre = {QStringLiteral("602"), QStringLiteral("603"), QStringLiteral("607"),
                                             QStringLiteral("608"), QStringLiteral("627"), QStringLiteral("628"),
                                             QStringLiteral("629"), QStringLiteral("630"), QStringLiteral("631")};
    return (key.size() == 3 && key.startsWith(QLatin1Char('5'))) || seksHundre.contains(key);
}

// Translates the fixed choices stored under four keys and leaves other text alone. Tests such as
// selgerGift and betaler compare the bokmål wording, so a value must be tested before it is
// translated, not after.
QString FieldEngine::Nynorsk(const QString &key, const QString &verdi)
{
    struct Ord {
        const char *bokmaal;
        const char *nynorsk;
    };
    static const Ord status[] = {{"Skilt", "Skild"},
                                 {"Enke/enkemann", "Enkje/enkjemann"},
                                 {"Registrert partner", "Registrert partnar"},
                                 {"Registert partner", "Registrert partnar"}};
    static const Ord formue[] = {{"Særeie", "Særeige"}, {"Felleseie", "Felleseige"}, {"Uskiftebo", "Uskifta bu"}};
    static const Ord part[] = {{"Selger", "Seljar"}, {"Kjøper", "Kjøpar"}};
    auto finn = [&verdi](const auto &tabell) {
        for (const Ord &o : tabell)
            if (verdi == QString::fromUtf8(o.bokmaal))
                return QString::fromUtf8(o.nynorsk);
        return verdi;
    };
    if (key == QLatin1String("104") || key == QLatin1String("204"))
        return finn(status);
    if (key == QLatin1String("120"))
        return finn(formue);
    if (key == QLatin1String("356"))
        return finn(part);
    return verdi;
}

// Puts the label in front only when the part has content, so a property without a section number
// shows no bare "Snr.". Parts 1 to 4 of a property record are its Gnr., Bnr., Fnr. and Snr., part
// 5 the share and part 10 the municipality.
QString FieldEngine::EiendomDel(const QString &Tekst, const QString &Eiendom, int Del)
{
    const QString del = ItemPart(Eiendom, Del);
    return del.isEmpty() ? QString() : Tekst + del;
}

// An empty field and a typed 0 both come out as 0. Where the difference matters, belop goes back
// to the text behind the key.
int FieldEngine::N(const QString &key) const
{
    return myStrToInt(V(key), 0);
}

// Tests on 104 and 204 should read through here and not straight from V, or cases with the older
// spelling would count as unmarried.
QString FieldEngine::status(const QString &key) const
{
    const QString s = V(key);
    // Older case files hold the misspelt status.
    return s == QLatin1String("Registert partner") ? QStringLiteral("Registrert partner") : s;
}

// Registered partners count as married throughout. "Separert" does not, so a separated seller's
// spouse is left out of the texts that ask this.
bool FieldEngine::selgerGift() const
{
    const QString s = status(QStringLiteral("104"));
    return s == QLatin1String("Gift") || s == QLatin1String("Registrert partner");
}

bool FieldEngine::kjoperGift() const
{
    const QString s = status(QStringLiteral("204"));
    return s == QLatin1String("Gift") || s == QLatin1String("Registrert partner");
}

// With neither name filled in this still returns the one blank between them, so a caller that
// tests or prints the name alone has to trim it.
QString FieldEngine::ektefelle(bool selger) const
{
    return selger ? V(QStringLiteral("111")) + QLatin1Char(' ') + V(QStringLiteral("110"))
                  : V(QStringLiteral("211")) + QLatin1Char(' ') + V(QStringLiteral("210"));
}

QStringList FieldEngine::eiendommer() const
{
    return FSentral.readEiendommer();
}

// An empty 119 counts as yes; only a stored "False" takes a married seller's spouse out of the
// list of sellers.
bool FieldEngine::ektefelleSelger() const
{
    // The seller page's default is "Begge ektefeller er selgere".
    return selgerGift() && V(QStringLiteral("119")) != QLatin1String("False");
}

// Needs 119 to be "False" where ektefelleSelger needs it not to be, so the spouse either sells or
// consents, never both. An empty 140 counts as a shared home.
bool FieldEngine::samtykkeKreves() const
{
    // A spouse who does not sell consents when the property is the spouses'
    // shared home (the page's default).
    return selgerGift() && V(QStringLiteral("119")) == QLatin1String("False") &&
           V(QStringLiteral("140")) != QLatin1String("False");
}

// The seller comes first and is included even when the fields are empty, so the list has one or
// two elements. Each holds name, birth number and share in that order.
QList<FieldEngine::Part> FieldEngine::selgere() const
{
    QList<Part> ut;
    ut.append({(V(QStringLiteral("102")) + QLatin1Char(' ') + V(QStringLiteral("101"))).trimmed(),
               V(QStringLiteral("103")).trimmed(), V(QStringLiteral("117")).trimmed()});
    if (ektefelleSelger())
        ut.append({ektefelle(true).trimmed(), V(QStringLiteral("112")).trimmed(), V(QStringLiteral("118")).trimmed()});
    return ut;
}

QList<FieldEngine::Part> FieldEngine::kjopere() const
{
    QList<Part> ut;
    for (const tb::Kjoper &k : tb::Kjopere([this](const QString &key) { return V(key); }))
        ut.append({k.navn, k.fnr, k.andel});
    return ut;
}

// Built anew for each request, so it follows the current values. The reader handed over captures
// this engine, and the object must therefore not outlive it.
Erklaeringer FieldEngine::erklaeringer() const
{
    auto personer = [](const QList<Part> &parter) {
        QList<Erklaeringer::Person> ut;
        for (const Part &p : parter)
            ut.append({p.navn, p.fnr});
        return ut;
    };
    // The buyer's spouse of a buyer page that holds a co-buyer is recorded
    // under the other persons, as the buyer page moves the spouse there.
    Erklaeringer::Person kjopersEktefelle;
    for (const QString &rad : FSentral.readPersoner()) {
        const tb::PersonRecord p = tb::PersonRecord::fromRecord(rad);
        if (p.erKjopersEktefelle()) {
            kjopersEktefelle = {(p.fornavn.trimmed() + QLatin1Char(' ') + p.etternavn.trimmed()).trimmed(),
                                p.fodselsnr()};
            // The first matching row is used; further ones are ignored.
            break;
        }
    }
    // A per-person copy declares for its own person; V reads that record.
    return Erklaeringer([this](const QString &key) { return V(key); }, FNynorsk, personer(selgere()),
                        personer(kjopere()), FPersonNr.isEmpty() ? QString() : V(QStringLiteral("400")),
                        kjopersEktefelle);
}

// One party's line: name, birth number if there is one, then the share wording. alene tells
// whether the party is the only one on its side.
QString FieldEngine::partLinje(const Part &p, bool alene) const
{
    QString ut = p.navn;
    QString fnr = p.fnr;
    // Cut from the back, so the earlier positions still hold: dropping 8, then 5, then 2 takes
    // "dd.mm.yy nnnnn" to "dd.mm.yynnnnn", "dd.mmyynnnnn" and finally the eleven digits
    // "ddmmyynnnnn".
    if (fnr.size() == 14) // the old stored form "dd.mm.yy nnnnn"
        fnr.remove(8, 1).remove(5, 1).remove(2, 1);
    if (!fnr.isEmpty())
        ut += M(", fødselsnummer ", ", fødselsnummer ") + fnr;
    // Never one share that a property's own share contradicts.
    return ut + Eierandeler::Tekst(p.andel, eiendommer(), alene, FNynorsk);
}

// One line for each party and a single address line for them all, taken from the three keys given.
// An empty address adds no line.
QString FieldEngine::parter(const QList<Part> &liste, const QString &adresse, const QString &postnr,
                            const QString &poststed) const
{
    QStringList linjer;
    for (const Part &p : liste)
        linjer << partLinje(p, liste.size() == 1);
    const QString adr = Erklaeringer::Adresse(V(adresse), V(postnr), V(poststed));
    if (!adr.isEmpty())
        linjer << adr;
    return linjer.join(CR);
}

// Each block opens with a paragraph mark, and the blocks are joined by one more, which leaves an
// empty line above each dotted line to sign on.
QString FieldEngine::underskrifter(const QList<Part> &liste) const
{
    QStringList blokker;
    for (const Part &p : liste)
        blokker << CR + QString(43, QLatin1Char('.')) + CR + p.navn;
    return blokker.join(CR);
}

QString FieldEngine::eiendomLinje(const QString &p) const
{
    // "Haugen nordre, Gnr. 45, Bnr. 2, ideell andel 1/1, Nord-Fron kommune"
    QString ut = ItemPart(p, 0).trimmed();
    const QString matrikkel = EiendomDel(QStringLiteral("Gnr. "), p, 1) + EiendomDel(QStringLiteral(", Bnr. "), p, 2) +
                              EiendomDel(QStringLiteral(", Fnr. "), p, 3) + EiendomDel(QStringLiteral(", Snr. "), p, 4);
    // The comma is added only after a name; a property without one starts directly with "Gnr. 45,
    // Bnr. 2".
    if (!matrikkel.isEmpty())
        ut += (ut.isEmpty() ? QString() : QStringLiteral(", ")) + matrikkel;
    ut += EiendomDel(M(", ideell andel ", ", ideell part "), p, 5);
    const QString kommune = ItemPart(p, 10).trimmed();
    if (!kommune.isEmpty())
        ut += QStringLiteral(", ") + kommune + QStringLiteral(" kommune");
    return ut;
}

QString FieldEngine::stedOgDato() const
{
    // The place and date typed on the property questions page; what the case
    // lacks is left to be written by hand.
    const QString sted = V(QStringLiteral("359")).trimmed();
    // Key 360 is one of the dates V writes out, so 05.03.2025 is already "5. mars 2025" here. With
    // Vinstra under 359 the result is "Vinstra, 5. mars 2025"; an empty half becomes 28 points.
    const QString dato = V(QStringLiteral("360")).trimmed();
    const QString prikker(28, QLatin1Char('.'));
    return (sted.isEmpty() ? prikker : sted) + QStringLiteral(", ") + (dato.isEmpty() ? prikker : dato);
}

QString FieldEngine::brukerNavn() const
{
    return VisningsnavnForBruker(FBrukerNavn);
}

// Reads the office file on each call, so an edit to it shows in the next text without a restart.
// Without the file each value is empty.
QString FieldEngine::kontorVerdi(const QString &key) const
{
    const QString fil = tb::Paths::officeFile();
    if (!tb::fs::isFile(fil))
        return QString();
    tb::KeyValueList kontor;
    kontor.load(fil);
    return kontor.value(key);
}

// Gives the text of a derived code, the part after "0". The branches are tried in turn and the
// first match returns, and the declarations come first: a code that Erklaeringer answers never
// reaches the branches below. An unknown code gives an empty text.
QString FieldEngine::tabellD(const QString &kode) const
{
    const bool sg = selgerGift();
    const bool kg = kjoperGift();
    const QString s104 = status(QStringLiteral("104"));
    const QString s204 = status(QStringLiteral("204"));
    // Counts only a stored "True", so the codes built on this leave the spouse out when 119 is
    // empty.
    const bool beggeSelgere = erSann(V(QStringLiteral("119")));
    const bool medeier216 = erSann(V(QStringLiteral("216")));
    const bool s116 = erSann(V(QStringLiteral("116")));
    const bool gift104 = s104 == QLatin1String("Gift");
    const bool rp104 = s104 == QLatin1String("Registrert partner");
    const bool gift204 = s204 == QLatin1String("Gift");
    const bool rp204 = s204 == QLatin1String("Registrert partner");
    const bool enke104 = s104 == QLatin1String("Enke/enkemann");
    // Expands the template of that name, not the code of the same number, so the code's own
    // condition is not applied. Code 2110 prints template 2110 only when both spouses sell, while
    // code 1111 prints it for any married seller.
    auto T = [this](const char *t) { return VanligKobling(QLatin1String(t)); };
    const QString sE = ektefelle(true);
    const QString kE = ektefelle(false);
    const QString samtykke = M("Jeg samtykker i kjøpekontrakten", "Eg samtykkjer i kjøpekontrakten");
    // A dotted line with the spouse's title and name, in the order navnForst asks for. Someone who
    // is neither married nor a registered partner gets an empty text, so no signature line is left
    // standing.
    auto ektefelleBlokk = [](bool gift, bool rp, const QString &navn, const QString &tittelGift,
                             const QString &tittelRp, bool navnForst) -> QString {
        if (!gift && !rp)
            return QString();
        const QString tittel = gift ? tittelGift : tittelRp;
        return navnForst ? Dots(27) + CR + navn + CR + tittel : Dots(27) + CR + tittel + CR + navn;
    };

    // The declarations: marital status and shared home, undivided estate,
    // concession, an heir's consent, the deed's price and duty basis.
    if (const std::optional<QString> t = erklaeringer().Tekst(kode))
        return *t;

    // The parties with birth numbers and shares, their signatures, the
    // consent of a spouse who does not sell, and the signing place and date.
    if (kode == QLatin1String("PSEL"))
        return parter(selgere(), QStringLiteral("121"), QStringLiteral("122"), QStringLiteral("123"));
    if (kode == QLatin1String("PKJO"))
        return parter(kjopere(), QStringLiteral("221"), QStringLiteral("222"), QStringLiteral("223"));
    if (kode == QLatin1String("USEL"))
        return underskrifter(selgere());
    if (kode == QLatin1String("UKJO"))
        return underskrifter(kjopere());
    if (kode == QLatin1String("USAM")) {
        if (!samtykkeKreves())
            return QString();
        const QString fnr = V(QStringLiteral("112")).trimmed();
        // samtykkeKreves has already made sure the seller is married or a registered partner, so
        // whoever is not "Gift" here is a partner.
        const QString tittel = gift104 ? M("Samtykke fra selgers ektefelle (ekteskapsloven § 32)",
                                           "Samtykke frå ektefellen til seljaren (ekteskapslova § 32)")
                                       : M("Samtykke fra selgers registrerte partner (ekteskapsloven § 32)",
                                           "Samtykke frå den registrerte partnaren til seljaren (ekteskapslova § 32)");
        const QString tekst = gift104 ? M("Eiendommen er vår felles bolig. Som ektefelle til selgeren samtykker jeg i "
                                          "overdragelsen.",
                                          "Eigedomen er den felles bustaden vår. Som ektefelle til seljaren samtykkjer "
                                          "eg i overdraginga.")
                                      : M("Eiendommen er vår felles bolig. Som registrert partner til selgeren "
                                          "samtykker jeg i overdragelsen.",
                                          "Eigedomen er den felles bustaden vår. Som registrert partnar til seljaren "
                                          "samtykkjer eg i overdraginga.");
        return tittel + CR + tekst + CR + CR + QString(43, QLatin1Char('.')) + CR + sE.trimmed() +
               (fnr.isEmpty() ? QString() : M(", fødselsnummer ", ", fødselsnummer ") + fnr);
    }
    if (kode == QLatin1String("SDAT"))
        return stedOgDato();
    if (kode == QLatin1String("G514")) {
        const int gjeld = N(QStringLiteral("514"));
        // Without a debt the whole sentence goes, since it would otherwise pledge the property for
        // kr 0.
        if (gjeld <= 0)
            return QString();
        return M("Gjelden til selger, kr ", "Gjelda til seljaren, kr ") + tusen(gjeld) + M(" (kroner ", " (kroner ") +
               IntegerToTekst(gjeld, FNynorsk) +
               M("), sikres med pant i eiendommen.", "), vert sikra med pant i eigedomen.");
    }
    // What the mortgage secures: the debt to the seller, or that there is none.
    if (kode == QLatin1String("PANT")) {
        // The same limit as in G514 and Hindring, so they agree on when there is a debt to secure.
        // Here its absence is stated in words.
        const int gjeld = N(QStringLiteral("514"));
        if (gjeld <= 0)
            return M(
                "Kjøpekontrakten har ingen gjeld til selger. Pantedokumentet har derfor ikke noe krav å sikre og "
                "skal ikke tinglyses.",
                "Kjøpekontrakten har inga gjeld til seljaren. Pantedokumentet har difor ikkje noko krav å sikre og "
                "skal ikkje tinglysast.");
        return M("Pantet sikrer panthavers krav på kr ", "Pantet sikrar kravet til panthavaren på kr ") + tusen(gjeld) +
               M(" (kroner ", " (kroner ") + IntegerToTekst(gjeld, FNynorsk) +
               M(") etter kjøpekontrakten, gjelden til selger, med tillegg av renter og omkostninger.",
                 ") etter kjøpekontrakten, gjelda til seljaren, med tillegg av renter og kostnader.");
    }
    // The rights reserved on the property, each with its holders.
    if (kode == QLatin1String("RETT"))
        return Rettigheter(FSentral.list(), FNynorsk).Kontrakt(flereKjopere());
    if (kode == QLatin1String("KJBE") || kode == QLatin1String("KJGE") || kode == QLatin1String("KJTI"))
        return kjoperOrd(kode);
    if (kode == QLatin1String("PFRA"))
        return frafallPerson();
    if (kode == QLatin1String("MOTT"))
        return arvOgGavePerMottaker();
    // The cast on the first term makes the whole addition long double, so three large amounts
    // cannot overflow int. The keys go along so that belop prints nothing when all three fields
    // are empty.
    if (kode == QLatin1String("2567"))
        return belop((long double)N(QStringLiteral("567")) + N(QStringLiteral("568")) + N(QStringLiteral("569")),
                     {QStringLiteral("567"), QStringLiteral("568"), QStringLiteral("569")});

    if (kode == QLatin1String("0001"))
        return !sg && beggeSelgere ? samtykke : QString();
    if (kode == QLatin1String("0002")) {
        const QDate d = tb::Clock::instance().now().date();
        return QString::number(d.day()) + QStringLiteral(". ") + NorskMaanedNavn(d.month()) + QLatin1Char(' ') +
               QString::number(d.year());
    }
    if (kode == QLatin1String("0003"))
        return !kg && medeier216 ? samtykke : QString();
    if (kode == QLatin1String("1101"))
        return T("1101") + (sg && beggeSelgere ? QStringLiteral(" ") + T("2110") : QString());
    if (kode == QLatin1String("1110"))
        return sg && beggeSelgere ? T("1110") : QString();
    // Codes 2110 and 3110 need a married seller and 119 set to "True". 7110 and 1111 below ask
    // only for the marriage, so they name the spouse even when the spouse does not sell.
    if (kode == QLatin1String("2110"))
        return sg && beggeSelgere ? T("2110") : QString();
    if (kode == QLatin1String("3110"))
        return sg && beggeSelgere ? sE : QString();
    if (kode == QLatin1String("4110"))
        return ektefelleBlokk(gift104, rp104, sE, M("Selgers ektefelle", "Seljars ektefelle"),
                              M("Selgers registrerte partner", "Seljars registrerte partnar"), false);
    if (kode == QLatin1String("5110"))
        return beggeSelgere ? ektefelleBlokk(gift104, rp104, sE, M("Selgers ektefelle", "Seljars ektefelle"),
                                             M("Selgers registrerte partner", "Seljars registrerte partnar"), false)
                            : QString();
    // The gift form of the block in 4110: the spouse's name stands above the title here.
    if (kode == QLatin1String("6110"))
        return ektefelleBlokk(gift104, rp104, sE, M("Givers ektefelle", "Givars ektefelle"),
                              M("Givers registrerte partner", "Givars registrerte partnar"), true);
    if (kode == QLatin1String("7110"))
        return sg ? sE : QString();
    if (kode == QLatin1String("8110"))
        return sg && beggeSelgere ? Dots(27) + CR + sE : QString();
    if (kode == QLatin1String("9110"))
        return sg ? T("4110") : QString();
    if (kode == QLatin1String("1111"))
        return sg ? T("2110") : QString();
    if (kode == QLatin1String("2111")) {
        if (!gift104 && !rp104)
            return QString();
        return Dots(25) + CR + sE + CR +
               (gift104 ? M("Eiers ektefelle", "Eigars ektefelle")
                        : M("Eiers registrerte partner", "Eigars registrerte partnar"));
    }
    if (kode == QLatin1String("3111")) {
        if (gift104)
            return M("med samtykke av ektefelle ", "med samtykke frå ektefelle ") + T("4110");
        if (rp104)
            return M("med samtykke av registrert partner ", "med samtykke frå registrert partnar ") + T("4110");
        return QString();
    }
    if (kode == QLatin1String("4111"))
        return sg && s116 ? T("5110") : QString();
    // Widows and widowers are included here and in 3112, unlike in 4111 and 6111, which need a
    // seller who is married or a registered partner.
    if (kode == QLatin1String("5111"))
        return gift104 || rp104 || enke104 ? T("5110") : QString();
    // Compares with "False", not with the absence of "True": an empty 119 prints nothing.
    if (kode == QLatin1String("6111"))
        return sg && V(QStringLiteral("119")) == QLatin1String("False") ? T("5110") : QString();
    if (kode == QLatin1String("1112"))
        return sg && beggeSelgere ? V(QStringLiteral("112")) : QString();
    if (kode == QLatin1String("2112"))
        return sg && s116 ? V(QStringLiteral("112")) : QString();
    if (kode == QLatin1String("3112"))
        return gift104 || rp104 || enke104 ? V(QStringLiteral("112")) : QString();
    if (kode == QLatin1String("1114"))
        return enke104 ? V(QStringLiteral("114")) : QString();
    if (kode == QLatin1String("1118"))
        return sg && s116 ? V(QStringLiteral("118")) : QString();
    if (kode == QLatin1String("1122"))
        return HentPoststed(V(QStringLiteral("122")));
    if (kode == QLatin1String("2122"))
        return V(QStringLiteral("122")) + QStringLiteral("  ") + HentPoststed(V(QStringLiteral("122")));
    if (kode == QLatin1String("1201"))
        return T("1201") + (kg && medeier216 ? T("2210") : QString());
    if (kode == QLatin1String("1210"))
        return kg && medeier216 ? T("1210") : QString();
    if (kode == QLatin1String("2210"))
        return kg && medeier216 ? T("2210") : QString();
    if (kode == QLatin1String("3210"))
        return kg && medeier216 ? kE : QString();
    if (kode == QLatin1String("4210"))
        return ektefelleBlokk(gift204, rp204, kE, M("Kjøpers ektefelle", "Kjøpars ektefelle"),
                              M("Kjøpers registrerte partner", "Kjøpars registrerte partnar"), false);
    if (kode == QLatin1String("5210"))
        return medeier216 ? ektefelleBlokk(gift204, rp204, kE, M("Kjøpers ektefelle", "Kjøpars ektefelle"),
                                           M("Kjøpers registrerte partner", "Kjøpars registrerte partnar"), false)
                          : QString();
    if (kode == QLatin1String("6210"))
        return medeier216 ? ektefelleBlokk(gift204, rp204, kE, M("Mottakers ektefelle", "Mottakars ektefelle"),
                                           M("Mottakers registrerte partner", "Mottakars registrerte partnar"), true)
                          : QString();
    if (kode == QLatin1String("7210"))
        return kg && medeier216 ? Dots(27) + CR + kE : QString();
    if (kode == QLatin1String("8210"))
        return ektefelleBlokk(gift204, rp204, kE, M("Forpakters ektefelle", "Forpaktars ektefelle"),
                              M("Forpakters registrerte partner", "Forpaktars registrerte partnar"), true);
    if (kode == QLatin1String("9210")) {
        if (!gift204 && !rp204)
            return QString();
        const QString start = gift204 ? M("Som ektefelle til ", "Som ektefelle til ")
                                      : M("Som registrert partner til ", "Som registrert partnar til ");
        // The line below is indented to suit the opening words: 28 blanks after the 18 characters
        // of "Som ektefelle til ", 37 after the 27 of the partner wording. "(kompanjong)" thus
        // starts ten characters past those words in both cases, so a change to either text needs a
        // change to its number.
        return start + T("1201") + M(" samtykker jeg i denne kontrakt", " samtykkjer eg i denne kontrakten") + CR +
               blanke(gift204 ? 28 : 37) + QStringLiteral("(kompanjong)") + CR + CR + CR + blanke(22) + Dots(29) + CR +
               blanke(33) + T("4210");
    }
    if (kode == QLatin1String("1211"))
        return kg ? T("2210") : QString();
    // For a buyer's spouse who is not a co-owner; 2210 and 3210 cover the one who is.
    if (kode == QLatin1String("2211"))
        return kg && !StrToBool(V(QStringLiteral("216"))) ? T("4210") : QString();
    if (kode == QLatin1String("1212"))
        return kg && medeier216 ? V(QStringLiteral("212")) : QString();
    if (kode == QLatin1String("1222"))
        return HentPoststed(V(QStringLiteral("222")));
    if (kode == QLatin1String("2222"))
        return V(QStringLiteral("222")) + QStringLiteral("  ") + HentPoststed(V(QStringLiteral("222")));

    // Properties
    const QString andel = M(", ideell andel ", ", ideell part ");
    // Each part brings its own comma, the first one too, so the result begins with ", Gnr." and is
    // meant to follow other text.
    const auto G = [&andel](const QString &p) {
        return EiendomDel(QStringLiteral(", Gnr. "), p, 1) + EiendomDel(QStringLiteral(", Bnr. "), p, 2) +
               EiendomDel(QStringLiteral(", Fnr. "), p, 3) + EiendomDel(QStringLiteral(", Snr. "), p, 4) +
               EiendomDel(andel, p, 5);
    };
    if (kode == QLatin1String("1300") || kode == QLatin1String("2300")) {
        QStringList linjer;
        for (const QString &p : eiendommer())
            linjer << eiendomLinje(p);
        // 2300 puts paragraph marks only between the properties, while 1300 ends each line with
        // one, the last included. Both are empty when the case has no property.
        if (kode == QLatin1String("2300"))
            return linjer.join(CR);
        QString ut;
        for (const QString &l : linjer)
            ut += l + CR;
        return ut;
    }
    if (kode == QLatin1String("3300")) {
        QStringList linjer;
        for (const QString &p : eiendommer())
            linjer << G(p) + M(" og er beliggende i ", " og ligg i ") + ItemPart(p, 10) + QStringLiteral(" kommune");
        return linjer.join(CR);
    }
    if (kode == QLatin1String("4300")) {
        QStringList navn;
        for (const QString &p : eiendommer())
            navn << ItemPart(p, 0);
        return navn.join(QStringLiteral(", "));
    }
    if (kode == QLatin1String("5300")) {
        const QStringList e = eiendommer();
        // Every property: no attachment is made for a long list.
        QStringList korte;
        for (const QString &p : e)
            korte << EiendomDel(QStringLiteral("Gnr. "), p, 1) + EiendomDel(QStringLiteral(", Bnr. "), p, 2) +
                         EiendomDel(QStringLiteral(", Fnr. "), p, 3) + EiendomDel(QStringLiteral(", Snr. "), p, 4);
        return korte.join(QStringLiteral(" / "));
    }
    // Several properties may lie in different municipalities, so one is named only when there is a
    // single property.
    if (kode == QLatin1String("6300")) {
        const QStringList e = eiendommer();
        return e.size() == 1 ? ItemPart(e.at(0), 10) : QString();
    }
    // Three columns set apart by tabs: parts 9 and 10, the numbers joined by hyphens, and the
    // share. Gnr. 45, Bnr. 2 gives "45-2"; an empty Fnr. or Snr. leaves out its hyphen as well.
    if (kode == QLatin1String("7300")) {
        QStringList linjer;
        const QString tab = QStringLiteral("\t");
        for (const QString &p : eiendommer())
            linjer << ItemPart(p, 9) + EiendomDel(QStringLiteral(" "), p, 10) + EiendomDel(tab, p, 1) +
                          EiendomDel(QStringLiteral("-"), p, 2) + EiendomDel(QStringLiteral("-"), p, 3) +
                          EiendomDel(QStringLiteral("-"), p, 4) + EiendomDel(tab, p, 5);
        return linjer.join(CR);
    }
    // The codes ending in 301 look only at the first property, under key 300. When it is empty,
    // 3301 and 4301 give a dotted line to fill in by hand and the others an empty text.
    const QString e0 = V(QStringLiteral("300"));
    if (kode == QLatin1String("1301")) {
        if (e0.isEmpty())
            return QString();
        // Part 13 of the property finds the office's row. Its part 3 is the post code, which is
        // printed and also used to look up the postal place.
        const QString r = HentSkatteFogd(ItemPart(e0, 13));
        return ItemPart(r, 0) + CR + ItemPart(r, 2) + CR + ItemPart(r, 3) + QLatin1Char(' ') +
               HentPoststed(ItemPart(r, 3));
    }
    if (kode == QLatin1String("2301")) {
        if (e0.isEmpty())
            return QString();
        // Laid out as in 1301, but this row has one more address line, so its post code is part 4.
        const QString r = HentSorenskriver(ItemPart(e0, 11));
        return ItemPart(r, 0) + CR + ItemPart(r, 2) + CR + ItemPart(r, 3) + CR + ItemPart(r, 4) + QLatin1Char(' ') +
               HentPoststed(ItemPart(r, 4));
    }
    if (kode == QLatin1String("3301"))
        return e0.isEmpty() ? Dots(12) : ItemPart(e0, 12);
    if (kode == QLatin1String("4301"))
        return e0.isEmpty() ? Dots(12) : ItemPart(e0, 10);
    if (kode == QLatin1String("5301"))
        return e0.isEmpty() ? QString() : HentFylke(ItemPart(e0, 7));
    if (kode == QLatin1String("6301"))
        return e0.isEmpty()
                   ? QString()
                   : ItemPart(e0, 6) + QStringLiteral(", ") + ItemPart(e0, 7) + QLatin1Char(' ') + ItemPart(e0, 8);
    if (kode == QLatin1String("1356"))
        return BoolToStr(V(QStringLiteral("356")) == QLatin1String("Selger"));
    if (kode == QLatin1String("2356"))
        return BoolToStr(V(QStringLiteral("356")) == QStringLiteral("Kjøper"));
    // Key 360 under four conditions: 1360 asks for a married seller and 2360 for a married buyer,
    // 3360 for a buyer whose spouse is no co-owner, and 4360 for a seller whose spouse is recorded
    // as not selling.
    if (kode == QLatin1String("1360"))
        return sg ? V(QStringLiteral("360")) : QString();
    if (kode == QLatin1String("2360"))
        return kg ? V(QStringLiteral("360")) : QString();
    if (kode == QLatin1String("3360"))
        return kg && !StrToBool(V(QStringLiteral("216"))) ? V(QStringLiteral("360")) : QString();
    if (kode == QLatin1String("4360"))
        return sg && V(QStringLiteral("119")) == QLatin1String("False") ? V(QStringLiteral("360")) : QString();

    // Amounts
    const long double sum512 =
        (long double)N(QStringLiteral("512")) + N(QStringLiteral("513")) + N(QStringLiteral("514"));
    // The keys behind sum512, for belop to see whether any of them was filled in. They must match
    // the terms of the sum.
    const QStringList noklerSum512 = {QStringLiteral("512"), QStringLiteral("513"), QStringLiteral("514")};
    if (kode == QLatin1String("1512"))
        return belop(sum512, noklerSum512);
    if (kode == QLatin1String("2512")) {
        // The sum of 512 to 514 is scaled by 501 over 507: a sum of 400 000 with 1 500 000 under
        // 501 and 2 000 000 under 507 gives 300 000. A zero or empty 507 cannot divide and prints
        // nothing. Multiplying first in long double keeps the fraction.
        const int n507 = N(QStringLiteral("507"));
        if (n507 == 0)
            return QString();
        return belop(sum512 * N(QStringLiteral("501")) / n507, noklerSum512);
    }
    // No seller debt is no amount to spell.
    if (kode == QLatin1String("1514"))
        return N(QStringLiteral("514")) > 0 ? IntegerToTekst(N(QStringLiteral("514")), FNynorsk) : QString();
    if (kode == QLatin1String("1515"))
        return belop((long double)N(QStringLiteral("515")) + N(QStringLiteral("523")),
                     {QStringLiteral("515"), QStringLiteral("523")});
    if (kode == QLatin1String("1561")) {
        if (!StrToBool(V(QStringLiteral("561"))))
            return QString();
        return (flereKjopere() ? M("Mottakerne krever", "Mottakarane krev") : M("Mottaker krever", "Mottakaren krev")) +
               M(" fratrekk for betalt dokumentavgift i eventuell beregnet arveavgift i henhold til "
                 "arveavgiftslovens §20.",
                 " frådrag for betalt dokumentavgift i eventuell utrekna arveavgift etter arveavgiftslova §20.");
    }
    // The amount is shown only when the buyer is the party stored under 356; a seller who pays
    // leaves the field empty.
    if (kode == QLatin1String("1570"))
        return V(QStringLiteral("356")) == QStringLiteral("Kjøper")
                   ? belop(N(QStringLiteral("570")), {QStringLiteral("570")})
                   : QString();

    // The office
    if (kode == QLatin1String("1900")) {
        // The user's name has its own line only when there is one, so the block does not start
        // with an empty line. Unlike most texts here, this one breaks its lines with CRLF.
        const QString navn = brukerNavn();
        QString ut = navn.isEmpty() ? QString() : navn + CRLF;
        if (tb::fs::isFile(tb::Paths::officeFile()))
            ut += kontorVerdi(QStringLiteral("KtrNavn")) + CRLF + kontorVerdi(QStringLiteral("KtrAdresse")) + CRLF +
                  kontorVerdi(QStringLiteral("KtrPostNr")) + QLatin1Char(' ') +
                  kontorVerdi(QStringLiteral("KtrPostSted"));
        return ut;
    }
    if (kode == QLatin1String("1901")) {
        const QString navn = brukerNavn();
        return navn.isEmpty() ? Dots(13) : navn;
    }
    if (kode == QLatin1String("1902") || kode == QLatin1String("1905")) {
        const QString v =
            kontorVerdi(kode == QLatin1String("1902") ? QStringLiteral("KtrNavn") : QStringLiteral("KtrPostSted"));
        // The blank after the points belongs to the dotted line alone; a stored office value is
        // printed without it.
        return v.isEmpty() ? Dots(13) + QLatin1Char(' ') : v;
    }
    return QString();
}

// Answers for the tick boxes as the text of a truth value. funnet tells an unknown code from a
// known one with an empty answer: only the unknown one makes LagBokmerkeInnhold fall back to the
// plain key.
QString FieldEngine::tabellB(const QString &kode, bool &funnet) const
{
    funnet = true;
    const bool sg = selgerGift();
    const QString s104 = status(QStringLiteral("104"));
    const QString v116 = V(QStringLiteral("116"));
    auto tf = [](bool b) { return BoolToStr(b); };
    if (kode == QLatin1String("1104"))
        return sg ? QStringLiteral("True") : QString();
    if (kode == QLatin1String("2104"))
        return tf(!sg);
    if (kode == QLatin1String("3104"))
        return tf(s104 == QLatin1String("Ugift"));
    if (kode == QLatin1String("4104"))
        return tf(s104 == QLatin1String("Separert") || s104 == QLatin1String("Skilt"));
    if (kode == QLatin1String("5104"))
        return tf(s104 == QLatin1String("Enke/enkemann"));
    if (kode == QLatin1String("6104"))
        return tf(s104 == QLatin1String("Registrert partner"));
    // 1116 and 2116 are the yes and no boxes of one question, put only to a married seller. For
    // such a seller exactly one is true; for others both are empty.
    if (kode == QLatin1String("1116"))
        return sg ? tf(v116 == QLatin1String("True")) : QString();
    if (kode == QLatin1String("2116"))
        return sg ? tf(v116 != QLatin1String("True")) : QString();
    if (kode == QLatin1String("1120"))
        return tf(V(QStringLiteral("120")) == QStringLiteral("Særeie"));
    if (kode == QLatin1String("2120"))
        return tf(V(QStringLiteral("120")) == QLatin1String("Felleseie"));
    if (kode == QLatin1String("3120"))
        return tf(V(QStringLiteral("120")) == QLatin1String("Uskiftebo"));
    // The shared-home pair matters only when the seller is married and 116 is not "True";
    // otherwise both texts are empty. An empty 140 ticks the no box, 2140.
    if (kode == QLatin1String("1140") || kode == QLatin1String("2140")) {
        if (!sg || v116 == QLatin1String("True"))
            return QString();
        const bool felles = V(QStringLiteral("140")) == QLatin1String("True");
        return tf(kode == QLatin1String("1140") ? felles : !felles);
    }
    if (kode == QLatin1String("1204"))
        return kjoperGift() ? QStringLiteral("True") : QString();
    if (kode == QLatin1String("2204"))
        return tf(!kjoperGift());
    if (kode == QLatin1String("1353"))
        return tf(V(QStringLiteral("353")) == QLatin1String("True"));
    if (kode == QLatin1String("2353"))
        return tf(V(QStringLiteral("353")) != QLatin1String("True"));
    if (kode == QLatin1String("1356"))
        return tf(V(QStringLiteral("356")) == QLatin1String("Selger"));
    if (kode == QLatin1String("2356"))
        return tf(V(QStringLiteral("356")) == QStringLiteral("Kjøper"));
    if (kode == QLatin1String("1608"))
        return tf(N(QStringLiteral("608")) > 0);
    funnet = false;
    return QString();
}

// Gives one part of a property record, kkk being the property's key and pp the part as two digits:
// "30010" asks for part 10 of property 300. If pp is no number the text is empty.
QString FieldEngine::tabellP(const QString &Doknavn, const QString &kkk, const QString &pp) const
{
    int del = 0;
    if (!TryStrToInt(pp, del))
        return QString();
    const QString v = V(kkk);
    auto dok = [&Doknavn](const char *navn) { return Doknavn.compare(QLatin1String(navn), Qt::CaseInsensitive) == 0; };
    // Once the case holds key 305, Dok31 refers to an attachment. The first property's part 10
    // then carries the reference, and the other fields tested below stay empty so that none of the
    // list is printed twice.
    const bool dok31Vedlegg = dok("Dok31.doc") && FSentral.contains(QStringLiteral("305"));
    if ((del >= 1 && del <= 5) || del == 9)
        return dok31Vedlegg ? QString() : ItemPart(v, del);
    if (del == 10) {
        if (dok31Vedlegg)
            return kkk == QLatin1String("300") ? M("Se vedlegg", "Sjå vedlegg") : QString();
        QString ut = ItemPart(v, 10);
        if (dok("Dok8.doc") && kkk == QLatin1String("304"))
            ut += FSentral.contains(QStringLiteral("304")) ? QStringLiteral("4") : QStringLiteral("3");
        if (dok("Dok27.doc") && kkk == QLatin1String("306"))
            ut += FSentral.contains(QStringLiteral("306")) ? QStringLiteral("3") : QStringLiteral("2");
        return ut;
    }
    // 20 and 99 are not parts of the record but derived texts: the county found from part 7, and a
    // full line with name, numbers and address.
    if (del == 20)
        return HentFylke(ItemPart(v, 7));
    if (del == 99) {
        if (dok("Dok33.doc") && FSentral.contains(QStringLiteral("301")))
            return kkk == QLatin1String("300") ? M("Se vedlegg", "Sjå vedlegg") : QString();
        // Without this an unused property row would print the bare labels "Gnr." and "Bnr.".
        if (v.isEmpty())
            return QString();
        return ItemPart(v, 0) + QStringLiteral(", Gnr. ") + ItemPart(v, 1) + QStringLiteral(", Bnr. ") +
               ItemPart(v, 2) + QStringLiteral(", ") + ItemPart(v, 7) + QLatin1Char(' ') + ItemPart(v, 8);
    }
    return ItemPart(v, del);
}

// Sends a long code, less its first character, to the place that answers it. "0PSEL" becomes PSEL
// in tabellD, "11104" becomes 1104 in tabellB, and "30010" is property 300, part 10.
QString FieldEngine::LagBokmerkeInnhold(const QString &Doknavn, const QString &Bokmerke) const
{
    // The length must be tested first: a four-character name is a template even when it begins
    // with 0 or 1, the digits that otherwise choose a table.
    if (Bokmerke.size() == 4)
        return VanligKobling(Bokmerke);
    if (Bokmerke.startsWith(QLatin1Char('0')))
        return tabellD(Bokmerke.mid(1));
    if (Bokmerke.startsWith(QLatin1Char('1'))) {
        bool funnet = false;
        const QString t = tabellB(Bokmerke.mid(1), funnet);
        // A box code that tabellB does not know stands for its plain key: "11104" would fall back
        // to 104.
        return funnet ? t : U(Bokmerke.mid(2));
    }
    return tabellP(Doknavn, Bokmerke.left(3), Bokmerke.mid(3, 2));
}

// The sums that take in the assessed inheritance and gift. Both are held as long double, so the
// additions below are not done in int.
QString FieldEngine::spesialSum(const QString &kode) const
{
    const long double arv = N(QStringLiteral("SI.VurderingArvGave.Arv"));
    const long double gave = N(QStringLiteral("SI.VurderingArvGave.Gave"));
    const QString kArv = QStringLiteral("SI.VurderingArvGave.Arv"), kGave = QStringLiteral("SI.VurderingArvGave.Gave");
    if (kode == QLatin1String("1528arv"))
        return belop(arv, {kArv});
    if (kode == QLatin1String("1528gave"))
        return belop(gave, {kGave});
    if (kode == QLatin1String("1528arvgaveaasete"))
        return belop(N(QStringLiteral("502")) + arv + gave, {QStringLiteral("502"), kArv, kGave});
    // 1528andelsaereie
    int d = 1;
    if (!TryStrToInt(V(QStringLiteral("507")), d))
        d = 1;
    // Zero cannot divide. Otherwise the result is a percentage: 200 000 under 526 with 100 000
    // inheritance and 100 000 gift, over 800 000 under 507, gives 50.
    if (d == 0)
        return QString();
    return ToDesimalerVisNull(double((N(QStringLiteral("526")) + arv + gave) / d * 100));
}

QString FieldEngine::kjoperOrd(const QString &kode) const
{
    const bool flere = flereKjopere();
    if (kode == QLatin1String("KJTI"))
        return flere ? M("Kjøpere:", "Kjøparar:") : M("Kjøper:", "Kjøpar:");
    // Only bokmål has a genitive here. In Nynorsk KJGE drops through to the last line and gives
    // the same word as KJBE.
    if (kode == QLatin1String("KJGE") && !FNynorsk)
        return flere ? M("kjøpernes", "") : M("kjøperens", "");
    return flere ? M("kjøperne", "kjøparane") : M("kjøperen", "kjøparen");
}

// Who pays the costs: the party as stored, plural where two buy or both
// spouses sell.
QString FieldEngine::betaler() const
{
    const QString v = V(QStringLiteral("356"));
    if (v == QStringLiteral("Kjøper") && flereKjopere())
        return M("Kjøperne", "Kjøparane");
    // Uses ektefelleSelger, so the plural goes with the list of sellers in the same document, also
    // when 119 is empty.
    if (v == QLatin1String("Selger") && ektefelleSelger())
        return M("Selgerne", "Seljarane");
    return U(QStringLiteral("356"));
}

QString FieldEngine::frafallPerson() const
{
    // V has already chosen the row: the copy's own person, or in a base copy the first who waives
    // the right in question.
    const QString rad = V(QStringLiteral("400"));
    const QString navn = (ItemPart(rad, 1).trimmed() + QLatin1Char(' ') + ItemPart(rad, 0).trimmed()).trimmed();
    // Nobody who waives: the name is written by hand.
    if (navn.isEmpty())
        return QString(43, QLatin1Char('.'));
    const QString adresse = Erklaeringer::Adresse(ItemPart(rad, 2), ItemPart(rad, 3));
    // The address stands as an insertion after the name, so a comma closes it. With the name alone
    // there is none.
    return adresse.isEmpty() ? navn : navn + QStringLiteral(", ") + adresse + QLatin1Char(',');
}

// Splits the inheritance and the gift among the receivers, one line each. When neither amount is
// filled in there is nothing to split and the text is empty, while a typed 0 still gives the
// lines.
QString FieldEngine::arvOgGavePerMottaker() const
{
    const QString kArv = QStringLiteral("SI.VurderingArvGave.Arv"), kGave = QStringLiteral("SI.VurderingArvGave.Gave");
    if (V(kArv).trimmed().isEmpty() && V(kGave).trimmed().isEmpty())
        return QString();
    const QList<Part> mottakere = kjopere();
    // Each receiver's part of the whole by the buyers' shares; equal parts
    // where the shares do not make up the whole.
    QList<long double> del;
    for (const Part &p : mottakere) {
        long long t = 1, n = 1;
        // A lone receiver keeps 1/1 whatever the share says. With several, a share that cannot be
        // read counts as 0, which pulls the sum away from 1 and leads to the equal split below.
        if (mottakere.size() > 1 && !Eierandeler::LesBrok(p.andel, t, n))
            t = 0;
        // The cast must come before the division, or 1/2 would be cut to 0 as whole numbers.
        del << (long double)t / n;
    }
    long double sum = 0;
    for (long double d : del)
        sum += d;
    // Compared with a small margin, because fractions such as 1/3 are not exact in floating point.
    // Shares of 1/2 and 1/4 add up to 0.75, so both receivers then get half.
    if (std::fabs(double(sum - 1)) > 1e-9)
        for (long double &d : del)
            d = 1.0L / del.size();

    // Rounds each part to whole kroner and gives the last receiver what remains, so the lines add
    // up to the total. 100 in three equal parts becomes 33, 33 and 34; 100 001 in two becomes 50
    // 000, as the half rounds to even, and 50 001.
    auto fordel = [&del](long long total) {
        QList<long long> ut;
        long long rest = total;
        for (qsizetype i = 0; i < del.size(); ++i) {
            const long long v = i + 1 == del.size() ? rest : (long long)tb::roundHalfEven(total * del[i]);
            ut << v;
            rest -= v;
        }
        return ut;
    };
    const QList<long long> arv = fordel(N(kArv)), gave = fordel(N(kGave));
    QStringList linjer;
    for (qsizetype i = 0; i < mottakere.size(); ++i)
        linjer << partLinje(mottakere[i], mottakere.size() == 1) + M(": arv kr ", ": arv kr ") +
                      Tusenskille(double(arv[i]), true) + M(", gave kr ", ", gåve kr ") +
                      Tusenskille(double(gave[i]), true);
    return linjer.join(CR);
}

// Returns the reason why a document is not to be made, as text for the user; an empty text means
// nothing stands in the way. An empty 514 counts as no debt, since N reads it as 0.
QString FieldEngine::Hindring(const QString &Doknavn) const
{
    const bool pant = Doknavn.compare(QLatin1String("Dok27.doc"), Qt::CaseInsensitive) == 0 ||
                      Doknavn.compare(QLatin1String("Dok46.doc"), Qt::CaseInsensitive) == 0;
    if (pant && N(QStringLiteral("514")) <= 0)
        return QStringLiteral("Saken har ingen gjeld til selger (\"Gjeld til selger (panteobligasjon)\" er 0 under "
                              "Verdier/oppgjør). Pantedokumentet sikrer gjelden til selger, så det har ikke noe krav å "
                              "sikre og blir ikke laget.\r\n\r\nFører du inn gjeld til selger, kan du åpne dokumentet "
                              "her igjen.");
    return QString();
}

// Prints a sum only if at least one of the fields behind it has content. A typed 0 is thus shown
// as 0, while a sum of fields nobody filled in leaves the place empty instead of claiming kr 0.
QString FieldEngine::belop(long double v, const QStringList &keys) const
{
    for (const QString &k : keys)
        if (!V(k).trimmed().isEmpty())
            return Tusenskille(double(v), true);
    return QString();
}

QString FieldEngine::TekstForKode(const QString &Doknavn, const QString &Kode) const
{
    // Special codes are longer than four characters, so they have to be picked out before the test
    // on length.
    const bool spesial = kSpesialKoder.contains(Kode);
    QString tekst;
    if (spesial) {
        tekst = spesialSum(Kode);
    } else if (Kode.size() < 5) {
        // The same cut as in LagBokmerkeListe: the key follows the first character, so "1101"
        // reads 101.
        const QString key = Kode.mid(1, 3);
        // An amount prints grouped, 0 as 0; a text that is no whole number
        // prints nothing.
        int n = 0;
        tekst = key == QLatin1String("356") ? betaler()
                : !ErBelop(key)             ? U(key)
                : TryStrToInt(V(key), n)    ? Tusenskille(n, true)
                                            : QString();
    } else {
        tekst = LagBokmerkeInnhold(Doknavn, Kode.mid(1));
    }

    // Word forms take amounts as plain whole numbers, except the forms whose
    // amounts are read by people: the mortgage attachments and the gift notice.
    static const QStringList medTusenskille = {QStringLiteral("Dok46.doc"), QStringLiteral("Dok47.doc"),
                                               QStringLiteral("Dok33.doc")};
    // Relies on FDokErSkjema from LagBokmerkeListe. Special codes keep their formatted text in
    // forms too.
    if (FDokErSkjema && !spesial && !medTusenskille.contains(Doknavn, Qt::CaseInsensitive)) {
        // A long code carries its key in the last three characters: "001512" counts as an amount
        // because of 512.
        if (ErBelop(Kode.size() < 5 ? Kode.mid(1, 3) : Kode.right(3))) {
            QString plain = tekst;
            plain.remove(NorskTusenskille).remove(QLatin1Char(' '));
            const double tall = myStrToFloat(plain, 0);
            // Text that is no number reads as 0 and is left alone, so an amount spelled out in
            // words by code 1514 survives, and so does a plain 0.
            if (tall != 0)
                tekst = QString::number(static_cast<long long>(tb::roundHalfEven(static_cast<long double>(tall))));
        }
    }
    return tekst;
}

// ---------------------------------------------------------------------------
// The transfer

void FieldEngine::loggLinje(const QString &tekst)
{
    // The newest line stands first. The callback is optional and gets just the new line, not the
    // whole log.
    Logg.prepend(tekst);
    if (logChanged)
        logChanged(tekst);
}

void FieldEngine::LeggTilFeltILogg(const QString &Bokmerke)
{
    // Tells the user by group name which field the document lacked. A code in two selected groups
    // is logged under both names. Codes without a group, those in FListeMedUansett, leave no line.
    for (qsizetype i = 0; i < FListeMulige.size(); ++i) {
        if (!FValgt.value(i))
            continue;
        const QStringList deler = FListeMulige.at(i).split(QLatin1Char(';'));
        for (const QString &kode : deler.mid(2)) {
            if (kode == Bokmerke)
                loggLinje(QStringLiteral("Kl. ") + klokke() + QStringLiteral(",Feltet <") + deler.value(1) +
                          QStringLiteral("> er fjernet fra dokumentet. ID: ") + Bokmerke);
        }
    }
}

void FieldEngine::ImporterSentraleData(const QString &Doknavn, MyWordInterface &word, KopiereDataDialog *progress)
{
    // Kept so the end can tell whether this run logged anything; lines from earlier runs stay in
    // the log.
    const qsizetype linjerFor = Logg.size();
    const QString koder = GenererValgteBokMerker();
    tb::KeyValueList navnebytter(tb::TextFile::splitLines(LagAlias()));
    // Each code in the list ends with a semicolon, so the count of semicolons is the count of
    // codes.
    const int antall = int(koder.count(QLatin1Char(';')));
    if (progress) {
        progress->SetProgresjonTekst(progress->Tekst() + QStringLiteral(" (%d av %d)"));
        progress->SetProgresjonMax(antall);
    }

    // The document's bookmarks, read once.
    QSet<QString> bokmerker;
    // Held in lower case because Word does not tell bookmark names apart by case. Reading them
    // once saves a call to Word for each code.
    for (const QString &b : word.HentAlleBokmerker(false))
        bokmerker.insert(b.toLower());

    for (const QString &kode : koder.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (progress)
            progress->ProgresjonNeste();
        const QString tekst = TekstForKode(Doknavn, kode);
        QString navn = QStringLiteral("SI") + kode;
        // Bookmarks are normally called "SI" and the code, such as SI1101. A document with names
        // of its own gets them from the alias list, and an empty alias leaves the standard name.
        if (!navnebytter.lines().isEmpty() && navnebytter.contains(navn)) {
            const QString ny = navnebytter.value(navn);
            if (!ny.isEmpty()) {
                navn = ny;
                navnebytter.remove(navn);
            }
        }
        // A bookmark the document does not have is no error: it is logged and the import goes on
        // with the next code.
        if (!bokmerker.contains(navn.toLower())) {
            LeggTilFeltILogg(navn.mid(2));
            continue;
        }
        try {
            if (FDokErSkjema) {
                // Six characters with "1" in second place are the codes LagBokmerkeInnhold sends
                // to tabellB, so their text is a truth value and the field a tick box. The two
                // tests have to change together.
                if (kode.size() == 6 && kode.at(1) == QLatin1Char('1'))
                    word.SettKryssSkjema(navn, StrToBool(tekst));
                else
                    word.SettTekstSkjema(navn, tekst);
            } else {
                word.SettTekstDokument(navn, tekst, Kommentar, navn);
            }
        } catch (const tb::word::EOleException &e) {
            // A bookmark that lay inside a range filled before it is gone
            // with that range: it counts as missing, as a fresh look-up
            // would have found.
            if (e.errorCode() != tb::word::err::MemberMissing)
                throw;
            // Taken out of the set so that a later code with the same bookmark is logged at once,
            // without another failing call to Word. Any other error is thrown on and ends the
            // import, with the codes written so far left in the document.
            bokmerker.remove(navn.toLower());
            LeggTilFeltILogg(navn.mid(2));
        }
    }
    // The log has not grown, so no field was reported as absent, and one line confirms the run.
    if (Logg.size() == linjerFor)
        loggLinje(QStringLiteral("Kl. ") + klokke() + QStringLiteral(",") + QStringLiteral(" Eksport OK"));
}
