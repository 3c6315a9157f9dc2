#pragma once

// Modulus-11 checks of Norwegian national identity numbers (11 digits, two
// check digits) and organisation numbers (9 digits, one check digit). Only
// the digits are checked; the birth date inside an identity number is not.
// Every character must be an ASCII digit: a text with any other character
// is never accepted.

#include <QString>

#include <optional>

bool Sjekk_PersNr(const QString &s);
// Whether an identity number is a man's: its ninth digit is odd for a man,
// even for a woman. Nothing when s is not 11 digits.
std::optional<bool> MannEtterPersNr(const QString &s);
bool Sjekk_OrgNr(const QString &s);

// Check digit over s with the weights 2, 3, 4, 5, 6, 7 (repeated) from the
// right; -1 when no valid check digit exists (remainder 1) or s holds a
// character that is not a digit.
int Modulus11(const QString &s);
// Check digit over s with the weights 2, 5, 4, 9, 8, 1, 6, 7, 3 from the
// right; -1 as for Modulus11.
int ModulusPNr1(const QString &s);

// True when the last character of s is the check digit of the ones before.
bool Sjekk_Modulus11(const QString &s);
bool Sjekk_ModulusPNr1(const QString &s);
bool Sjekk_ModulusPNr2(const QString &s);
