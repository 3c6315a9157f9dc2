#include "DataFolder_fixture.h"
#include "VX.Data.GeneralInterface.h"

#include <QDir>
#include <QFile>

using tb::test::writeText1252;

namespace {

QStringList activeCase(const QString &navn, const QString &tunbytte)
{
    return {"id=Kv",      "Navn=" + navn,        "CreationDate=14.02.24", "Opprettet av=kari",
            "Aktiv=True", "Tunbytte=" + tunbytte};
}

} // namespace

class CaseListing : public DataFolderTest {};

// The case root holds cases spelled in several ways and entries that only
// look like cases: the list has the real cases in name order, letter case
// ignored, and its fields come back whole through a list line.
TEST_F(CaseListing, ListsRealCasesInNameOrderWithTheirFieldsWhole)
{
    writeCase("Tunbytte0003", activeCase("Semi;kolon", "G\u00e5rd ^: og ^# \u20ac"));
    writeCase("tunbytte0001", activeCase("Liten", "Ett"));
    QDir().mkpath(casePath("TUNBYTTE0002"));
    writeText1252(casePath("TUNBYTTE0002/INFO.TXT"), activeCase("Store", "To"));
    // Not cases: a file, a link to nowhere, a folder without Info.txt, a
    // hidden or longer name.
    writeText1252(casePath("Tunbytte0004"), {"Aktiv=True"});
    QFile::link(casePath("Borte"), casePath("Tunbytte0005"));
    QDir().mkpath(casePath("Tunbytte0006"));
    writeCase(".Tunbytte0007", activeCase("Skjult", "Sju"));
    writeCase("Tunbytte00080", activeCase("Lang", "\u00c5tte"));

    const QStringList lines = tb::TextFile::splitLines(HentTunbytter(false, false, true));
    const QStringList expected = {
        "Liten;14.02.24;kari;" + casePath("tunbytte0001") + ";0001;Ett",
        "Store;14.02.24;kari;" + casePath("TUNBYTTE0002") + ";0002;To",
        "Semi^:kolon;14.02.24;kari;" + casePath("Tunbytte0003") + ";0003;G\u00e5rd ^: og ^# \u20ac",
    };
    EXPECT_EQ(lines, expected);

    // The fields the register takes equal those it would read from the lines.
    const QList<QStringList> felt = HentTunbytterFelt(false, false, true);
    ASSERT_EQ(felt.size(), lines.size());
    for (qsizetype i = 0; i < felt.size(); ++i) {
        ASSERT_EQ(felt[i].size(), 6);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(ListeFeltRundtur(felt[i][k]), ListeFelt(lines[i], k)) << i << " " << k;
    }
    EXPECT_EQ(ListeFeltRundtur(felt[2][5]), "G\u00e5rd ; og \r\n \u20ac");
}
