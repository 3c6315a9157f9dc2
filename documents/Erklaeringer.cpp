/*
 * Produces the declaration texts that a document asks for by a four-letter code, in bokmål or
 * nynorsk. Tekst picks the method for the code, and the method puts its text together from case
 * values looked up by key and from the sellers, buyers, heir and spouse given to the constructor.
 * Where the case lacks a fact, the text usually gets a dotted line to be filled in by hand. The
 * methods change no state, so the codes can be asked for in any order.
 */
#include "Erklaeringer.h"

#include "Konvertering.h"
#include "ReferenceTables.h"
#include "SentralData.h"

#include <utility>

namespace {

// The line break inside the texts is a bare carriage return; the texts of several lines are put
// together with it.
const QString CR = QStringLiteral("\r");

QString prikker(int n)
{
    return QString(n, QLatin1Char('.'));
}

// The stored statuses are in bokmål whatever language the text is written in, and the match is
// exact, so values go through status() first.
bool giftEllerPartner(const QString &s)
{
    return s == QLatin1String("Gift") || s == QLatin1String("Registrert partner");
}

bool ikkeGift(const QString &s)
{
    return s == QLatin1String("Ugift") || s == QLatin1String("Skilt");
}

// "Separert" counts as a known status but belongs to neither group above, so sivilstand gives a
// separated person the lines to be filled in by hand.
bool erSivilstatus(const QString &s)
{
    return giftEllerPartner(s) || ikkeGift(s) || s == QLatin1String("Enke/enkemann") || s == QLatin1String("Separert");
}

QString status(const QString &lagret)
{
    return tb::normalizedSivilstatus(lagret.trimmed());
}

// The birth number's ninth digit is even for a woman, odd for a man; null
// when the number does not say.
std::optional<bool> kvinne(const QString &fnr)
{
    // Anything but eleven digits gives no answer, and the caller then prints both the female and
    // the male form.
    const QString nr = tb::identityNumberForDisplay(fnr.trimmed());
    if (nr.size() != 11)
        return std::nullopt;
    for (const QChar c : nr)
        if (!c.isDigit())
            return std::nullopt;
    // Index 8 is the ninth digit: a 4 there gives true, a woman, and a 7 gives false, a man.
    return nr.at(8).digitValue() % 2 == 0;
}

} // namespace

// verdi is kept and called each time a text is made, so whatever it refers to must live as long as
// this object.
Erklaeringer::Erklaeringer(Verdi verdi, bool nynorsk, QList<Person> selgere, QList<Person> kjopere, QString arving,
                           Person kjopersEktefelle)
    : FVerdi(std::move(verdi))
    , FNynorsk(nynorsk)
    , FSelgere(std::move(selgere))
    , FKjopere(std::move(kjopere))
    , FArving(std::move(arving))
    , FKjopersEktefelle(std::move(kjopersEktefelle))
{}

// The texts are read as UTF-8, so the literals passed in must be encoded that way for æ, ø and å
// to come out right.
QString Erklaeringer::M(const char *bokmaal, const char *nynorsk) const
{
    return QString::fromUtf8(FNynorsk ? nynorsk : bokmaal);
}

QString Erklaeringer::KjoperSivilstatus(const Verdi &verdi)
{
    // "204" names the kind of co-buyer ("Søsken", "Samboer") where the
    // buyer records one; the buyer's own status is then kept beside it.
    const QString s204 = status(verdi(QStringLiteral("204")));
    // With "Samboer" in "204" and "Skilt" in the buyer's own field, the first is not a civil
    // status and the result is "Skilt". When neither field holds one, the result is empty, and
    // sivilstand then prints the lines to be filled in by hand.
    if (erSivilstatus(s204))
        return s204;
    const QString egen = status(verdi(QStringLiteral("SI.Kjoper.Sivilstatus")));
    return erSivilstatus(egen) ? egen : QString();
}

// Both conditions are needed: a widowed seller alone does not mean an undivided estate. The texts
// on the estate choose their wording by this test.
bool Erklaeringer::Uskifte() const
{
    return status(V("104")) == QLatin1String("Enke/enkemann") && V("120") == QLatin1String("Uskiftebo");
}

// An empty string and no value mean different things: the first is a known code with nothing to
// say in this case, the second a code that is not handled here.
std::optional<QString> Erklaeringer::Tekst(const QString &kode) const
{
    if (kode == QLatin1String("ESEL"))
        return sivilstand(true);
    if (kode == QLatin1String("EPAN"))
        return sivilstand(false);
    if (kode == QLatin1String("USKB")) {
        if (!Uskifte())
            return QString();
        // value(0) gives an empty person when there are no sellers, where first() would require
        // one.
        QString t = FSelgere.value(0).navn +
                    M(" sitter i uskiftet bo etter sin avdøde ektefelle ",
                      " sit i uskifta bu etter den avdøde ektefellen sin, ") +
                    avdode() +
                    M(", og overdrar eiendommen som eier av uskifteboet (arveloven kapittel 5). Uskifteattesten fra "
                      "tingretten legges ved når skjøtet sendes til tinglysing.",
                      ", og overdreg eigedomen som eigar av uskiftebuet (arvelova kapittel 5). Uskifteattesten frå "
                      "tingretten vert lagd ved når skøytet vert sendt til tinglysing.");
        // The same test as in gave(), so this sentence and the gift text appear under the same
        // condition.
        if (myStrToInt(V("528"), 0) > 0)
            t += M(" Overdragelsen er delvis en gave, og arvingene etter avdøde samtykker i den i egne erklæringer.",
                   " Overdraginga er delvis ei gåve, og arvingane etter den avdøde samtykkjer i ho i eigne "
                   "erklæringar.");
        return t;
    }
    if (kode == QLatin1String("AVDO")) {
        // Asks only for the widowed status, not for Uskifte(), so the deceased is named also when
        // the estate is not undivided.
        if (status(V("104")) == QLatin1String("Enke/enkemann"))
            return avdode();
        return prikker(43) + CR + M("(navn, fødselsnummer og dødsdato)", "(namn, fødselsnummer og dødsdato)");
    }
    if (kode == QLatin1String("HJEM"))
        return tilUskifte();
    if (kode == QLatin1String("HGRN"))
        return uskifteGrunnlag();
    if (kode == QLatin1String("UHJE"))
        return uskifteUnderskrift();
    if (kode == QLatin1String("KGRN"))
        return konsesjonsgrunnlag();
    if (kode == QLatin1String("ARVG"))
        return arvingen();
    if (kode == QLatin1String("GAVE"))
        return gave();
    if (kode == QLatin1String("VEDL"))
        return kroner("527", "530");
    if (kode == QLatin1String("DAVG"))
        return kroner("562");
    return std::nullopt;
}

// The place is looked up from the postal number only when none is given. The comma appears only
// when both the street part and the postal part have content; otherwise the one that exists stands
// alone.
QString Erklaeringer::Adresse(const QString &adresse, const QString &postnr, const QString &poststed)
{
    const QString nr = postnr.trimmed();
    QString sted = poststed.trimmed();
    if (sted.isEmpty() && !nr.isEmpty())
        sted = HentPoststed(nr);
    const QString post = (nr + QLatin1Char(' ') + sted).trimmed();
    const QString adr = adresse.trimmed();
    return adr.isEmpty() || post.isEmpty() ? adr + post : adr + QStringLiteral(", ") + post;
}

// A missing name becomes a dotted line, while a missing birth number is left out together with its
// label.
QString Erklaeringer::personLinje(const Person &p) const
{
    const QString fnr = tb::identityNumberForDisplay(p.fnr.trimmed());
    const QString navn = p.navn.trimmed().isEmpty() ? prikker(30) : p.navn.trimmed();
    return fnr.isEmpty() ? navn : navn + M(", fødselsnummer ", ", fødselsnummer ") + fnr;
}

// selger chooses between the issuer of a deed and the party who gives a mortgage. The spouse's
// signature line is included on condition, since the text cannot know whether there is a spouse.
QString Erklaeringer::ukjentSivilstand(const Person &p, bool selger) const
{
    // The case does not say: the lines are filled in by hand.
    return p.navn + M(": sivilstand ", ": sivilstand ") + prikker(30) + CR +
           (selger ? M("Er utstederen gift eller registrert partner, og er eiendommen felles bolig, skriver ektefellen "
                       "eller partneren under her til samtykke:",
                       "Er utferdaren gift eller registrert partnar, og er eigedomen felles bustad, skriv ektefellen "
                       "eller partnaren under her til samtykke:")
                   : M("Er pantsetteren gift eller registrert partner, og er eiendommen felles bolig, skriver "
                       "ektefellen eller partneren under her til samtykke:",
                       "Er pantsetjaren gift eller registrert partnar, og er eigedomen felles bustad, skriv "
                       "ektefellen eller partnaren under her til samtykke:")) +
           CR + CR + prikker(43) + CR + M("Navn og fødselsnummer: ", "Namn og fødselsnummer: ") + prikker(30);
}

// Builds the text in up to three steps: the status of the first person, then the spouse and the
// shared home if that person is married or a registered partner, and last a second buyer who is
// not the spouse. Only the first two persons of a side are used. With no persons the text is
// empty.
QString Erklaeringer::sivilstand(bool selger) const
{
    const QList<Person> &parter = selger ? FSelgere : FKjopere;
    if (parter.isEmpty())
        return QString();
    const QString s = selger ? status(V("104")) : KjoperSivilstatus(FVerdi);
    const bool gift = s == QLatin1String("Gift");
    // Only used where giftEllerPartner(s) holds, so when gift is false the status is a registered
    // partnership.
    const QString med = gift ? M("gift med ", "gift med ") : M("registrert partner med ", "registrert partnar med ");
    const QString ogsaa = selger ? M(", som også er utsteder.", ", som også er utferdar.")
                                 : M(", som også er pantsetter.", ", som også er pantsetjar.");
    const Person &forste = parter.first();
    QStringList linjer;

    if (ikkeGift(s))
        linjer << forste.navn + M(" er ikke gift og er ikke registrert partner.",
                                  " er ikkje gift og er ikkje registrert partnar.");
    else if (s == QLatin1String("Enke/enkemann")) {
        // Decides between the words for widow and widower. The optional must be tested before it
        // is read, because the number may be missing or incomplete.
        const std::optional<bool> k = kvinne(forste.fnr);
        const QString enke = !k   ? M("enke/enkemann", "enkje/enkjemann")
                             : *k ? M("enke", "enkje")
                                  : M("enkemann", "enkjemann");
        linjer << forste.navn + M(" er ", " er ") + enke +
                      M(" og er ikke gift eller registrert partner.", " og er ikkje gift eller registrert partnar.");
    } else if (!giftEllerPartner(s))
        linjer << ukjentSivilstand(forste, selger);

    // The second owner is the spouse when the status says so: the seller's
    // spouse who sells too, the buyer's spouse who becomes co-owner.
    const bool ektefellePart =
        parter.size() == 2 && giftEllerPartner(s) && (selger || giftEllerPartner(status(V("204"))));
    // A buyer whose own status is "Gift" but who has "Søsken" in "204" does not come in here even
    // with two buyers. The next branch then names the spouse from FKjopersEktefelle, and the end
    // of the method adds lines for the co-buyer.
    if (ektefellePart) {
        const QString bolig = gift ? M("ektefellenes felles bolig", "den felles bustaden til ektefellane")
                                   : M("partnernes felles bolig", "den felles bustaden til partnarane");
        // The statement is given once for each spouse, with the names swapped, since both are
        // parties to the document.
        linjer << forste.navn + QStringLiteral(": ") + med + parter.at(1).navn + ogsaa;
        linjer << parter.at(1).navn + QStringLiteral(": ") + med + forste.navn + ogsaa;
        if (!selger)
            linjer << (gift ? M("Begge ektefellene skriver under som pantsettere.",
                                "Begge ektefellane skriv under som pantsetjarar.")
                            : M("Begge partnerne skriver under som pantsettere.",
                                "Begge partnarane skriv under som pantsetjarar."));
        else if (V("140") != QLatin1String("False"))
            linjer << M("Eiendommen er ", "Eigedomen er ") + bolig +
                          M(", og begge skriver under som utstedere.", ", og begge skriv under som utferdarar.");
        else
            linjer << M("Eiendommen er ikke ", "Eigedomen er ikkje ") + bolig + QLatin1Char('.');
    } else if (giftEllerPartner(s)) {
        // The spouse does not sign as owner. The seller page knows the spouse
        // and the shared home; the buyer page the buyer's spouse unless it
        // holds a co-buyer, when the spouse is one of the other persons.
        const bool paaSiden = selger || giftEllerPartner(status(V("204")));
        // The digit picks the side's set of keys: "1" gives "111", "110" and "112" for the
        // seller's spouse, "2" gives "211", "210" and "212" for the buyer's.
        const QString k = selger ? QStringLiteral("1") : QStringLiteral("2");
        const Person ektefelle = paaSiden ? Person{(FVerdi(k + QStringLiteral("11")).trimmed() + QLatin1Char(' ') +
                                                    FVerdi(k + QStringLiteral("10")).trimmed())
                                                       .trimmed(),
                                                   FVerdi(k + QStringLiteral("12"))}
                                          : FKjopersEktefelle;
        // personLinje puts dots in place of a spouse's name the case does not hold, so the
        // sentence can still be completed by hand.
        linjer << forste.navn + QStringLiteral(": ") + med + personLinje(ektefelle) +
                      (selger ? M(", som ikke er utsteder.", ", som ikkje er utferdar.")
                              : M(", som ikke er pantsetter.", ", som ikkje er pantsetjar."));
        const QString bolig = gift ? M("ektefellenes felles bolig", "den felles bustaden til ektefellane")
                                   : M("partnernes felles bolig", "den felles bustaden til partnarane");
        const QString hvem = gift ? M("ektefellen", "ektefellen") : M("partneren", "partnaren");
        // Only an explicit "False" means that the property is not the shared home; a missing value
        // counts as shared and brings in the consent.
        if (selger && V("140") != QLatin1String("False"))
            linjer << M("Eiendommen er ", "Eigedomen er ") + bolig + M(", og ", ", og ") + hvem +
                          M(" samtykker i overdragelsen nedenfor (ekteskapsloven § 32).",
                            " samtykkjer i overdraginga nedanfor (ekteskapslova § 32).");
        else if (selger)
            linjer << M("Eiendommen er ikke ", "Eigedomen er ikkje ") + bolig + QLatin1Char('.');
        else
            linjer << M("Eiendommen er / er ikke ", "Eigedomen er / er ikkje ") + bolig +
                          M(" (stryk det som ikke gjelder). Er den felles bolig, samtykker ",
                            " (stryk det som ikkje gjeld). Er han felles bustad, samtykkjer ") +
                          hvem + M(" i pantsettingen (ekteskapsloven § 32):", " i pantsetjinga (ekteskapslova § 32):")
                   << QString() << prikker(43) << personLinje(ektefelle);
    }
    // A co-buyer who is not the buyer's spouse: the case holds no status.
    if (!selger && parter.size() == 2 && !ektefellePart)
        linjer << QString() << ukjentSivilstand(parter.at(1), false);
    // The empty strings added to the list become blank lines here, which sets the signature line
    // and the co-buyer's lines apart.
    return linjer.join(CR);
}

// Reads the deceased from "110", "111" and "112", the same keys that sivilstand uses for the
// seller's spouse. A missing name or date of death gives dots, while a missing birth number is
// left out.
QString Erklaeringer::avdode() const
{
    QString navn = (V("111") + QLatin1Char(' ') + V("110")).trimmed();
    const QString fnr = tb::identityNumberForDisplay(V("112"));
    const QString dod = V("114");
    QString ut = navn.isEmpty() ? prikker(30) : navn;
    if (!fnr.isEmpty())
        ut += M(", fødselsnummer ", ", fødselsnummer ") + fnr;
    ut += M(", død ", ", død ") + (dod.isEmpty() ? prikker(15) : dod);
    return ut;
}

QString Erklaeringer::tilUskifte() const
{
    // The test for sellers also guards the call to first() below. Without an undivided estate the
    // heirs are not known here, so two lines are left for them.
    if (!Uskifte() || FSelgere.isEmpty())
        return prikker(43) + CR + prikker(43) + CR +
               M("(navn, fødselsnummer og andel for hver arving)", "(namn, fødselsnummer og part for kvar arving)");
    const QString ut = personLinje(FSelgere.first()) +
                       M(", gjenlevende ektefelle i uskiftet bo", ", attlevande ektefelle i uskifta bu");
    const QString adresse = Adresse(V("121"), V("122"), V("123"));
    // The line break is added only together with an address, so the text does not end in an empty
    // line.
    return adresse.isEmpty() ? ut : ut + CR + adresse;
}

// Chooses between the surviving spouse taking over undivided and the heirs dividing privately. The
// test is the same as in tilUskifte and uskifteUnderskrift, so the three texts agree on who takes
// over.
QString Erklaeringer::uskifteGrunnlag() const
{
    if (Uskifte())
        return M("Gjenlevende ektefelle har overtatt boet uskiftet. Uskifteattest fra tingretten legges ved. "
                 "Overføringen til gjenlevende ektefelle er fritatt for dokumentavgift.",
                 "Attlevande ektefelle har teke over buet uskifta. Uskifteattest frå tingretten vert lagd ved. "
                 "Overføringa til attlevande ektefelle er friteken for dokumentavgift.");
    return M("Arvingene har overtatt boet ved privat skifte. Skifteattest fra tingretten legges ved, og hver arving "
             "føres opp med den brøken arvingen har krav på.",
             "Arvingane har teke over buet ved privat skifte. Skifteattest frå tingretten vert lagd ved, og kvar "
             "arving vert ført opp med den brøken arvingen har krav på.");
}

QString Erklaeringer::uskifteUnderskrift() const
{
    // The leading line break leaves room for the signature above the dots. The surviving spouse
    // signs alone; otherwise there are lines for two heirs.
    if (Uskifte() && !FSelgere.isEmpty())
        return CR + prikker(43) + CR + FSelgere.first().navn + M(" (gjenlevende ektefelle)", " (attlevande ektefelle)");
    const QString arving = M("(arving)", "(arving)");
    return CR + prikker(43) + CR + arving + CR + CR + prikker(43) + CR + arving;
}

QString Erklaeringer::konsesjonsgrunnlag() const
{
    // Gives a crossed or an empty box. Both grounds are printed whatever the case says, so a box
    // can still be crossed by hand.
    auto boks = [](bool b) { return b ? QStringLiteral("\u2612 ") : QStringLiteral("\u2610 "); };
    // The buyer is an heir by law or takes over as åsete heir (a descendant
    // with odel right); the property page's odel right reads as given when
    // the case does not say.
    const bool slekt = V("SI.Kjoper.Arveberettiget") == QLatin1String("True") || V("352") == QLatin1String("True");
    // The two boxes treat a missing value in opposite ways: kinship needs an explicit "True",
    // while the odel right is crossed unless the case says "False".
    const bool odel = V("351") != QLatin1String("False");
    QStringList linjer;
    linjer << boks(slekt) + M("Erververen er eierens ektefelle eller i nær slekt med eieren eller eierens ektefelle "
                              "(konsesjonsloven § 5 første ledd nr. 1).",
                              "Ervervaren er ektefellen til eigaren eller i nær slekt med eigaren eller ektefellen til "
                              "eigaren (konsesjonslova § 5 første ledd nr. 1).");
    linjer << boks(odel) + M("Erververen har odelsrett til eiendommen (konsesjonsloven § 5 første ledd nr. 2).",
                             "Ervervaren har odelsrett til eigedomen (konsesjonslova § 5 første ledd nr. 2).");
    // The case's kinship flag does not tell how a buyer is related, so each buyer gets a line to
    // fill in.
    for (const Person &p : FKjopere)
        linjer << p.navn + M(", slektskap til overdrageren: ", ", slektskap til overdragaren: ") + prikker(30);
    return linjer.join(CR);
}

QString Erklaeringer::arvingen() const
{
    // Without a record the whole entry is left open, with a caption saying what to write.
    if (FArving.isEmpty())
        return prikker(43) + CR + M("(navn, adresse og fødselsnummer)", "(namn, adresse og fødselsnummer)");
    const tb::PersonRecord p = tb::PersonRecord::fromRecord(FArving);
    QString ut = (p.fornavn.trimmed() + QLatin1Char(' ') + p.etternavn.trimmed()).trimmed();
    if (!p.familiestatus.trimmed().isEmpty())
        ut += QStringLiteral(" (") + p.familiestatus.trimmed() + QLatin1Char(')');
    // No place is passed, so Adresse finds it from the postal number.
    const QString adresse = Adresse(p.adresse, p.postNr);
    if (!adresse.isEmpty())
        ut += CR + adresse;
    // The birth number is left to be filled in by hand even when the heir is known.
    return ut + CR + M("Fødselsnummer: ", "Fødselsnummer: ") + prikker(30);
}

QString Erklaeringer::gave() const
{
    // A difference of zero or less means there is no gift to declare, and the text is then empty.
    if (myStrToInt(V("528"), 0) <= 0)
        return QString();
    // Uses the same key and the same reserve as the code "VEDL", so both texts state the same
    // consideration.
    return M("Vederlaget etter kjøpekontrakten, ", "Vederlaget etter kjøpekontrakten, ") + kroner("527", "530") +
           M(", er ", ", er ") + kroner("528") +
           M(" lavere enn verdien av det som overdras, ", " lågare enn verdien av det som vert overdrege, ") +
           kroner("507") + M(". Overdragelsen er derfor delvis en gave.", ". Overdraginga er difor delvis ei gåve.");
}

// reserve names a second key, tried only when the first has no value; it may be null. If both are
// empty, the amount becomes a dotted line after "kr".
QString Erklaeringer::kroner(const char *key, const char *reserve) const
{
    QString v = V(key);
    if (v.isEmpty() && reserve)
        v = V(reserve);
    if (v.isEmpty())
        return QStringLiteral("kr ") + prikker(15);
    // A stored "0" is not empty, so it is printed as an amount and not as dots.
    return QStringLiteral("kr ") + Tusenskille(double(myStrToInt(v, 0)), true);
}
