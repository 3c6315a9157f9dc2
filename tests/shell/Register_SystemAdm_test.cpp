// "Systemoppsett": users against a stand-in web service, post codes, the
// checklist template, the office address and the rates.

#include "Register_fixture.h"

#include "FilLaas.h"
#include "KeyValueList.h"
#include "Laasformer.h"
#include "Datamappe.h"
#include "SystemAdmVindu.h"
#include "gui_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <stdexcept>
#include <vector>

using namespace registertest;

namespace {

// Drives the system setup window over real files while the user service and the office sender are
// replaced. A Stand is made by the fixture's factory when the window asks for a service, and it
// logs its calls in the fixture's Tjeneste, so the log and the failure switches outlive each
// Stand. SetUp writes the users, rates and post codes before a window exists, because the window
// loads them at its timer's first tick or when a test calls Last(). The tests then set switches,
// trigger actions and compare the calls, the messages and the files.
struct Tjeneste {
    QStringList kall;
    // Each switch makes its call throw after it has been logged, so a refused call still appears
    // in kall.
    bool feilAdd = false, feilUpdate = false, feilDelete = false;
    // The number AddUser returns, which a test later expects to find in the new user's Info.txt.
    int nummer = 61234;
    // Runs inside AddUser, after the failure switch and before the number is returned. A test can
    // use it to change the disk between the service's yes and the making of the folder.
    std::function<void()> underAdd;
};

// Holds only a reference, so the Tjeneste must outlive it. The fixture's member does, since the
// factory is cleared in TearDown.
class Stand : public IBrukerTjeneste {
public:
    explicit Stand(Tjeneste &t)
        : m_t(t)
    {}
    int AddUser(bool IsAdmin, bool EkstraRLAbo, const QString &BrukerNavn, const QString &Navn,
                const QString &Katalog) override
    {
        // The flags are logged as 0 or 1. The three strings go in through a single arg call, so a
        // percent sign in a name is not taken for a placeholder. Only the last part of the folder
        // path is kept, which makes the expected text independent of where the test data lies.
        m_t.kall << QStringLiteral("AddUser %1 %2 %3 %4 %5")
                        .arg(IsAdmin)
                        .arg(EkstraRLAbo)
                        .arg(BrukerNavn, Navn, tb::fs::fileName(Katalog));
        if (m_t.feilAdd)
            throw std::runtime_error("Tjenesten svarte ikke");
        if (m_t.underAdd)
            m_t.underAdd();
        return m_t.nummer;
    }
    void UpdateUser(const QString &Brukernavn, const QString &Navn, const QString &Katalog) override
    {
        m_t.kall << QStringLiteral("UpdateUser %1 %2 %3").arg(Brukernavn, Navn, tb::fs::fileName(Katalog));
        if (m_t.feilUpdate)
            throw std::runtime_error("Tjenesten svarte ikke");
    }
    void DeleteUser(const QString &Katalog) override
    {
        m_t.kall << QStringLiteral("DeleteUser ") + tb::fs::fileName(Katalog);
        if (m_t.feilDelete)
            throw std::runtime_error("Tjenesten svarte ikke");
    }

private:
    Tjeneste &m_t;
};

// Gives one "user name|full name" entry per row, in the order of the list.
QStringList users(const SystemAdmVindu &f)
{
    QStringList out;
    for (int i = 0; i < f.lstBrukere->topLevelItemCount(); ++i)
        out << f.lstBrukere->topLevelItem(i)->text(0) + QLatin1Char('|') + f.lstBrukere->topLevelItem(i)->text(1);
    return out;
}

} // namespace

class SystemAdm : public RegisterTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the paths and objects used below are its own.
        RegisterTest::SetUp();
        writeUser({QStringLiteral("Brukernavn=Systemadministrator"), QStringLiteral("Navn=Kari R\u00e5dgiver"),
                   QStringLiteral("Admin=True"), QStringLiteral("EkstraRLAbo=False")});
        // Ivar has EkstraRLAbo=True and the administrator False, so the tests have one user of
        // each kind.
        tb::test::writeText1252(data + QStringLiteral("/DATA/BRUKERE/Bruker1/Info.txt"),
                                {QStringLiteral("Brukernavn=ivar"), QStringLiteral("Navn=Ivar Hansen"),
                                 QStringLiteral("Admin=False"), QStringLiteral("EkstraRLAbo=True")});
        // The user's attributes are read again because Info.txt has just been rewritten.
        AktivBruker->HentBrukerAttributter();
        // "Ukjent" is a key the window has no edit for. Its disappearance from the file is how a
        // test sees that the rates have been saved.
        const QStringList satser = {QStringLiteral("Ting=585"),        QStringLiteral("Pant=585"),
                                    QStringLiteral("DokAvg=2,5"),      QStringLiteral("Aasete=3"),
                                    QStringLiteral("ArvSats1=470000"), QStringLiteral("Ukjent=1")};
        tb::test::writeText1252(prog + QStringLiteral("/Satser.txt"), satser);
        tb::test::writeText1252(data + QStringLiteral("/DATA/Satser.txt"), satser);
        // Column 1 is the town and column 3 the municipality. They differ only for Brumunddal,
        // which lies in Ringsaker.
        tb::test::writeText1252(prog + QStringLiteral("/TABELLER/Post.txt"),
                                {QStringLiteral("0150;OSLO;0301;OSLO"), QStringLiteral("5003;BERGEN;4601;BERGEN"),
                                 QStringLiteral("7600;LEVANGER;5037;LEVANGER"),
                                 QStringLiteral("2380;BRUMUNDDAL;3411;RINGSAKER")});
        KvernloKonstanter->KONTOR = {QStringLiteral("Tunbytte Levanger"), QStringLiteral("Kirkegata 1"),
                                     QStringLiteral("7600"), QStringLiteral("LEVANGER")};
        // Both lambdas capture this, so TearDown has to clear them before the fixture goes away.
        SettKontorSender([this](const QStringList &l) { kontor = l; });
        SettBrukerTjeneste([this] { return std::make_unique<Stand>(tjeneste); });
    }
    void TearDown() override
    {
        SettBrukerTjeneste({});
        SettKontorSender({});
        RegisterTest::TearDown();
    }
    QString brukere() const { return data + QStringLiteral("/DATA/BRUKERE"); }

    Tjeneste tjeneste;
    QStringList kontor;
};

TEST_F(SystemAdm, ClosingBeforeTheLoadWritesNothing)
{
    {
        SystemAdmVindu f;
        // No events have run, so the timer has not loaded anything and closing with save is
        // disabled. Rejecting must not write the still empty pages over the files.
        EXPECT_FALSE(f.acClose->isEnabled());
        f.reject();
    }
    EXPECT_FALSE(QFileInfo::exists(userPath() + QStringLiteral("/Sjekkliste_mal.txt")));
    EXPECT_TRUE(kontor.isEmpty());
    // All six lines are left, "Ukjent" among them, so the rates file was not rewritten.
    EXPECT_EQ(tb::test::readText(data + QStringLiteral("/DATA/Satser.txt")).size(), 6);
}

TEST_F(SystemAdm, LoadsThePagesAndSavesThemOnClose)
{
    SystemAdmVindu f;
    f.show();
    QTRY_VERIFY(f.SetupComplete()); // the timer's first tick
    EXPECT_EQ(users(f), (QStringList{"Systemadministrator|Kari R\u00e5dgiver", "ivar|Ivar Hansen"}));
    // SetUp writes no Sjekkliste_mal.txt, so these 15 points do not come from a template of the
    // user's own.
    EXPECT_EQ(f.Sjekkpunkter->count(), 15);
    EXPECT_EQ(f.lstPostData->topLevelItemCount(), 4);
    EXPECT_EQ(f.edtKtrAdresse->text(), QStringLiteral("Kirkegata 1"));
    EXPECT_EQ(f.satsEdit(QStringLiteral("DokAvg"))->text(), QStringLiteral("2,5"));
    for (int i = 0; i < f.pcSider->count(); ++i) {
        f.pcSider->setCurrentIndex(i);
        tb::test::grabToPng(&f, QStringLiteral("systemadm-") + QString::number(i));
    }

    // Post codes: the search finds the first town containing BER from the top.
    f.pcSider->setCurrentIndex(1);
    // The last row is selected first. BERGEN lies above it in row 1, so it is found only if the
    // search does not start from the current row.
    f.lstPostData->setCurrentItem(f.lstPostData->topLevelItem(3));
    f.edtSok->setText(QStringLiteral("ber"));
    EXPECT_EQ(f.lstPostData->currentItem()->text(1), QStringLiteral("BERGEN"));
    EXPECT_EQ(f.Poststed->text(), QStringLiteral("BERGEN"));
    // Typing in the field changes the selected row at once, while the file waits until the window
    // closes.
    f.Kommune->setText(QStringLiteral("BJ\u00d8RGVIN"));
    EXPECT_EQ(f.lstPostData->currentItem()->text(3), QStringLiteral("BJ\u00d8RGVIN"));
    // A post code is found too; a search that finds nothing says so.
    f.edtSok->setText(QStringLiteral("2380"));
    EXPECT_EQ(f.lstPostData->currentItem()->text(1), QStringLiteral("BRUMUNDDAL"));
    EXPECT_TRUE(f.lblSokTreff->text().isEmpty());
    f.edtSok->setText(QStringLiteral("2680"));
    EXPECT_EQ(f.lblSokTreff->text(), QStringLiteral("Ingen treff p\u00e5 \u00ab2680\u00bb."));
    // isVisibleTo asks whether the label would show along with the window, whatever else hides it
    // at the moment.
    EXPECT_TRUE(f.lblSokTreff->isVisibleTo(&f));
    QApplication::processEvents();
    tb::test::grabToPng(&f, QStringLiteral("systemadm-postsok-uten-treff"));
    f.edtSok->clear();
    EXPECT_TRUE(f.lblSokTreff->text().isEmpty());

    // Checklist: add, move up, delete.
    f.pcSider->setCurrentIndex(2);
    // The new point is added last, at index 15 of 16, and is selected, so the typed text goes to
    // it and moving it up puts it at 14.
    f.acAddSjekkPunkt->trigger();
    QTest::keyClicks(f.Sjekkpunkt, QStringLiteral("Arkivert"));
    f.acSjekkListFlyttOpp->trigger();
    EXPECT_EQ(f.Sjekkpunkter->item(14)->text(), QStringLiteral("Arkivert"));
    EXPECT_EQ(f.Sjekkpunkter->currentRow(), 14);
    // Deleting the first point shifts the rest: 15 are left and "Arkivert" ends at index 13, as
    // the file shows below.
    f.Sjekkpunkter->setCurrentRow(0);
    f.acSlettSjekkpunkt->trigger();

    // A rate left blank is not written as an empty value; its line is gone from the saved file.
    f.satsEdit(QStringLiteral("Aasete"))->clear();
    f.edtKtrAdresse->setText(QStringLiteral("Kirkegata 3"));
    f.acClose->trigger();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const QStringList punkter = tb::test::readText(userPath() + QStringLiteral("/Sjekkliste_mal.txt"));
    EXPECT_EQ(punkter.size(), 15);
    // This was the second point until the first was deleted.
    EXPECT_EQ(punkter.value(0), QStringLiteral("Sendt sp\u00f8rreskjema"));
    EXPECT_EQ(punkter.value(13), QStringLiteral("Arkivert"));
    EXPECT_EQ(tb::test::readText(prog + QStringLiteral("/TABELLER/Post.txt")).value(1),
              QStringLiteral("5003;BERGEN;4601;BJ\u00d8RGVIN"));
    // The order is the window's own, not that of the file it read: ArvSats1 now comes before
    // DokAvg. "Ukjent" is dropped because the window has no edit for it.
    EXPECT_EQ(tb::test::readText(data + QStringLiteral("/DATA/Satser.txt")),
              (QStringList{"Ting=585", "Pant=585", "ArvSats1=470000", "DokAvg=2,5"}));
    EXPECT_TRUE(kontor.contains(QStringLiteral("KtrAdresse=Kirkegata 3"))) << kontor.join('|').toStdString();
}

TEST_F(SystemAdm, EveryRateIsReadAsMeantOrRefusedAndTheFileHoldsWhatIsShown)
{
    // An earlier version wrote what was typed: a point, a word.
    tb::test::writeText1252(data + QStringLiteral("/DATA/Satser.txt"),
                            {QStringLiteral("Ting=585"), QStringLiteral("DokAvg=1.5"), QStringLiteral("Pant=tre")});
    SystemAdmVindu f;
    f.show();
    f.activateWindow();
    // Focus only moves between widgets of an active window, and the checks below depend on an edit
    // losing focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTRY_VERIFY(f.SetupComplete());
    f.activateWindow(); // after the load's progress dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // A decimal point already in the file is shown as a comma, and a word that is no number leaves
    // the edit blank.
    EXPECT_EQ(f.satsEdit(QStringLiteral("DokAvg"))->text(), QStringLiteral("1,5"));
    EXPECT_EQ(f.satsEdit(QStringLiteral("Pant"))->text(), QString());
    // The page is found by its caption. Its edits must be visible, since a hidden widget cannot
    // take focus.
    for (int i = 0; i < f.pcSider->count(); ++i)
        if (f.pcSider->tabText(i) == QStringLiteral("Satser"))
            f.pcSider->setCurrentIndex(i);
    // This button is never clicked. It serves only as a place to move the focus to when leaving an
    // edit.
    QPushButton *ut = nullptr;
    for (QPushButton *b : f.findChildren<QPushButton *>())
        if (b->text().startsWith(QStringLiteral("Hent inn satser")))
            ut = b;
    ASSERT_TRUE(ut && ut->isVisible());

    struct Inntasting {
        const char *skrevet;
        const char *vist; // nullptr: refused, the edit shows what it had
    };
    // Amounts are whole kroner. "1.5" is refused rather than read as 15, and the space in "1 200"
    // is taken as a thousands separator.
    const std::vector<Inntasting> kroner = {
        {"abc", nullptr}, {"1.5", nullptr}, {"-5", nullptr}, {"1,5", nullptr}, {"15.05.40", nullptr}, {"1 200", "1200"}};
    // Percentages are whole numbers too, and 150 is refused as too high.
    const std::vector<Inntasting> prosent = {{"abc", nullptr}, {"1.5", nullptr}, {"-5", nullptr},
                                             {"150", nullptr}, {"1,5", nullptr}, {"8", "8"}};
    // This rate alone takes decimals, with a point or a comma: "2.50" becomes "2,5". The last
    // entry of each list is accepted and so decides what the file must hold after closing: 1200, 8
    // and 1,5.
    const std::vector<Inntasting> dokAvg = {{"abc", nullptr}, {"-5", nullptr}, {"150", nullptr},
                                            {"1.5.", nullptr}, {"2.50", "2,5"}, {"2,25", "2,25"},
                                            {"1.5", "1,5"}};
    int felt = 0;
    for (const QString &key : SystemAdmVindu::SatsNokler()) {
        QLineEdit *e = f.satsEdit(key);
        ASSERT_TRUE(e) << key.toStdString();
        // This edit is hidden and cannot be typed in, so it is left out of the count as well.
        if (key == QStringLiteral("Aasete")) {
            EXPECT_FALSE(e->isVisible());
            continue;
        }
        ASSERT_TRUE(e->isVisible()) << key.toStdString();
        ++felt;
        // The rule follows from the key: DokAvg has its own list, keys containing "Prosent" use
        // the percentages, and the rest are amounts.
        const auto &inn = key == QStringLiteral("DokAvg") ? dokAvg : key.contains(QStringLiteral("Prosent")) ? prosent
                                                                                                                : kroner;
        for (const Inntasting &i : inn) {
            SCOPED_TRACE(key.toStdString() + " <- " + i.skrevet);
            messages.clear();
            // The value from the previous round, which a refused entry must bring back. After
            // "abc" in a blank edit that is the blank.
            const QString foer = e->text();
            e->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, QString::fromUtf8(i.skrevet));
            e->setText(QString::fromUtf8(i.skrevet)); // past the edit's length limit too
            // Leaving the edit is what starts the check of its text.
            ut->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            // If the focus had not moved, the check would not have run and the expectations below
            // would mean nothing.
            ASSERT_EQ(QApplication::focusWidget(), ut);
            // A refusal gives exactly one message and an accepted entry gives none.
            ASSERT_EQ(messages.texts().size(), i.vist ? 0 : 1) << messages.texts().join('|').toStdString();
            if (i.vist) {
                EXPECT_EQ(e->text(), QString::fromUtf8(i.vist));
            } else {
                EXPECT_EQ(e->text(), foer);
                EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral("Feltet har f\u00e5tt tilbake verdien det hadde.")))
                    << messages.lastText().toStdString();
            }
        }
    }
    // Guards the loop itself: had it passed over the edits, the checks inside would have succeeded
    // without testing anything.
    EXPECT_EQ(felt, 15);
    f.acClose->trigger();
    EXPECT_EQ(f.result(), QDialog::Accepted);

    // The file holds what the edits show, and the rates read back as shown.
    tb::KeyValueList lagret;
    ASSERT_TRUE(lagret.load(data + QStringLiteral("/DATA/Satser.txt")));
    for (const QString &key : SystemAdmVindu::SatsNokler())
        EXPECT_EQ(lagret.value(key), f.satsEdit(key)->text()) << key.toStdString();
    EXPECT_EQ(lagret.value(QStringLiteral("DokAvg")), QStringLiteral("1,5"));
    const Satser &s = KvernloKonstanter->SATSER;
    // Closing also updates the rates in memory, and there the comma in "1,5" has to be read as a
    // decimal sign.
    EXPECT_DOUBLE_EQ(s.DokAvg, 1.5);
    EXPECT_EQ(s.Ting, 1200u);
    EXPECT_EQ(s.ArvProsentFamilie1, 8u);
    EXPECT_EQ(s.Old_ArvSats2, 1200u);
}

TEST_F(SystemAdm, UnchangedPostCodesAreNotWrittenSoAReadOnlyProgramFolderDoesNotBlockClosing)
{
    const QString tabeller = prog + QStringLiteral("/TABELLER");
    const QString post = tabeller + QStringLiteral("/Post.txt");
    // A mark and LF line ends: a rewrite would show in the bytes.
    const QByteArray bytes = "\xEF\xBB\xBF"
                             "0150;OSLO;0301;OSLO\n7600;LEVANGER;5037;LEVANGER\n";
    tb::test::writeBytes(post, bytes);
    const auto skrivbar = QFile::permissions(tabeller);
    // Without write permission on the folder, no new file can be created beside Post.txt or put in
    // its place.
    QFile::setPermissions(tabeller, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    {
        SystemAdmVindu f;
        // Last() loads the pages directly, so the window need not be shown nor the timer waited
        // for.
        f.Last();
        // Another page is changed so that closing has something to save while the post codes stay
        // as they were.
        f.edtKtrAdresse->setText(QStringLiteral("Kirkegata 3"));
        f.acClose->trigger();
        EXPECT_EQ(f.result(), QDialog::Accepted) << messages.lastText().toStdString();
        EXPECT_TRUE(messages.texts(QStringLiteral("show")).isEmpty());
    }
    // The permissions are restored before the checks, and the second half needs them in order to
    // write.
    QFile::setPermissions(tabeller, skrivbar);
    EXPECT_EQ(tb::test::readBytes(post), bytes);
    // Listing hidden files as well shows that no temporary file was left beside the table.
    const QStringList filer = QDir(tabeller).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(filer, QStringList{QStringLiteral("Post.txt")});

    // A changed list is written, in the encoding it was read in.
    SystemAdmVindu f;
    f.Last();
    f.pcSider->setCurrentIndex(1);
    f.edtSok->setText(QStringLiteral("lev"));
    f.Kommune->setText(QStringLiteral("L\u00c6VANGER"));
    f.acClose->trigger();
    EXPECT_EQ(tb::test::readBytes(post), QByteArray("\xEF\xBB\xBF"
                                                    "0150;OSLO;0301;OSLO\r\n7600;LEVANGER;5037;L\xC3\x86VANGER\r\n"));
}

TEST_F(SystemAdm, AChecklistThatCannotBeWrittenIsReportedAndTheWindowStays)
{
    // A folder with the file's name makes the write fail whatever rights the user running the test
    // has.
    QDir().mkpath(userPath() + QStringLiteral("/Sjekkliste_mal.txt")); // a folder in the way
    SystemAdmVindu f;
    f.Last();
    f.acClose->trigger();
    EXPECT_NE(f.result(), QDialog::Accepted);
    ASSERT_EQ(messages.texts(QStringLiteral("show")).size(), 1);
    EXPECT_TRUE(messages.texts(QStringLiteral("show")).value(0).contains(QStringLiteral("Sjekkliste_mal.txt")));
    // The points are still in the window, so the user can try to close again.
    EXPECT_EQ(f.Sjekkpunkter->count(), 15);
}

TEST_F(SystemAdm, NewUserIsRegisteredThenMadeAndAPartialFailureIsRepairedByTheNextSave)
{
    SystemAdmVindu f;
    f.Last();
    f.acBrukerNy->trigger();
    EXPECT_TRUE(f.FBrukerEditActive);
    // Nothing has been filled in yet, so there is nothing to save.
    EXPECT_FALSE(f.acBrukerLagre->isEnabled());
    f.Brukernavn->setText(QStringLiteral("bente"));
    f.Navn->setText(QStringLiteral("Bente Aas"));
    // The box means the opposite of EkstraRLAbo: unchecked gives the 1 in the logged call "AddUser
    // 0 1 bente".
    f.RLCheck->setChecked(false);

    // The service refuses: nothing made, still editing.
    tjeneste.feilAdd = true;
    // The service is asked before anything is made on disk, so its refusal leaves no folder to
    // clear away.
    f.acBrukerLagre->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("show")).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(brukere() + QStringLiteral("/Bruker2")));
    EXPECT_TRUE(f.FBrukerEditActive);

    // The service says yes, the folder cannot be made (a file in the way).
    tjeneste.feilAdd = false;
    // The blocking file appears during the call, so the service has already accepted the user when
    // making the folder fails.
    tjeneste.underAdd = [this] { tb::test::writeBytes(brukere() + QStringLiteral("/Bruker2"), "x"); };
    messages.clear();
    f.acBrukerLagre->trigger();
    // The message has to say that the user is registered, since only the local half failed.
    // Editing stays open so that saving can be repeated.
    EXPECT_TRUE(messages.texts(QStringLiteral("show")).value(0).contains(QStringLiteral("er registrert hos")));
    EXPECT_TRUE(f.FBrukerEditActive);

    // Repaired: only the folder is made, with the number the service gave.
    QFile::remove(brukere() + QStringLiteral("/Bruker2"));
    tjeneste.underAdd = nullptr;
    messages.clear();
    // This save must not register the user a second time. The log holds two calls, the refused one
    // and the accepted one, and none from here.
    f.acBrukerLagre->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList());
    EXPECT_FALSE(f.FBrukerEditActive);
    EXPECT_EQ(tjeneste.kall,
              (QStringList{"AddUser 0 1 bente Bente Aas Bruker2", "AddUser 0 1 bente Bente Aas Bruker2"}));
    // The number comes from the accepted call in the save before, so the window has kept it across
    // the failed attempt.
    EXPECT_EQ(valueIn(brukere() + QStringLiteral("/Bruker2/Info.txt"), QStringLiteral("RavnlysID")),
              QStringLiteral("61234"));
    EXPECT_EQ(users(f).value(2), QStringLiteral("bente|Bente Aas"));

    // "Ny bruker" and "Avbryt" call nothing.
    tjeneste.kall.clear();
    f.acBrukerNy->trigger();
    f.acBrukerAvbryt->trigger();
    // The row for the new user is gone after cancelling, which leaves the administrator, Ivar and
    // Bente.
    EXPECT_EQ(users(f).size(), 3);
    EXPECT_TRUE(tjeneste.kall.isEmpty());
}

TEST_F(SystemAdm, TheUserListShowsWholeNamesTheSubscriptionAsJaNeiAndTheSelectedUser)
{
    SystemAdmVindu f;
    f.show();
    f.Last();
    ASSERT_EQ(f.lstBrukere->topLevelItemCount(), 2);
    QTreeWidgetItem *admin = f.lstBrukere->topLevelItem(0);
    QTreeWidgetItem *ivar = f.lstBrukere->topLevelItem(1);
    // The list shows EkstraRLAbo as it is, while the box below shows its opposite: "Nei" here goes
    // with a checked box.
    EXPECT_EQ(admin->text(2), QStringLiteral("Nei"));
    EXPECT_EQ(ivar->text(2), QStringLiteral("Ja"));
    const QFontMetrics fm = f.lstBrukere->fontMetrics();
    // Each column must be wider than its text, or the name would be cut off.
    for (int k = 0; k < 2; ++k)
        EXPECT_GT(f.lstBrukere->columnWidth(k), fm.horizontalAdvance(admin->text(k))) << k;

    // The selected user is shown, not editable; Rediger opens it; after
    // Avbryt it is shown again.
    EXPECT_EQ(f.Brukernavn->text(), QStringLiteral("Systemadministrator"));
    EXPECT_EQ(f.Navn->text(), QStringLiteral("Kari R\u00e5dgiver"));
    EXPECT_FALSE(f.Navn->isEnabled());
    EXPECT_TRUE(f.RLCheck->isChecked());
    f.lstBrukere->setCurrentItem(ivar);
    EXPECT_EQ(f.Brukernavn->text(), QStringLiteral("ivar"));
    EXPECT_EQ(f.Navn->text(), QStringLiteral("Ivar Hansen"));
    EXPECT_FALSE(f.RLCheck->isChecked());
    EXPECT_FALSE(f.Brukernavn->isEnabled());
    f.acBrukerEdit->trigger();
    EXPECT_TRUE(f.Navn->isEnabled());
    // Cancelling has to bring back the stored name, not just lock the field with the typed one in
    // it.
    f.Navn->setText(QStringLiteral("Endret"));
    f.acBrukerAvbryt->trigger();
    EXPECT_EQ(f.Navn->text(), QStringLiteral("Ivar Hansen"));
    EXPECT_FALSE(f.Navn->isEnabled());
}

TEST_F(SystemAdm, EditingKeepsTheSubscriptionAndTheAdministratorRules)
{
    SystemAdmVindu f;
    f.Last();
    f.lstBrukere->setCurrentItem(f.lstBrukere->topLevelItem(0));
    f.acBrukerEdit->trigger();
    // The administrator's user name is locked even while editing; the full name can be changed.
    EXPECT_FALSE(f.Brukernavn->isEnabled());
    EXPECT_TRUE(f.RLCheck->isChecked());
    f.Navn->setText(QStringLiteral("Kari Nyland"));
    f.acBrukerLagre->trigger();
    // Editing the user who is logged in must also reach the attributes held in memory, not only
    // Info.txt.
    EXPECT_EQ(AktivBruker->BrukerAttributter.value(QStringLiteral("Navn")), QStringLiteral("Kari Nyland"));
    EXPECT_EQ(valueIn(userPath() + QStringLiteral("/Info.txt"), QStringLiteral("EkstraRLAbo")),
              QStringLiteral("False"));

    // Ivar has his own subscription: unchecked; the box alone enables nothing.
    f.lstBrukere->setCurrentItem(f.lstBrukere->topLevelItem(1));
    f.acBrukerEdit->trigger();
    EXPECT_FALSE(f.RLCheck->isChecked());
    f.RLCheck->setChecked(true);
    EXPECT_FALSE(f.acBrukerLagre->isEnabled());
    // The changed user name is what enables saving. Triggering a disabled action does nothing, so
    // the save below depends on it.
    f.Brukernavn->setText(QStringLiteral("ivar;h"));
    tjeneste.feilUpdate = true;
    f.acBrukerLagre->trigger();
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("ikke hos webtjenesten")));
    // Editing stays open after the service fails, so the same change can be sent again by saving
    // once more.
    EXPECT_TRUE(f.FBrukerEditActive);
    tjeneste.feilUpdate = false;
    f.acBrukerLagre->trigger();
    EXPECT_FALSE(f.FBrukerEditActive);
    EXPECT_EQ(tjeneste.kall.last(), QStringLiteral("UpdateUser ivar;h Ivar Hansen Bruker1"));
    // Ivar began with True. Checking the box turned it to False, in line with the opposite
    // meaning.
    EXPECT_EQ(valueIn(brukere() + QStringLiteral("/Bruker1/Info.txt"), QStringLiteral("EkstraRLAbo")),
              QStringLiteral("False"));

    // The ";" in the user name does not move the folder field: delete hits Bruker1.
    tjeneste.kall.clear();
    f.acBrukerSlett->trigger();
    EXPECT_EQ(tjeneste.kall, QStringList{"DeleteUser Bruker1"});
    EXPECT_FALSE(QFileInfo::exists(brukere() + QStringLiteral("/Bruker1")));
    EXPECT_EQ(users(f).size(), 1);
}

TEST_F(SystemAdm, DeletingAsksRefusesTheAdministratorAndKeepsAllWhenTheServiceFails)
{
    tb::test::writeText1252(
        casePath(2) + QStringLiteral("/Info.txt"),
        {QStringLiteral("Navn=Per Bakke"), QStringLiteral("Aktiv=True"), QStringLiteral("Tunbytte=Bakke nordre")});
    SystemAdmVindu f;
    f.Last();
    f.lstBrukere->setCurrentItem(f.lstBrukere->topLevelItem(0));
    f.acBrukerSlett->trigger();
    // The administrator is refused with a message, before the service is called or a file touched.
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList{"Kan ikke slette systemadministrator"});

    f.lstBrukere->setCurrentItem(f.lstBrukere->topLevelItem(1));
    messages.clear();
    // The one queued No is used up by the first question. The next deletion finds the queue empty
    // and goes on to the service.
    messages.answers = {tb::MessageService::Answer::No};
    f.acBrukerSlett->trigger();
    EXPECT_EQ(messages.entries.front().caption, QStringLiteral("Slette bruker?"));
    EXPECT_TRUE(tjeneste.kall.isEmpty());

    tjeneste.feilDelete = true;
    f.acBrukerSlett->trigger();
    // The service is asked before the folder is removed, so a failure there leaves the user's
    // files and the row in the list.
    EXPECT_TRUE(QFileInfo::exists(brukere() + QStringLiteral("/Bruker1/Info.txt")));
    EXPECT_EQ(users(f).size(), 2);
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("ingenting er slettet")));
}

// A file of the user's folder that is open: on this machine the user stays
// and the web service is not told; on another machine the administrator is
// asked, naming the machine and the lock's time, and Yes deletes.
TEST_F(SystemAdm, AnOpenFileInTheUsersFolderIsRefusedOrAsked)
{
    using Answer = tb::MessageService::Answer;
    const QString mal = brukere() + QStringLiteral("/Bruker1/Maler/Skjøte.doc");
    // Each case gives the machine named in the lock, the answer to the second question and whether
    // the deletion should go through. An empty machine stands for this one.
    for (const auto &t : tb::test::Laasformer::maskintilfeller()) {
        SCOPED_TRACE(t.navn);
        tb::test::writeBytes(mal, "x");
        // The lock file lies where the program looks for it and names ivar, which is how the
        // message can tell who has the document open.
        tb::test::writeBytes(tb::FilLaas::laasFil(mal), tb::test::Laasformer::kontorLaas(QStringLiteral("ivar"), t.maskin));
        SystemAdmVindu f;
        f.Last();
        f.lstBrukere->setCurrentItem(f.lstBrukere->topLevelItem(1));
        tjeneste.kall.clear();
        messages.clear();
        // The first answer confirms the deletion itself, and the second is for the question about
        // the open file.
        messages.answers = {Answer::Yes, t.svar};
        f.acBrukerSlett->trigger();
        // The lock message is the second entry. If it never came, an empty text makes the check
        // below fail without reading past the end.
        const QString tekst = messages.entries.size() > 1 ? messages.entries.at(1).text : QString();
        EXPECT_TRUE(tekst.contains(QStringLiteral("Maler/Skjøte.doc: i et annet program, av brukeren ivar, ") +
                                   (t.maskin.isEmpty() ? QStringLiteral("på denne maskinen")
                                                       : QStringLiteral("på maskinen kontor-pc-7")) +
                                   QStringLiteral(", låst 04.03.2025 kl. 09.15")))
            << tekst.toStdString();
        // When the deletion is refused or declined, the service must not have been called, or the
        // user would be gone there and still be here.
        EXPECT_EQ(tjeneste.kall, t.utfort ? QStringList{"DeleteUser Bruker1"} : QStringList());
        EXPECT_EQ(QFileInfo::exists(mal), !t.utfort);
        EXPECT_EQ(users(f).size(), t.utfort ? 1 : 2);
    }
}

TB_GUI_TEST_MAIN()
