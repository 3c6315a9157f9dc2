/*
 * Tests two pages of the case window: the list of land-register extracts and the map page. An
 * extract is a PDF in the case's Grunnbok folder, so the tests put files there, show the page and
 * then check rows, viewer, buttons and disk against each other. A new search comes in through a
 * function set on GrunnbokSide itself, which outlives the page and is cleared after the test.
 * Links followed on the map page end up in a recording shell, where the test can count them.
 */
#include "CasePages_fixture.h"

#include "PdfVisning.h"
#include "TunbytteOversikt.h"
#include "TunbytteVindu.h"
#include "GrunnbokSide.h"
#include "KartSide.h"
#include "gui_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace {

// A one-page PDF with a line of text.
void skrivPdf(const QString &path, const QString &tekst)
{
    // QPdfWriter does not create folders, and the Grunnbok folder may not exist before the first
    // extract is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter w(path);
    // Declared after the writer, so it is destroyed first: that ends the painting and completes
    // the file before the function returns.
    QPainter p(&w);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 16));
    p.drawText(QPointF(400, 800), tekst);
}

class LandRegisterPages : public CasePagesTest {
protected:
    void TearDown() override
    {
        // The search function is static and may hold references to locals of the test that set it,
        // so it is cleared before another test can press the button.
        GrunnbokSide::SettNyttSok({});
        CasePagesTest::TearDown();
    }
    QString grunnbok() const { return caseDir() + QStringLiteral("/Grunnbok"); }
    GrunnbokSide *openExtracts()
    {
        openWindow();
        return show<GrunnbokSide>("dxItmGrunnbok");
    }
    tb::test::RecordingShellService shell;
};

TEST_F(LandRegisterPages, ExtractsAreListedShownAndDeleted)
{
    auto *page = openExtracts();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Rader().isEmpty());
    EXPECT_TRUE(page->lblMelding->isVisibleTo(page));
    EXPECT_FALSE(page->pdfVisning->isVisibleTo(page));
    EXPECT_FALSE(page->btnNyttSok->isEnabled()); // no search plugged in
    // Nothing to delete or print: greyed.
    EXPECT_FALSE(page->btnSlett->isEnabled());
    EXPECT_FALSE(page->btnSkrivUt->isEnabled());
    leave();

    for (const char *navn : {"Elektronisk utskrift av grunnbok (5025-12-5-0-0)",
                             "Elektronisk utskrift av grunnbok (5025-12-5-0-0) - teknisk",
                             "Elektronisk utskrift av grunnbok (15036510053)"})
        skrivPdf(grunnbok() + "/" + navn + ".pdf", QString::fromUtf8(navn));
    // Not a PDF: it must not become a fourth row, and it must still be there when all the extracts
    // are deleted.
    tb::test::writeBytes(grunnbok() + "/notat.txt", "ikke en pdf");
    page = show<GrunnbokSide>("dxItmGrunnbok");
    ASSERT_EQ(page->Rader().size(), 3);
    // Rows are sorted by name, so "(1" comes before "(5" although it was written last. A row is
    // comma-separated text with the name first and the path as the third field, followed by a
    // comma.
    EXPECT_TRUE(page->Rader()[0].startsWith("Elektronisk utskrift av grunnbok (15036510053),"));
    EXPECT_TRUE(page->Rader()[0].endsWith(".pdf,"));
    EXPECT_FALSE(page->lblMelding->isVisibleTo(page));
    EXPECT_FALSE(page->btnSlett->isEnabled()); // none chosen yet
    EXPECT_FALSE(page->btnSkrivUt->isEnabled());

    page->VelgRad(1);
    EXPECT_TRUE(page->btnSlett->isEnabled());
    EXPECT_TRUE(page->btnSkrivUt->isEnabled());
    EXPECT_TRUE(page->pdfVisning->isVisibleTo(page));
    EXPECT_EQ(page->pdfVisning->sider(), 1);
    QTest::qWait(400); // the viewer renders in the background
    screenshot(page, "landregister_extracts");

    // Removed outside the program: the path is the message.
    const QString borte = page->Rader()[2].split(',').value(2);
    QFile::remove(borte);
    // The list is not read again here, so the row is still there without its file; choosing it
    // reports the path and hides the viewer.
    page->VelgRad(2);
    EXPECT_EQ(messages.lastText(), borte);
    EXPECT_FALSE(page->pdfVisning->isVisibleTo(page));

    // Deleting the last of three selects the second.
    page->VelgRad(2);
    page->btnSlett->click();
    EXPECT_EQ(page->Rader().size(), 2);
    EXPECT_EQ(page->lstSok->currentRow(), 1);
    page->VelgRad(0);
    page->btnSlett->click();
    // After the first click the one remaining row is selected again, so this click deletes it
    // without a new choice.
    page->btnSlett->click();
    EXPECT_TRUE(page->Rader().isEmpty());
    EXPECT_TRUE(page->lblMelding->isVisibleTo(page));
    EXPECT_FALSE(page->btnSlett->isEnabled());
    EXPECT_FALSE(page->btnSkrivUt->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(grunnbok() + "/Elektronisk utskrift av grunnbok (15036510053).pdf"));
    EXPECT_TRUE(QFileInfo::exists(grunnbok() + "/notat.txt"));
}

// A "," in the case folder's path or in an extract's name: each extract is
// shown and deleted, and no file outside the case is touched.
TEST_F(LandRegisterPages, CommasInPathsAndNamesKeepEachExtractWhole)
{
    const QString rot = tmp.path() + QStringLiteral("/Saker");
    const QString sak = rot + QStringLiteral(", gamle/Tunbytte0001");
    const QString mappe = sak + QStringLiteral("/Grunnbok");
    // The folder name is "Saker, gamle", and this file is named "Saker". A path cut at its first
    // comma would therefore point at an existing file outside the case, and the last check would
    // find it changed or gone.
    tb::test::writeBytes(rot, "ligger utenfor tunbyttet");
    const QStringList navn = {QStringLiteral("Utskrift, teig 3"), QStringLiteral("Utskrift")};
    for (const QString &n : navn)
        skrivPdf(mappe + "/" + n + ".pdf", n);
    CaseContext c;
    c.caseFolder = sak;
    c.caseNumber = QStringLiteral("0001");
    // The page is built straight from a context, without the window, so that the case folder can
    // be any path.
    GrunnbokSide page(c);
    ASSERT_EQ(page.Rader().size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Row 0 both times: when the first extract is deleted the other moves up, leaving 1 - 0 =
        // 1 row and then 1 - 1 = 0.
        page.VelgRad(0);
        EXPECT_EQ(page.pdfVisning->sider(), 1);
        const int meldinger = int(messages.entries.size());
        page.btnSlett->click();
        // An unchanged count means the deletion neither asked a question nor reported an error.
        EXPECT_EQ(int(messages.entries.size()), meldinger);
        EXPECT_EQ(page.Rader().size(), 1 - i);
    }
    for (const QString &n : navn)
        EXPECT_FALSE(QFileInfo::exists(mappe + "/" + n + ".pdf")) << n.toStdString();
    EXPECT_EQ(tb::test::readBytes(rot), QByteArray("ligger utenfor tunbyttet"));
}

TEST_F(LandRegisterPages, NewSearchGoesToTheCaseFolderAndTheListIsFilledAgain)
{
    QString katalog, sakNr;
    GrunnbokSide::SettNyttSok([&](QWidget *, const QString &k, const QString &nr) {
        katalog = k;
        sakNr = nr;
        skrivPdf(k + "/Elektronisk utskrift av grunnbok (5025-12-5-0-0).pdf", "utskrift");
        // Thrown after the PDF is written, so the test sees both that the message is shown and
        // that the new extract is listed.
        throw std::runtime_error("Kunne ikke n\u00e5 grunnboktjenesten");
    });
    auto *page = openExtracts();
    ASSERT_TRUE(page->btnNyttSok->isEnabled());
    page->btnNyttSok->click();
    EXPECT_EQ(katalog, grunnbok());
    EXPECT_EQ(sakNr, page->Context().caseNumber);
    EXPECT_FALSE(sakNr.isEmpty());
    EXPECT_EQ(page->Rader().size(), 1); // filled again also after a failure
    EXPECT_EQ(messages.lastText(), QString::fromUtf8("Kunne ikke n\u00e5 grunnboktjenesten"));
}

TEST_F(LandRegisterPages, MapPageLinksOpenInTheDesktopBrowser)
{
    // Written before the window opens, since the page shows this help text. One link is a web
    // address, the other a local file.
    tb::test::writeBytes(prog + "/HJELP/HTML/Karttjenester.htm",
                         "<html><body><h1>Karttjenester</h1><p><a href=\"https://www.norgeskart.no/\">Norgeskart</a> "
                         "<a href=\"file:///etc/passwd\">fil</a></p></body></html>");
    openWindow();
    auto *page = show<KartSide>("dxItmKart");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->lblOverskrift->text(), QString::fromUtf8("S\u00f8k etter kart p\u00e5 www.norgeskart.no"));
    EXPECT_TRUE(page->WebBrowser->toPlainText().contains("Karttjenester"));
    emit page->WebBrowser->anchorClicked(QUrl("https://www.norgeskart.no/"));
    emit page->WebBrowser->anchorClicked(QUrl("file:///etc/passwd"));
    // Two links were followed but one address was recorded: the file link is not passed on to the
    // desktop.
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QUrl("https://www.norgeskart.no/"));
    EXPECT_TRUE(page->WebBrowser->toPlainText().contains("Karttjenester")); // stays on the help page
    screenshot(page, "landregister_map");
}

} // namespace

TB_GUI_TEST_MAIN()
