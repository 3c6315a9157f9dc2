#include "CasePages_fixture.h"

#include "SentralData.h"
#include "TunbytteOversikt.h"
#include "AktivTilstand.h"
#include "TunbytteVindu.h"
#include "EiendomSide.h"
#include "EiendommerSide.h"
#include "Clock.h"
#include "gui_main.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

// Kept outside the unnamed namespaces so that googletest finds it beside the global type QString
// and prints the text itself when a check fails.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class PropertyPages : public CasePagesTest {
protected:
    void TearDown() override
    {
        // The download function is static and may hold references to locals of a finished test, so
        // it is cleared before the next test opens the page.
        EiendommerSide::SettNedlasting({});
        CasePagesTest::TearDown();
    }
    EiendommerSide *openList()
    {
        openWindow();
        return show<EiendommerSide>("dxItmEiendommer");
    }
    EiendomSide *openQuestions()
    {
        openWindow();
        return show<EiendomSide>("dxItmEiendom");
    }
    // Gives n list rows from key 300 on as raw Latin-1 bytes, for tests that compare the saved
    // file byte for byte. The tax office contains an escaped comma, "^.", so a row that is
    // needlessly taken apart and rebuilt has something to lose.
    static QByteArray rows(int n)
    {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += tb::SentralData::listKey(u'3', i).toLatin1() + "=Teig " + QByteArray::number(i) +
                   ",12,3,,,1/1,,,,5021,Oppdal,,,50,Skatteetaten^. Tr\xF8ndelag\r\n";
        return out;
    }
};

} // namespace

TEST_F(PropertyPages, QuestionsOfANewCaseAndTheirKeys)
{
    EiendomSide *p = openQuestions();
    ASSERT_TRUE(p);
    // A new case has no stored answers, so these are the page's own defaults.
    EXPECT_TRUE(p->rb351Ja->isChecked());
    EXPECT_TRUE(p->rb352Ja->isChecked());
    EXPECT_TRUE(p->rb525Ja->isChecked());
    EXPECT_TRUE(p->rb353Nei->isChecked());
    EXPECT_TRUE(p->rbKjoper->isChecked());
    EXPECT_FALSE(p->lblJordlov->isVisibleTo(p));
    p->rb352Nei->click();
    // Answering No to 352 hides the panel for 525, but its answer is kept: 525=True is still among
    // the saved lines.
    EXPECT_FALSE(p->pan525->isVisibleTo(p));
    p->rb353Ja->click();
    EXPECT_TRUE(p->lblJordlov->isVisibleTo(p));
    p->SI358->setText("01.03.2024");
    p->SI359->setText(QStringLiteral("R\u00f8ros"));
    leave();
    // The date is typed as 01.03.2024 and stored with the month name, and its year goes into 370.
    // Key 361 joins place and date; with 360 empty it is the place alone.
    EXPECT_EQ(readFile(sentral()),
              QStringList({"351=True", "352=False", "525=True", "353=True", QStringLiteral("356=Kj\u00f8per"),
                           "358=01.mars 2024", QStringLiteral("359=R\u00f8ros"), QStringLiteral("361=R\u00f8ros"),
                           "370=2024"}));
    p = show<EiendomSide>("dxItmEiendom");
    // The stored "01.mars 2024" is turned back into digits for the field.
    EXPECT_EQ(p->SI358->text(), QStringLiteral("01.03.2024"));
    p->SI358->clear();
    p->SI360->setText("05.01.2025");
    leave();
    const QStringList lines = readFile(sentral());
    // A cleared date leaves no line at all, rather than a key with an empty value.
    EXPECT_TRUE(lines.filter(QRegularExpression("^358=")).isEmpty());
    EXPECT_TRUE(lines.contains("370=2025")); // the current year
    EXPECT_TRUE(lines.contains(QStringLiteral("361=R\u00f8ros, den 05.januar 2025")));
}

TEST_F(PropertyPages, RowsNotEditedAreWrittenByteForByteAndTheFiftyFirstIsRefused)
{
    // The 50 rows stand between two other keys, to show where they end up after saving.
    const QByteArray vor = "001=Notat^#\r\n" + rows(50) + "351=False\r\n";
    tb::test::writeBytes(sentral(), vor);
    EiendommerSide *p = openList();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->lstEiendommer->count(), 50);
    EXPECT_EQ(p->edtSkattekontor->text(), QStringLiteral("Skatteetaten, Tr\u00f8ndelag"));
    p->btnLeggTil->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kan kun legge inn 50 eiendommer."));
    EXPECT_EQ(p->lstEiendommer->count(), 50);
    leave();
    // The rows move to the end of the file behind 351, yet their bytes are the same; the refused
    // row leaves no trace.
    EXPECT_EQ(sentralBytes(), QByteArray("001=Notat^#\r\n351=False\r\n") + rows(50));
}

TEST_F(PropertyPages, EditingARowLookUpsAndTheSellersAddress)
{
    tb::test::writeBytes(sentral(), "121=Fjellvegen 3\r\n122=6863\r\n");
    EiendommerSide *p = openList();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->lblMelding->isVisibleTo(p));
    EXPECT_FALSE(p->btnNedlasting->isEnabled()); // no land-register search yet
    p->btnLeggTil->click();
    EXPECT_EQ(p->Liste().Rader(), QStringList({",,,,,,,,,,,,,,,"}));
    p->edtNavn->setText(QStringLiteral("Sm\u00e5bruk, S\u00f8ndre"));
    // A change of the postal code alone fills in the place, the municipality with its number, and
    // the tax office; the focus need not move.
    p->edtPostnr->setText("0150");
    EXPECT_EQ(p->edtPoststed->text(), QStringLiteral("OSLO"));
    EXPECT_EQ(p->edtKommunenr->text(), QStringLiteral("0301"));
    EXPECT_EQ(p->edtKommune->text(), QStringLiteral("Oslo"));
    EXPECT_EQ(p->edtSkattekontor->text(), QStringLiteral("Skatteetaten, \u00d8stfold")); // "03" gives "02"
    p->edtPostnr->setText("1234");
    // No place is found for 1234, so the old name must go, or OSLO would stand beside a code it
    // does not belong to.
    EXPECT_EQ(p->edtPoststed->text(), QString());
    // Copies 121 and 122 into the row, and the copied code 6863 sets off the same lookup as a
    // typed one, which gives Sogndal.
    p->btnSelgersAdresse->click();
    EXPECT_EQ(p->edtAdresse->text(), QStringLiteral("Fjellvegen 3"));
    EXPECT_EQ(p->edtKommune->text(), QStringLiteral("Sogndal"));
    leave();
    EXPECT_TRUE(readFile(sentral()).contains(QStringLiteral(
        "300=Sm\u00e5bruk^. S\u00f8ndre,,,,,,Fjellvegen 3,6863,LEIKANGER,4640,Sogndal,,,46,Skatteetaten^. Vestland")));
}

TEST_F(PropertyPages, DownloadPlugsInAndStopsAtFifty)
{
    // With 48 rows there is room for 50 - 48 = 2 of the 5 properties the download returns, so 3
    // are reported as left out.
    tb::test::writeBytes(sentral(), "101=Lie\r\n102=Per\r\n103=15036510053\r\n" + rows(48));
    GrunnbokSok fikk;
    int antall = 5;
    EiendommerSide::SettNedlasting([&](const GrunnbokSok &sok, QList<GrunnbokEiendom> &ut) {
        fikk = sok;
        for (int i = 0; i < antall; ++i)
            ut << GrunnbokEiendom{QStringLiteral("R\u00f8ros"), QString::number(100 + i), "1", "0", "0", "1/2", 5025};
        return true;
    });
    EiendommerSide *p = openList();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->btnNedlasting->isEnabled());
    p->btnNedlasting->click();
    // The search is given the seller's number from key 103 and the case's own folder for extracts.
    EXPECT_EQ(fikk.fodselsnr, QStringLiteral("15036510053"));
    EXPECT_EQ(fikk.katalog, caseDir() + "/Grunnbok");
    EXPECT_EQ(p->lstEiendommer->count(), 50);
    // Counted from 0, so this is the last row of the full list.
    EXPECT_EQ(p->Valgt(), 49);
    const QStringList vist = messages.texts();
    ASSERT_EQ(vist.size(), 2);
    EXPECT_TRUE(vist.at(0).contains("3 eiendommer ble ikke lagt inn i oversikten.")) << vist.at(0).toStdString();
    // Index 48 is the first downloaded row, so its number is 100 + 0. The municipality's name
    // serves as the property's name too, and its number 5025 goes in the tenth field.
    EXPECT_EQ(p->Liste().Rader().at(48), QStringLiteral("R\u00f8ros,100,1,0,0,1/2,,,,5025,R\u00f8ros,,,,,"));
}

TEST_F(PropertyPages, ADownloadOfNothingIntoAnEmptyListSelectsNothing)
{
    tb::test::writeBytes(sentral(), "103=15036510053\r\n");
    EiendommerSide::SettNedlasting([](const GrunnbokSok &, QList<GrunnbokEiendom> &) { return true; });
    EiendommerSide *p = openList();
    ASSERT_TRUE(p);
    p->btnNedlasting->click();
    // A download can succeed and still bring nothing; then there is no last row to select, and the
    // notice stays.
    EXPECT_EQ(p->Valgt(), -1);
    EXPECT_TRUE(p->lblMelding->isVisibleTo(p));
}

TEST_F(PropertyPages, AnInvalidSellerNumberStopsTheDownload)
{
    // The number differs from the accepted one in its last digit, which is a check digit, so it
    // has the right length but is not valid.
    tb::test::writeBytes(sentral(), "103=15036510054\r\n");
    bool kalt = false;
    EiendommerSide::SettNedlasting([&](const GrunnbokSok &, QList<GrunnbokEiendom> &) {
        kalt = true;
        return true;
    });
    EiendommerSide *p = openList();
    p->btnNedlasting->click();
    // The number is checked before the function is called, so no search is made with it.
    EXPECT_FALSE(kalt);
    EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral("Selgers f\u00f8dselsnummer er ikke korrekt utfylt!")));
}

TEST_F(PropertyPages, ASaveThatFailsKeepsThePage)
{
    EiendommerSide *p = openList();
    p->btnLeggTil->click();
    p->edtNavn->setText("Haugen");
    blockSentral();
    leave();
    // Leaving is refused while the file cannot be written, so the new row is not lost; once it
    // can, the same row is saved as 300.
    EXPECT_EQ(window->CurrForm(), p);
    unblockSentral();
    leave();
    EXPECT_TRUE(readFile(sentral()).contains("300=Haugen,,,,,,,,,,,,,,"));
}

TEST_F(PropertyPages, Screenshots)
{
    tb::test::writeBytes(sentral(), "353=True\r\n356=Selger\r\n358=01.mars 2025\r\n359=R\xF8ros\r\n"
                                    "360=15.02.2025\r\n300=\xD8vre Bj\xF8rnstad,112,4,,,1/1,Fjellvegen 3,7340,OPPDAL,"
                                    "5021,Oppdal,,,50,Skatteetaten^. Tr\xF8ndelag\r\n"
                                    "301=Str\xE6telia,112,7,,,1/2,,,,5021,Oppdal,,,50,Skatteetaten^. Tr\xF8ndelag\r\n");
    EiendommerSide *p = openList();
    ASSERT_TRUE(p);
    EXPECT_TRUE(QFileInfo(screenshot(p, "page-properties")).isFile());
    // Goes straight from one page to the other in the same window, so both pictures are of the
    // same case.
    auto *q = show<EiendomSide>("dxItmEiendom");
    ASSERT_TRUE(q);
    EXPECT_TRUE(QFileInfo(screenshot(q, "page-property-questions")).isFile());
}


namespace {

// Types into a masked date field as the user does and leaves it for next.
void skrivDato(QLineEdit *felt, const char *sifre, QWidget *neste)
{
    felt->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Delete empties the field, and Home puts the cursor first in the mask so that the digits fill
    // it from the left: "0103202" becomes 01.03.202.
    felt->selectAll();
    QTest::keyClick(felt, Qt::Key_Delete);
    QTest::keyClick(felt, Qt::Key_Home);
    QTest::keyClicks(felt, QString::fromLatin1(sifre));
    // The date is checked when the field loses the focus, so the move is part of the typing and
    // not just tidying up.
    neste->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

} // namespace

TEST_F(PropertyPages, TypedDatesAreStoredOrRefusedWithTheLastGoodDateKept)
{
    // Taken from the same clock module the program has, not from the system date, for the case
    // where no date is left to give the year.
    const QString iAar = QString::number(tb::today().year());
    // Each round starts from 05.januar 2023. An incomplete date (01.03.202) or an impossible one
    // (31 February, month 13) brings that value back with a message; 29 February passes because
    // 2024 is a leap year; an empty field is accepted and removes the line.
    const struct {
        const char *sifre;
        const char *lagret358; // nullptr: no line
        QString lagret370;
        const char *melding; // start of the message; nullptr: none
    } cases[] = {
        {"01032024", "358=01.mars 2024", "370=2024", nullptr},
        {"0103202", "358=05.januar 2023", "370=2023",
         "Datoen \u00ab01.03.202\u00bb er ikke fullstendig.\nSkriv datoen som dd.mm.\u00e5\u00e5\u00e5\u00e5"},
        {"01032", "358=05.januar 2023", "370=2023", "Datoen \u00ab01.03.2\u00bb er ikke fullstendig."},
        {"31022024", "358=05.januar 2023", "370=2023", "\u00ab31.02.2024\u00bb er ikke en gyldig dato."},
        {"01132024", "358=05.januar 2023", "370=2023", "\u00ab01.13.2024\u00bb er ikke en gyldig dato."},
        {"29022024", "358=29.februar 2024", "370=2024", nullptr},
        {"", nullptr, "370=" + iAar, nullptr},
    };
    for (const auto &c : cases) {
        // Written anew in each round, since the round before may have stored another date or
        // removed it.
        writeFile(sentral(), {"358=05.januar 2023", "359=R\u00f8ros", "370=2023"});
        messages.clear();
        openWindow();
        auto *p = show<EiendomSide>("dxItmEiendom");
        ASSERT_TRUE(p);
        skrivDato(p->SI358, c.sifre, p->SI359);
        leave();
        const QStringList linjer = readFile(sentral());
        // The year in 370 has to follow the date that was kept: a refused 2024 date must leave
        // 2023 there.
        if (c.lagret358)
            EXPECT_TRUE(linjer.contains(QString::fromUtf8(c.lagret358))) << c.sifre << ": " << linjer.join('|').toStdString();
        else
            EXPECT_TRUE(linjer.filter(QRegularExpression("^358=")).isEmpty()) << c.sifre;
        EXPECT_TRUE(linjer.contains(c.lagret370)) << c.sifre << ": " << linjer.join('|').toStdString();
        const QStringList vist = messages.texts();
        if (c.melding) {
            ASSERT_EQ(vist.size(), 1) << c.sifre;
            EXPECT_TRUE(vist.first().startsWith(QString::fromUtf8(c.melding))) << vist.first().toStdString();
            EXPECT_TRUE(vist.first().endsWith("Feltet har f\u00e5tt tilbake verdien det hadde.")) << vist.first().toStdString();
        } else {
            EXPECT_TRUE(vist.isEmpty()) << c.sifre << ": " << vist.join('|').toStdString();
        }
    }

    // The page left while the half-typed date is still in the field.
    writeFile(sentral(), {"358=05.januar 2023", "370=2023"});
    messages.clear();
    openWindow();
    auto *p = show<EiendomSide>("dxItmEiendom");
    p->SI358->setFocus(Qt::MouseFocusReason);
    p->SI358->selectAll();
    QTest::keyClick(p->SI358, Qt::Key_Delete);
    QTest::keyClick(p->SI358, Qt::Key_Home);
    QTest::keyClicks(p->SI358, "3103202");
    // The focus has not left the field, so leaving the page must itself check the date. One
    // message is expected, not one for the field and another for the page.
    leave();
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(readFile(sentral()).contains("358=05.januar 2023"));
}

TEST_F(PropertyPages, AnOlderCasesDateMaskIsReadAsEmptyAndNotWrittenBack)
{
    tb::test::writeBytes(sentral(), "358=  .  .    \r\n359=R\xF8ros\r\n360=  .  .    \r\n"
                                    "361=R\xF8ros, den   .  .    \r\n370=2023\r\n");
    EiendomSide *p = openQuestions();
    ASSERT_TRUE(p);
    p->SI360->setFocus(Qt::MouseFocusReason);
    p->SI359->setFocus(Qt::TabFocusReason); // entered and left unchanged: no message
    leave();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    const QByteArray lagret = sentralBytes();
    EXPECT_FALSE(lagret.contains(".  .")) << lagret.constData();
    // Key 361 is made anew from the place alone, without the ", den" that would introduce a date.
    EXPECT_TRUE(lagret.contains("\r\n361=R\xF8ros\r\n")) << lagret.constData();
}

TEST_F(PropertyPages, TheListShowsWhatWasTypedAndTheNoticeLeavingMovesNoField)
{
    EiendommerSide *p = openList();
    ASSERT_TRUE(p);
    expectNoticeLeavesPlaces(p->lblMelding, p->btnLeggTil,
                             {p->edtNavn, p->edtGnr, p->edtBnr, p->edtAndel, p->edtAdresse, p->edtPostnr});
    // The test has added no row itself; this one comes from the helper above, which presses the
    // button to make the notice go away.
    EXPECT_EQ(p->lstEiendommer->item(0)->text(), QStringLiteral("(ikke utfylt)"));

    p->edtNavn->setFocus();
    p->edtNavn->setText(QStringLiteral("Sm\u00e5bruk, S\u00f8ndre; del 2"));
    // The focus moves on after each entry because the list text is renewed when a field is left,
    // not while it is being typed in.
    p->edtGnr->setFocus();
    p->edtGnr->setText("12");
    p->edtBnr->setFocus();
    p->edtBnr->setText("3");
    p->edtPostnr->setFocus();
    p->edtPostnr->setText("7340");
    p->edtNavn->setFocus();
    QApplication::processEvents();
    // The row is shown with labels for the numbers and with the place and municipality found from
    // 7340. The municipality's number and the tax office are stored but not shown.
    EXPECT_EQ(p->lstEiendommer->item(0)->text(),
              QStringLiteral("Sm\u00e5bruk, S\u00f8ndre; del 2, gnr 12, bnr 3, 7340 OPPDAL, Oppdal"));
    leave();
    EXPECT_TRUE(readFile(sentral()).contains(
        QStringLiteral("300=Sm\u00e5bruk^. S\u00f8ndre^: del 2,12,3,,,,,7340,OPPDAL,5021,Oppdal,,,50,Skatteetaten^. "
                       "Tr\u00f8ndelag")))
        << readFile(sentral()).join('|').toStdString();
}

// The cadastral numbers take digits only: a slip is refused on leaving the
// field with a message naming the number, and the list never shows it.
TEST_F(PropertyPages, CadastralNumbersRefuseWhatIsNoNumber)
{
    EiendommerSide *p = openList();
    ASSERT_TRUE(p);
    p->btnLeggTil->click();
    // The cases share one row and run in order, so an accepted value is what a later refusal falls
    // back to: " 7 " is stored as 7, and "sju" then gives 7 back. A null hva means that the value
    // is accepted.
    struct C {
        QLineEdit *felt;
        const char *skrevet, *hva, *lagret;
    } cases[] = {{p->edtFnr, "abc", "festenummer", ""}, {p->edtGnr, "12a", "g\u00e5rdsnummer", ""},
                 {p->edtBnr, "3", nullptr, "3"},        {p->edtSnr, "-1", "seksjonsnummer", ""},
                 {p->edtFnr, " 7 ", nullptr, "7"},      {p->edtGnr, "45", nullptr, "45"},
                 {p->edtFnr, "sju", "festenummer", "7"}};
    for (const C &c : cases) {
        SCOPED_TRACE(c.skrevet);
        messages.clear();
        c.felt->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        c.felt->setText(QString::fromUtf8(c.skrevet));
        // Leaving the field sets off the check; setText alone puts the slip in the field but does
        // not test it.
        p->edtNavn->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (c.hva) {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_EQ(messages.texts().first(),
                      QStringLiteral("\u00ab%1\u00bb kan ikke brukes som %2: skriv bare "
                                     "siffer.\nFeltet har f\u00e5tt tilbake verdien det "
                                     "hadde.")
                          .arg(QString::fromUtf8(c.skrevet).trimmed(), QString::fromUtf8(c.hva)));
        } else {
            EXPECT_TRUE(messages.texts().isEmpty());
        }
        EXPECT_EQ(c.felt->text().trimmed(), QString::fromUtf8(c.lagret));
        // Concerns the refused values alone, since hva is null for the accepted ones and they
        // should be seen in the list.
        EXPECT_FALSE(p->lstEiendommer->item(0)->text().contains(QString::fromUtf8(c.skrevet).trimmed()) && c.hva);
    }
    EXPECT_EQ(p->lstEiendommer->item(0)->text(), QStringLiteral("gnr 45, bnr 3, fnr 7"));
    // Left for another page while the slip is still in the field.
    p->edtSnr->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    p->edtSnr->setText("x1");
    // The focus is still in the section number, so leaving the page must refuse "x1" as well; the
    // saved row has 45, 3 and 7 and an empty field after them.
    leave();
    EXPECT_TRUE(readFile(sentral()).contains(QStringLiteral("300=,45,3,7,,,,,,,,,,,")))
        << readFile(sentral()).join('|').toStdString();
}

TB_GUI_TEST_MAIN()
