#pragma once

// The numbers of the values and settlement page: the full values and balance
// values of the 38 property slots and the other assets, the settlement of
// the consideration with the åsete deduction, the purchase-contract column,
// control sums and the 75 % test; read from and written to the case's
// central data file. No window.
//
// Amounts are kept as the fields hold them (extended precision); a "whole
// value" is rounded half to even. beregn() computes into a copy and takes it
// over only when every step succeeded: a sum that leaves 32 bits raises
// tb::EIntOverflow and leaves the model as it was.

#include "LatentSkattBeregning.h"
#include "VerdierEiendom.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace tb {

class SentralData;

struct VerdiPlass {
    long double verdi = 0;    // full value
    long double kostpris = 0; // cost price or balance value
    long double kjopsar = 0;  // purchase year (not for the three other-property slots)
    bool ikkeAvskrivbar = false;
    bool ikkeNaring = false; // the three other-property slots only
    bool ikkeAasete = false; // the three other-property slots only
};

class Verdioppgjor {
public:
    using Slot = VerdierFastEiendomOld::Slot;
    static constexpr int AntallPlasser = VerdierFastEiendomOld::SlotCount;

    // The slot's key of the full value as read, and the keys written.
    static QString plassNokkel(int slot);
    static QStringList plassNoklerSkrevet(int slot);
    // The label of the slot in the hidden view.
    static QString plassTekst(int slot);
    // One of the three other-property slots ("Sum annen sk.pl.").
    static bool annenEiendom(int slot) { return slot >= VerdierFastEiendomOld::AnnenSkattepliktigEiend1; }
    // "Saldoverdi" or "Kostpris".
    static QString kostprisHint(int slot);

    // Inputs.
    std::array<VerdiPlass, AntallPlasser> plasser{};
    long double maskiner = 0;     // "504"
    long double buskap = 0;       // "503"
    long double varelager = 0;    // "505"
    long double andreVerdier = 0; // "506"
    long double saldoMaskiner = 0, saldoBuskap = 0, saldoVarelager = 0, saldoAndreVerdier = 0;
    long double kontant = 0;                      // "512"
    long double gjeld = 0;                        // "513"
    long double gjeldSelger = 0;                  // "514"
    long double kaar1 = 0;                        // "515"
    long double kaar2 = 0;                        // "523"
    long double latentSkatt = 0;                  // "631"
    long double omkostninger = 0;                 // "521"
    long double likningJord = 0, likningSkog = 0; // "517", "518"
    long double aaseteKontrakt = 0;               // "526": typed, or set from the percentage
    long double diffArv = 0, diffGave = 0, diffArvCopy = 0, diffGaveCopy = 0;
    long double kapBo1 = 0, kapBo2 = 0, kapAnnet1 = 0, kapAnnet2 = 0; // "607", "629", "608", "630"
    bool aasete = true;                                               // "352"
    bool standardAasete = true;                                       // "525"
    bool kjoperArveberettiget = true;                                 // status boxes (checked in the design)
    bool selgerEidI10Ar = true;
    bool konvertert = false;  // "SI.NyVerdiregistrering"
    int antKjopereIndeks = 0; // "557": 0 one buyer, 1 two
    VerdierLatentSkatt latent{};

    // Results.
    std::int32_t sumVerdiAlm = 0, sumVerdiAnnen = 0;
    std::int32_t fullVerdi = 0;   // "501"
    long double aaseteavslag = 0; // "502", unrounded
    long double aasetePst = 0;
    std::int32_t sumVerdier = 0; // "507"
    long double sumOppgjort = 0; // "530"
    long double sumKontrakt = 0; // "527"
    std::int32_t kapBoSum = 0, kapAnnetSum = 0;
    std::int32_t sumKostAlm = 0, sumKostAnnen = 0, saldoFastEiendom = 0, saldoSum = 0;
    long double differanse = 0;   // "516"; 0 when negative
    bool differanseNei = false;   // shown as "Nei"
    long double diffKontrakt = 0; // "528"
    bool diffKontraktNei = false;
    bool visArvEllerGave = false;
    std::int32_t kontrollsum = 0, kontrollsumKontrakt = 0;
    long double vederlagPst = 0;
    bool under75 = true;
    bool vederlagVist = false;

    // The settlement calculation; aaseteSats: the settings' åsete rate in
    // per cent. Raises tb::EIntOverflow and leaves the model unchanged.
    void beregn(int aaseteSats);
    // The purchase-contract column was left: cash, debts, latent tax and the
    // inheritance and gift parts come back from the copies (their whole
    // values), then beregn.
    void kopierTilbake(long double kontantCopy, long double gjeldCopy, long double gjeldSelgerCopy,
                       long double latentCopy, long double arvCopy, long double gaveCopy, int aaseteSats);
    // The contract's åsete deduction from a percentage of the full value.
    void settAasetePst(long double prosent, int aaseteSats);
    // The answer of the percentage box: a decimal number with a comma or a
    // point (a "%" after it allowed); text that is no number gives the åsete
    // rate. A number that is no percentage (below 0, above 100, not finite)
    // gives nothing: prosentFeil() is the message that refuses it.
    static std::optional<long double> lesProsent(const QString &svar, int aaseteSats);
    static QString prosentFeil(const QString &svar);

    // The status captions.
    QString tekst75() const;
    QString tekstEidI10Ar() const;
    QString tekstArveberettiget() const;

    // Fills the fields from the file's keys (the file exists); then the
    // caller runs beregn.
    void les(const SentralData &si);
    // Sets the page's keys in the list (does not sort or save).
    void skriv(SentralData &si) const;
    // Sorts the lines of the list, without regard to letter case.
    static void sorter(SentralData &si);

    // The old fixed structure as the property value dialog fills it, and back.
    VerdierFastEiendomOld gammelStruktur() const;
    void fraGammelStruktur(const VerdierFastEiendomOld &v);

    // Whole value, a half to the even neighbour; out of range raises.
    static std::int32_t hel(long double v);

private:
    void regnUt(int aaseteSats);
};

// Percentages of the latent-tax keys: four decimals, a decimal comma, no
// trailing zeros ("38,4"); read back the same way (a point is taken too).
QString prosentTilTekst(std::int64_t fast);
bool prosentFraTekst(const QString &tekst, std::int64_t &fast);

} // namespace tb
