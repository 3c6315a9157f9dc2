#pragma once

// What the documents declare on behalf of the parties, as the land registry
// and the municipality require it: each seller's (deed) and each pledger's
// (mortgage) marital status and shared home, with the spouse's consent where
// it is needed; the seller who disposes as holder of an undivided estate and
// the late spouse the title passes from; the grounds of a concession
// exemption; an heir's consent to a gift from the undivided estate; and the
// deed's price and document-duty basis. What the case does not hold is left
// as a dotted line to be filled in by hand.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Erklaeringer {
public:
    struct Person {
        QString navn, fnr;
    };
    // A central key's value as documents print it (dates written out).
    using Verdi = std::function<QString(const QString &key)>;

    // selgere, kjopere: the owners before and after the transfer, in the
    // documents' order (the seller, then a spouse who sells too; the buyer,
    // then the co-owner); arving: the record of the person of a per-person
    // copy, empty for any other document; kjopersEktefelle: the buyer's
    // spouse or partner recorded under the other persons, for a buyer page
    // that holds a co-buyer instead.
    Erklaeringer(Verdi verdi, bool nynorsk, QList<Person> selgere, QList<Person> kjopere, QString arving = {},
                 Person kjopersEktefelle = {});

    // The text of a derived code (the characters after "0") that this class
    // makes; nothing for any other code.
    std::optional<QString> Tekst(const QString &kode) const;

    // The buyer's own marital status: "204" when it is one, else
    // "SI.Kjoper.Sivilstatus"; empty when the case does not say.
    static QString KjoperSivilstatus(const Verdi &verdi);

    // The seller is a widow or widower who sits in undivided estate.
    bool Uskifte() const;

    // "Haugsvegen 4, 2640 VINSTRA": an address and a post code with its
    // postal place, looked up where none is given; what is missing is left
    // out (empty when nothing is given).
    static QString Adresse(const QString &adresse, const QString &postnr, const QString &poststed = QString());

private:
    QString V(const char *key) const { return FVerdi(QLatin1String(key)).trimmed(); }
    QString M(const char *bokmaal, const char *nynorsk) const;
    QString sivilstand(bool selger) const;
    QString ukjentSivilstand(const Person &p, bool selger) const;
    QString avdode() const;
    QString tilUskifte() const;
    QString uskifteGrunnlag() const;
    QString uskifteUnderskrift() const;
    QString konsesjonsgrunnlag() const;
    QString arvingen() const;
    QString gave() const;
    QString kroner(const char *key, const char *reserve = nullptr) const;
    QString personLinje(const Person &p) const;

    Verdi FVerdi;
    bool FNynorsk = false;
    QList<Person> FSelgere, FKjopere;
    QString FArving;
    Person FKjopersEktefelle;
};
