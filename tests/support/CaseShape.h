#pragma once

// A case's central data in one of the family shapes an adviser meets: who
// sells (unmarried, widowed, both spouses, or one spouse with the other's
// consent on the shared home), who buys (alone, with a co-owning spouse,
// cohabitant or sibling), one property or three in three counties, a life
// annuity or a residence right, who pays the costs, the signing place and
// date, and two persons who waive. The figures add up as the values page
// leaves them. Tests build Sentral.txt lines from it and read back what each
// party, property and sum must look like.

#include <QList>
#include <QString>
#include <QStringList>

namespace tb::test {

class CaseShape {
public:
    enum class Selger { Ugift, Enke, BeggeSelger, EktefelleSamtykker };
    enum class Kjoper { Alene, EktefelleMedeier, SamboerMedeier, SoskenMedkjoper };

    struct Person {
        QString fornavn, etternavn, fnr, andel;
        QString navn() const { return fornavn + QLatin1Char(' ') + etternavn; }
    };
    struct Eiendom {
        QString navn, gnr, bnr, andel, kommune, kommunenr, postnr, poststed;
    };

    Selger selger = Selger::Ugift;
    Kjoper kjoper = Kjoper::Alene;
    bool treEiendommer = false;
    bool borettIstedenforKaar = false; // a residence right in place of a life annuity
    bool selgerBetaler = false;        // the seller pays the costs
    bool stedOgDato = true;            // the signing place and date are typed
    bool gjeldTilSelger = true;        // part of the price is owed to the seller

    // A short name of the shape for test traces.
    QString navn() const;

    // The central data file's lines.
    QStringList sentral() const;

    // Who owns before the transfer (every seller) and after it (every buyer).
    QList<Person> selgere() const;
    QList<Person> kjopere() const;
    // The spouse who must consent without selling; empty first name when none.
    Person samtykker() const;
    // The two persons who waive, in the order of their records (numbers 1, 2).
    QList<Person> frafall() const;
    QList<Eiendom> eiendommer() const;

    // The figures of the values page.
    long long gjeld() const { return gjeldTilSelger ? 760000 : 0; }

    static const char *kSted; // the typed signing place
    static const char *kDato; // the typed signing date as stored
};

} // namespace tb::test
