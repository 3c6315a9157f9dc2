/*
 * Checks Dokumentavgiftsgrunnlag against a table of worked examples. A single test walks the
 * table, passes each row's inputs to the function and compares the three outputs with the row's
 * last three columns. The rows share no state, so they can be added or reordered freely.
 */
#include "BeregningerFelles.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Case {
    const char *name;
    // Rows with type 0 are the undivided ones and type 1 the estates; 2 and 5 both give the plain
    // result, where heirs and the three flags have no effect.
    int type, verdi, kjopere, arvinger;
    bool aasete, utarving, livsarving;
    // The total is not always the sum of the parts: 3001 split on two buyers gives 1500.5 each,
    // cut to 1000 and 1000, while the total is cut from 3001 to 3000. A total of -1 with both
    // parts 0 marks a missing number of heirs.
    double grunnlag, grunnlag1, grunnlag2;
};

const Case cases[] = {
    {"other, one buyer", 2, 2000000, 1, 0, false, false, false, 2000000, 2000000, 0},
    {"other, two buyers, odd value", 2, 2000001, 2, 0, false, false, false, 2000000, 1000000, 1000000},
    {"other, total from unrounded parts", 2, 3001, 2, 0, false, false, false, 3000, 1000, 1000},
    {"other, cut down to thousands", 2, 9999, 1, 0, false, false, false, 9000, 9000, 0},
    {"other, aasete makes no difference", 5, 2000000, 1, 3, true, true, true, 2000000, 2000000, 0},
    {"other, negative value", 2, -500000, 1, 0, false, false, false, 0, 0, 0},
    {"other, no buyers", 2, 1000000, 0, 0, false, false, false, 0, 0, 0},
    {"other, large value", 2, INT_MAX, 2, 0, false, false, false, 2147483000, 1073741000, 1073741000},
    {"undivided, two heirs", 0, 1000000, 1, 2, false, false, false, 812000, 812000, 0},
    {"undivided, two heirs, aasete", 0, 1000000, 1, 2, true, false, false, 609000, 609000, 0},
    {"undivided, heir not descendant", 0, 1000000, 1, 2, false, true, false, 875000, 875000, 0},
    {"undivided, heir not descendant, aasete", 0, 1000000, 1, 2, true, true, false, 875000, 875000, 0},
    {"undivided, heir with descendants", 0, 1000000, 1, 2, false, true, true, 1000000, 1000000, 0},
    {"undivided, heir with descendants, aasete", 0, 1000000, 1, 2, true, true, true, 1000000, 1000000, 0},
    {"undivided, two buyers", 0, 1000000, 2, 2, false, false, false, 906000, 406000, 500000},
    {"undivided, no buyers", 0, 1000000, 0, 2, false, true, true, 0, 0, 0},
    {"estate, four heirs, aasete", 1, 1000000, 1, 4, true, false, false, 562000, 562000, 0},
    {"estate, four heirs, aasete, heir not descendant", 1, 1000000, 1, 4, true, true, false, 750000, 750000, 0},
    {"estate, two buyers, two heirs", 1, 1000000, 2, 2, false, false, false, 500000, 0, 500000},
    {"estate, share below heir share", 1, 1000000, 1, 1, false, false, false, 0, 0, 0},
    {"undivided, no heirs", 0, 1000000, 1, 0, false, false, false, -1, 0, 0},
    {"estate, no heirs", 1, 1000000, 2, 0, true, false, false, -1, 0, 0},
};

} // namespace

TEST(Dokumentavgiftsgrunnlag, WorkedValues)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 123 is no row's expected value, so an output the function forgets to set fails the
        // comparison, also on the paths that give 0 or -1.
        double g = 123, g1 = 123, g2 = 123;
        Dokumentavgiftsgrunnlag(c.type, c.verdi, c.kjopere, c.arvinger, c.aasete, c.utarving, c.livsarving, g, g1, g2);
        EXPECT_EQ(g, c.grunnlag);
        EXPECT_EQ(g1, c.grunnlag1);
        EXPECT_EQ(g2, c.grunnlag2);
    }
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
