#include "GrunnbokTjeneste_fixture.h"
#include "ProgramDataTest.h"
#include "gui_main.h"

#include "CaseContext.h"
#include "KvernloPages.h"
#include "VX.Data.VXConstants.h"
#include "VX.Ravnlys.LogonDlg.h"
#include "_TUN_frmSentralEiendommer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using tb::test::GrunnbokTjeneste;

namespace {

void godtaVilkar()
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto *d = qobject_cast<TLogonDlg *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            d->cxCheckBoxVilkar->setChecked(true);
            QTest::mouseClick(d->cxButtonOK, Qt::LeftButton);
        }
    });
    timer->start(10);
}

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
        TTUN_frmSentralEiendommer::SettNedlasting({});
        ProgramDataTest::TearDown();
    }

    GrunnbokTjeneste tjeneste;
    QString sak;
};

TEST_F(RavnlysKobling, TheSellersOverviewFillsThePropertyList)
{
    tb::test::writeBytes(sak + "/Sentral.txt", "101=Nordmann\r\n102=Kari\r\n103=01017010170\r\n" + rader(48));
    CaseContext c;
    c.caseFolder = sak;
    c.caseNumber = QStringLiteral("0012");
    c.settings = konst.get();
    TTUN_frmSentralEiendommer side(c);
    ASSERT_TRUE(side.btnNedlasting->isEnabled());
    godtaVilkar();
    side.btnNedlasting->click();

    EXPECT_EQ(side.lstEiendommer->count(), 50);
    EXPECT_EQ(side.Liste().Rader().at(48), QStringLiteral("R\u00f8ros,12,5,0,0,1/1,,,,5025,R\u00f8ros,,,,,"));
    const QStringList vist = messages.texts();
    ASSERT_EQ(vist.size(), 2);
    EXPECT_TRUE(vist.at(0).contains("1 eiendommer ble ikke lagt inn i oversikten.")) << vist.at(0).toStdString();
    const auto kall = tjeneste.kall();
    ASSERT_FALSE(kall.empty());
    EXPECT_EQ(kall.back().target, "/grunnbok-search?query=01017010170");
    EXPECT_EQ(kall.back().header("X-CURRENT-TUNBYTTE"), "0012");
}

} // namespace

TB_GUI_TEST_MAIN()
