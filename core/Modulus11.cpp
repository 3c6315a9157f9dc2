/*
 * Computes modulus-11 check digits and compares them with the last digit of a number. Both weight
 * series run through checkDigit, and the Sjekk functions split off the last character and have the
 * digit computed from the rest.
 */
#include "Modulus11.h"

#include <array>
#include <span>

namespace {

bool isDigit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, for which subtracting '0' does not
    // give the digit's value.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Weights are given from the rightmost character leftward and repeat.
int checkDigit(const QString &s, std::span<const int> weights)
{
    int sum = 0;
    qsizetype w = 0;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s.at(i);
        if (!isDigit(c))
            return -1;
        sum += (c.unicode() - u'0') * weights[size_t(w)];
        w = (w + 1) % qsizetype(weights.size());
    }
    // Example: 12345678 gives the sum 138 with the weights 2 to 7; 138 % 11 is 6, so the digit is
    // 5. An empty text has the sum 0 and gets the digit 0.
    const int digit = 11 - sum % 11;
    if (digit == 11)
        return 0;
    if (digit == 10)
        return -1;
    return digit;
}

constexpr std::array<int, 6> modulus11Weights{2, 3, 4, 5, 6, 7};
constexpr std::array<int, 9> pnr1Weights{2, 5, 4, 9, 8, 1, 6, 7, 3};

bool lastIsCheckDigit(const QString &s, int (*compute)(const QString &))
{
    if (s.isEmpty())
        return false;
    const QChar last = s.at(s.size() - 1);
    if (!isDigit(last))
        return false;
    const int digit = compute(s.left(s.size() - 1));
    return digit >= 0 && digit == last.unicode() - u'0';
}

} // namespace

int Modulus11(const QString &s)
{
    return checkDigit(s, modulus11Weights);
}

int ModulusPNr1(const QString &s)
{
    return checkDigit(s, pnr1Weights);
}

bool Sjekk_Modulus11(const QString &s)
{
    return lastIsCheckDigit(s, Modulus11);
}

bool Sjekk_ModulusPNr1(const QString &s)
{
    return lastIsCheckDigit(s, ModulusPNr1);
}

bool Sjekk_ModulusPNr2(const QString &s)
{
    return Sjekk_Modulus11(s);
}

bool Sjekk_PersNr(const QString &s)
{
    // The first check digit covers the nine digits before it, the second all ten before it, the
    // first check digit included.
    return s.size() == 11 && Sjekk_ModulusPNr1(s.left(10)) && Sjekk_ModulusPNr2(s);
}

bool Sjekk_OrgNr(const QString &s)
{
    return s.size() == 9 && Sjekk_Modulus11(s);
}

std::optional<bool> MannEtterPersNr(const QString &s)
{
    if (s.size() != 11)
        return std::nullopt;
    for (const QChar c : s)
        if (!isDigit(c))
            return std::nullopt;
    return (s.at(8).unicode() - u'0') % 2 == 1;
}
