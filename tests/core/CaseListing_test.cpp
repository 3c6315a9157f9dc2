#include "DataFolder_fixture.h"
#include "Datamappe.h"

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

// Enough cases for the Info.txt files to be read side by side: the odd ones
// among them (spelled otherwise, UTF-16 without a byte-order mark, archived,
// no Info.txt) are treated as in a short list, and the order holds.
TEST_F(CaseListing, ManyCasesKeepOrderAndOddOnes)
{
    QStringList expected;
    for (int n = 1; n <= 1200; ++n) {
        const QString name = QStringLiteral("Tunbytte%1").arg(n, 4, 10, QLatin1Char('0'));
        const QString navn = QStringLiteral("Selger %1").arg(n);
        if (n % 97 == 0) {
            QDir().mkpath(casePath(name));
            writeText1252(casePath(name + "/INFO.TXT"), activeCase(navn, "Stor"));
        } else if (n % 89 == 0) {
            QDir().mkpath(casePath(name));
            QFile f(casePath(name + "/Info.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const QString text = QStringLiteral("Navn=x\r\nAktiv=True\r\n");
            f.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            continue;
        } else if (n % 83 == 0) {
            QStringList lines = activeCase(navn, "Arkiv");
            lines[4] = "Aktiv=False";
            writeCase(name, lines);
            continue;
        } else if (n % 79 == 0) {
            QDir().mkpath(casePath(name));
            continue;
        } else {
            writeCase(name, activeCase(navn, "T" + QString::number(n)));
        }
        expected << casePath(name);
    }
    const QList<QStringList> felt = HentTunbytterFelt(false, false, true);
    QStringList folders;
    for (const QStringList &f : felt)
        folders << f.value(3);
    EXPECT_EQ(folders, expected);
    ASSERT_FALSE(felt.isEmpty());
    EXPECT_EQ(felt.front().value(0), "Selger 1");
    EXPECT_EQ(felt.back().value(0), "Selger 1200");
    EXPECT_EQ(felt.back().value(5), "T1200");
}
