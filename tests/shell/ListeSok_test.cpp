// The register windows' list search: a to z in upper case, the rest as typed.

#include "ListeSok.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(ListeSok, FindsTheFirstRowFromTheStartRowComparingOnlyAToZInUpperCase)
{
    const QStringList rader = {QStringLiteral("Aas;Bente"), QStringLiteral("\u00d8vre;\u00c5se"),
                               QStringLiteral("Dahl;eva@dahl.no"), QStringLiteral("dahl;Per")};
    const auto rad = [&](int i) { return rader.at(i); };
    const struct {
        const char16_t *sok;
        int fra;
        int treff;
    } cases[] = {
        {u"dahl.NO", 0, 2},    // a to z match whatever their case
        {u"DAHL", 0, 2},       // the first match from the start row
        {u"DAHL", 3, 3},       // later rows only
        {u"dahl", 4, -1},      // past the last row
        {u"\u00f8vre", 0, -1}, // other letters as typed: \u00f8 is not \u00d8
        {u"\u00d8VRE", 0, 1},
        {u"aas;b", 0, 0},
        {u"Ola", 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListeSok::Finn(QString::fromUtf16(c.sok), c.fra, int(rader.size()), rad), c.treff)
            << QString::fromUtf16(c.sok).toStdString() << " from " << c.fra;
}
