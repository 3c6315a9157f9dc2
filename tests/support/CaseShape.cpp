#include "CaseShape.h"

namespace tb::test {

const char *CaseShape::kSted = "Vinstra";
const char *CaseShape::kDato = "15.05.2025";

namespace {

QString n(long long v)
{
    return QString::number(v);
}

} // namespace

QString CaseShape::navn() const
{
    static const char *s[] = {"ugift", "enke", "begge-selger", "samtykke"};
    static const char *k[] = {"alene", "ektefelle", "samboer", "sosken"};
    return QStringLiteral("%1_%2_%3%4%5%6%7")
        .arg(QLatin1String(s[int(selger)]), QLatin1String(k[int(kjoper)]),
             treEiendommer ? QStringLiteral("3eiendommer") : QStringLiteral("1eiendom"),
             borettIstedenforKaar ? QStringLiteral("_borett") : QStringLiteral("_kaar"),
             selgerBetaler ? QStringLiteral("_selgerbetaler") : QString(),
             stedOgDato ? QString() : QStringLiteral("_utendato"),
             gjeldTilSelger ? QString() : QStringLiteral("_utengjeld"));
}

QList<CaseShape::Person> CaseShape::selgere() const
{
    switch (selger) {
    case Selger::BeggeSelger:
        return {{"Per", "Haugen", "01015612345", "1/2"}, {"Randi", "Haugen", "02025854321", "1/2"}};
    case Selger::EktefelleSamtykker:
        return {{"Per", "Haugen", "01015612345", "1/1"}};
    default:
        return {{"Per", "Haugen", "01015612345", ""}};
    }
}

QList<CaseShape::Person> CaseShape::kjopere() const
{
    const Person lars{"Lars", "Haugen", "03038511223", kjoper == Kjoper::Alene ? QString() : QStringLiteral("1/2")};
    switch (kjoper) {
    case Kjoper::EktefelleMedeier:
        return {lars, {"Ingrid", "Lie", "04048744556", "1/2"}};
    case Kjoper::SamboerMedeier:
        return {lars, {"Mari", "Berg", "05059011223", "1/2"}};
    case Kjoper::SoskenMedkjoper:
        return {lars, {"Ola", "Haugen", "06069233445", "1/2"}};
    default:
        return {lars};
    }
}

CaseShape::Person CaseShape::samtykker() const
{
    if (selger == Selger::EktefelleSamtykker)
        return {"Randi", "Haugen", "02025854321", ""};
    return {};
}

QList<CaseShape::Person> CaseShape::frafall() const
{
    return {{"Kari", "Haugen", "", ""}, {"Nils", "Haugen", "", ""}};
}

QList<CaseShape::Eiendom> CaseShape::eiendommer() const
{
    QList<Eiendom> e{{"Haugen nordre", "45", "2", "1/1", "Nord-Fron", "3436", "2640", "VINSTRA"}};
    if (treEiendommer) {
        e.append({"Nesset skog", "23", "4", "1/3", "Rauma", "1539", "6300", "ÅNDALSNES"});
        e.append({"Fjellstølen", "7", "1", "1/2", "Oppdal", "5021", "7340", "OPPDAL"});
    }
    return e;
}

QStringList CaseShape::sentral() const
{
    QStringList l{"101=Haugen",       "102=Per",  "103=01015612345", "115=True",
                  "121=Haugsvegen 4", "122=2640", "123=VINSTRA"};
    switch (selger) {
    case Selger::Ugift:
        l << "104=Ugift"
          << "119=True"; // the page's default
        break;
    case Selger::Enke:
        l << "104=Enke/enkemann"
          << "110=Haugen"
          << "111=Randi"
          << "112=02025854321"
          << "114=12.08.2019"
          << "119=True"; // left at the page's default
        break;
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
        l << "104=Gift"
          << "110=Haugen"
          << "111=Randi"
          << "112=02025854321"
          << "116=False"
          << "117=1/1"
          << "119=False"
          << "140=True";
        break;
    }

    l << "201=Haugen"
      << "202=Lars"
      << "203=03038511223"
      << "221=Bakkevegen 2"
      << "222=2630"
      << "223=RINGEBU";
    const QList<Person> k = kjopere();
    if (kjoper == Kjoper::Alene) {
        l << "204=Ugift"
          << "557=1";
    } else {
        static const char *status[] = {"", "Gift", "Samboer", "Søsken"};
        l << QStringLiteral("204=") + QString::fromUtf8(status[int(kjoper)]) << "210=" + k[1].etternavn
          << "211=" + k[1].fornavn << "212=" + k[1].fnr << "216=True"
          << "217=1/2"
          << "218=1/2"
          << "557=2";
    }

    QList<Eiendom> e = eiendommer();
    for (int i = 0; i < e.size(); ++i) {
        const Eiendom &p = e[i];
        const QString kode = p.kommunenr.left(2);
        l << QStringLiteral("30%1=%2,%3,%4,,,%5,,%6,%7,%8,%9,,,%10,")
                 .arg(i)
                 .arg(p.navn, p.gnr, p.bnr, p.andel, p.postnr, p.poststed, p.kommunenr, p.kommune, kode);
    }

    l << "351=True"
      << "352=True"
      << "353=False"
      << "356=" + QString::fromUtf8(selgerBetaler ? "Selger" : "Kjøper") << "358=05.mars 2025";
    if (stedOgDato)
        l << "359=" + QString::fromLatin1(kSted) << "360=" + QString::fromLatin1(kDato)
          << "361=Vinstra, den 15.mai 2025";
    else
        l << "360=  .  .    "
          << "361=, den   .  .    ";
    l << "400=Haugen,Kari,Lia 3,2640,,,,,1,True,False,"
      << "401=Haugen,Nils,Fjellvegen 9,7340,,,,,2,True,True,";

    // Values and settlement: the settlement adds up to "Sum vederlag", the
    // rest is inheritance and gift.
    const long long aasete = 802500, kontant = 610000 + (760000 - gjeld()), overtatt = 1420000, latent = 215000;
    const long long kaar = borettIstedenforKaar ? 300000 : 385000, kaar2 = borettIstedenforKaar ? 0 : 95000;
    const long long verdier = 3210000 + 905000 + 455000 + 125000 + 85000;
    const long long vederlag = aasete + kontant + overtatt + gjeld() + kaar + kaar2 + latent;
    l << "501=3210000"
      << "502=" + n(aasete) << "503=455000"
      << "504=905000"
      << "505=125000"
      << "506=85000"
      << "507=" + n(verdier) << "512=" + n(kontant) << "513=" + n(overtatt);
    if (gjeld() > 0)
        l << "514=" + n(gjeld());
    l << "515=" + n(kaar);
    if (kaar2 > 0)
        l << "523=" + n(kaar2);
    l << "525=True"
      << "526=" + n(aasete) << "527=" + n(vederlag) << "528=" + n(verdier - vederlag) << "530=" + n(vederlag);
    if (borettIstedenforKaar)
        l << "602=24000"
          << "607=300000";
    else
        l << "602=18000"
          << "603=9000"
          << "607=265000"
          << "608=120000";
    l << "631=" + n(latent);

    // Transfer costs: the fees to the land registry add up to their sum.
    const long long dok = 60170, skjote = 585, pant = 1170, kjop = 585, radgiver = 25000, advokat = 15000;
    const long long kartverket = dok + skjote + pant + kjop;
    l << "553=Annet"
      << "556=3210000"
      << "559=1"
      << "560=1"
      << "561=True"
      << "562=2407000"
      << "563=" + n(dok) << "564=" + n(skjote) << "565=" + n(pant) << "566=" + n(kjop) << "567=" + n(kartverket)
      << "568=" + n(radgiver) << "569=" + n(advokat) << "570=" + n(kartverket + radgiver + advokat - dok);
    l << "SI.VurderingArvGave.Arv=300000"
      << "SI.VurderingArvGave.Gave=" + n(verdier - vederlag - 300000);
    return l;
}

} // namespace tb::test
