#pragma once

// The share of each property an owner holds, as documents print it beside
// the owner's name: one share when it holds for every property, else the
// share of each property. A property row's share is the part of the property
// that changes hands; two owners on one side each hold their own share of
// that part.

#include <QString>
#include <QStringList>

class Eierandeler {
public:
    // andel: the owner's share as typed ("1/2"); eiendommer: the property
    // records; alene: the owner is the only one on its side and so holds
    // what each property row gives. The text that follows the owner's name:
    // ", ideell andel 1/2", or the shares per property (", ideell andel 1/2 i
    // Haugen nordre (Gnr. 45, Bnr. 2) og 1/6 i ..."); empty where the rows
    // alone say it (a sole owner whose share differs between properties) or
    // no share is typed.
    static QString Tekst(const QString &andel, const QStringList &eiendommer, bool alene, bool nynorsk);

    // The same in the few words a form field holds: the share where it holds
    // for every property ("1/2"); else "1/2 av andelen i hver eiendom" for
    // one of two owners, "andelen i hver eiendom" for a sole owner (the
    // property lines give each share); empty where no share is typed.
    static QString Kort(const QString &andel, const QStringList &eiendommer, bool alene, bool nynorsk);

    // The share a holds of share b ("1/2" of "1/3" is "1/6"), reduced; a
    // share that is not a fraction ("1/1" and "1" both are) gives "a av b".
    // An empty share counts as the whole.
    static QString AvAndel(const QString &a, const QString &b);

    // A share "3/4" (or "1") as numerator and denominator: a part of the
    // whole, at most 1; false for any other text.
    static bool LesBrok(const QString &andel, long long &teller, long long &nevner);
};
