/*
 * Turns the state of the control register into the message behind a help button, without changing
 * the register. infoTekst chooses by the button's name: some texts are fixed, one takes in hints
 * from the register, and the two offset buttons go on to samordningTekst. That function learns
 * which way an amount was moved from the arrows standing in the gain and loss cells, and reads the
 * amounts from the column that received it. The texts therefore describe the latest calculation
 * pass and have to be composed after it. An empty result tells the caller to show no message.
 */
#include "GevinstInfotekster.h"

#include <cmath>

namespace tb::kalk {

namespace {

// The Norwegian letters in the literals are written as escapes, so the texts do not depend on the
// encoding of the source file. The literal is read up to its terminating zero.
QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// True when the cell holds the arrow and nothing else. Spaces around it are ignored; a cell with
// an ordinary amount gives false.
bool pil(const KontrollRegister &k, const char *navn, const char *pil)
{
    return k[QLatin1String(navn)].Text().trimmed() == QLatin1String(pil);
}

// Amounts are quoted through Kontroll::I, which rounds half to even: a stored 12.5 is written as
// kr 12 and 13.5 as kr 14.
int I(const KontrollRegister &k, const char *navn)
{
    return k[QLatin1String(navn)].I();
}

// The names of one side of the offset: this column, the other column, the
// arrow that marks a move out of this column, and the words of the texts.
struct Side {
    // Control names, not values. utPil is looked for in this column's cells and marks an amount
    // that has left it; innPil is looked for in the other column's cells and marks an amount that
    // has come here.
    const char *pos, *neg, *annenPos, *annenNeg, *utPil, *innPil;
    const char16_t *dette, *andre;
};

// Livestock stands left of stock on the screen, so an amount leaving it points right. Lager is the
// exact mirror of this record, and the two must stay mirrored because samordningTekst has one set
// of branches for both buttons.
const Side Buskap{"lbC10_Pos", "lbC10_Neg", "lbE10_Pos", "lbE10_Neg", "-->", "<--", u"buskap", u"varelager"};
const Side Lager{"lbE10_Pos", "lbE10_Neg", "lbC10_Pos", "lbC10_Neg", "<--", "-->", u"varelager", u"buskap"};

// Opening sentence of the three offset texts. The gift sale texts leave it out, since the loss
// does not reduce the gain there.
const QString Forste = u(u"I henhold til Askerdommen (se Bibliotek) kan buskap og varelager samordnes.");

// Takes 64 bits because the differences below are formed in 64 bits. The digits are written
// without a thousands separator: 1234567 gives "1234567".
QString tall(long long v)
{
    return QString::number(v);
}

// On a gift sale the loss does not lower the other column's gain, though
// the grid shows the offset: the loss column and the gain column by name.
QString gavesalgTekst(const QString &tapI, const QString &gevinstI, int tap, int gevinst)
{
    // Both amounts are quoted whole and no difference is taken: with a loss of 30 and a gain of
    // 100 the text says that kr 100 is taxed.
    return QStringLiteral("Tap ved gavesalg er ikke fradragsberettiget: tap i ") + tapI + QStringLiteral(" (kr ") +
           tall(tap) + QStringLiteral(") reduserer ikke gevinsten i ") + gevinstI + QStringLiteral(".\nGevinst i ") +
           gevinstI + QStringLiteral(" (kr ") + tall(gevinst) + u(u") tas til inntekt i avhendelses\u00e5ret.");
}

} // namespace

// A move leaves an arrow in the source cell and puts the amount in the same row of the other
// column, so both figures are found in the receiving column. Example for the livestock button:
// lbC10_Pos shows "-->", lbE10_Pos holds 30 and lbE10_Neg 100. The text then says that a gain of
// 30 reduces the loss in stock and that 100 - 30 = 70 is not deductible.
QString samordningTekst(const KontrollRegister &k, bool buskap)
{
    const Side &s = buskap ? Buskap : Lager;
    const QString dette = u(s.dette);
    const QString andre = u(s.andre);
    // A gift sale: the consideration under the 2014 rules, rounded, is below
    // the value.
    if (std::nearbyint(k[QStringLiteral("lbInfoVederlag3")].R()) < 100) {
        // A percentage of 99.4 rounds to 99 and comes here; 99.5 rounds to 100 and gets the
        // ordinary texts. The four tests cover a gain or a loss moved out of this column or into
        // it. Without an arrow no offset was made, and the code falls through to the plain texts
        // at the end.
        if (pil(k, s.pos, s.utPil))
            return gavesalgTekst(andre, dette, I(k, s.annenNeg), I(k, s.annenPos));
        if (pil(k, s.neg, s.utPil))
            return gavesalgTekst(dette, andre, I(k, s.annenNeg), I(k, s.annenPos));
        // The amount has come into this column, so loss and gain are read from its own cells
        // instead of the other column's.
        if (pil(k, s.annenNeg, s.innPil))
            return gavesalgTekst(andre, dette, I(k, s.neg), I(k, s.pos));
        if (pil(k, s.annenPos, s.innPil))
            return gavesalgTekst(dette, andre, I(k, s.neg), I(k, s.pos));
    }
    // This column's gain moved into the other column, against its loss.
    if (pil(k, s.pos, s.utPil))
        return Forste + QLatin1Char('\n') + QStringLiteral("Gevinst i ") + dette + QStringLiteral(" (kr ") +
               tall(I(k, s.annenPos)) + QStringLiteral(") vil dermed redusere underskuddet i ") + andre +
               QStringLiteral(".\nSamlet tap i ") + andre + QStringLiteral(" (kr ") +
               tall(qint64(I(k, s.annenNeg)) - I(k, s.annenPos)) + QStringLiteral(") er ikke fradragsberettiget.");
    // This column's loss moved into the other column, against its gain.
    if (pil(k, s.neg, s.utPil))
        return Forste + QLatin1Char('\n') + QStringLiteral("Tap i ") + dette + QStringLiteral(" (kr ") +
               tall(I(k, s.annenNeg)) + QStringLiteral(") vil dermed redusere gevinsten i ") + andre +
               QStringLiteral(".\nSamlet gevinst i ") + andre + QStringLiteral(" (kr ") +
               tall(qint64(I(k, s.annenPos)) - I(k, s.annenNeg)) + u(u") tas til inntekt i avhendelses\u00e5ret.");
    // The other column's loss moved into this one, against this column's
    // larger gain: the gain left is taxed, not a loss here to be refused.
    if (pil(k, s.annenNeg, s.innPil))
        return Forste + QLatin1Char('\n') + QStringLiteral("Tap i ") + andre + QStringLiteral(" (kr ") +
               tall(I(k, s.neg)) + QStringLiteral(") vil dermed redusere gevinsten i ") + dette +
               QStringLiteral(".\nSamlet gevinst i ") + dette + QStringLiteral(" (kr ") +
               tall(qint64(I(k, s.pos)) - I(k, s.neg)) + u(u") tas til inntekt i avhendelses\u00e5ret.");
    // The loss is tested before the gain because both cells are filled when the other column's
    // gain has been moved in against a larger loss here. With 100 in the loss cell and 30 in the
    // gain cell, the opposite order would announce a gain.
    if (I(k, s.neg) > 0)
        return QStringLiteral("Tap i ") + dette + QStringLiteral(" er ikke fradragsberettiget.");
    // A gain that took no part in an offset. Amounts that round to 0 count as none, here and in
    // the test above.
    if (I(k, s.pos) > 0)
        return QStringLiteral("Gevinst i ") + dette + u(u" kan tas til inntekt i avhendelses\u00e5ret.");
    // Neither gain nor loss: the button stays silent.
    return QString();
}

// The names must match the control names in the register, as the window passes on the name of the
// button that was clicked. The buttons for indexation and for the ten-year rule do not come here;
// the window shows their own hints.
QString infoTekst(const KontrollRegister &k, const QString &knapp)
{
    if (knapp == QLatin1String("btnInfoImport"))
        return u(u"Disse opplysningene hentes fra sentrale data.\n"
                 u"Antall kj\u00f8pere hentes fra skjermbildet for omkostninger.");
    // One button stands beside the 75 % option and one on the distribution row of the grid; both
    // explain the same rule.
    if (knapp == QLatin1String("btnVederlagsfordeling") || knapp == QLatin1String("btnVederlagsfordeling2"))
        return u(u"Hvis en forholdsmessig fordeling etter omsetningsverdien f\u00f8rer til at vederlaget for den faste "
                 u"eiendommen overstiger 75 % av antatt salgsverdi, jf. sktl. \u00a7 9 3 (6),skal den overskytende del "
                 u"av vederlaget for den faste eiendom fordeles forholdsmessig p\u00e5 l\u00f8s\u00f8re og andre "
                 u"eiendeler som ikke faller inn under reglene om skattefrihet ved realisasjon av jord- og "
                 u"skogbrukseiendom.\n"
                 u"Hvis en slik fordeling f\u00f8rer til at vederlaget for eiendeler som ikke omfattes av reglene om "
                 u"skattefritak blir h\u00f8yere enn omsetningsverdien, er vilk\u00e5rene for skattefritak ikke "
                 u"oppfylt. Det skal da foretas en fordeling av vederlaget etter omsetningsverdi.");
    if (knapp == QLatin1String("btnGevinstAlmLandbr"))
        return u(
            u"Etter Inder\u00f8ydommen gir denne beregningen en gevinst!\n\n"
            u"Det er ikke n\u00f8dvendigvis denne gevinsten som blir tatt med til beskatning fordi "
            u"\"Alminnelige g\u00e5rdsbruk og skogbruk\" kunne f\u00f8r 1. jan 2005 under visse vilk\u00e5r selges "
            u"helt eller delvis skattefritt ogs\u00e5 til kj\u00f8pere utenfor n\u00e6r familie.\n\n"
            u"For \u00e5 verne verdistigningen som har skjedd under det skattefrie regimet fram til 1. jan 2005, "
            u"har Finansdepartemnetet utarbeidet en forskrift for oppregulering av inngangsverdi ved "
            u"realisasjon av alminnelig g\u00e5rdsbruk eller skogbruk som gjelder fram til og med "
            u"inntekts\u00e5ret 2014.");
    if (knapp == QLatin1String("btnIGevinstAnnenIkkeNaring"))
        return u(u"Fast eiendom utenfor n\u00e6ring m\u00e5 tas til beskatning.");
    if (knapp == QLatin1String("btnGevinstMaskin")) {
        // Machinery has no arrows to look for here, so the sign of the result can be read straight
        // from its two cells.
        if (I(k, "lbD10_Neg") > 0)
            return QStringLiteral("Tap i maskiner er ikke fradragsberettiget.");
        if (I(k, "lbD10_Pos") > 0)
            return u(u"Gevinst i maskiner kan tas til inntekt i avhendelses\u00e5ret eller f\u00f8res til negativ "
                     u"saldo.");
        // No machinery result means no message.
        return QString();
    }
    if (knapp == QLatin1String("btnKapKarFeil"))
        return u(u"OBS OSB!\nSamlet kapitalisert borett er st\u00f8rre enn totalverdien for k\u00e5ret!\n"
                 u"I skjermbildet for spesifikasjon av fullverdi fast eiendom (kalkulator-knappen) angir hvor stor "
                 u"del av den totale k\u00e5rverdien som gjelder kapitalisert borett.");
    // Three sets of rules, with the hint of the matching percentage control inserted as it stands
    // after its paragraph. Whatever changes those hints changes this message too.
    if (knapp == QLatin1String("btnForskjellInneroySkattereform"))
        return u(u"NB!\nI henhold til Inder\u00f8ydommen skal ikke k\u00e5rytelser inng\u00e5 i vederlaget ved mulig "
                 u"gevinstbeskatning.\n") +
               k[QStringLiteral("lbInfoVederlag1")].Hint +
               u(u"\n\nI forbindelse med nytt regelverk 2005 skal k\u00e5rytelsene inng\u00e5 som en del av vederlaget "
                 u"ved beregning av 75%-regelen.\n"
                 u"Kapitalisert borett skal ikke inng\u00e5 i vederlaget, men redusere k\u00e5rboligens verdi.\n") +
               k[QStringLiteral("lbInfoVederlag2")].Hint +
               u(u"\n\nI forbindelse med arveavgiftsreformen 2014 kan latent skatt trekkes inn i oppgj\u00f8ret.\n") +
               k[QStringLiteral("lbInfoVederlag3")].Hint;
    if (knapp == QLatin1String("btnSamordningBuskap"))
        return samordningTekst(k, true);
    if (knapp == QLatin1String("btnSamordningLager"))
        return samordningTekst(k, false);
    // Names without a text end here, and the window then shows nothing.
    return QString();
}

} // namespace tb::kalk
