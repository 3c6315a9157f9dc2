/*
 * Turns the strings of the case file into numbers, derives duty, fees and totals from them, and
 * turns the results back into strings. les() fills the inputs and lesSatser() the two unit fees;
 * beregn() then works out the results, which skriv() stores without recalculating. sideFullverdi
 * has to be set before les(), because les() may copy it into fullVerdi.
 */
#include "Omkostningsberegning.h"

#include "BeregningerFelles.h"
#include "CheckedMath.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "SentralData.h"
#include "Konvertering.h"

#include <cmath>

namespace tb {

namespace {

const QLatin1StringView kGrunnlagFullverdi{"SI.VerdierOmkostninger.GrunnlagFullverdi"};

// Text that is missing, not a whole number ("12,5") or too large for an int reads as 0.
long double heltall(const SentralData &si, const char *key)
{
    bool ok = false;
    const int v = si.value(QString::fromLatin1(key)).toInt(&ok);
    return ok ? v : 0;
}

int indeks(const QStringList &valg, const QString &tekst, int standard)
{
    const qsizetype i = valg.indexOf(tekst);
    return i >= 0 ? int(i) : standard;
}

bool sann(const QString &v)
{
    return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

std::int32_t gebyr(const KeyValueList &l, const char *key)
{
    bool ok = false;
    const int v = l.value(QString::fromLatin1(key)).toInt(&ok);
    return ok ? v : Omkostningsberegning::StandardGebyr;
}

} // namespace

const QStringList &Omkostningsberegning::fullverdiValg()
{
    static const QStringList l = {QStringLiteral("Fullverdi fra sentrale data"),
                                  QStringLiteral("Annen, spesifisert verdi")};
    return l;
}

const QStringList &Omkostningsberegning::typer()
{
    // The order matters: the index is tested as 0 for the livsarving tick and as below 2 for the
    // additional choices. The text is what "553" stores, so a reworded item makes existing files
    // read as index 2.
    static const QStringList l = {QStringLiteral("Utdeling fra uskiftebo"), QStringLiteral("Skifte (d\u00f8dsbo)"),
                                  QStringLiteral("Annet")};
    return l;
}

const QStringList &Omkostningsberegning::kjopere()
{
    static const QStringList l = {QStringLiteral("1"), QStringLiteral("2")};
    return l;
}

std::int32_t Omkostningsberegning::hel(long double v)
{
    return roundToInt32(v);
}

bool Omkostningsberegning::visInfoTinglys() const
{
    return std::nearbyint(fullVerdi) == 0;
}

void Omkostningsberegning::velgFullverdi(int i)
{
    // An index other than 1 counts as 0. With 1, fullVerdi keeps the figure it has.
    fullverdiIndeks = i == 1 ? 1 : 0;
    if (fullverdiIndeks == 0)
        fullVerdi = sideFullverdi;
}

void Omkostningsberegning::beregn()
{
    Omkostningsberegning ny = *this;
    ny.regnUt();
    *this = ny;
}

void Omkostningsberegning::regnUt()
{
    const std::int32_t verdi = hel(fullVerdi);
    double g = 0, g1 = 0, g2 = 0;
    // A tick counts only while its box would be shown, so one left over from another type does not
    // affect the basis.
    Dokumentavgiftsgrunnlag(type, verdi, antKjopereIndeks + 1, hel(antArvinger), aasete, visUtarving() && utarving,
                            visLivsarving() && livsarving, g, g1, g2);
    // -1 marks an error: the duty becomes 0, while grunnlag keeps the last valid basis.
    if (g == -1) {
        grunnlagFeil = true;
        dokumentavgift = 0;
    } else {
        grunnlagFeil = false;
        grunnlag = g;
        // Fractions are cut before hel() could round them up: a basis of 9999 at 2.5 per cent
        // gives 249.975, cut to 249, which is below the limit of 250 and ends as 0.
        const long double avgift = std::trunc(static_cast<long double>(g) * dokAvgSats / 100.0L);
        std::int32_t a = RundNedTilNesteTi(hel(avgift));
        dokumentavgift = a < 250 ? 0 : a;
    }
    // Above a value of 0 the deed costs the current fee. Otherwise a fee of 0 is kept and a
    // different amount is brought to the current fee: with 525, a stored 500 becomes 525.
    if (verdi > 0)
        tingSkjote = tingGebyr;
    else if (hel(tingSkjote) != 0 && hel(tingSkjote) != tingGebyr)
        tingSkjote = tingGebyr;
    pant = checkedMul(hel(antPant), pantGebyr);
    kjop = checkedMul(hel(antKjop), tingGebyr);
    sumAvg = checkedAdd(checkedAdd(checkedAdd(dokumentavgift, hel(tingSkjote)), pant), kjop);
    sum = checkedAdd(checkedAdd(sumAvg, hel(radgiver)), hel(advokat));
    omkUtenDokavg = trekkDokavg ? checkedSub(sum, dokumentavgift) : sum;
}

void Omkostningsberegning::les(const SentralData &si)
{
    fullVerdi = heltall(si, "556");
    fullverdiIndeks = indeks(fullverdiValg(), si.value(QString(kGrunnlagFullverdi)), 0);
    type = indeks(typer(), si.value(QStringLiteral("553")), 2);
    utarving = sann(si.value(QStringLiteral("554")));
    livsarving = sann(si.value(QStringLiteral("555")));
    antKjopereIndeks = indeks(kjopere(), si.value(QStringLiteral("557")), 0);
    antArvinger = heltall(si, "558");
    antPant = heltall(si, "559");
    antKjop = heltall(si, "560");
    trekkDokavg = sann(si.value(QStringLiteral("561")));
    visTrekkDokavg = trekkDokavg;
    tingSkjote = heltall(si, "564");
    radgiver = heltall(si, "568");
    advokat = heltall(si, "569");
    // Comes last because it needs the index and may replace what "556" gave: with the first
    // choice, or none stored, the page's value wins.
    velgFullverdi(fullverdiIndeks);
}

void Omkostningsberegning::lesSatser(const QString &satserFil)
{
    KeyValueList l;
    if (satserFil.isEmpty() || !fs::isFile(satserFil) || !l.load(satserFil))
        l.clear();
    tingGebyr = gebyr(l, "Ting");
    pantGebyr = gebyr(l, "Pant");
}

void Omkostningsberegning::skriv(SentralData &si) const
{
    auto settHel = [&si](const char *key, long double v) {
        si.setValue(QString::fromLatin1(key), QString::number(hel(v)));
    };
    si.setValue(QString(kGrunnlagFullverdi), fullverdiValg().value(fullverdiIndeks));
    si.setValue(QStringLiteral("553"), typer().value(type));
    si.setBool(QStringLiteral("554"), utarving);
    si.setBool(QStringLiteral("555"), livsarving);
    settHel("556", fullVerdi);
    si.setValue(QStringLiteral("557"), kjopere().value(antKjopereIndeks));
    settHel("558", antArvinger);
    settHel("559", antPant);
    settHel("560", antKjop);
    si.setBool(QStringLiteral("561"), trekkDokavg);
    // The basis in error counts as no basis: the duty is 0 too.
    settHel("562", grunnlagFeil ? 0 : grunnlag);
    settHel("563", dokumentavgift);
    settHel("564", tingSkjote);
    settHel("565", pant);
    settHel("566", kjop);
    settHel("567", sumAvg);
    settHel("568", radgiver);
    settHel("569", advokat);
    // sum has no key of its own; this figure equals it when trekkDokavg is off.
    settHel("570", omkUtenDokavg);
}

} // namespace tb
