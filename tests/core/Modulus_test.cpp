#include "Modulus11.h"

#include <gtest/gtest.h>

TEST(Modulus, CheckDigits)
{
    struct Case {
        const char *s;
        int modulus11, pnr1;
    } cases[] = {
        {"97476067", 3, -2},                                     // organisation number 974760673
        {"92360901", 6, -2},                                     // 923609016
        {"10000013", -1, -2},                                    // remainder 1: no valid check digit
        {"00000000", 0, -2},                                     // 11 becomes 0
        {"150575321", -2, 8},                                    // first check digit of 15057532189
        {"010190012", -2, -1}, {"", 0, 0}, {"1234A678", -1, -1}, // a letter is not a digit
        {"1234 678", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        const QString s = QString::fromUtf8(c.s);
        if (c.modulus11 != -2) {
            EXPECT_EQ(Modulus11(s), c.modulus11);
        }
        if (c.pnr1 != -2) {
            EXPECT_EQ(ModulusPNr1(s), c.pnr1);
        }
    }
}

TEST(Modulus, OrganisationNumbers)
{
    struct Case {
        const char *s;
        bool valid;
    } cases[] = {
        {"974760673", true},
        {"923609016", true},
        {"000000000", true},
        {"974760674", false},
        {"97476067", false},   // 8 characters
        {"9747606730", false}, // 10 characters
        {"", false},
        {"974 760 673", false},
        {"974760673 ", false},
        {"100000130", false}, // needs check digit 10: rejected whatever the 9th character
        {"10000013A", false},
        {"10000013-", false},
        {"ABCDEFGH0", false}, // letters never count as 0
        {"A00000000", false},
        {"97476067X", false},
        {"\u0669\u0667\u0664\u0667\u0666\u0660\u0666\u0667\u0663", false}, // non-ASCII digits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(Sjekk_OrgNr(QString::fromUtf8(c.s)), c.valid);
    }
}

TEST(Modulus, IdentityNumbers)
{
    struct Case {
        const char *s;
        bool valid;
    } cases[] = {
        {"15057532189", true},   {"31129945616", true},
        {"01010100131", true},   {"45039010066", true}, // D-number: the date is not examined
        {"15057532199", false}, // wrong first check digit, right second for it? no: both checked
        {"15057532188", false}, // right first, wrong second
        {"15057532179", false},  {"1505753218", false}, // 10 characters
        {"150575321890", false},                        // 12 characters
        {"150575 32189", false}, {"", false},
        {"1505751136X", false}, // second check digit would be 10
        {"A5057532189", false},  {"1505753218A", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(Sjekk_PersNr(QString::fromUtf8(c.s)), c.valid);
    }
    // Each check digit on its own.
    EXPECT_TRUE(Sjekk_ModulusPNr1(QStringLiteral("1505753218")));
    EXPECT_FALSE(Sjekk_ModulusPNr1(QStringLiteral("1505753217")));
    EXPECT_TRUE(Sjekk_ModulusPNr2(QStringLiteral("15057532189")));
    EXPECT_FALSE(Sjekk_Modulus11(QString()));
    EXPECT_FALSE(Sjekk_ModulusPNr1(QString()));
}

TEST(Modulus, FirstRightSecondWrongAndTheReverse)
{
    // A right first check digit with a wrong second one, and a number whose
    // second check digit fits a wrong first one.
    const QString good = QStringLiteral("15057532189");
    QString wrongSecond = good;
    wrongSecond[10] = u'0';
    EXPECT_FALSE(Sjekk_PersNr(wrongSecond));

    QString wrongFirst = good.left(9) + u'0';
    const int second = Modulus11(wrongFirst);
    ASSERT_GE(second, 0);
    wrongFirst += QChar(u'0' + second);
    EXPECT_TRUE(Sjekk_ModulusPNr2(wrongFirst));
    EXPECT_FALSE(Sjekk_PersNr(wrongFirst));
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
