// The shipped PDF guides, read back as text: they describe the program as it
// is (no document that does not ship, no choice the program lacks) and agree
// with each other and with the values page.
#include "FileSystem.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kPdf = QStringLiteral(TB_BINARY_DIR "/programdir/HJELP/pdf");

// Each guide's text with its line breaks and runs of blanks made single blanks.
QMap<QString, QString> veiledninger()
{
    QMap<QString, QString> ut;
    QDirIterator it(kPdf, {"*.pdf"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fil = it.next();
        QString t = tb::test::runProgram("pdftotext", {fil, "-"});
        static const QRegularExpression blank("\\s+");
        ut.insert(QFileInfo(fil).completeBaseName(), t.replace(blank, " "));
    }
    return ut;
}

TEST(Veiledninger, DescribeTheProgramAsItIs)
{
    if (!tb::test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    ASSERT_TRUE(QFileInfo(kPdf).isDir()) << "build the programdir target";
    const QMap<QString, QString> v = veiledninger();
    ASSERT_GT(v.size(), 10);

    // Nowhere: documents that do not ship, a payer chosen per cost, property
    // areas the property list does not have, a gift that is only a part.
    const char *aldri[] = {"Justering av inngående mva", "Erklæring om konsesjonsfrihet", "hvem som betaler hver post",
                           "vederlaget som kjøper får", "bruksnummer og arealer", "Den delen som er gave"};
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        for (const char *a : aldri)
            EXPECT_FALSE(it.value().contains(QString::fromUtf8(a))) << it.key().toStdString() << ": " << a;

    const QString arv = v.value("2022-04-ArvOgGaver");
    ASSERT_FALSE(arv.isEmpty());
    // The settled sum as the values page adds it.
    EXPECT_TRUE(arv.contains("Sum oppgjort er summen av åseteavslaget, kontant betaling, overtatt gjeld, gjeld til "
                             "selger, verdien av kåret (begge kårrettighetene) og latent skatt"))
        << arv.toStdString();
    EXPECT_TRUE(arv.contains("Eiendom - sentral info"));

    // The tax positions agree with their companion: the whole transfer is a gift at 75 % or less.
    EXPECT_TRUE(v.value("2021-09-LigningsABC2021-SkatteposisjonerFormuesobjektVirksomhet")
                    .contains("regnes hele overføringen som gave"));
    EXPECT_TRUE(v.value("2021-09-LigningsABC2021-ArvOgGaver").contains("regnes overdragelsen som gave når vederlaget er 75 %"));

    // The åsete question is asked on the property questions page.
    EXPECT_TRUE(v.value("2022-04-Info-om-Odel-og-åsete")
                    .contains("På siden Eiendom - sentral info svarer du på om kjøper har åseterett"));
    // The timber account's default rate is the forestry rate.
    EXPECT_TRUE(v.value("2021-09-TunbytteAS-LatentSkattInfoOmPostene")
                    .contains("35,4 % for Tømmerkonto og Over-/underheng fra skogbruk"));
    const QString rf = v.value("RF-1014B Kostprisoppgaven landbrukseiendom");
    EXPECT_TRUE(rf.contains("RF-1014B"));
    EXPECT_FALSE(rf.contains("RF-1013"));
}

} // namespace
