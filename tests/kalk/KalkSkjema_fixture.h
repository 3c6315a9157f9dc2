#pragma once

// Kalk on case 12 of a realistic farm with a file for each of the four
// forms: the taxable gain (calculation 7) as its window saved it, which the
// cost-price and opening-value forms import, the property value file, and
// the files of calculations 6, 9 and 11. Each form opens in the main window
// as the calculation page starts it; messages are recorded.

#include "FileSystem.h"
#include "HovedVindu.h"
#include "KalkForm.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class KalkSkjemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog = tmp.filePath(QStringLiteral("prog"));
        data = tmp.filePath(QStringLiteral("data"));
        sak = data + QStringLiteral("/DATA/TUNBYTTER/Tunbytte0012");
        ASSERT_TRUE(QDir().mkpath(sak + QStringLiteral("/Kalkyler")));
        ASSERT_TRUE(QDir().mkpath(prog));
        const QString fixturer = QStringLiteral(TB_SOURCE_DIR "/tests/kalk/fixtures/gevinst/");
        ASSERT_TRUE(QFile::copy(fixturer + QStringLiteral("Kalk7_eldre_vindu_forventet.txt"), fil(7)));
        ASSERT_TRUE(QFile::copy(fixturer + QStringLiteral("SentralVerdierEiendom_eldre.csv"),
                                sak + QStringLiteral("/SentralVerdierEiendom.csv")));
        for (const QString &f : {fil(7), sak + QStringLiteral("/SentralVerdierEiendom.csv")})
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(tb::saveBytes(fil(6), "Tunbytte=Ola Haugen\r\nedtTunbytte=Haugen, 45/2\r\nKalkyleNr=6\r\n"));
        ASSERT_TRUE(tb::saveBytes(fil(9), "Tunbytte=Ola Haugen\r\nDato=01.07.2020\r\nIIIA36_Status=350000\r\n"
                                          "IIIA36_Takst=2400000\r\nIIIA40_Status=600000\r\nIIIA40_Takst=1800000\r\n"
                                          "KalkyleNr=9\r\n"));
        ASSERT_TRUE(tb::saveBytes(fil(11), "Tunbytte=Ola Haugen\r\nedtTunbytte=Haugen, 45/2\r\nKalkyleNr=11\r\n"));
        tb::kalk::registrerKalkyleformer();
        QApplication::setApplicationName(tb::kalk::HovedVindu::AppTitle);
    }
    void TearDown() override { vindu.reset(); }

    QString fil(int nr) const { return sak + QStringLiteral("/Kalkyler/Kalk%1.txt").arg(nr); }

    // The form of calculation nr in a new main window, shown and settled.
    tb::kalk::KalkForm &aapne(int nr)
    {
        vindu.reset();
        vindu = std::make_unique<tb::kalk::HovedVindu>(prog, data);
        vindu->show();
        EXPECT_TRUE(vindu->TilpassMeny({QStringLiteral("<Fil>") + fil(nr) + QStringLiteral("<Navn>Ola Haugen")}));
        settle();
        EXPECT_NE(vindu->AktivForm, nullptr);
        return *vindu->AktivForm;
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QTemporaryDir tmp;
    QString prog, data, sak;
    tb::test::RecordingMessageService messages;
    std::unique_ptr<tb::kalk::HovedVindu> vindu;
};
