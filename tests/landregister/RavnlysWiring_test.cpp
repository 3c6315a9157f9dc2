/*
 * Presses the buttons of the case pages and follows the effect through the Ravnlys windows to the
 * page's list, Sentral.txt and the requests the service received. RegistrerGrunnbokSok() connects
 * the pages to those windows in SetUp(), and TearDown() disconnects them. The terms dialog is
 * modal, so its answer has to be queued before the click that opens it.
 */
#include "GrunnbokTjeneste_fixture.h"
#include "ProgramDataTest.h"
#include "gui_main.h"

#include "CaseContext.h"
#include "KvernloPages.h"
#include "SentralData.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "LogonDialog.h"
#include "FrisokVindu.h"
#include "EiendommerSide.h"
#include "GrunnbokSide.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using tb::test::GrunnbokTjeneste;

namespace {

// Ticks the terms and presses OK as soon as the dialog is up. The timer stops first, so the dialog
// is not answered twice, and then deletes itself.
void godtaVilkar()
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto *d = qobject_cast<LogonDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            d->cxCheckBoxVilkar->setChecked(true);
            QTest::mouseClick(d->cxButtonOK, Qt::LeftButton);
        }
    });
    timer->start(10);
}

// Makes n property lines with keys counting up from 300: rader(48) runs from "300=Teig 1" to
// "347=Teig 48".
QByteArray rader(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += QByteArray::number(300 + i) + "=Teig " + QByteArray::number(i + 1) + ",1,1,0,0,,,,,,,,,,\r\n";
    return out;
}

class RavnlysKobling : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        tb::test::skrivTjenesteInnstillinger(prog, tjeneste);
        sak = data + QStringLiteral("/TUNBYTTER/Tunbytte0012");
        QDir().mkpath(sak);
        konst->SetCurrTunbytteDir(sak);
        RegistrerGrunnbokSok();
    }
    void TearDown() override
    {
        // The callbacks belong to the classes, not to a page, so they would outlast the test
        // unless replaced by empty ones.
        EiendommerSide::SettNedlasting({});
        GrunnbokSide::SettNyttSok({});
        ProgramDataTest::TearDown();
    }

    GrunnbokTjeneste tjeneste;
    QString sak;
};

TEST_F(RavnlysKobling, TheSellersOverviewFillsThePropertyList)
{
    // Key 103 holds the seller's number, which turns up as the query below. The 48 rows leave room
    // for two more in a list that stops at 50; the service's overview has three, so one is left
    // out and reported.
    tb::test::writeBytes(sak + "/Sentral.txt", "101=Nordmann\r\n102=Kari\r\n103=01017010170\r\n" + rader(48));
    CaseContext c;
    c.caseFolder = sak;
    c.caseNumber = QStringLiteral("0012");
    c.settings = konst.get();
    EiendommerSide side(c);
    // click() does nothing on a disabled button; without this stop the later checks would fail for
    // a less obvious reason.
    ASSERT_TRUE(side.btnNedlasting->isEnabled());
    godtaVilkar();
    side.btnNedlasting->click();

    EXPECT_EQ(side.lstEiendommer->count(), 50);
    // Rows 0 to 47 came from the file, so index 48 is the first one fetched.
    EXPECT_EQ(side.Liste().Rader().at(48), QStringLiteral("R\u00f8ros,12,5,0,0,1/1,,,,5025,R\u00f8ros,,,,,"));
    const QStringList vist = messages.texts();
    ASSERT_EQ(vist.size(), 2);
    EXPECT_TRUE(vist.at(0).contains("1 eiendommer ble ikke lagt inn i oversikten.")) << vist.at(0).toStdString();
    const auto kall = tjeneste.kall();
    ASSERT_FALSE(kall.empty());
    EXPECT_EQ(kall.back().target, "/grunnbok-search?query=01017010170");
    EXPECT_EQ(kall.back().header("X-CURRENT-TUNBYTTE"), "0012");
}

// Line breaks in the service's texts stay inside their fields: the file gets
// no new lines and no keys, and the row reads back whole.
TEST_F(RavnlysKobling, LineBreaksFromTheServiceNeverBecomeLinesOfTheFile)
{
    tb::test::writeBytes(sak + "/Sentral.txt", "101=Nordmann\r\n102=Kari\r\n103=01017010170\r\n");
    // In a raw string the \r\n stays as written, and the JSON parser turns it into real breaks.
    // Written out unchanged, the name would add a key 999 and a second 103, and the fraction the
    // keys 351 and 352. The pair, a lone \n and a lone \r are all covered.
    tjeneste.oversikt("01017010170",
                      R"([{"key":"5025-12-5-0-0","municipality":{"name":"R\u00f8ros\r\n999=injisert\r\n103=99999999999"},)"
                      R"("postalCode":7374,"property":{"type":"Grunneiendom"},"registered":true,)"
                      R"("fraction":"1/2\r\n351=False\n352=False\r"}])");
    CaseContext c;
    c.caseFolder = sak;
    c.caseNumber = QStringLiteral("0012");
    c.settings = konst.get();
    {
        EiendommerSide side(c);
        godtaVilkar();
        side.btnNedlasting->click();
        ASSERT_EQ(side.lstEiendommer->count(), 1);
        // Closing the page writes the list to Sentral.txt, so this must come before the file is
        // read.
        side.FormClose();
    }
    const QStringList linjer = tb::TextFile::readLines(sak + "/Sentral.txt");
    // The three lines from the start plus one property.
    ASSERT_EQ(linjer.size(), 4) << linjer.join(" | ").toStdString();
    EXPECT_EQ(linjer.value(2), QStringLiteral("103=01017010170"));
    EXPECT_TRUE(linjer.value(3).startsWith(QStringLiteral("300=")));
    tb::SentralData sd(sak);
    sd.load();
    EXPECT_EQ(sd.value(QStringLiteral("999")), QString());
    EXPECT_EQ(sd.value(QStringLiteral("351")), QString());
    const tb::EiendomRecord e = tb::EiendomRecord::fromRecord(sd.readEiendommer().value(0));
    // Just the start is compared, which leaves open what the breaks are replaced with. The exact
    // gnr and kommuneNr show that no field has shifted.
    EXPECT_TRUE(e.navn.startsWith(QStringLiteral("R\u00f8ros"))) << e.navn.toStdString();
    EXPECT_TRUE(e.ideellAndel.startsWith(QStringLiteral("1/2"))) << e.ideellAndel.toStdString();
    EXPECT_EQ(e.gnr, QStringLiteral("12"));
    EXPECT_EQ(e.kommuneNr, QStringLiteral("5025"));
}

// Without the service's address "Søk i grunnboken", "Nytt søk" and "Hent med
// Ravnlys" say who sets it up; no request is made and no window opens.
TEST_F(RavnlysKobling, WithoutTheServicesAddressTheUserIsToldWhoSetsItUp)
{
    // Replaces the settings from SetUp() with a file that has a key but no address.
    tb::test::writeText1252(prog + "/Webtjeneste.txt", {"Tilgangsnokkel=" + GrunnbokTjeneste::Nokkel});
    tb::test::writeBytes(sak + "/Sentral.txt", "101=Nordmann\r\n102=Kari\r\n103=01017010170\r\n");
    const QString melding = QStringLiteral(
        "Feil ved initialisering av tjenesten:\r\n[Webtjenestens adresse er ikke satt.]\r\n\r\nWebtjenesten "
        "settes opp i programmappens Webtjeneste.txt. Ta kontakt med systemansvarlig for \u00e5 f\u00e5 den satt "
        "opp p\u00e5 denne maskinen.");
    CaseContext c;
    c.caseFolder = sak;
    c.caseNumber = QStringLiteral("0012");
    c.settings = konst.get();

    {
        // No godtaVilkar() is queued in this test, so a window that did open would block it.
        FrisokVindu sok; // "Søk i grunnboken" on the start menu
        EXPECT_FALSE(sok.VisModal(QString()));
    }
    {
        GrunnbokSide side(c);
        ASSERT_TRUE(side.btnNyttSok->isEnabled());
        side.btnNyttSok->click();
    }
    {
        EiendommerSide side(c);
        side.btnNedlasting->click();
        EXPECT_EQ(side.lstEiendommer->count(), 0);
    }
    // One identical message for each of the three ways in, and nothing besides.
    EXPECT_EQ(messages.texts(), QStringList(3, melding));
    EXPECT_TRUE(tjeneste.kall().empty());
}

} // namespace

TB_GUI_TEST_MAIN()
