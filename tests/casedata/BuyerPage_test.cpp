/*
 * Checks how the buyer's page and its record KjoperOpplysninger turn the central file's keys into
 * fields and back. The plain tests drive the record alone, with no window. The page tests write
 * the file before opening the page, act on the widgets as a user would, then call leave() and
 * compare the file, since leaving is what saves. Answers to questions are queued in
 * messages.answers before the step that asks, because the question comes up inside that step.
 */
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in QString's own
// namespace, the global one, and not move into the unnamed namespace below. Failed comparisons
// then show readable text.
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

// The count is text, and the status decides whether the co-owner tick matters at all. A sibling or
// cohabitant gives "2" even with medeier false, a married or registered buyer gives "2" only with
// it true, and the others stay at "1" even when it is set.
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
    // The input is deliberately uneven: a national number with dots and a space, a lower-case
    // "true", and keys 001 and 209 that have to come through untouched.
    tb::test::writeBytes(sentral(), "001=Notat^#\r\n201=Lie\r\n203=02.07.90 10025\r\n204=Gift\r\n209=Ukjent\r\n"
                                    "216=true\r\n218=1/2\r\n557=1\r\n");
    KjoperSide *p = openBuyer();
    ASSERT_TRUE(p);
    // Dots and the space are dropped on loading, so "02.07.90 10025" becomes the eleven digits
    // 02079010025, and that form is also what gets saved.
    EXPECT_EQ(p->SI203->text(), QStringLiteral("02079010025"));
    EXPECT_FALSE(SentralFelter::ErMerket(p->SI203));
    EXPECT_EQ(p->grpAnnen->title(), QStringLiteral("Kj\u00f8pers ektefelle"));
    EXPECT_EQ(p->AntallKjopere(), QStringLiteral("2"));
    p->SI216->click(); // unticked: one buyer, "218" goes
    EXPECT_EQ(p->AntallKjopere(), QStringLiteral("1"));
    p->SI212->setText("123");
    EXPECT_TRUE(SentralFelter::ErMerket(p->SI212));
    // Setting the post code alone fills in the place, and both are then saved, as 222 and 223.
    p->SI222->setText("7340");
    EXPECT_EQ(p->SI223->text(), QStringLiteral("OPPDAL"));
    leave();
    // Keys already in the file keep their place, with 216 rewritten as "False" and 218 removed.
    // Keys that are new follow after the last old line, so the order of the expected bytes matters
    // as much as the values.
    EXPECT_EQ(sentralBytes(), QByteArray("001=Notat^#\r\n201=Lie\r\n203=02079010025\r\n204=Gift\r\n209=Ukjent\r\n"
                                         "216=False\r\n557=1\r\n212=123\r\n222=7340\r\n"
                                         "223=OPPDAL\r\nSI.Kjoper.Arveberettiget=False\r\n"));
}

TEST_F(BuyerPage, SiblingsTickCoOwnerAndTheWidowedHideIt)
{
    KjoperSide *p = openBuyer();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->grpAnnen->isVisibleTo(p));
    // Choosing a sibling ticks the co-owner box without a click on it; the tick is still there
    // when the file is checked at the end.
    chooseStatus(p, QStringLiteral("S\u00f8sken"));
    EXPECT_TRUE(p->SI216->isChecked());
    EXPECT_EQ(p->grpAnnen->title(), QStringLiteral("Kj\u00f8pers s\u00f8ster/bror"));
    tb::test::writeBytes(prog + "/HJELP/pdf/Info/2023-01-Informasjon om samboere.pdf", "%PDF-1.4");
    chooseStatus(p, QStringLiteral("Samboer"));
    EXPECT_TRUE(p->btnSamboerInfo->isVisibleTo(p));
    p->btnSamboerInfo->click();
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(shell.opened.front().toLocalFile().endsWith("2023-01-Informasjon om samboere.pdf"));
    // The co-buyer's role and the buyer's own status are separate choices, so the cohabitant has
    // to be taken away before the widowed status stands alone.
    chooseStatus(p, QStringLiteral("Ingen, eller ektefelle/partner"));
    chooseStatus(p, "Enke/enkemann");
    EXPECT_FALSE(p->panMedeier->isVisibleTo(p));
    EXPECT_FALSE(p->btnSamboerInfo->isVisibleTo(p));
    p->SI214->setText("03.11.2019");
    leave();
    const QStringList lines = readFile(sentral());
    // The count and the tick part ways here: a widowed buyer counts as one, so 557 is 1, while the
    // hidden co-owner box keeps its tick and is still saved as 216=True.
    EXPECT_TRUE(lines.contains("557=1"));
    EXPECT_TRUE(lines.contains("216=True"));
    EXPECT_TRUE(lines.contains("214=03.11.2019"));
    p = show<KjoperSide>("dxItmKjoper");
    EXPECT_EQ(p->SI214->text(), QStringLiteral("03.11.2019"));
}

// "204" names a sibling or cohabitant as co-buyer when there is one; the
// buyer's own status then lies apart, and an older case without it opens with
// no own status.
TEST(BuyerStatus, OwnStatusKeptApartFromTheCoBuyer)
{
    struct C {
        const char *stored204, *storedEgen; // as in the file
        const char *status, *egen;          // as read
        const char *written204, *writtenEgen;
    } cases[] = {
        {"Gift", "", "Gift", "Gift", "Gift", ""},
        {"S\u00f8sken", "Gift", "S\u00f8sken", "Gift", "S\u00f8sken", "Gift"},
        {"Samboer", "Ugift", "Samboer", "Ugift", "Samboer", "Ugift"},
        {"Samboer", "Registert partner", "Samboer", "Registrert partner", "Samboer", "Registrert partner"},
        {"S\u00f8sken", "", "S\u00f8sken", "", "S\u00f8sken", ""},        // an older case
        {"S\u00f8sken", "Samboer", "S\u00f8sken", "", "S\u00f8sken", ""}, // no status of its own
        {"Ugift", "Gift", "Ugift", "Ugift", "Ugift", ""},                 // a stale key goes
        {"", "Gift", "", "", "", ""},
    };
    // Each row is read from one record and written to a fresh one, so a value found in ut can only
    // come from Skriv. In the fourth row the spelling "Registert partner" is read as "Registrert
    // partner" and saved in that form.
    for (const C &c : cases) {
        SCOPED_TRACE(std::string(c.stored204) + "/" + c.storedEgen);
        tb::SentralData si;
        si.setValue("204", QString::fromUtf8(c.stored204));
        si.setValue("SI.Kjoper.Sivilstatus", QString::fromUtf8(c.storedEgen));
        const KjoperOpplysninger o = KjoperOpplysninger::Les(si);
        EXPECT_EQ(o.sivilstatus, QString::fromUtf8(c.status));
        EXPECT_EQ(o.egenStatus, QString::fromUtf8(c.egen));
        tb::SentralData ut;
        o.Skriv(ut);
        EXPECT_EQ(ut.value("204"), QString::fromUtf8(c.written204));
        EXPECT_EQ(ut.value("SI.Kjoper.Sivilstatus"), QString::fromUtf8(c.writtenEgen));
    }
}

// A married buyer who then records his sister as co-buyer stays married; the
// wife typed a moment before moves to the other persons when the user says
// so, and the sister gets the fields.
TEST_F(BuyerPage, MarriedBuyerKeepsHisStatusWithASiblingCoBuyer)
{
    // One other person already lies under 400, so the wife moved later has to take 401 and leave
    // that line as it was.
    tb::test::writeBytes(sentral(), "201=Haugen\r\n202=Lars\r\n221=Bakkevegen 2\r\n222=7340\r\n"
                                    "400=Haugen,Kari,Lia 3,2640,,,,,1,True,False\r\n");
    KjoperSide *p = openBuyer();
    ASSERT_TRUE(p);
    chooseStatus(p, "Gift");
    p->SI210->setText("Lie");
    p->SI211->setText("Ingrid");
    p->SI212->setText("04048744556");
    p->edtEfTlfMob->setText("91234567");
    messages.answers = {tb::MessageService::Answer::Yes};
    chooseStatus(p, QStringLiteral("S\u00f8sken"));
    // One question for the whole move, however many of her fields are filled.
    ASSERT_EQ(messages.texts("ask").size(), 1);
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("Ingrid Lie"))) << messages.lastText().toStdString();
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("kj\u00f8pers s\u00f8ster/bror")));
    EXPECT_TRUE(p->SI210->text().isEmpty());
    EXPECT_TRUE(p->SI212->text().isEmpty());
    EXPECT_EQ(p->grpAnnen->title(), QStringLiteral("Kj\u00f8pers s\u00f8ster/bror"));
    EXPECT_TRUE(p->lblEktefelleMerknad->isVisibleTo(p));
    EXPECT_EQ(p->lblEktefelleMerknad->text(), QStringLiteral("Kj\u00f8pers ektefelle f\u00f8res under \u00abAndre "
                                                             "personer\u00bb."));
    // The fields emptied by the move now take the sister, and they are saved under the same keys
    // 210 and 211 that would have held the wife.
    p->SI210->setText("Haugen");
    p->SI211->setText("Ola");
    leave();
    QStringList lines = readFile(sentral());
    EXPECT_TRUE(lines.contains(QStringLiteral("204=S\u00f8sken")));
    EXPECT_TRUE(lines.contains("SI.Kjoper.Sivilstatus=Gift"));
    EXPECT_TRUE(lines.contains("210=Haugen"));
    EXPECT_TRUE(lines.contains("211=Ola"));
    EXPECT_TRUE(lines.contains("557=2"));
    EXPECT_TRUE(lines.contains("400=Haugen,Kari,Lia 3,2640,,,,,1,True,False")) << lines.join('\n').toStdString();
    // The line is put together from two sources: name, mobile and national number come from the
    // fields she was typed into, address and post code from the buyer's own 221 and 222. Her
    // former role and the number go in as text, and the ninth field is 2 where the earlier person
    // has 1.
    EXPECT_TRUE(lines.contains(QStringLiteral("401=Lie,Ingrid,Bakkevegen 2,7340,91234567,,Kj\u00f8pers ektefelle,"
                                              "F\u00f8dselsnr: 04048744556^#,2,False,False")))
        << lines.join('\n').toStdString();

    // The case closed and opened again: married, with his sister.
    window.reset();
    // The old window is gone before the new one opens, so the state checked below can only come
    // from the file. The page pointer has to be fetched again.
    openWindow();
    p = show<KjoperSide>("dxItmKjoper");
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->grpStatus->checkedButton());
    EXPECT_EQ(p->grpStatus->checkedButton()->text(), QStringLiteral("Gift"));
    // Both choices stand at once: "Gift" in the status group, read from SI.Kjoper.Sivilstatus, and
    // the sibling as co-buyer, read from 204.
    EXPECT_TRUE(p->rbSosken->isChecked());
    EXPECT_EQ(p->SI211->text(), QStringLiteral("Ola"));
    EXPECT_TRUE(p->lblEktefelleMerknad->isVisibleTo(p));
    leave();
    EXPECT_EQ(readFile(sentral()).filter("Ingrid").size(), 1); // moved once
}

// "Nei" keeps the person in the fields under the new role, "Avbryt" takes the
// choice back; empty fields ask nothing.
TEST_F(BuyerPage, TheQuestionOnARoleChangeKeepsOrTakesBack)
{
    KjoperSide *p = openBuyer();
    ASSERT_TRUE(p);
    chooseStatus(p, "Gift");
    chooseStatus(p, "Samboer"); // nobody typed yet
    EXPECT_TRUE(messages.texts("ask").isEmpty());
    chooseStatus(p, QStringLiteral("Ingen, eller ektefelle/partner"));
    // A first name alone is enough to count as a person, so the role changes below do ask.
    p->SI211->setText("Mari");
    // Choosing a sibling would tick this box, so it is cleared first to show that "Avbryt" also
    // brings back the tick as it was.
    p->SI216->setChecked(false);
    messages.answers = {tb::MessageService::Answer::Cancel};
    chooseStatus(p, QStringLiteral("S\u00f8sken"));
    EXPECT_TRUE(p->rbIngenMedkjoper->isChecked());
    EXPECT_EQ(p->grpStatus->checkedButton()->text(), QStringLiteral("Gift"));
    EXPECT_FALSE(p->SI216->isChecked());
    EXPECT_EQ(p->grpAnnen->title(), QStringLiteral("Kj\u00f8pers ektefelle"));
    EXPECT_EQ(p->SI211->text(), QStringLiteral("Mari"));
    messages.answers = {tb::MessageService::Answer::No};
    chooseStatus(p, "Samboer");
    EXPECT_EQ(p->SI211->text(), QStringLiteral("Mari"));
    EXPECT_EQ(messages.texts("ask").size(), 2);
    messages.answers = {tb::MessageService::Answer::No};
    chooseStatus(p, QStringLiteral("Ingen, eller ektefelle/partner"));
    EXPECT_EQ(messages.texts("ask").size(), 3);
    // Hidden under "Ugift" the fields still hold her: a later role asks.
    chooseStatus(p, "Ugift");
    // Going to "Ugift" asks nothing, so the total stays at three until the sibling is chosen.
    EXPECT_EQ(messages.texts("ask").size(), 3);
    messages.answers = {tb::MessageService::Answer::No};
    chooseStatus(p, QStringLiteral("S\u00f8sken"));
    EXPECT_EQ(messages.texts("ask").size(), 4);
    leave();
    const QStringList lines = readFile(sentral());
    EXPECT_TRUE(lines.contains(QStringLiteral("204=S\u00f8sken")));
    EXPECT_TRUE(lines.contains("SI.Kjoper.Sivilstatus=Ugift"));
    // "Nei" was the answer each time the change went through, so nobody may have been moved to a
    // line from 400 to 499.
    EXPECT_TRUE(lines.filter(QRegularExpression("^4\\d\\d=")).isEmpty());
}

// When the file cannot be written, leaving is refused and the same page stays current with its
// typed text. A second leave() after the file is writable again saves it.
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
    // The text is Latin-1 bytes. The letters d and e are written as \x64\x65 because a hex escape
    // takes in every hex digit after it, so a plain "de" would be read as part of \xD8.
    tb::test::writeBytes(sentral(), "201=\xD8\x64\x65g\xE5rd\r\n202=Sigrid\r\n203=11049810034\r\n204=Samboer\r\n"
                                    "210=Fj\xE6rli\r\n211=J\xF8rgen\r\n212=24085810150\r\n216=True\r\n217=1/2\r\n"
                                    "218=1/2\r\n221=Str\xE6tevegen 9\r\n222=9990\r\n227=sigrid@epost.no\r\n"
                                    "SI.Kjoper.Arveberettiget=True\r\n");
    KjoperSide *p = openBuyer();
    ASSERT_TRUE(p);
    const QList<QWidget *> felter = p->Felter();
    // Stepping with Tab has to visit the fields in just the order Felter() lists them, so a field
    // added to the page needs the same place in both.
    EXPECT_EQ(tabChain(felter), felter);
    EXPECT_TRUE(QFileInfo(screenshot(p, "page-buyer")).isFile());
}

TB_GUI_TEST_MAIN()
