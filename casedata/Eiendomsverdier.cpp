/*
 * Keeps the list of property value records in order and adds, changes, splits, removes and sums
 * them. A record is found by its ID through indeks, and an unknown ID leaves the list as it is.
 * New records take their ID from nesteId, which looks at the list as it stands, so records added
 * in a loop must be appended one by one before the next ID is asked for. The accounting import and
 * the transfer of older figures both fill a copy of the object and move it back at the end, so an
 * overflow on the way leaves the list untouched.
 */
#include "Eiendomsverdier.h"

#include "CheckedMath.h"
#include "SentralData.h"
#include "Konvertering.h"

#include <algorithm>

namespace tb {

// The search starts at 0, so the result is at least 1 and never the 0 that the object dialog uses
// for a cancelled edit. IDs 1, 2 and 5 give 6; once 5 is deleted the next is 3, so the number of a
// deleted last object can come back.
std::int32_t Eiendomsverdier::nesteId() const
{
    std::int32_t h = 0;
    for (const Verdier2020 &v : liste)
        h = std::max(h, v.ID);
    // Raises EIntOverflow when the highest ID is already 2147483647, so callers that add objects
    // must be ready for it.
    return checkedAdd(h, 1);
}

qsizetype Eiendomsverdier::indeks(std::int32_t id) const
{
    for (qsizetype i = 0; i < liste.size(); ++i)
        if (liste.at(i).ID == id)
            return i;
    return -1;
}

void Eiendomsverdier::sorter()
{
    // The sort is stable: objects equal on all three keys keep their order, so rows don't swap
    // places from one rebuild to the next.
    std::stable_sort(liste.begin(), liste.end(), [](const Verdier2020 &a, const Verdier2020 &b) {
        if (a.NARINGSTYPE != b.NARINGSTYPE)
            return a.NARINGSTYPE < b.NARINGSTYPE;
        // Compares character codes, not numbers: "1a)" comes before "2a)", but a text starting
        // with "10)" would also come before "2)".
        const int c = QString::compare(a.KOSTPRISOPPGAVE, b.KOSTPRISOPPGAVE, Qt::CaseSensitive);
        if (c != 0)
            return c < 0;
        // Within the same group the larger amount comes first, 900 before 500.
        return a.FULLVERDI > b.FULLVERDI;
    });
}

namespace {

// Fields not set here keep the defaults of Verdier2020.
Verdier2020 objekt(std::int32_t id, int naringstype, const QString &gruppe)
{
    Verdier2020 v;
    v.ID = id;
    v.NARINGSTYPE = naringstype;
    v.KOSTPRISOPPGAVE = gruppe;
    return v;
}

// The objects' amounts in the field, added with an overflow check.
std::int32_t summer(const QList<Verdier2020> &liste, std::int32_t Verdier2020::*felt)
{
    // The check is made at each addition, not on the final total: 2147483647, 1 and -5 raise at
    // the second step although the whole sum would fit.
    std::int32_t s = 0;
    for (const Verdier2020 &v : liste)
        s = checkedAdd(s, v.*felt);
    return s;
}

} // namespace

// Appends without looking at what the list already holds; the caller decides when the set is
// wanted.
void Eiendomsverdier::leggTilStandardsett()
{
    static const struct {
        int naringstype;
        const char16_t *gruppe;
    } standard[] = {
        {0, u"1a) Jord, gr\u00f8fter mv"},
        {0, u"2a) V\u00e5ningshus"},
        {0, u"2b) K\u00e5rbolig"},
        {0, u"4a) Husdyrbygg (over 20 \u00e5r)"},
        {0, u"4b) Driftsbygning 1"},
        {1, u"1) Skog og grunn"},
        {1, u"2) Festegrunn"},
        {2, u"1) Annet"},
    };
    // nesteId is asked again for each object, after the previous one is in the list, so an empty
    // list gets IDs 1 to 8.
    for (const auto &s : standard)
        liste << objekt(nesteId(), s.naringstype, QString::fromUtf16(s.gruppe));
}

// The record is not put in the list and its ID is not reserved: two calls with no append between
// them return the same ID.
Verdier2020 Eiendomsverdier::nyttObjekt() const
{
    return objekt(nesteId(), 0, QString());
}

void Eiendomsverdier::erstatt(const Verdier2020 &endret)
{
    const qsizetype i = indeks(endret.ID);
    if (i < 0)
        return;
    // The stored record is read before it is overwritten, so these two fields survive whatever the
    // caller's record holds in them.
    Verdier2020 v = endret;
    v.GEVINST = liste.at(i).GEVINST;
    v.AREAL = liste.at(i).AREAL;
    liste[i] = v;
}

void Eiendomsverdier::splitt(std::int32_t id, const Verdier2020 &utskilt)
{
    const qsizetype i = indeks(id);
    if (i < 0)
        return;
    // The reduction is worked out on a copy. Both subtractions and nesteId can raise, and they all
    // run before the list is written.
    Verdier2020 gammel = liste.at(i);
    // 1000 less 300 leaves 700. 1000 less 1500 leaves 0, while the new object still gets the full
    // 1500.
    gammel.FULLVERDI = std::max(0, checkedSub(gammel.FULLVERDI, utskilt.FULLVERDI));
    gammel.SALDOVERDI = std::max(0, checkedSub(gammel.SALDOVERDI, utskilt.SALDOVERDI));
    Verdier2020 ny = utskilt;
    ny.ID = nesteId();
    ny.AREAL = gammel.AREAL;
    // These start at zero on the new object; the old object keeps its own.
    ny.PAAKAASTNING = 0;
    ny.GEVINST = 0;
    ny.PRINT_SALDO = 0;
    // The index is valid only until the sort moves the objects, so the old record is written back
    // first.
    liste[i] = gammel;
    liste << ny;
    sorter();
}

void Eiendomsverdier::slett(std::int32_t id)
{
    const qsizetype i = indeks(id);
    if (i >= 0)
        liste.removeAt(i);
}

// Goes through the table post by post and scans all the lines for each, so several lines for one
// post become one object: "POST3-A1a=100" and "POST3-A1a=50" give a single object of 150. Posts
// outside the table are ignored. Objects from an earlier import are not looked for, so a second
// run adds them again.
int Eiendomsverdier::importerFraRegnskap(const QStringList &importLinjer)
{
    static const struct {
        const char *post;
        int naringstype;
        const char16_t *gruppe;
    } poster[] = {
        {"POST3-A1a", 0, u"1a) Jord, gr\u00f8fter mv"},
        {"POST3-A1b", 0, u"1b) Melkekvote"},
        {"POST3-A1c", 0, u"1c) Veier, steingjerder mv"},
        {"POST3-A1d", 0, u"1d) Festeavgifter, tomter o.l."},
        {"POST3-A2a", 0, u"2a) V\u00e5ningshus"},
        {"POST3-A2b", 0, u"2b) K\u00e5rbolig"},
        {"POST3-A2c", 0, u"2c) Ikke avskrivbare arb.boliger og utleiehytter"},
        {"POST3-A2g", 0, u"2g) Andre ikke-avskrivbare bygninger"},
        {"POST3-A3a", 0, u"3a) Fast vannledning til driftsbygninger"},
        {"POST3-A3c", 0, u"3c) Annet avskrivbart anlegg"},
        {"POST3-A4a", 0, u"4a) Husdyrbygg (over 20 \u00e5r)"},
        {"POST3-A4b", 0, u"4b) Driftsbygning 1"},
        {"POST3-B1", 1, u"1) Skog og grunn"},
        {"POST3-B2", 1, u"2) Festegrunn"},
        {"POST3-B4", 1, u"4) Hytter mv."},
        {"POST3-B6", 1, u"6) Driftsbygning 1"},
        {"POST3-B8", 1, u"8) Fast teknisk utstyr i driftsbygning"},
        {"POST3-C1", 2, u"1) Annen fast eiendom (ikke jord/skog) 1"},
        {"POST3-C3", 2, u"3) Annen fast eiendom (ikke jord/skog) 3"},
    };
    Eiendomsverdier ny = *this; // all or nothing
    int lagtTil = 0;
    for (const auto &p : poster) {
        const QString navn = QString::fromLatin1(p.post);
        std::int32_t sum = 0;
        for (const QString &l : importLinjer) {
            // The name is everything before the first equals sign and must match exactly, case and
            // spaces included.
            const qsizetype eq = l.indexOf(u'=');
            if (eq < 0 || l.left(eq) != navn)
                continue;
            sum = checkedAdd(sum, myStrToInt(l.mid(eq + 1), 0));
        }
        // Lines that cancel out, such as 100 and -100, give no object, and neither does a negative
        // sum.
        if (sum <= 0)
            continue;
        // The ID must come from the copy, which already holds the objects added in this run;
        // asking the original list would give them all the same ID.
        Verdier2020 v = objekt(ny.nesteId(), p.naringstype, QString::fromUtf16(p.gruppe));
        v.SALDOVERDI = sum;
        v.IMPORTERT = true;
        ny.liste << v;
        ++lagtTil;
    }
    ny.sorter();
    *this = std::move(ny);
    return lagtTil;
}

// Each row of the table makes its own object, even where rows share a group: fields 581 and 582
// become two separate "4) Utleiehytter mv." objects.
int Eiendomsverdier::overforGamleTall(const SentralData &sentral)
{
    static const struct {
        int naringstype;
        const char16_t *gruppe;
        const char *full;
        const char *saldo;
        const char *ikkeNaring;
    } rader[] = {
        {0, u"2a) V\u00e5ningshus", "580", "SI.SaldoVerdi.EgenBolig", nullptr},
        {0, u"2b) K\u00e5rbolig", "SI.SpesifikasjonFastEiendom.KarBolig", "SI.SaldoVerdi.KarBolig", nullptr},
        {1, u"4) Utleiehytter mv.", "581", "SI.SaldoVerdi.EgenHytte1", nullptr},
        {1, u"4) Utleiehytter mv.", "582", "SI.SaldoVerdi.EgenHytte2", nullptr},
        {1, u"4) Utleiehytter mv.", "583", "SI.SaldoVerdi.EgenHytte3", nullptr},
        {0, u"2d) Stabbur, seterhus mv", "584", "SI.SaldoVerdi.AndreBoliger1", nullptr},
        {0, u"2d) Stabbur, seterhus mv", "585", "SI.SaldoVerdi.AndreBoliger2", nullptr},
        {0, u"2d) Stabbur, seterhus mv", "586", "SI.SaldoVerdi.AndreBoliger3", nullptr},
        {0, u"4a) Husdyrbygg (over 20 \u00e5r)", "587", "SI.SaldoVerdi.Driftsbygninger", nullptr},
        {1, u"6) Driftsbygning 1", "SI.SpesifikasjonFastEiendom.DriftsbygnSkog", "SI.SaldoVerdi.DriftsbygnSkog",
         nullptr},
        {0, u"3c) Annet avskrivbart anlegg", "SI.SpesifikasjonFastEiendom.FasteTeknInst", "SI.SaldoVerdi.FasteTeknInst",
         nullptr},
        {0, u"1b) Melkekvote", "SI.SpesifikasjonFastEiendom.Melkekvote", "SI.SaldoVerdi.Melkekvote", nullptr},
        {0, u"1a) Jord, gr\u00f8fter mv", "588", "SI.SaldoVerdi.Jord1", nullptr},
        {0, u"1a) Jord, gr\u00f8fter mv", "589", "SI.SaldoVerdi.Jord2", nullptr},
        {0, u"1a) Jord, gr\u00f8fter mv", "590", "SI.SaldoVerdi.Jord3", nullptr},
        {1, u"1) Skog og grunn", "591", "SI.SaldoVerdi.Skog1", nullptr},
        {1, u"1) Skog og grunn", "592", "SI.SaldoVerdi.Skog2", nullptr},
        {1, u"1) Skog og grunn", "593", "SI.SaldoVerdi.Skog3", nullptr},
        {2, u"1) Annen fast eiendom (ikke jord/skog) 1", "595", "SI.SaldoVerdi.AnnenSkattepliktigEiend1", "598"},
        {2, u"2) Annen fast eiendom (ikke jord/skog) 2", "596", "SI.SaldoVerdi.AnnenSkattepliktigEiend2", "599"},
    };
    Eiendomsverdier ny = *this;
    int lagtTil = 0;
    for (const auto &r : rader) {
        const std::int32_t full = myStrToInt(sentral.value(QString::fromLatin1(r.full)), 0);
        const std::int32_t saldo = myStrToInt(sentral.value(QString::fromLatin1(r.saldo)), 0);
        // A row is skipped only when both amounts are 0. A full value of 0 with a balance of 500
        // still gives an object, and negative figures are carried over too.
        if (full == 0 && saldo == 0)
            continue;
        Verdier2020 v = objekt(ny.nesteId(), r.naringstype, QString::fromUtf16(r.gruppe));
        v.FULLVERDI = full;
        v.SALDOVERDI = saldo;
        // Only the last two rows name a flag field; the others leave IKKENARING at its default.
        if (r.ikkeNaring)
            v.IKKENARING = StrToBool(sentral.value(QString::fromLatin1(r.ikkeNaring)));
        ny.liste << v;
        ++lagtTil;
    }
    ny.sorter();
    *this = std::move(ny);
    return lagtTil;
}

std::int32_t Eiendomsverdier::sumFullverdi() const
{
    return summer(liste, &Verdier2020::FULLVERDI);
}

std::int32_t Eiendomsverdier::sumSaldoverdi() const
{
    return summer(liste, &Verdier2020::SALDOVERDI);
}

} // namespace tb
