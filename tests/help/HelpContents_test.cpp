/*
 * Checks the functions that turn a folder of help pages into a contents tree: cutting file
 * endings, decoding escaped links, building the nodes and finding a page's place among them. The
 * plain text functions are tested on literals. The rest run on HelpTreeTest, which writes the same
 * set of files into a new temporary folder before each test, so a test may add files without
 * touching the others.
 */
#include "HelpContents.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tb::help;

namespace {

TEST(HelpContents, FjernEtternavnAndDekodUrl)
{
    // The cut is at the last dot, and only when something follows it: "a.b.html" gives "a.b",
    // "Slutt." keeps its dot, and ".skjult" leaves nothing.
    const struct {
        const char *in, *out;
    } navn[] = {{"Kår.htm", "Kår"},   {"Pantedokument (Vedlegg side 3).htm", "Pantedokument (Vedlegg side 3)"},
                {"a.b.html", "a.b"},  {"Uten", "Uten"},
                {"Slutt.", "Slutt."}, {".skjult", ""}};
    for (const auto &c : navn)
        EXPECT_EQ(FjernEtternavn(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // The letters are escaped as single Latin-1 bytes, not as UTF-8 pairs: %E5 is å, %E6 æ and %F8
    // ø.
    EXPECT_EQ(DekodUrl(QStringLiteral("Ord%20og%20uttrykk/K%E5r%E6%F8")), QString::fromUtf8("Ord og uttrykk/Kåræø"));
    // Only the four escapes, and only in upper case.
    EXPECT_EQ(DekodUrl(QStringLiteral("%e5%C3%A5%2520")), QStringLiteral("%e5%C3%A5%2520"));
}

// Folder layout with mixed letter case, dot-files, non-pages and own pages.
class HelpTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        html = dir.filePath(QStringLiteral("Hjelp/Html"));
        // The empty-looking branches matter: Tom holds a PDF and a dot-file but no page, and
        // .skjult holds a page inside a hidden folder. Neither may give a node.
        for (const char *f :
             {"Om hjelp.htm", "zeta.HTM", "Alfa.html", ".~lock.Alfa.html#", "logo.png", "notat.txt",
              "kalkyler/Kalkylene.htm", "kalkyler/KALKYLER.htm", "kalkyler/bilde.gif", "Tunbytte/Sentrale data.htm",
              "Tunbytte/Dypere/Nede/Bunn.htm", "Bare egen/Bare egen.htm", "Tom/bare.pdf", "Tom/Under/.directory",
              ".skjult/Side.htm", "Dobbel/X.htm", "Dobbel/x.html"})
            tb::test::writeBytes(html + QLatin1Char('/') + QString::fromUtf8(f), "<p>x</p>");
    }

    static QStringList texts(const std::vector<HelpNode> &nodes)
    {
        QStringList out;
        for (const auto &n : nodes)
            out << n.text;
        return out;
    }

    QTemporaryDir dir;
    QString html;
};

TEST_F(HelpTreeTest, BuildsSortedNodesAndSkipsWhatIsNoPage)
{
    // Spelled differently from the folder on disk.
    const auto top = KopierKatalogOGFilStruktur(dir.filePath(QStringLiteral("HJELP/HTML")));
    // Sorted without regard to case and with folders among the pages: "kalkyler" stands between
    // "Dobbel" and "Om hjelp", where a plain comparison would put it after "Tunbytte". The indices
    // used below rest on this order.
    EXPECT_EQ(texts(top), (QStringList{"Alfa", "Bare egen", "Dobbel", "kalkyler", "Om hjelp", "Tunbytte", "zeta"}));

    const HelpNode &kalk = top[3];
    EXPECT_TRUE(kalk.folder);
    // A page named like its folder, in whatever case, becomes the folder's page and not a child,
    // which leaves Kalkylene as the one child.
    EXPECT_TRUE(kalk.page.endsWith(QStringLiteral("kalkyler/KALKYLER.htm"))) << kalk.page.toStdString();
    EXPECT_EQ(texts(kalk.children), QStringList{"Kalkylene"});

    const HelpNode &egen = top[1];
    EXPECT_TRUE(egen.folder);
    // A folder without children still gets a node when it has a page of its own.
    EXPECT_TRUE(egen.children.empty());
    EXPECT_TRUE(egen.page.endsWith(QStringLiteral("Bare egen/Bare egen.htm")));

    EXPECT_EQ(texts(top[2].children), QStringList{"X"}) << "X.htm and x.html give one node";

    const HelpNode &tun = top[5];
    // Tunbytte has no page of its own, but stays because of the pages below it.
    EXPECT_TRUE(tun.page.isEmpty());
    // Stops the test on a mismatch, since the next lines index into these children.
    ASSERT_EQ(texts(tun.children), (QStringList{"Dypere", "Sentrale data"}));
    EXPECT_EQ(texts(tun.children[0].children), QStringList{"Nede"});
    EXPECT_EQ(texts(tun.children[0].children[0].children), QStringList{"Bunn"});
    EXPECT_FALSE(top[0].folder);
    EXPECT_TRUE(top[6].page.endsWith(QStringLiteral("zeta.HTM")));
}

TEST_F(HelpTreeTest, MissingFolderGivesNoNodes)
{
    EXPECT_TRUE(KopierKatalogOGFilStruktur(dir.filePath(QStringLiteral("Finnes/ikke"))).empty());
}

// A place is the chain of tree titles down to the page, in the spelling of the disk where a folder
// exists: KALKYLER/Ny.htm gives "kalkyler" and "Ny". An empty list means that the page lies
// outside the pages folder.
TEST_F(HelpTreeTest, PlaceOfAPageIsComputedAgainstThePagesFolder)
{
    EXPECT_EQ(helpPagePlace(html, html + QStringLiteral("/Tunbytte/Dypere/Nede/Bunn.htm")),
              (QStringList{"Tunbytte", "Dypere", "Nede", "Bunn"}));
    // Any spelling of the folders, and a page that does not exist.
    EXPECT_EQ(helpPagePlace(dir.filePath(QStringLiteral("hjelp/HTML")), html + QStringLiteral("/KALKYLER/Ny.htm")),
              (QStringList{"kalkyler", "Ny"}));
    // A folder named HTML elsewhere in the path is not the pages folder.
    tb::test::writeBytes(dir.filePath(QStringLiteral("HTML/Om hjelp.htm")), "x");
    EXPECT_TRUE(helpPagePlace(html, dir.filePath(QStringLiteral("HTML/Om hjelp.htm"))).isEmpty());
    // One level above the pages folder counts as outside too.
    EXPECT_TRUE(helpPagePlace(html, dir.filePath(QStringLiteral("Hjelp/Feil i hjelpefiler.htm"))).isEmpty());
}

} // namespace
