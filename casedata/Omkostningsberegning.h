#pragma once

// The numbers of the transfer-cost dialog: the document duty on the full
// value of the real property, the land-registry fees for the deed, mortgage
// deeds and purchase contracts, the adviser's and lawyer's fees and their
// sum; read from and written to the case's central data file under "553" to
// "570". No window.
//
// beregn() computes into a copy and takes it over only when every step
// succeeded: a product or sum that leaves 32 bits raises tb::EIntOverflow and
// leaves the model as it was.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tb {

class SentralData;

class Omkostningsberegning {
public:
    static const QStringList &fullverdiValg(); // "Fullverdi fra sentrale data", "Annen, spesifisert verdi"
    static const QStringList &typer();         // "Utdeling fra uskiftebo", "Skifte (dødsbo)", "Annet"
    static const QStringList &kjopere();       // "1", "2"
    static constexpr std::int32_t StandardGebyr = 525;

    // From the caller and the settings.
    bool aasete = false;
    std::int32_t sideFullverdi = 0; // the values page's full value of real property
    long double dokAvgSats = 0;     // per cent
    std::int32_t tingGebyr = StandardGebyr;
    std::int32_t pantGebyr = StandardGebyr;

    // Inputs.
    int fullverdiIndeks = 0; // 1: "Annen, spesifisert verdi"
    long double fullVerdi = 0;
    int antKjopereIndeks = 0;
    int type = 2;
    bool utarving = false;
    bool livsarving = false;
    long double antArvinger = 0, antPant = 0, antKjop = 0;
    bool trekkDokavg = false;    // "561"
    bool visTrekkDokavg = false; // "561" was true when the dialog opened
    long double radgiver = 0, advokat = 0;
    long double tingSkjote = 0; // the deed fee, "564"

    // Results.
    double grunnlag = 0; // the last basis computed (not an error)
    bool grunnlagFeil = false;
    std::int32_t dokumentavgift = 0;
    std::int32_t pant = 0, kjop = 0, sumAvg = 0, sum = 0, omkUtenDokavg = 0;

    // What the dialog shows.
    bool visTillegg() const { return type < 2; }
    bool visUtarving() const { return visTillegg(); }
    bool visLivsarving() const { return utarving && visUtarving() && type == 0; }
    bool visAntKjopereVarsel() const { return antKjopereIndeks == 1 && type < 2; }
    bool visUtenDokavg() const { return trekkDokavg; }
    bool visInfoTinglys() const;

    // "Grunnlag fullverdi" chosen: the page's value while it is the first item.
    void velgFullverdi(int indeks);

    // Raises tb::EIntOverflow and leaves the model unchanged.
    void beregn();

    // Reads the dialog's keys (si may be an empty list when there is no file).
    void les(const SentralData &si);
    // The live rates file: "Ting" and "Pant", 525 when missing or unreadable.
    void lesSatser(const QString &satserFil);
    // Writes the dialog's keys (does not save).
    void skriv(SentralData &si) const;

    // Whole value, a half to the even neighbour; out of range raises.
    static std::int32_t hel(long double v);

private:
    void regnUt();
};

} // namespace tb
