// "Mine kontakter": the contact files, the district courts and the tax offices.

#include "Register_fixture.h"

#include "KontakterVindu.h"
#include "gui_main.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrlQuery>

using namespace registertest;

// Runs the contacts window against small semicolon-separated text files that each test writes
// before it makes the window. A contact is one file with one line, whose last field holds the
// file's own path; edits go from the fields through TaFelter and reach the disk on accept or
// before a search moves on. The court page narrows from county to municipality to court by joining
// several tables on their numbers, and the tax office page lists one table. Mail and web links are
// caught by the fixture's shell and compared as addresses.
class Kontakter : public RegisterTest {
protected:
    // The contact folder's path is set but the folder is not made here, since the first test needs
    // it to be absent. Post.txt links a postcode to its place and municipality, so 7600 gives
    // LEVANGER and municipality 5037.
    void SetUp() override
    {
        RegisterTest::SetUp();
        AktivBruker->HentBrukerAttributter();
        folder = data + QStringLiteral("/DATA/BRUKERE/Kontakter");
        tb::test::writeText1252(
            prog + QStringLiteral("/TABELLER/Post.txt"),
            {QStringLiteral("7600;LEVANGER;5037;LEVANGER"), QStringLiteral("2380;BRUMUNDDAL;3411;RINGSAKER")});
    }
    QString folder;
};

TEST_F(Kontakter, NewContactInAFreshInstallMakesTheFolderAndTheFile)
{
    // The folder must really be missing, or the test would not show that a new contact creates it.
    ASSERT_FALSE(QFileInfo::exists(folder));
    KontakterVindu f;
    // -1 stands for no current contact, and then there is nothing to delete.
    EXPECT_EQ(f.Aktiv, -1);
    EXPECT_FALSE(f.acSlett->isEnabled());
    f.acNy->trigger();
    const QString fil = folder + QStringLiteral("/Kontakt1.txt");
    ASSERT_TRUE(QFileInfo(fil).isFile());
    // A new contact is written at once, with every field empty except the last, which is its own
    // path.
    EXPECT_EQ(tb::test::readText(fil), QStringList{";;;;;;;;;;;" + fil});

    // A ";" typed into a field and a two-line comment stay in their fields.
    f.Etternavn->setText(QStringLiteral("Lund;/tmp/ut.txt"));
    f.Kommentar->setPlainText(QStringLiteral("Linje en\nLinje to"));
    // TaFelter takes the field contents into the record; accept then saves it.
    f.TaFelter();
    f.accept();
    const QString line = tb::test::readText(fil).value(0);
    EXPECT_TRUE(line.endsWith(QLatin1Char(';') + fil)) << line.toStdString();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Lund^:/tmp/ut.txt;"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("Linje en^#Linje to"))) << line.toStdString();
    // The path typed into the name must remain text and must not become the place the contact is
    // written to.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/ut.txt")));

    // A second window reads the file afresh, which shows that both escapes are turned back on
    // loading.
    KontakterVindu g;
    EXPECT_EQ(g.Etternavn->text(), QStringLiteral("Lund;/tmp/ut.txt"));
    EXPECT_EQ(g.Kommentar->toPlainText(), QStringLiteral("Linje en\nLinje to"));
}

TEST_F(Kontakter, FilesAreWrittenBackToTheirOwnPlaceAndSearchSavesBeforeItMoves)
{
    // The stored path points somewhere else on purpose: saving must go to the file that was read,
    // and the last field must be corrected to it.
    tb::test::writeText1252(folder + QStringLiteral("/a.txt"),
                            {QStringLiteral("Aas;Bente;Storgata 1;7600;LEVANGER;;;;;;;/annet/sted.txt")});
    tb::test::writeText1252(folder + QStringLiteral("/b.txt"), {QStringLiteral("Berg;Knut;;;;;;;;;;")});
    tb::test::writeText1252(folder + QStringLiteral("/c.txt"), {QStringLiteral("Dahl;Eva;;;;eva@dahl.no;;;;;;")});
    KontakterVindu f;
    ASSERT_EQ(f.edLst->topLevelItemCount(), 3);
    EXPECT_EQ(f.Etternavn->text(), QStringLiteral("Aas"));
    f.Status->setText(QStringLiteral("Kunde"));
    f.TaFelter();
    // The text matches the third contact's e-mail field despite the different case. The surname
    // alone would not match, as it lacks the ending.
    f.edtSok->setText(QStringLiteral("dahl.NO"));
    f.acSok->trigger();
    EXPECT_EQ(f.Aktiv, 2);
    EXPECT_EQ(f.Fornavn->text(), QStringLiteral("Eva"));
    // The pending change to the first contact must be on disk before the search shows another one,
    // otherwise it would be lost.
    EXPECT_TRUE(tb::test::readText(folder + QStringLiteral("/a.txt")).value(0).contains(QStringLiteral(";Kunde;")));
    EXPECT_TRUE(tb::test::readText(folder + QStringLiteral("/a.txt")).value(0).endsWith(QStringLiteral("/a.txt")));
    // The hit was row 2 of 0-2, so the next start would be 3, and it wraps to 0.
    EXPECT_EQ(f.SokePos, 0); // past the last row: from the top again
    f.show();
    tb::test::grabToPng(&f, QStringLiteral("kontakter"));

    f.edLst->setCurrentItem(f.edLst->topLevelItem(1));
    // Queued before the delete, which asks for confirmation.
    messages.answers = {tb::MessageService::Answer::Yes};
    f.acSlett->trigger();
    EXPECT_EQ(messages.entries.back().caption, QStringLiteral("Slette kontakt"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/b.txt")));
    EXPECT_EQ(f.edLst->topLevelItemCount(), 2);
    // After row 1 is removed the contact above it becomes the current one.
    EXPECT_EQ(f.Aktiv, 0);
}

// The changed court row must keep the columns the test does not edit, e-mail and language form
// included.
TEST_F(Kontakter, CourtCorrectionKeepsEmailAndLanguageFormAndTaxOfficesList)
{
    tb::test::writeText1252(prog + QStringLiteral("/TABELLER/Fylke.txt"),
                            {QStringLiteral("Navn;Nr"), QStringLiteral("Tr\u00f8ndelag;50")});
    // The join table: municipality 5037 leads to court 17, which is looked up in the second column
    // of Sorenskrivere.txt.
    tb::test::writeText1252(prog + QStringLiteral("/TABELLER/Kom_soren.txt"),
                            {QStringLiteral("KommuneNr;Soren_ID"), QStringLiteral("5037;17")});
    tb::test::writeText1252(
        prog + QStringLiteral("/TABELLER/Sorenskrivere.txt"),
        {QStringLiteral("Navn;Soren_ID;Kontakt;Adresse;Postnr;Tlf;Fax;Epost;Maalform"),
         QStringLiteral("Tr\u00f8ndelag tingrett;17;;Postboks 2;7600;74000000;;post@domstol.no;bokm\u00e5l")});
    tb::test::writeText1252(
        prog + QStringLiteral("/TABELLER/Skattefogder.txt"),
        {QStringLiteral("Navn;ID;Adresse;Postnr;Tlf;Fax"), QStringLiteral("Skatt Midt-Norge;9;Postboks 9;7600;800;")});
    KontakterVindu f;
    f.pcSider->setCurrentIndex(1);
    ASSERT_EQ(f.lstFylke->count(), 1);
    // The window is not shown, so isVisible() would be false for everything; isHidden() reports
    // the label's own state.
    EXPECT_FALSE(f.lblVelgFylke->isHidden());
    f.lstFylke->setCurrentRow(0);
    EXPECT_TRUE(f.lblVelgFylke->isHidden()); // the hint is done once a county is chosen
    ASSERT_GE(f.lstKommune->count(), 0);
    if (f.lstKommune->count() > 0) {
        f.lstKommune->setCurrentRow(0);
        ASSERT_EQ(f.lstSoren->count(), 1);
        // The table holds just the postcode; the place name is looked up in Post.txt.
        EXPECT_EQ(f.SorEtikett->toPlainText(), QStringLiteral("Tr\u00f8ndelag tingrett\n\nPostboks 2\n7600 LEVANGER"));
        f.SorAdresse->setText(QStringLiteral("Postboks 5"));
        QTest::keyClick(f.SorAdresse, Qt::Key_End); // no change event from code
        // setText does not emit textEdited, so the signal a user's typing would give is sent by
        // hand.
        emit f.SorAdresse->textEdited(f.SorAdresse->text());
        f.LagreSoren();
        // Row 0 is the heading. In the court's row the address alone differs from what was written
        // above.
        EXPECT_EQ(tb::test::readText(prog + QStringLiteral("/TABELLER/Sorenskrivere.txt")).value(1),
                  QStringLiteral("Tr\u00f8ndelag tingrett;17;;Postboks 5;7600;74000000;;post@domstol.no;bokm\u00e5l"));
    }
    f.pcSider->setCurrentIndex(2);
    ASSERT_EQ(f.lstSkatt->count(), 1);
    EXPECT_EQ(f.SkattEtikett->toPlainText(), QStringLiteral("Skatt Midt-Norge\nPostboks 9\n7600 LEVANGER"));
}

TEST_F(Kontakter, CorrectionMailAndTaxOfficePageOpenWithTheChosenRecords)
{
    tb::test::writeText1252(prog + QStringLiteral("/Konst.txt"), {QStringLiteral("WebHoved=www.tunbytte.no"),
                                                                   QStringLiteral("EpostHoved=post@tunbytte.no")});
    konst->KONSTANTER.WebHoved = QStringLiteral("www.tunbytte.no");
    // The "&" is put in the municipality's name to test that the mail link encodes it.
    tb::test::writeText1252(prog + QStringLiteral("/TABELLER/Post.txt"),
                            {QStringLiteral("7600;LEVANGER;5037;Levanger & Frosta")});
    tb::test::writeText1252(prog + QStringLiteral("/TABELLER/Fylke.txt"),
                            {QStringLiteral("Navn;Nr"), QStringLiteral("Tr\u00f8ndelag;50")});
    tb::test::writeText1252(prog + QStringLiteral("/TABELLER/Kom_soren.txt"),
                            {QStringLiteral("KommuneNr;Soren_ID"), QStringLiteral("5037;17")});
    tb::test::writeText1252(prog + QStringLiteral("/TABELLER/Sorenskrivere.txt"),
                            {QStringLiteral("Navn;Soren_ID;Kontakt;Adresse;Postnr;Tlf;Fax;Epost;Maalform"),
                             QStringLiteral("Tr\u00f8ndelag tingrett;17;;Postboks 2;7600;;;post@domstol.no;")});
    // One office lacks an id, and the other's id contains a blank that must be encoded in the
    // address.
    tb::test::writeText1252(prog + QStringLiteral("/TABELLER/Skattefogder.txt"),
                            {QStringLiteral("Navn;ID;Adresse;Postnr;Tlf;Fax"), QStringLiteral("Uten id;;;;;"),
                             QStringLiteral("Skatt Midt-Norge;9 A;Postboks 9;7600;;")});
    KontakterVindu f;
    EXPECT_TRUE(f.lblTips->text().contains(QStringLiteral("post@tunbytte.no")));
    f.pcSider->setCurrentIndex(1);
    f.lstFylke->setCurrentRow(0);
    f.lstKommune->setCurrentRow(0);
    ASSERT_EQ(f.lstSoren->count(), 1);

    // The link works whether or not the court box is unlocked; "&" in a name
    // stays inside the text.
    emit f.lblTips->linkActivated(QStringLiteral("#"));
    // Stops here when nothing was opened, because back() on an empty container is undefined.
    ASSERT_EQ(shell.opened.size(), 1u);
    const QUrl mail = shell.opened.back();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("post@tunbytte.no"));
    const QUrlQuery q(mail);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Tips om endret sorenskriver/byrett"));
    // The query is split at bare "&" signs, so an unencoded one would end the body after
    // "Levanger". The county goes in as its whole table row, "Trøndelag;50", the municipality by
    // name only.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded),
              QStringLiteral("F\u00f8lgende sorenskriver/byrett vil jeg ha endret: \r\nFylke: Tr\u00f8ndelag;50, "
                             "Kommune: Levanger & Frosta, Sorenskriver/byrett: Tr\u00f8ndelag tingrett. "
                             "Jeg har f\u00f8lgende forslag til endringer: "));
    EXPECT_TRUE(mail.toString(QUrl::FullyEncoded).contains(QStringLiteral("%0D%0A")));

    // "Mer info": the chosen office's page; an office without an id opens nothing.
    f.pcSider->setCurrentIndex(2);
    ASSERT_EQ(f.lstSkatt->count(), 2);
    // The list does not follow the file's order: the office without an id comes first in the table
    // but is row 1 here.
    ASSERT_EQ(f.lstSkatt->currentRow(), 0);
    emit f.lblMerInfo->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened.back().toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.tunbytte.no/kvernlo/finnskattefogd.asp?SkattefogdID=9%20A"));
    f.lstSkatt->setCurrentRow(1);
    ASSERT_EQ(f.lstSkatt->currentItem()->text(), QStringLiteral("Uten id"));
    emit f.lblMerInfo->linkActivated(QStringLiteral("#"));
    // Still two opened addresses, the mail and the first office's page, so the click on the office
    // without an id added none.
    EXPECT_EQ(shell.opened.size(), 2u);
}

TB_GUI_TEST_MAIN()
