/*
 * The code computes the settlement of a property transfer and carries its figures to and from the
 * central data's key/value lines. les() fills the fields and the stored totals, regnUt() derives
 * sums, deductions, differences and the 75 % figure from them, and skriv() stores inputs and
 * derived figures together without recalculating, so a changed model must pass through a
 * calculation before it is written. The public calculating methods run regnUt() on a copy and
 * assign it back at the end, so a failed step leaves the old figures standing. A slot number ties
 * everything about one piece of property together: its row in kPlasser, its entry in plasser and
 * its name in the keys. Amounts are held as long double but are rounded to 32-bit whole numbers by
 * hel() when they enter a checked sum or a key.
 */
#include "Verdioppgjor.h"

#include <cmath>

#include "CheckedMath.h"
#include "SentralData.h"

#include <algorithm>
#include <utility>

namespace tb {

namespace {

// One row per property slot, found by position: the row index is the slot number that navn() casts
// to the enum, so moving a row would attach a key to another property. A row too few would leave
// null pointers at the end of the table.
struct PlassInfo {
    const char *nokkel; // full value read from
    // Hex escapes take in every hex digit that follows, so a label with a letter a to f or a digit
    // right after an escaped byte must be split into two string literals.
    const char *tekst;  // label in the hidden view (UTF-8)
};

// In the order of VerdierFastEiendomOld.
const PlassInfo kPlasser[Verdioppgjor::AntallPlasser] = {
    {"588", "Jord 1"},
    {"589", "Jord 2"},
    {"590", "Jord 3"},
    {"SI.SpesifikasjonFastEiendom.Melkekvote", "Melkekvote"},
    {"SI.Verdi.AnnetP1c", "Annet"},
    {"SI.Verdi.Festeavgift", "Festeavgift"},
    {"580", "Egen bolig"},
    {"SI.SpesifikasjonFastEiendom.KarBolig", "K\xc3\xa5rbolig"},
    {"SI.Verdi.IkkeAvskivbar", "Ikke avskrivbar"},
    {"584", "Andre boliger 1"},
    {"585", "Andre boliger 2"},
    {"586", "Andre boliger 3"},
    {"SI.Verdi.BygningIkkeIBruk", "Bygn. ute av bruk"},
    {"SI.Verdi.VannBolig", "VannledningBolig"},
    {"SI.Verdi.AnnetP2g", "AnnetP2g"},
    {"SI.Verdi.VannDrift", "VannledningDrift"},
    {"SI.Verdi.NedgravdVanningsanlegg", "NedgravdVanningsanlegg"},
    {"SI.SpesifikasjonFastEiendom.FasteTeknInst", "Faste tekn. inst."},
    {"587", "Driftsbygninger"},
    {"SI.Verdi.AnnetP4b", "Annet"},
    {"SI.Verdi.AnnetP4c", "Annet"},
    {"SI.Verdi.AnnetP4d", "Annet"},
    {"SI.Verdi.AnnetP4e", "Annet"},
    {"591", "Skog 1"},
    {"592", "Skog 2"},
    {"593", "Skog 3"},
    {"SI.Verdi.FestegrunnSkog", "Festegrunn"},
    {"SI.Verdi.SkogAnnetP3", "Annet"},
    {"581", "Egen hytte 1"},
    {"582", "Egen hytte 2"},
    {"583", "Egen hytte 3"},
    {"SI.Verdi.Skoghusvar", "Skoghusv\xc3\xa6r"},
    {"SI.SpesifikasjonFastEiendom.DriftsbygnSkog", "Driftsbygn. skog"},
    {"SI.Verdi.SkogAnnetP7", "Annet"},
    {"SI.Verdi.SkogAnnetP8", "Annet"},
    {"595", "Annen sk.pl. eiend."},
    {"596", "Annen sk.pl. eiend."},
    {"SI.Verdi.AnnenSkattepliktigEiend3", "Annen sk.pl. eiend."},
};

QString navn(int slot)
{
    return VerdierFastEiendomOld::navn(static_cast<Verdioppgjor::Slot>(slot));
}

// A plain decimal whole number; anything else reads as 0.
long double heltall(const SentralData &si, const QString &key)
{
    // An empty or absent value, a decimal such as "12,5" and a number beyond the int range fail
    // the conversion and give 0, so reading never stops on a bad entry.
    bool ok = false;
    const int v = si.value(key).toInt(&ok);
    return ok ? v : 0;
}

long double heltall(const SentralData &si, const char *key)
{
    return heltall(si, QString::fromLatin1(key));
}

void settHel(SentralData &si, const QString &key, long double v)
{
    // Rounding happens before the text is made, so the file holds whole numbers even where the
    // model keeps fractions. A value outside 32 bits fails in hel() before the key is touched.
    si.setValue(key, QString::number(Verdioppgjor::hel(v)));
}

void settHel(SentralData &si, const char *key, long double v)
{
    settHel(si, QString::fromLatin1(key), v);
}

// Lines count from 0 in the arrays but from 1, with two digits, in the keys: felt "Verdi" and
// linje 0 give "SI.VerdierLatentSkatt.Verdi01".
QString latentNokkel(const char *felt, int linje)
{
    return QStringLiteral("SI.VerdierLatentSkatt.%1%2")
        .arg(QLatin1String(felt))
        .arg(linje + 1, 2, 10, QLatin1Char('0'));
}

// The slots' whole amounts in the field, added: the ordinary farm property
// first, the other property second.
std::pair<std::int32_t, std::int32_t> summerPlasser(const std::array<VerdiPlass, Verdioppgjor::AntallPlasser> &plasser,
                                                    long double VerdiPlass::*felt)
{
    std::int32_t alm = 0, annen = 0;
    for (int s = 0; s < Verdioppgjor::AntallPlasser; ++s) {
        // Each slot is rounded before it is added, so the total agrees with the whole amounts
        // stored for the slots: two slots of 100.4 give 200, not 201. The member pointer lets the
        // same loop serve both verdi and kostpris.
        std::int32_t &sum = Verdioppgjor::annenEiendom(s) ? annen : alm;
        sum = checkedAdd(sum, Verdioppgjor::hel(plasser[s].*felt));
    }
    return {alm, annen};
}

} // namespace

// ---------------------------------------------------------------------------
// Slots

QString Verdioppgjor::plassNokkel(int slot)
{
    return QString::fromLatin1(kPlasser[slot].nokkel);
}

// A slot's value may be stored under two keys: the one plassNokkel() reads and "SI.Verdi." plus
// the slot's name. When the two differ at most in case, just the first is returned, so that the
// key is not written twice.
QStringList Verdioppgjor::plassNoklerSkrevet(int slot)
{
    const QString les = plassNokkel(slot);
    const QString ny = QStringLiteral("SI.Verdi.") + navn(slot);
    if (les.compare(ny, Qt::CaseInsensitive) == 0)
        return {les};
    return {les, ny};
}

QString Verdioppgjor::plassTekst(int slot)
{
    return QString::fromUtf8(kPlasser[slot].tekst);
}

QString Verdioppgjor::kostprisHint(int slot)
{
    using S = VerdierFastEiendomOld;
    // The choice affects the label alone; les() and skriv() keep the amount under the
    // PrefixSaldoVerdi key for every slot, whichever word is shown.
    const bool saldo =
        slot == S::Driftsbygninger || slot == S::DriftsbygnSkog || slot == S::FasteTeknInst || slot == S::Melkekvote;
    return saldo ? QStringLiteral("Saldoverdi") : QStringLiteral("Kostpris");
}

std::int32_t Verdioppgjor::hel(long double v)
{
    return roundToInt32(v);
}

// ---------------------------------------------------------------------------
// The calculation

void Verdioppgjor::beregn(int aaseteSats)
{
    // The work is done on a copy because regnUt() overwrites fields as it goes. If a checked step
    // throws halfway, the assignment is not reached and this object still holds one consistent set
    // of figures.
    Verdioppgjor ny = *this;
    ny.regnUt(aaseteSats);
    *this = ny;
}

// Changes the object in place and may stop midway on an overflow, so call it on a copy, as
// beregn(), kopierTilbake() and settAasetePst() do. The order matters: the slot sums feed the
// deduction, the deduction feeds the settlement sums, and those feed the differences and the
// percentage.
void Verdioppgjor::regnUt(int aaseteSats)
{
    // Value slots and the full value of real property.
    const auto [alm, annen] = summerPlasser(plasser, &VerdiPlass::verdi);
    sumVerdiAlm = alm;
    sumVerdiAnnen = annen;
    fullVerdi = checkedAdd(alm, annen);

    // Åsete deduction.
    const int sats = aasete ? aaseteSats : 0;
    // The index is 0 for one buyer and 1 for two. The lower limit of 1 keeps a negative index from
    // causing a division by zero below.
    const int kjopere = std::max(1, antKjopereIndeks + 1);
    std::int32_t grunnlag = alm;
    // Ordinary farm property is in the basis in full; other property joins it unless its
    // ikkeAasete box is set.
    for (int s = 0; s < AntallPlasser; ++s)
        if (annenEiendom(s) && !plasser[s].ikkeAasete)
            grunnlag = checkedAdd(grunnlag, hel(plasser[s].verdi));
    // The deduction is shared among the buyers and stays unrounded here. With a basis of
    // 3,000,000, a rate of 25 and two buyers it is 3,000,000 * 0.25 / 2 = 375,000.
    aaseteavslag = static_cast<long double>(grunnlag) * (static_cast<long double>(sats) / 100.0L) / kjopere;
    // Without the standard deduction, aaseteKontrakt is left as it was entered or read, which is
    // how the amount from settAasetePst() survives a calculation.
    if (standardAasete)
        aaseteKontrakt = aaseteavslag;

    // The contract column's copies of the inheritance and gift parts.
    diffArvCopy = hel(diffArv);
    // Both copies are replaced on every calculation, and must be so before kontrollsumKontrakt
    // uses them. A change made in the contract column therefore has to reach diffArv and diffGave
    // first; see kopierTilbake().
    diffGaveCopy = hel(diffGave);

    // The percentage follows from the amount, not the other way round: 250,000 of a full value of
    // 2,000,000 shows as 12.5. Without a positive full value it is 0, which avoids dividing by
    // zero.
    aasetePst = fullVerdi > 0 ? aaseteKontrakt / fullVerdi * 100.0L : 0;

    sumVerdier = checkedAdd(checkedAdd(checkedAdd(checkedAdd(fullVerdi, hel(buskap)), hel(maskiner)), hel(varelager)),
                            hel(andreVerdier));

    // Both columns add the same payments and differ in the deduction alone. The parts are added
    // unrounded, unlike those of sumVerdier.
    sumOppgjort = aaseteavslag + kontant + gjeld + gjeldSelger + kaar1 + kaar2 + latentSkatt;
    sumKontrakt = aaseteKontrakt + kontant + gjeld + gjeldSelger + kaar1 + kaar2 + latentSkatt;

    kapBoSum = checkedAdd(hel(kapBo1), hel(kapBo2));
    kapAnnetSum = checkedAdd(hel(kapAnnet1), hel(kapAnnet2));

    const auto [kostAlm, kostAnnen] = summerPlasser(plasser, &VerdiPlass::kostpris);
    sumKostAlm = kostAlm;
    sumKostAnnen = kostAnnen;
    saldoFastEiendom = checkedAdd(kostAlm, kostAnnen);
    saldoSum = checkedAdd(
        checkedAdd(checkedAdd(checkedAdd(saldoFastEiendom, hel(saldoMaskiner)), hel(saldoBuskap)), hel(saldoVarelager)),
        hel(saldoAndreVerdier));

    // A settlement larger than the values is shown as 0 with the flag set: values of 2,000,000
    // against 2,100,000 settled give differanse 0 and differanseNei true. The contract column
    // follows the same rule with its own sum.
    const long double diff = sumVerdier - sumOppgjort;
    differanseNei = diff < 0;
    differanse = differanseNei ? 0 : diff;
    const long double diffK = sumVerdier - sumKontrakt;
    diffKontraktNei = diffK < 0;
    diffKontrakt = diffKontraktNei ? 0 : diffK;
    visArvEllerGave = differanse > 0 || diffKontrakt > 0;

    // What remains of the difference after it is split into inheritance and gift. A difference of
    // 500,000 split as 300,000 and 200,000 gives 0; another result shows how much is unassigned
    // or, if negative, assigned in excess.
    kontrollsum = checkedSub(checkedSub(hel(differanse), hel(diffArv)), hel(diffGave));
    kontrollsumKontrakt = checkedSub(checkedSub(hel(diffKontrakt), hel(diffArvCopy)), hel(diffGaveCopy));

    // The deduction is part of sumOppgjort but is not consideration, so it is taken out again.
    // With 3,700,000 settled, of which 500,000 is deduction, and values of 4,000,000, the result
    // is 3,200,000, or 80 %, and under75 is false. Without any values the percentage is 0, so
    // under75 becomes true.
    const std::int32_t vederlag = checkedSub(hel(sumOppgjort), hel(aaseteavslag));
    vederlagPst = sumVerdier != 0 ? static_cast<long double>(vederlag) / sumVerdier * 100.0L : 0;
    under75 = vederlagPst <= 75;
    vederlagVist = true;

    // Every figure the page stores must fit.
    for (long double v : {aaseteKontrakt, sumKontrakt})
        hel(v);
}

// Takes the contract column's entries over as the main figures, then recalculates both columns.
// Inheritance and gift go into diffArv and diffGave, from which regnUt() makes the copies again.
// kaar1 and kaar2 are not among the parameters and keep their values.
void Verdioppgjor::kopierTilbake(long double kontantCopy, long double gjeldCopy, long double gjeldSelgerCopy,
                                 long double latentCopy, long double arvCopy, long double gaveCopy, int aaseteSats)
{
    Verdioppgjor ny = *this;
    ny.kontant = hel(kontantCopy);
    ny.gjeld = hel(gjeldCopy);
    ny.gjeldSelger = hel(gjeldSelgerCopy);
    ny.latentSkatt = hel(latentCopy);
    ny.diffArv = hel(arvCopy);
    ny.diffGave = hel(gaveCopy);
    ny.regnUt(aaseteSats);
    *this = ny;
}

// Turns the percentage into an amount using the full value from the last calculation: 12.5 of
// 2,000,000 gives 250,000. The amount lasts only while standardAasete is false, since regnUt()
// otherwise replaces it with the main deduction.
void Verdioppgjor::settAasetePst(long double prosent, int aaseteSats)
{
    Verdioppgjor ny = *this;
    ny.aaseteKontrakt = static_cast<long double>(ny.fullVerdi) * prosent / 100.0L;
    ny.regnUt(aaseteSats);
    *this = ny;
}

// Has three outcomes: a number from 0 to 100 is returned, text that is not a number (an empty
// answer included) gives aaseteSats, and a number outside the range gives nullopt. "12,5 %" loses
// its sign, is trimmed again and is read as 12.5.
std::optional<long double> Verdioppgjor::lesProsent(const QString &svar, int aaseteSats)
{
    QString t = svar.trimmed();
    if (t.endsWith(u'%'))
        t = t.chopped(1).trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return aaseteSats;
    if (!std::isfinite(v) || v < 0 || v > 100)
        return std::nullopt;
    return v;
}

QString Verdioppgjor::prosentFeil(const QString &svar)
{
    return QStringLiteral("\u00ab%1\u00bb er ikke en prosent. Skriv et tall fra 0 til 100, for eksempel 12,5.\n"
                          "\u00c5seteavslaget i kj\u00f8pekontrakten er ikke endret.")
        .arg(svar.trimmed());
}

QString Verdioppgjor::tekst75() const
{
    return under75 ? QStringLiteral("Vederlaget er under 75%") : QStringLiteral("Vederlaget er over 75%");
}

QString Verdioppgjor::tekstEidI10Ar() const
{
    return selgerEidI10Ar ? QStringLiteral("Har eid eiendommen i minst 10 \u00e5r")
                          : QStringLiteral("Har eid eiendommen mindre enn 10 \u00e5r");
}

QString Verdioppgjor::tekstArveberettiget() const
{
    return kjoperArveberettiget ? QStringLiteral("Arveberettiget etter lov")
                                : QStringLiteral("Kj\u00f8per er ikke arveberettiget");
}

// ---------------------------------------------------------------------------
// The keys

void Verdioppgjor::les(const SentralData &si)
{
    using namespace SentralKey;
    // Stored totals stand until the first calculation succeeds.
    fullVerdi = hel(heltall(si, "501"));
    // Plain amounts are taken as read, while the fields filled through hel() are whole-number
    // totals. Nothing is derived here, so stored totals that disagree with their parts remain so
    // until beregn() is called.
    aaseteavslag = heltall(si, "502");
    buskap = heltall(si, "503");
    maskiner = heltall(si, "504");
    varelager = heltall(si, "505");
    andreVerdier = heltall(si, "506");
    kontant = heltall(si, "512");
    gjeld = heltall(si, "513");
    gjeldSelger = heltall(si, "514");
    kaar1 = heltall(si, "515");
    kaar2 = heltall(si, "523");
    latentSkatt = heltall(si, "631");
    aaseteKontrakt = heltall(si, "526");
    sumKontrakt = heltall(si, "527");
    diffKontrakt = heltall(si, "528");
    likningJord = heltall(si, "517");
    likningSkog = heltall(si, "518");
    omkostninger = heltall(si, "521");
    sumVerdier = hel(heltall(si, "507"));
    sumOppgjort = heltall(si, "530");
    differanse = heltall(si, "516");

    // An absent key counts as yes here; only the exact text "False" turns the right off. The two
    // flags after these work the other way and need the exact text "True".
    aasete = si.value(QString(KjoperAaseterett)) != QLatin1String("False");
    // Without the right there is no separate contract deduction, so the standard one is forced on.
    // regnUt() then uses a rate of 0 and sets both deductions to 0.
    standardAasete = !aasete || si.value(QString(StandardAaseteavslag)) != QLatin1String("False");

    kjoperArveberettiget = si.value(QString(KjoperArveberettiget)) == QLatin1String("True");
    selgerEidI10Ar = si.value(QString(SelgerEidI10Ar)) == QLatin1String("True");
    saldoMaskiner = heltall(si, QString(SaldoVerdiMaskiner));
    saldoBuskap = heltall(si, QString(SaldoVerdiBuskap));
    saldoVarelager = heltall(si, QString(SaldoVerdiVarelager));
    saldoAndreVerdier = heltall(si, QString(SaldoVerdiAndreVerdier));
    diffArv = heltall(si, QString(VurderingArv));
    diffGave = heltall(si, QString(VurderingGave));
    diffArvCopy = heltall(si, "SI.VurderingArvGave.ArvCopy");
    diffGaveCopy = heltall(si, "SI.VurderingArvGave.GaveCopy");
    konvertert = si.value(QString(NyVerdiregistrering)).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;

    auto sann = [&si](const QString &key) {
        return si.value(key).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    // The purchase year exists for ordinary farm property only, and ikkeNaring and ikkeAasete for
    // other property only. The opposite cases are set to 0 or false whatever the file holds, so
    // nothing from an earlier read lingers in the slot.
    for (int s = 0; s < AntallPlasser; ++s) {
        VerdiPlass &p = plasser[s];
        const QString n = navn(s);
        p.verdi = heltall(si, plassNokkel(s));
        p.kostpris = heltall(si, QString(PrefixSaldoVerdi) + n);
        p.kjopsar = annenEiendom(s) ? 0 : heltall(si, QString(PrefixKjopsar) + n);
        p.ikkeAvskrivbar = sann(QString(PrefixIkkeAvskrivbar) + n);
        p.ikkeNaring = annenEiendom(s) && sann(QString(PrefixIkkeNaring) + n);
        p.ikkeAasete = annenEiendom(s) && sann(QString(PrefixIkkeAasete) + n);
    }
    kapBo1 = heltall(si, "607");
    kapBo2 = heltall(si, "629");
    kapAnnet1 = heltall(si, "608");
    kapAnnet2 = heltall(si, "630");
    kapBoSum = hel(heltall(si, "SI.SpesifikasjonFastEiendom.KapitalisertBorettSUM"));
    kapAnnetSum = hel(heltall(si, "SI.SpesifikasjonFastEiendom.KapitalisertAnnetKarSUM"));

    // The defaults must be in place before the loop, because a percentage that cannot be read
    // leaves the default for its line standing. Amounts have no such fallback and become 0.
    latent = VerdierLatentSkatt::standard();
    for (int i = 0; i < VerdierLatentSkatt::Linjer; ++i) {
        latent.Verdi[i] = hel(heltall(si, latentNokkel("Verdi", i)));
        latent.SkattNominell[i] = hel(heltall(si, latentNokkel("SkattNominell", i)));
        latent.LatentSkattNV[i] = hel(heltall(si, latentNokkel("LatentSkattNV", i)));
        const QString aar = si.value(latentNokkel("AntAar", i));
        bool ok = false;
        const int a = aar.toInt(&ok);
        // A missing or unreadable number of years becomes 5, while a stored 0 is kept as 0.
        latent.AntAar[i] = ok ? a : 5;
        std::int64_t fast = 0;
        if (prosentFraTekst(si.value(latentNokkel("NeddiskontPst", i)), fast))
            latent.NeddiskontPst[i] = fast;
        if (prosentFraTekst(si.value(latentNokkel("SkattPst", i)), fast))
            latent.SkattPst[i] = fast;
    }
    latent.SUM_LatentSkattNV = hel(heltall(si, "SI.VerdierLatentSkatt.SUM_LatentSkattNV"));

    // Everything but the exact text "2" means one buyer, so the index is limited to 0 or 1.
    const int idx = si.value(QString(AntallKjopere)) == QLatin1String("2") ? 1 : 0;
    antKjopereIndeks = idx;
}

// Keys are set one at a time, and a figure that does not fit stops the run with the earlier keys
// already changed. Write into a copy of the data and keep it only when this returns.
void Verdioppgjor::skriv(SentralData &si) const
{
    using namespace SentralKey;
    si.setBool(QString(KjoperAaseterett), aasete);
    si.setBool(QString(StandardAaseteavslag), standardAasete);
    // Key "500" is the full value less the deduction and is not read back by les(): 3,000,000 less
    // 375,000 is stored as 2625000.
    si.setValue(QStringLiteral("500"), QString::number(checkedSub(hel(fullVerdi), hel(aaseteavslag))));

    for (int s = 0; s < AntallPlasser; ++s) {
        const VerdiPlass &p = plasser[s];
        const QString n = navn(s);
        // Both keys of a slot get the same amount; les() reads the first one only, so changing the
        // second alone has no effect on this model.
        for (const QString &k : plassNoklerSkrevet(s))
            settHel(si, k, p.verdi);
        settHel(si, QString(PrefixSaldoVerdi) + n, p.kostpris);
        // For other property the year key is left as it stands in the data, neither cleared nor
        // written. The same goes for the two flags below in ordinary slots.
        if (!annenEiendom(s))
            settHel(si, QString(PrefixKjopsar) + n, p.kjopsar);
        si.setBool(QString(PrefixIkkeAvskrivbar) + n, p.ikkeAvskrivbar);
        if (annenEiendom(s)) {
            si.setBool(QString(PrefixIkkeNaring) + n, p.ikkeNaring);
            si.setBool(QString(PrefixIkkeAasete) + n, p.ikkeAasete);
        }
    }

    settHel(si, "501", fullVerdi);
    settHel(si, "502", aaseteavslag);
    settHel(si, "503", buskap);
    settHel(si, "504", maskiner);
    settHel(si, "505", varelager);
    settHel(si, "506", andreVerdier);
    settHel(si, "507", sumVerdier);
    settHel(si, "512", kontant);
    settHel(si, "513", gjeld);
    settHel(si, "514", gjeldSelger);
    settHel(si, "515", kaar1);
    settHel(si, "516", differanseNei ? 0 : differanse);
    settHel(si, "517", likningJord);
    settHel(si, "518", likningSkog);
    settHel(si, "521", omkostninger);
    settHel(si, "523", kaar2);
    settHel(si, "631", latentSkatt);
    settHel(si, "526", aaseteKontrakt);
    settHel(si, "527", sumKontrakt);
    settHel(si, "528", diffKontraktNei ? 0 : diffKontrakt);
    settHel(si, "530", sumOppgjort);
    settHel(si, "607", kapBo1);
    settHel(si, "629", kapBo2);
    settHel(si, "SI.SpesifikasjonFastEiendom.KapitalisertBorettSUM", kapBoSum);
    settHel(si, "608", kapAnnet1);
    settHel(si, "630", kapAnnet2);
    settHel(si, "SI.SpesifikasjonFastEiendom.KapitalisertAnnetKarSUM", kapAnnetSum);
    for (int i = 0; i < VerdierLatentSkatt::Linjer; ++i) {
        si.setValue(latentNokkel("Verdi", i), QString::number(latent.Verdi[i]));
        si.setValue(latentNokkel("AntAar", i), QString::number(latent.AntAar[i]));
        si.setValue(latentNokkel("SkattNominell", i), QString::number(latent.SkattNominell[i]));
        si.setValue(latentNokkel("LatentSkattNV", i), QString::number(latent.LatentSkattNV[i]));
        // Percentages are written as text with a decimal comma, the form that prosentFraTekst()
        // reads back in les().
        si.setValue(latentNokkel("NeddiskontPst", i), prosentTilTekst(latent.NeddiskontPst[i]));
        si.setValue(latentNokkel("SkattPst", i), prosentTilTekst(latent.SkattPst[i]));
    }
    si.setValue(QStringLiteral("SI.VerdierLatentSkatt.SUM_LatentSkattNV"), QString::number(latent.SUM_LatentSkattNV));

    // Key "520" collects livestock, machinery and stock alone, without real property and
    // andreVerdier. It is derived anew on each write and not read by les().
    si.setValue(QStringLiteral("520"),
                QString::number(checkedAdd(checkedAdd(hel(buskap), hel(maskiner)), hel(varelager))));

    si.setBool(QString(KjoperArveberettiget), kjoperArveberettiget);
    si.setBool(QString(SelgerEidI10Ar), selgerEidI10Ar);
    settHel(si, QString(SaldoVerdiFastEiendom), saldoFastEiendom);
    settHel(si, QString(SaldoVerdiMaskiner), saldoMaskiner);
    settHel(si, QString(SaldoVerdiBuskap), saldoBuskap);
    settHel(si, QString(SaldoVerdiVarelager), saldoVarelager);
    settHel(si, QString(SaldoVerdiAndreVerdier), saldoAndreVerdier);
    settHel(si, QString(VurderingArv), diffArv);
    settHel(si, QString(VurderingGave), diffGave);
    settHel(si, "SI.VurderingArvGave.ArvCopy", diffArvCopy);
    settHel(si, "SI.VurderingArvGave.GaveCopy", diffGaveCopy);
    si.setBool(QString(NyVerdiregistrering), konvertert);
}

void Verdioppgjor::sorter(SentralData &si)
{
    // The reference makes the sort work directly on the data's own lines. Whole lines are compared
    // as text and not as numbers, so "1000" comes before "501". The sort is stable, so lines that
    // differ only in case keep their order.
    QStringList &l = si.list().lines();
    std::stable_sort(l.begin(), l.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// Builds the older structure from the slots, rounding amounts to whole numbers. Totals are not
// part of it.
VerdierFastEiendomOld Verdioppgjor::gammelStruktur() const
{
    VerdierFastEiendomOld v;
    for (int s = 0; s < AntallPlasser; ++s) {
        const VerdiPlass &p = plasser[s];
        VerdierOld &o = v.plasser[s];
        o.FULLVERDI = hel(p.verdi);
        o.SALDOVERDI = hel(p.kostpris);
        // Year 0 means no year and becomes an empty text. fraGammelStruktur() turns that back into
        // 0, so the value survives the round trip.
        o.BYGGEAAR = p.kjopsar != 0 ? QString::number(hel(p.kjopsar)) : QString();
        o.IKKEAVSKRIVBAR = p.ikkeAvskrivbar;
        o.IKKENARING = p.ikkeNaring;
        o.IKKEAASETE = p.ikkeAasete;
    }
    return v;
}

// Replaces the slots' figures but leaves the totals as they were, so a calculation must follow
// before they are shown or stored. Fields that do not apply to a slot's kind, such as the year for
// other property, are not taken from v.
void Verdioppgjor::fraGammelStruktur(const VerdierFastEiendomOld &v)
{
    for (int s = 0; s < AntallPlasser; ++s) {
        const VerdierOld &o = v.plasser[s];
        VerdiPlass &p = plasser[s];
        p.verdi = o.FULLVERDI;
        p.kostpris = o.SALDOVERDI;
        if (!annenEiendom(s)) {
            bool ok = false;
            const int aar = o.BYGGEAAR.toInt(&ok);
            p.kjopsar = ok ? aar : 0;
        }
        p.ikkeAvskrivbar = o.IKKEAVSKRIVBAR;
        if (annenEiendom(s)) {
            p.ikkeNaring = o.IKKENARING;
            p.ikkeAasete = o.IKKEAASETE;
        }
    }
    konvertert = true;
}

// ---------------------------------------------------------------------------

QString prosentTilTekst(std::int64_t fast)
{
    // The value is a fixed-point number with four decimals: 125000 becomes "12,5" and 50000
    // becomes "5". The sign is handled apart because the whole part of -5000 is 0 and would lose
    // it; the result is "-0,5".
    const bool negativ = fast < 0;
    const std::uint64_t a = negativ ? std::uint64_t(-fast) : std::uint64_t(fast);
    QString t = QString::number(a / 10000);
    // Padding to four digits keeps leading zeros in the decimals: 5 gives "0005" and so "0,0005".
    // Only trailing zeros are removed afterwards, and the comma is dropped with them when no
    // decimals are left.
    QString des = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (des.endsWith(u'0'))
        des.chop(1);
    if (!des.isEmpty())
        t += u',' + des;
    return negativ ? u'-' + t : t;
}

// Returns false and leaves fast untouched when the text is not a number, which les() relies on to
// keep its defaults. Both comma and point work as the decimal sign.
bool prosentFraTekst(const QString &tekst, std::int64_t &fast)
{
    QString t = tekst;
    t.replace(u',', u'.');
    if (t.isEmpty() || t.contains(u' '))
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return false;
    fast = tilFastPst(v);
    return true;
}

} // namespace tb
