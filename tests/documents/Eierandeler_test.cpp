// The share beside an owner's name: one share only where every property
// bears it out, else the share of each property.
#include "Eierandeler.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kNordre = QStringLiteral("Haugen nordre,45,2,,,1/1,,2640,VINSTRA,3436,Nord-Fron,,,34,");
const QString kSkog = QStringLiteral("Nesset skog,23,4,,,1/3,,6300,ÅNDALSNES,1539,Rauma,,,15,");
const QString kStol = QStringLiteral("Fjellstølen,7,1,,,1/2,,7340,OPPDAL,5021,Oppdal,,,50,");

TEST(Eierandeler, OneShareBesideTheNameOnlyWhereEveryPropertyBearsItOut)
{
    const struct {
        const char *andel;
        QStringList rader;
        bool alene;
        const char *ventet;
    } tilfeller[] = {
        // A sole owner holds what each row gives.
        {"1/1", {kNordre}, true, ", ideell andel 1/1"},
        {"1/1", {kNordre, kSkog, kStol}, true, ""}, // the rows say it, one share would contradict
        {"1/2", {kStol}, true, ", ideell andel 1/2"},
        {"", {kNordre}, true, ""},
        {"3/4", {}, true, ", ideell andel 3/4"},
        // Two owners each hold their share of what changes hands.
        {"1/2", {kNordre}, false, ", ideell andel 1/2"},
        {"1/2",
         {kNordre, kSkog, kStol},
         false,
         ", ideell andel 1/2 i Haugen nordre (Gnr. 45, Bnr. 2), 1/6 i Nesset skog (Gnr. 23, Bnr. 4) og 1/4 i "
         "Fjellstølen (Gnr. 7, Bnr. 1)"},
        {"3/4", {kStol, kStol}, false, ", ideell andel 3/8"},
        {"halvparten",
         {kNordre, kSkog},
         false,
         ", ideell andel halvparten i Haugen nordre (Gnr. 45, Bnr. 2) og halvparten av 1/3 i Nesset skog (Gnr. 23, "
         "Bnr. 4)"},
    };
    for (const auto &t : tilfeller)
        EXPECT_EQ(Eierandeler::Tekst(QString::fromUtf8(t.andel), t.rader, t.alene, false), QString::fromUtf8(t.ventet))
            << t.andel << " " << t.rader.size() << " " << t.alene;
    EXPECT_EQ(Eierandeler::Tekst("1/2", {kNordre, kSkog}, false, true),
              QStringLiteral(", ideell part 1/2 i Haugen nordre (Gnr. 45, Bnr. 2) og 1/6 i Nesset skog (Gnr. 23, "
                             "Bnr. 4)"));
    // The few words of a form field.
    EXPECT_EQ(Eierandeler::Kort("1/2", {kNordre}, false, false), QStringLiteral("1/2"));
    EXPECT_EQ(Eierandeler::Kort("3/4", {kStol, kStol}, false, false), QStringLiteral("3/8"));
    EXPECT_EQ(Eierandeler::Kort("1/2", {kNordre, kSkog}, false, false),
              QStringLiteral("1/2 av andelen i hver eiendom"));
    EXPECT_EQ(Eierandeler::Kort("1/1", {kNordre, kSkog}, true, true), QStringLiteral("parten i kvar eigedom"));
    EXPECT_EQ(Eierandeler::Kort("1/1", {kNordre}, true, false), QStringLiteral("1/1"));
    EXPECT_EQ(Eierandeler::Kort("", {kNordre}, true, false), QString());

    EXPECT_EQ(Eierandeler::AvAndel("2/4", "2/3"), QStringLiteral("1/3"));
    EXPECT_EQ(Eierandeler::AvAndel("1/2", ""), QStringLiteral("1/2"));
    EXPECT_EQ(Eierandeler::AvAndel("", "1/3"), QStringLiteral("1/3"));
    EXPECT_EQ(Eierandeler::AvAndel("0/2", "1/3"), QStringLiteral("0/2 av 1/3"));
    EXPECT_EQ(Eierandeler::AvAndel("50", "1/2"), QStringLiteral("50 av 1/2")); // not a part of the whole
}

} // namespace
