#pragma once

// The rights a case reserves on the property, as the contract and the
// declaration of a right describe them: the seller's life annuity or
// residence right (held with the spouse when the seller is married) from the
// first life-annuity dialog, and another person's right from the second, each
// with its holders, what it is, its yearly values and its capitalised value.

#include "KeyValueList.h"

#include <QList>
#include <QString>
#include <QStringList>

class Rettigheter {
public:
    struct Rett {
        bool selgers = true; // the seller's right; else the other holder's
        QStringList havere;  // "Name, fødselsnummer ..." per holder
        long long bo = 0;    // yearly value of the residence right
        long long annet = 0; // yearly value of the other rights (the other holder's: a right of use)
        long long kapBo = 0; // capitalised
        long long kapAnnet = 0;
        bool harBo() const { return bo > 0 || kapBo > 0; }
        bool harAnnet() const { return annet > 0 || kapAnnet > 0; }
    };

    Rettigheter(const tb::KeyValueList &si, bool nynorsk);

    // The rights with any value, the seller's first.
    const QList<Rett> &liste() const { return FListe; }

    // The contract's clause: one paragraph per right with its holders, what
    // it is, how long it lasts, its values, then that the rights are to be
    // registered and who signs the declaration; or that none is agreed.
    // Paragraphs are separated by CR.
    QString Kontrakt(bool flereKjopere) const;
    // The declaration's text of what right r is, for how long, and its
    // yearly values.
    QString Erklaring(const Rett &r) const;

private:
    QString innhold(const Rett &r) const;
    QString kroner(long long v) const;
    QString M(const char *bokmaal, const char *nynorsk) const
    {
        return QString::fromUtf8(FNynorsk ? nynorsk : bokmaal);
    }

    bool FNynorsk;
    QString FBolig; // where the residence right lies: the first property
    QList<Rett> FListe;
};
