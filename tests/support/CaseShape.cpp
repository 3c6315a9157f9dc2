/*
 * Produces the contents of made-up property transfer cases from a few choices: kind of seller and
 * buyer, right kept by the seller, settlement and number of properties. The factory functions set
 * the choices, small functions derive persons, properties and amounts from them, and sentral()
 * writes it all out as lines of the form number=value. Because everything is worked out from the
 * same fields at each call, the lists agree with the written lines. A change to one person or
 * amount therefore shows up in several numbers at once.
 */
#include "CaseShape.h"

namespace tb::test {

// sentral() reads both as Latin-1 and also writes the same place and date in words as a literal
// for 361, so the three have to be changed together.
const char *CaseShape::kSted = "Vinstra";
const char *CaseShape::kDato = "15.05.2025";

namespace {

QString n(long long v)
{
    return QString::number(v);
}

// The persons carry no share here, because the share depends on the case; med() adds it to a copy.
const CaseShape::Person kPer{"Per", "Haugen", "01015612345", ""};
const CaseShape::Person kRandi{"Randi", "Haugen", "02025854321", ""};
const CaseShape::Person kAstrid{"Astrid", "Haugen", "14024210015", ""};
const CaseShape::Person kOlav{"Olav", "Haugen", "21093910521", ""};
const CaseShape::Person kSolveig{"Solveig", "Bakken", "03045810029", ""};

CaseShape::Person med(CaseShape::Person p, const QString &andel)
{
    p.andel = andel;
    return p;
}

} // namespace

// The other holder has to be switched on for this settlement: tall() gives annet2 an amount
// whatever the flag says, but sentral() writes 618 to 628 only when the flag is set.
CaseShape CaseShape::soskenMedBorettOgBruksrett()
{
    CaseShape f;
    f.selger = Selger::Ugift;
    f.kjoper = Kjoper::SoskenMedkjoper;
    f.rett = Rett::Borett;
    f.annenRettighetshaver = true;
    f.nynorsk = true;
    f.oppgjor = Oppgjor::BorettOgBruksrett;
    return f;
}

// The seller must keep a right here, since the settlement sets bo1 and annet1 and sentral() leaves
// out 602 and 603 for Rett::Ingen. Without debt to the seller, 514 becomes 0.
CaseShape CaseShape::enkeIUskifteTilBarnebarn()
{
    CaseShape f;
    f.selger = Selger::EnkeUskifte;
    f.kjoper = Kjoper::Barnebarn;
    f.rett = Rett::Kaar;
    f.annenRettighetshaver = false;
    f.gjeldTilSelger = false;
    f.oppgjor = Oppgjor::UnderVerdi;
    return f;
}

// With no right kept and no other holder, this is a case in which the cash amount in tall() can be
// worked out without any such amounts.
CaseShape CaseShape::hustruTilKjoperMedPartner()
{
    CaseShape f;
    f.selger = Selger::HustruSamtykker;
    f.kjoper = Kjoper::PartnerMedeier;
    f.antallEiendommer = 4;
    f.rett = Rett::Ingen;
    f.annenRettighetshaver = false;
    f.selgerBetaler = true;
    f.oppgjor = Oppgjor::GaveTilTo;
    return f;
}

// Builds a name from the choices, with a suffix for each setting that stands out. The wife's case
// above begins "hustru-samtykke_partner_4eiendom_utenkaar_selgerbetaler". The three tables are
// indexed by enum value, so they have to follow the order of the enumerators, and a new enumerator
// needs an entry or the index runs past the end.
QString CaseShape::navn() const
{
    static const char *s[] = {"ugift", "enke", "begge-selger", "samtykke", "enke-uskifte", "hustru-samtykke"};
    static const char *k[] = {"alene", "ektefelle", "samboer", "sosken", "barnebarn", "partner"};
    static const char *r[] = {"_utenkaar", "_kaar", "_borett"};
    return QStringLiteral("%1_%2_%3eiendom%4%5%6%7%8%9")
        .arg(QLatin1String(s[int(selger)]), QLatin1String(k[int(kjoper)]), n(antallEiendommer),
             QLatin1String(r[int(rett)]), annenRettighetshaver ? QStringLiteral("_annenhaver") : QString(),
             selgerBetaler ? QStringLiteral("_selgerbetaler") : QString(),
             stedOgDato ? QString() : QStringLiteral("_utendato"),
             gjeldTilSelger ? QString() : QStringLiteral("_utengjeld"),
             nynorsk ? QStringLiteral("_nynorsk") : QString());
}

// A share is set for married sellers only; the unmarried and widowed ones keep an empty one.
// sentral() takes the first entry as the main seller.
QList<CaseShape::Person> CaseShape::selgere() const
{
    switch (selger) {
    case Selger::BeggeSelger:
        return {med(kPer, "1/2"), med(kRandi, "1/2")};
    case Selger::EktefelleSamtykker:
        return {med(kPer, "1/1")};
    case Selger::HustruSamtykker:
        return {med(kRandi, "1/1")};
    case Selger::EnkeUskifte:
        return {kAstrid};
    default:
        return {kPer};
    }
}

QList<CaseShape::Person> CaseShape::kjopere() const
{
    // The first buyer is the same person in all cases but the grandchild's. The shares of two
    // buyers add up to one: 3/4 and 1/4 for partners, otherwise 1/2 each.
    const Person lars{"Lars", "Haugen", "03038511223",
                      kjoper == Kjoper::PartnerMedeier ? QStringLiteral("3/4") : QStringLiteral("1/2")};
    switch (kjoper) {
    case Kjoper::EktefelleMedeier:
        return {lars, {"Ingrid", "Lie", "04048744556", "1/2"}};
    case Kjoper::SamboerMedeier:
        return {lars, {"Mari", "Berg", "05059011223", "1/2"}};
    case Kjoper::SoskenMedkjoper:
        return {lars, {"Ola", "Haugen", "06069233445", "1/2"}};
    case Kjoper::PartnerMedeier:
        return {lars, {"Erik", "Lie", "11118610123", "1/4"}};
    case Kjoper::Barnebarn:
        return {{"Emma", "Haugen", "09079910047", ""}};
    default:
        // A sole buyer gets an empty share in place of the 1/2 set above.
        return {med(lars, QString())};
    }
}

// Gives the spouse who consents without selling, or an empty person when there is none. Callers
// test for an empty first name.
CaseShape::Person CaseShape::samtykker() const
{
    if (selger == Selger::EktefelleSamtykker)
        return kRandi;
    if (selger == Selger::HustruSamtykker)
        return kPer;
    return {};
}

// Gives the late spouse of a widowed seller. Other kinds of seller get an empty person.
CaseShape::Person CaseShape::avdod() const
{
    if (selger == Selger::Enke)
        return kRandi;
    if (selger == Selger::EnkeUskifte)
        return kOlav;
    return {};
}

CaseShape::Person CaseShape::annenHaver() const
{
    return annenRettighetshaver ? kSolveig : Person{};
}

QList<CaseShape::AnnenPerson> CaseShape::andrePersoner() const
{
    QList<AnnenPerson> p;
    // The holder of the right of use is recorded first, and waives nothing.
    if (oppgjor == Oppgjor::BorettOgBruksrett)
        p << AnnenPerson{"Solveig", "Bakken", "Bakkestua 1", "2640", "VINSTRA", 0, false, false};
    // The widow's heirs waive both rights for the grandchild.
    const bool arvinger = selger == Selger::EnkeUskifte;
    p << AnnenPerson{"Kari", "Haugen", "Lia 3", "2640", "VINSTRA", 0, true, arvinger}
      << AnnenPerson{"Nils", "Haugen", "Fjellvegen 9", "7340", "OPPDAL", 0, true, true};
    // Numbered after the list is complete, so the numbers follow the order in it: with a holder of
    // a right of use the two relatives become 2 and 3, without one they are 1 and 2.
    for (int i = 0; i < p.size(); ++i)
        p[i].nr = i + 1;
    return p;
}

// Keeps those who waive at least one right. They keep their numbers from andrePersoner(), so a
// number can still be used to find the person's line.
QList<CaseShape::AnnenPerson> CaseShape::frafall() const
{
    QList<AnnenPerson> ut;
    for (const AnnenPerson &p : andrePersoner())
        if (p.odelsrett || p.odelslosningsrett)
            ut << p;
    return ut;
}

// In the undivided estate the heirs are the same people as those who waive; in other cases there
// are none.
QList<CaseShape::AnnenPerson> CaseShape::arvinger() const
{
    return selger == Selger::EnkeUskifte ? frafall() : QList<AnnenPerson>();
}

QList<CaseShape::Eiendom> CaseShape::eiendommer() const
{
    QList<Eiendom> e{{"Haugen nordre", "45", "2", "1/1", "Nord-Fron", "3436", "2640", "VINSTRA"}};
    // Only 3 and 4 add properties, and the two sets differ. Any other number gives the first farm
    // alone.
    if (antallEiendommer == 3) {
        e.append({"Nesset skog", "23", "4", "1/3", "Rauma", "1539", "6300", "ÅNDALSNES"});
        e.append({"Fjellstølen", "7", "1", "1/2", "Oppdal", "5021", "7340", "OPPDAL"});
    } else if (antallEiendommer == 4) {
        e.append({"Liasetra", "112", "5", "1/2", "Sør-Fron", "3438", "2647", "SØR-FRON"});
        e.append({"Fjellstølen", "7", "1", "1/1", "Oppdal", "5021", "7340", "OPPDAL"});
        e.append({"Nesset skog", "23", "4", "1/1", "Rennebu", "5022", "7391", "RENNEBU"});
    }
    return e;
}

// Works in layers: debt first, then the seller's right, then the other holder, and last the
// settlement, which overwrites some of the earlier amounts. The settlement block therefore has to
// stay at the end.
CaseShape::Tall CaseShape::tall() const
{
    Tall t;
    t.gjeld = gjeldTilSelger ? 760000 : 0;
    switch (rett) {
    case Rett::Kaar:
        t.bo1 = 18000, t.annet1 = 9000, t.kapBo1 = 265000, t.kapAnnet1 = 120000;
        break;
    case Rett::Borett:
        t.bo1 = 24000, t.kapBo1 = 300000;
        break;
    case Rett::Ingen:
        break;
    }
    if (annenRettighetshaver)
        t.annet2 = 8000, t.kapAnnet2 = 95000;
    // Cash and debt together always make 1 370 000 at this point: 610 000 + 760 000 with debt, or
    // 1 370 000 + 0 without.
    t.kontant = 610000 + (760000 - t.gjeld);
    t.arv = 300000;

    if (oppgjor == Oppgjor::BorettOgBruksrett) {
        // The capital amounts keep one ratio to the amounts they belong to: 372 000 / 30 000 and
        // 148 800 / 12 000 are both 12.4.
        t.bo1 = 30000, t.kapBo1 = 372000;
        t.annet2 = 12000, t.kapAnnet2 = 148800;
        t.kontant = 610000;
        t.kjop = 0, t.antKjop = 0;
    } else if (oppgjor == Oppgjor::UnderVerdi) {
        // Below value: most of the difference is a gift.
        t.bo1 = 24000, t.annet1 = 12000, t.kapBo1 = 240000, t.kapAnnet1 = 120000;
        // Replaces the cash worked out above. In the widow's case that was 1 370 000, as there is
        // no debt to the seller.
        t.kontant = 250000, t.overtatt = 900000, t.arv = 0;
        // A fee and its count are cleared together, so that 565 agrees with 559 and 566 with 560.
        t.pant = 0, t.antPant = 0, t.kjop = 0, t.antKjop = 0;
    } else if (oppgjor == Oppgjor::GaveTilTo) {
        // A gift of 312 500 to the two buyers, 3/4 and 1/4.
        t.arv = 0;
        // Worked backwards: the cash is what remains of the values after the gift and the other
        // parts of the settlement, so the gift stays 312 500 if a value changes. The buyers'
        // shares of it are 234 375 and 78 125.
        t.kontant = t.verdier() - 312500 - (t.aasete + t.overtatt + t.gjeld + t.latent);
        t.pant = 585, t.kjop = 0, t.antKjop = 0;
    }
    return t;
}

// Writes the case as number=value lines, group by group: sellers, buyers, properties, terms and
// dates, other persons, rights, amounts and costs. Choices that do not apply mostly leave their
// numbers out, while the amounts are written even when they are 0.
QStringList CaseShape::sentral() const
{
    const Person selger1 = selgere().first();
    QStringList l{"101=" + selger1.etternavn,
                  "102=" + selger1.fornavn,
                  "103=" + selger1.fnr,
                  "115=True",
                  "121=Haugsvegen 4",
                  "122=2640",
                  "123=VINSTRA"};
    switch (selger) {
    case Selger::Ugift:
        l << "104=Ugift"
          << "119=True"; // the page's default
        break;
    case Selger::Enke:
    // Both kinds of widowed seller share these lines. They differ in the date in 114, and 120 is
    // added only for the undivided estate.
    case Selger::EnkeUskifte:
        l << "104=Enke/enkemann"
          << "110=" + avdod().etternavn << "111=" + avdod().fornavn << "112=" + avdod().fnr
          << QStringLiteral("114=%1").arg(selger == Selger::Enke ? "12.08.2019" : "03.11.2016")
          << "119=True"; // left at the page's default
        if (selger == Selger::EnkeUskifte)
            l << "120=Uskiftebo";
        break;
    // The second seller is written out as literals here, which have to match kRandi, the second
    // entry of selgere().
    case Selger::BeggeSelger:
        l << "104=Gift"
          << "110=Haugen"
          << "111=Randi"
          << "112=02025854321"
          << "116=True"
          << "117=1/2"
          << "118=1/2"
          << "119=True"
          << "140=True";
        break;
    case Selger::EktefelleSamtykker:
    // Here the spouse in 110 to 112 only consents, so 116 is False and the seller holds the whole,
    // 1/1.
    case Selger::HustruSamtykker:
        l << "104=Gift"
          << "110=" + samtykker().etternavn << "111=" + samtykker().fornavn << "112=" + samtykker().fnr << "116=False"
          << "117=1/1"
          << "119=False"
          << "140=True";
        break;
    }

    const QList<Person> k = kjopere();
    l << "201=" + k[0].etternavn << "202=" + k[0].fornavn << "203=" + k[0].fnr << "221=Bakkevegen 2"
      << "222=2630"
      << "223=RINGEBU";
    if (k.size() == 1) {
        l << "204=Ugift"
          << "557=1";
    } else {
        // Indexed by the buyer enum. The blank entries belong to the kinds with a single buyer,
        // which take the branch above and never get here.
        static const char *status[] = {"", "Gift", "Samboer", "Søsken", "", "Registrert partner"};
        l << QStringLiteral("204=") + QString::fromUtf8(status[int(kjoper)]) << "210=" + k[1].etternavn
          << "211=" + k[1].fornavn << "212=" + k[1].fnr << "216=True"
          << "217=" + k[0].andel << "218=" + k[1].andel << "557=2";
    }

    QList<Eiendom> e = eiendommer();
    for (int i = 0; i < e.size(); ++i) {
        const Eiendom &p = e[i];
        // The first two digits of the municipality number choose the office: 1539 gives 15, 5021
        // gives 50, and others such as 3436 fall to the last one.
        const QString kode = p.kommunenr.left(2);
        const QString kontor = kode == QLatin1String("15")   ? QStringLiteral("Skatteetaten^. Møre og Romsdal")
                               : kode == QLatin1String("50") ? QStringLiteral("Skatteetaten^. Trøndelag")
                                                             : QStringLiteral("Skatteetaten^. Innlandet");
        // The calls to arg() fill the lowest markers left, so their order matters: the index takes
        // %1, the nine texts %2 to %10 and the office %11. The first property lands on 300, the
        // fourth on 303.
        l << QStringLiteral("30%1=%2,%3,%4,,,%5,,%6,%7,%8,%9,,,%10,%11")
                 .arg(i)
                 .arg(p.navn, p.gnr, p.bnr, p.andel, p.postnr, p.poststed, p.kommunenr, p.kommune, kode)
                 .arg(kontor);
    }

    l << "351=True"
      << "352=True"
      << "353=False"
      << "356=" + QString::fromUtf8(selgerBetaler ? "Selger" : "Kjøper") << "358=05.mars 2025";
    // Without a date, 360 and 361 are still written, with blanks where the figures would be, while
    // 359 is left out.
    if (stedOgDato)
        l << "359=" + QString::fromLatin1(kSted) << "360=" + QString::fromLatin1(kDato)
          << "361=Vinstra, den 15.mai 2025";
    else
        l << "360=  .  .    "
          << "361=, den   .  .    ";
    QList<int> arvingNr;
    for (const AnnenPerson &p : arvinger())
        arvingNr << p.nr;
    // Keys count from 0 but persons from 1, so person 1 stands on 400. Heirs get one more field at
    // the end: in the widow's case that line ends with 1,True,True,True.
    for (const AnnenPerson &p : andrePersoner())
        l << QStringLiteral("40%1=%2,%3,%4,%5,,,,,%6,%7,%8")
                     .arg(p.nr - 1)
                     .arg(p.etternavn, p.fornavn, p.adresse, p.postnr)
                     .arg(p.nr)
                     .arg(QLatin1String(p.odelsrett ? "True" : "False"),
                          QLatin1String(p.odelslosningsrett ? "True" : "False")) +
                 QLatin1String(arvingNr.contains(p.nr) ? ",True" : "");

    // The life-annuity dialogs: the seller's when the seller keeps a right,
    // the other holder's when there is one.
    const Tall t = tall();
    // Sex of the main seller, written to 609. The spouse in 610 gets the opposite.
    const bool kvinne = selger == Selger::EnkeUskifte || selger == Selger::HustruSamtykker;
    if (rett != Rett::Ingen) {
        l << "602=" + n(t.bo1) << "603=" + n(t.annet1) << "604=True"
          << QStringLiteral("609=%1").arg(kvinne ? "Kvinne" : "Mann");
        // A couple selling together has no consenting spouse, so that case has to be tested by
        // itself. A widowed or unmarried seller gets neither line.
        if (!samtykker().fornavn.isEmpty() || selger == Selger::BeggeSelger)
            l << "605=True" << QStringLiteral("610=%1").arg(kvinne ? "Mann" : "Kvinne");
    }
    if (annenRettighetshaver) {
        const Person h = annenHaver();
        // The birth date in 620 has to agree with the first six digits of the holder's number, and
        // the sex in 621 with the person chosen in annenHaver().
        l << "618=" + h.navn() << "619=" + h.fnr << "620=03.04.1958"
          << "621=Kvinne"
          << "622=True"
          << "623=False"
          << "627=" + n(t.bo2) << "628=" + n(t.annet2);
    }

    // Values and settlement: every amount the page holds, 0 included; the
    // settlement adds up to "Sum vederlag", the rest is inheritance and gift.
    const long long diff = t.verdier() - t.vederlag();
    // Totals are derived from their parts: 500 and 502 add up to 501, and 520 is livestock,
    // machines and stock without the remaining item in 506. The difference appears in both 516 and
    // 528, and the settlement sum in both 527 and 530.
    l << "500=" + n(t.fastEiendom - t.aasete) << "501=" + n(t.fastEiendom) << "502=" + n(t.aasete)
      << "503=" + n(t.buskap) << "504=" + n(t.maskiner) << "505=" + n(t.varelager) << "506=" + n(t.andre)
      << "507=" + n(t.verdier()) << "512=" + n(t.kontant) << "513=" + n(t.overtatt) << "514=" + n(t.gjeld)
      << "515=" + n(t.kaar1()) << "516=" + n(diff) << "517=0"
      << "518=0"
      << "520=" + n(t.buskap + t.maskiner + t.varelager) << "521=" + n(t.omkostninger()) << "523=" + n(t.kaar2())
      << "525=True"
      << "526=" + n(t.aasete) << "527=" + n(t.vederlag()) << "528=" + n(diff) << "530=" + n(t.vederlag())
      << "607=" + n(t.kapBo1) << "608=" + n(t.kapAnnet1) << "629=" + n(t.kapBo2) << "630=" + n(t.kapAnnet2)
      << "631=" + n(t.latent);

    // Transfer costs: the fees to the land registry add up to their sum.
    l << "553=Annet"
      << "554=False"
      << "555=False"
      << "556=" + n(t.fastEiendom) << "558=0"
      << "559=" + n(t.antPant) << "560=" + n(t.antKjop) << "561=True"
      << "562=2407000"
      << "563=" + n(t.dokumentavgift) << "564=" + n(t.skjote) << "565=" + n(t.pant) << "566=" + n(t.kjop)
      << "567=" + n(t.kartverket()) << "568=" + n(t.radgiver) << "569=" + n(t.advokat)
      << "570=" + n(t.omkostninger() - t.dokumentavgift);
    // The amounts of inheritance and gift are written twice, under a plain and a Copy name, and
    // both have to hold the same figures.
    l << "SI.VurderingArvGave.Arv=" + n(t.arv) << "SI.VurderingArvGave.Gave=" + n(t.gave())
      << "SI.VurderingArvGave.ArvCopy=" + n(t.arv) << "SI.VurderingArvGave.GaveCopy=" + n(t.gave());
    return l;
}

} // namespace tb::test
