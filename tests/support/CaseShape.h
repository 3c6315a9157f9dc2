#pragma once

// A case's central data in one of the family shapes an adviser meets: who
// sells (unmarried, widowed, a widow in undivided estate, both spouses, or one
// spouse with the other's consent on the shared home), who buys (alone, a
// grandchild, with a co-owning spouse, registered partner, cohabitant or
// sibling), one property or three in three counties or four in two, the
// seller's life annuity or residence right and another holder's right, who
// pays the costs, the signing place and date, and the other persons, most of
// whom waive. The figures add up as the values page leaves them, and the keys
// are written as the pages write them (an amount of 0 included). Tests build
// Sentral.txt lines from it and read back what each party, property, right
// and sum must look like.

#include <QList>
#include <QString>
#include <QStringList>

namespace tb::test {

class CaseShape {
public:
    enum class Selger {
        Ugift,
        Enke,
        BeggeSelger,
        EktefelleSamtykker, // the husband owns alone; his wife consents
        EnkeUskifte,        // a widow who sits in undivided estate
        HustruSamtykker,    // the wife owns alone; her husband consents
    };
    enum class Kjoper { Alene, EktefelleMedeier, SamboerMedeier, SoskenMedkjoper, Barnebarn, PartnerMedeier };
    // The seller's own right (the first life-annuity dialog).
    enum class Rett { Ingen, Kaar, Borett };

    struct Person {
        QString fornavn, etternavn, fnr, andel;
        QString navn() const { return fornavn + QLatin1Char(' ') + etternavn; }
    };
    // A person of the other-persons page with the waivers ticked.
    struct AnnenPerson {
        QString fornavn, etternavn, adresse, postnr, poststed;
        int nr = 0;
        bool odelsrett = false;         // waives the odel right (DOK22)
        bool odelslosningsrett = false; // waives the odel redemption right (DOK11)
        QString navn() const { return fornavn + QLatin1Char(' ') + etternavn; }
    };
    struct Eiendom {
        QString navn, gnr, bnr, andel, kommune, kommunenr, postnr, poststed;
    };
    // The figures of the values page, the life-annuity dialogs and the
    // transfer-cost dialog.
    struct Tall {
        long long fastEiendom = 3210000, maskiner = 905000, buskap = 455000, varelager = 125000, andre = 85000;
        long long aasete = 802500, kontant = 0, overtatt = 1420000, gjeld = 0, latent = 215000;
        long long bo1 = 0, annet1 = 0, kapBo1 = 0, kapAnnet1 = 0; // the seller's right: yearly, capitalised
        long long bo2 = 0, annet2 = 0, kapBo2 = 0, kapAnnet2 = 0; // the other holder's right
        long long arv = 0;
        long long dokumentavgift = 60170, skjote = 585, pant = 1170, kjop = 585, radgiver = 25000, advokat = 15000;
        int antPant = 1, antKjop = 1;

        long long verdier() const { return fastEiendom + maskiner + buskap + varelager + andre; }
        long long kaar1() const { return kapBo1 + kapAnnet1; } // key 515
        long long kaar2() const { return kapBo2 + kapAnnet2; } // key 523
        long long vederlag() const { return aasete + kontant + overtatt + gjeld + kaar1() + kaar2() + latent; }
        long long gave() const { return verdier() - vederlag() - arv; }
        long long kartverket() const { return dokumentavgift + skjote + pant + kjop; }
        long long omkostninger() const { return kartverket() + radgiver + advokat; }
    };

    Selger selger = Selger::Ugift;
    Kjoper kjoper = Kjoper::Alene;
    int antallEiendommer = 1; // 1, 3 (three counties) or 4 (two counties)
    Rett rett = Rett::Kaar;
    bool annenRettighetshaver = true; // another person holds a right (the second dialog)
    bool selgerBetaler = false;       // the seller pays the costs
    bool stedOgDato = true;           // the signing place and date are typed
    bool gjeldTilSelger = true;       // part of the price is owed to the seller
    bool nynorsk = false;             // the adviser writes nynorsk
    // The settlement's figures where they differ from the first shapes'.
    enum class Oppgjor { Standard, BorettOgBruksrett, UnderVerdi, GaveTilTo };
    Oppgjor oppgjor = Oppgjor::Standard;

    // The three shapes of families that the first four leave out:
    // two siblings buy 1/2 each from an unmarried seller who keeps a
    // residence right while another person holds a right of use; seller
    // debt; nynorsk.
    static CaseShape soskenMedBorettOgBruksrett();
    // A widow in undivided estate sells below value to a grandchild, with a
    // life annuity and no seller debt.
    static CaseShape enkeIUskifteTilBarnebarn();
    // A wife who owns alone sells with her husband's consent for the shared
    // home to a buyer whose registered partner becomes co-owner of 1/4; four
    // properties in two counties.
    static CaseShape hustruTilKjoperMedPartner();

    // A short name of the shape for test traces.
    QString navn() const;

    // The central data file's lines.
    QStringList sentral() const;

    // Who owns before the transfer (every seller) and after it (every buyer).
    QList<Person> selgere() const;
    QList<Person> kjopere() const;
    // The spouse who must consent without selling; empty first name when none.
    Person samtykker() const;
    // The seller's late spouse; empty first name when none.
    Person avdod() const;
    // The holder of the second dialog's right; empty first name when none.
    Person annenHaver() const;
    // Every person of the other-persons page, in the order of their records.
    QList<AnnenPerson> andrePersoner() const;
    // Those of them who waive a right, in the same order.
    QList<AnnenPerson> frafall() const;
    // The late spouse's heirs among them who consent to the widow's gift
    // from the undivided estate (an heir's consent, DOK45), in the same order.
    QList<AnnenPerson> arvinger() const;
    QList<Eiendom> eiendommer() const;

    Tall tall() const;
    long long gjeld() const { return tall().gjeld; }

    static const char *kSted; // the typed signing place
    static const char *kDato; // the typed signing date as stored
};

} // namespace tb::test
