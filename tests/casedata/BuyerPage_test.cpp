#include "CasePages_fixture.h"

#include "SentralData.h"
#include "SentralFelter.h"
#include "TunbytteOversikt.h"
#include "TunbytteVindu.h"
#include "KjoperSide.h"
#include "gui_main.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class BuyerPage : public CasePagesTest {
protected:
    KjoperSide *openBuyer() { return openPage<KjoperSide>("dxItmKjoper"); }
};

} // namespace

TEST(BuyerNumber, FollowsStatusAndCoOwner)
{
    struct C {
        const char *status;
        bool medeier;
        const char *antall;
    } cases[] = {{"", true, "1"},
                 {"Ugift", true, "1"},
                 {"Gift", false, "1"},
                 {"Gift", true, "2"},
                 {"Registrert partner", true, "2"},
                 {"Enke/enkemann", true, "1"},
                 {"S\u00f8sken", false, "2"},
                 {"Samboer", false, "2"}};
    for (const C &c : cases) {
        KjoperOpplysninger o;
        o.sivilstatus = QString::fromUtf8(c.status);
        o.medeier = c.medeier;
        EXPECT_EQ(o.AntallKjopere(), QString::fromLatin1(c.antall)) << c.status;
    }
}

TEST_F(BuyerPage, LoadsEditsAndWritesItsKeys)
{
    tb::test::writeBytes(sentral(), "001=Notat^#\r\n201=Lie\r\n203=02.07.90 10025\r\n204=Gift\r\n209=Ukjent\r\n"
                                    "216=true\r\n218=1/2\r\n557=1\r\n");
    KjoperSide *p = openBuyer();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->SI203->text(), QStringLiteral("02079010025"));
    EXPECT_FALSE(SentralFelter::ErMerket(p->SI203));
    EXPECT_EQ(p->grpAnnen->title(), QStringLiteral("Kj\u00f8pers ektefelle"));
    EXPECT_EQ(p->AntallKjopere(), QStringLiteral("2"));
    p->SI216->click(); // unticked: one buyer, "218" goes
    EXPECT_EQ(p->AntallKjopere(), QStringLiteral("1"));
    p->SI212->setText("123");
    EXPECT_TRUE(SentralFelter::ErMerket(p->SI212));
    p->SI222->setText("7340");
    EXPECT_EQ(p->SI223->text(), QStringLiteral("OPPDAL"));
    leave();
    EXPECT_EQ(sentralBytes(), QByteArray("001=Notat^#\r\n201=Lie\r\n203=02079010025\r\n204=Gift\r\n209=Ukjent\r\n"
                                         "216=False\r\n557=1\r\n212=123\r\n222=7340\r\n"
                                         "223=OPPDAL\r\nSI.Kjoper.Arveberettiget=False\r\n"));
}

TEST_F(BuyerPage, SiblingsTickCoOwnerAndTheWidowedHideIt)
{
    KjoperSide *p = openBuyer();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->grpAnnen->isVisibleTo(p));
    chooseStatus(p, QStringLiteral("S\u00f8sken"));
    EXPECT_TRUE(p->SI216->isChecked());
    EXPECT_EQ(p->grpAnnen->title(), QStringLiteral("Kj\u00f8pers s\u00f8ster/bror"));
    tb::test::writeBytes(prog + "/HJELP/pdf/Info/2023-01-Informasjon om samboere.pdf", "%PDF-1.4");
    chooseStatus(p, QStringLiteral("Samboer"));
    EXPECT_TRUE(p->btnSamboerInfo->isVisibleTo(p));
    p->btnSamboerInfo->click();
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(shell.opened.front().toLocalFile().endsWith("2023-01-Informasjon om samboere.pdf"));
    chooseStatus(p, "Enke/enkemann");
    EXPECT_FALSE(p->panMedeier->isVisibleTo(p));
    EXPECT_FALSE(p->btnSamboerInfo->isVisibleTo(p));
    p->SI214->setText("03.11.2019");
    leave();
    const QStringList lines = readFile(sentral());
    EXPECT_TRUE(lines.contains("557=1"));
    EXPECT_TRUE(lines.contains("216=True"));
    EXPECT_TRUE(lines.contains("214=03.11.2019"));
    p = show<KjoperSide>("dxItmKjoper");
    EXPECT_EQ(p->SI214->text(), QStringLiteral("03.11.2019"));
}

TEST_F(BuyerPage, ASaveThatFailsKeepsThePage)
{
    KjoperSide *p = openBuyer();
    p->SI201->setText(QStringLiteral("H\u00e5land"));
    blockSentral();
    leave();
    EXPECT_EQ(window->CurrForm(), p);
    unblockSentral();
    leave();
    EXPECT_TRUE(readFile(sentral()).contains(QStringLiteral("201=H\u00e5land")));
}

TEST_F(BuyerPage, Screenshot)
{
    tb::test::writeBytes(sentral(), "201=\xD8\x64\x65g\xE5rd\r\n202=Sigrid\r\n203=11049810034\r\n204=Samboer\r\n"
                                    "210=Fj\xE6rli\r\n211=J\xF8rgen\r\n212=24085810150\r\n216=True\r\n217=1/2\r\n"
                                    "218=1/2\r\n221=Str\xE6tevegen 9\r\n222=9990\r\n227=sigrid@epost.no\r\n"
                                    "SI.Kjoper.Arveberettiget=True\r\n");
    KjoperSide *p = openBuyer();
    ASSERT_TRUE(p);
    const QList<QWidget *> felter = p->Felter();
    EXPECT_EQ(tabChain(felter), felter);
    EXPECT_TRUE(QFileInfo(screenshot(p, "page-buyer")).isFile());
}

TB_GUI_TEST_MAIN()
