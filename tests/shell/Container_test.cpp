/*
 * Drives the main window through its page changes and checks the case list that it creates and
 * frees. Pages come from factories registered by page number; VisForm puts the new page in the
 * window, and the old one is destroyed later through the event loop, so a page may leave from its
 * own click handler. The case list tests write real case folders, fill the list from them and
 * compare rows, progress counts and log lines. Both groups share a fixture that starts a fresh
 * installation with a fixed clock, and the page registrations are static, so they have to be
 * cleared between tests.
 */
#include "Shell_fixture.h"
#include "ScreenFit.h"
#include "TestSupport.h"
#include "Datamappe.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "Oppstart.h"
#include "Startmeny.h"
#include "Hovedvindu.h"
#include "gui_main.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

using tb::test::RecordingMessageService;
using tb::test::RecordingShellService;
using tb::test::ScopedClock;
using tb::test::writeText1252;

namespace {

// Set-up order matters: the installation has to be started before DoStartupConfig runs, and the
// tests build their windows and lists after both.
class Container : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst.start();
        ASSERT_TRUE(DoStartupConfig());
    }
    void TearDown() override
    {
        // Registrations outlast the window they were made for. Left in place, a factory would
        // replace the placeholder another test expects, or write to a local variable of a test
        // that has ended.
        Hovedvindu::RegisterPage(vxformsTunbytteOversikt, {});
        Hovedvindu::RegisterPage(vxformsTunbytteDetaljer, {});
    }

    RecordingMessageService messages;
    RecordingShellService shell;
    // The dates and the log line expected further down, such as "14.03.2025" and "14.03.25,
    // 09.30", rest on this fixed time.
    ScopedClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 30))};
    shelltest::Installasjon inst;
};

// Compares centre points by the sum of the horizontal and vertical distance. Up to 4 pixels are
// allowed, which leaves room for the rounding when odd sizes are halved.
void expectCentred(const QWidget &w)
{
    const QPoint d = w.geometry().center() - w.screen()->availableGeometry().center();
    EXPECT_LE(d.manhattanLength(), 4) << d.x() << "," << d.y();
}

bool frameless(const QWidget &w)
{
    return w.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// A page of a later build: its own size and caption, and a button that
// leaves it from inside its own handler.
class TestPage : public QWidget {
public:
    explicit TestPage(QSize size)
    {
        setWindowTitle("Tunbytte  |  Administering av tunbytter");
        // The container sizes itself from this, so the size handed to the constructor is what the
        // tests calculate with.
        resize(size);
        button = new QPushButton("Avslutt", this);
        QObject::connect(button, &QPushButton::clicked, this, [this] {
            frmContainer->VisForm(vxformsTunbytteOppstart);
            // Still alive here: the container frees it later.
            button->setText("ferdig");
            // Reached only when the handler has survived the page change and the access to the
            // button after it.
            ++handled;
        });
    }
    QPushButton *button;
    // Static, so the count can be read without going through a page that may be gone. A test that
    // uses it has to reset it first.
    static inline int handled = 0;
};

TEST_F(Container, StartMenuToRegisterAndBack)
{
    Hovedvindu::RegisterPage(vxformsTunbytteOversikt, [] { return new TestPage(QSize(1020, 660)); });
    Hovedvindu container;
    container.show();
    // Size, position and visibility are compared below, so the window must be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));

    // Page 0: no frame, no status bar, exactly the start menu's size (the
    // screen's where that is smaller), centred.
    const QRect area = container.screen()->availableGeometry();
    auto *start = dynamic_cast<Startmeny *>(container.CurrentForm());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(container.windowTitle(), "Tunbytte  |  Hovedmeny");
    EXPECT_TRUE(frameless(container));
    EXPECT_FALSE(container.StatusBar->isVisible());
    EXPECT_EQ(container.size(), QSize(1002, 707).boundedTo(area.size()));
    expectCentred(container);
    EXPECT_EQ(start->parentWidget(), container.panContainer);
    // Creating the container has also created the shared case list.
    ASSERT_NE(DM_TunbytteOversikt, nullptr);

    // A QPointer turns null when its object is destroyed, which lets the test tell a page that is
    // waiting for deletion from one that is gone.
    QPointer<QWidget> startPage = start;
    QTest::mouseClick(start->btnTilTunbyttene, Qt::LeftButton);

    // Page 1: a frame and the status bar; 10 wider and 50 higher than the
    // page, fitted to the screen.
    auto *reg = dynamic_cast<TestPage *>(container.CurrentForm());
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(container.windowTitle(), "Tunbytte  |  Administering av tunbytter");
    EXPECT_FALSE(frameless(container));
    // Qt hides a window when its flags change, so going from frameless to framed needs a new show;
    // without it the program would vanish from the screen here.
    EXPECT_TRUE(container.isVisible());
    EXPECT_TRUE(container.StatusBar->isVisible());
    // The page is 1020 by 660, so 1020 + 10 = 1030 and 660 + 50 = 710 before the fit to the
    // screen.
    EXPECT_EQ(container.size(), tb::fittedSize(QSize(1030, 710), area));
    EXPECT_TRUE(reg->isVisible());
    // The start menu goes once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(startPage.isNull());

    // The status bar shows the long part of the hint under the mouse.
    SettHint(reg->button, "Avslutt|Tilbake til hovedmenyen");
    // The hint holds a short and a long text with a bar between them. The event goes to the button
    // and has to travel up through its parents to reach the container's status bar.
    QStatusTipEvent tip(reg->button->statusTip());
    QCoreApplication::sendEvent(reg->button, &tip);
    EXPECT_EQ(container.StatusBar->currentMessage(), "Tilbake til hovedmenyen");
    // A text without a bar is shown whole.
    container.DisplayHint("Uten skille");
    EXPECT_EQ(container.StatusBar->currentMessage(), "Uten skille");

    // Leaving from the page's own handler; the page lives until the loop runs.
    QPointer<QWidget> regPage = reg;
    TestPage::handled = 0;
    QTest::mouseClick(reg->button, Qt::LeftButton);
    EXPECT_EQ(TestPage::handled, 1);
    EXPECT_FALSE(regPage.isNull());
    // A deleteLater is carried out by a DeferredDelete event. Sending that type directly stands in
    // for the return to the main loop, which this test never enters.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(regPage.isNull());

    ASSERT_NE(dynamic_cast<Startmeny *>(container.CurrentForm()), nullptr);
    EXPECT_TRUE(frameless(container));
    EXPECT_TRUE(container.isVisible());
    EXPECT_FALSE(container.StatusBar->isVisible());
    EXPECT_EQ(container.size(), QSize(1002, 707).boundedTo(area.size()));
    expectCentred(container);
    // One start menu and no more: the first was freed, and the way back made a new one instead of
    // adding to it.
    EXPECT_EQ(container.panContainer->findChildren<Startmeny *>().size(), 1);
}

TEST_F(Container, PagesWithoutAWindowShowAPlaceholder)
{
    Hovedvindu container;
    container.show();
    for (VXForms page : {vxformsTunbytteOversikt, vxformsTunbytteDetaljer}) {
        container.VisForm(page);
        QWidget *p = container.CurrentForm();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(dynamic_cast<Startmeny *>(p), nullptr);
        EXPECT_EQ(container.CurrentFormKind(), page);
        // By the same rule of 10 wider and 50 higher, this corresponds to a placeholder of 1000 by
        // 640.
        EXPECT_EQ(container.size(), tb::fittedSize(QSize(1010, 690), container.screen()->availableGeometry()));
        auto *back = p->findChild<QPushButton *>("btnAvslutt");
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_EQ(container.CurrentFormKind(), vxformsTunbytteOppstart);
    }
    EXPECT_EQ(container.windowTitle(), "Tunbytte  |  Hovedmeny");
}

TEST_F(Container, ClosingRunsThePagesCloseAndFreesTheCaseList)
{
    bool closed = false;
    Hovedvindu::RegisterPage(vxformsTunbytteDetaljer, [&closed] {
        auto *w = new QWidget;
        w->resize(900, 600);
        // Notes that a Close event reached the page. The filter returns false, so the page still
        // handles the event itself.
        struct Watch : QObject {
            bool *flag;
            explicit Watch(bool *f)
                : flag(f)
            {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Close)
                    *flag = true;
                return false;
            }
        };
        auto *watch = new Watch(&closed);
        // The page owns the watcher, which therefore lives as long as the page and is freed with
        // it.
        watch->setParent(w);
        w->installEventFilter(watch);
        return w;
    });
    Hovedvindu container;
    container.show();
    container.VisForm(vxformsTunbytteDetaljer);
    container.close();
    EXPECT_TRUE(closed);
    // The list is gone although the container object still exists, so closing the window frees it
    // and not the destructor.
    EXPECT_EQ(DM_TunbytteOversikt, nullptr);
}

// ---------------------------------------------------------------------------
// The case list

class CaseList : public Container {
protected:
    // Makes a case on disk and gives it a seller. Info.txt is loaded before it is changed, so the
    // attributes LagNyttTunbytte wrote, such as who created the case, are still there after the
    // save. Returns the case folder.
    QString newCase(const QString &navn)
    {
        const QString folder = LagNyttTunbytte("Kari");
        tb::KeyValueList info;
        info.load(folder + "/Info.txt");
        info.setValue("Navn", navn);
        info.setValue("Tunbytte", "Tunbytte " + navn);
        info.save(folder + "/Info.txt");
        return folder;
    }
};

TEST_F(CaseList, ListsActiveCasesWithTheirProgress)
{
    struct Case {
        const char *navn;
        QStringList sjekkliste; // empty: no Sjekkliste.txt
    };
    const QString a = newCase("Ola Hansen");
    const QString b = newCase("Per Berg");
    const QString c = newCase("Arkivert");
    // Three lines count as done: 1, 3 and 6. The comparison is exact, so "true" in small letters
    // and "True " with a trailing space do not count.
    writeText1252(b + "/Sjekkliste.txt", {"1=True", "2=true", "3=True", "4=False", "5=True ", "6=True"});
    tb::KeyValueList info;
    info.load(c + "/Info.txt");
    info.setValue("Aktiv", "False");
    info.save(c + "/Info.txt");

    TunbytteOversikt list;
    list.HentTunbytteOversikt();
    // Three cases exist on disk, but the one with Aktiv set to False is left out.
    ASSERT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(list.CurrentRow(), 0);
    const auto &r0 = list.Row(0);
    EXPECT_EQ(r0.SelgersNavn, "Ola Hansen");
    EXPECT_EQ(r0.TunbytteNavn, "Tunbytte Ola Hansen");
    EXPECT_EQ(r0.TunbytteID, "0001");
    EXPECT_EQ(r0.TunbytteKatalog, a);
    EXPECT_EQ(r0.OpprettetAv, "Kari");
    EXPECT_EQ(r0.OpprettetDato, QDate(2025, 3, 14));
    // No checklist file means nothing done, and without an office template the total is 15.
    EXPECT_EQ(r0.StatusAntall, "0 av 15");
    EXPECT_EQ(list.Row(1).StatusAntall, "3 av 15");
    EXPECT_EQ(list.data(list.index(1, TunbytteOversikt::OpprettetDato)).toString(), "14.03.2025");
    EXPECT_EQ(list.headerData(3, Qt::Horizontal).toString(), "Tunbytte katalog");

    // With the office's template of 12 points.
    QStringList mal;
    for (int i = 1; i <= 12; ++i)
        mal << QString("Punkt %1").arg(i);
    writeText1252(KvernloKonstanter->GetBruker0Dir() + "/Sjekkliste_mal.txt", mal);
    // The total is read again on a refill, so the same three marks now give "3 av 12".
    list.HentTunbytteOversikt();
    EXPECT_EQ(list.Row(1).StatusAntall, "3 av 12");

    // The case window reports a changed checklist.
    list.SetCurrentRow(0);
    // SetCheckStatus takes no row and works on the current one, which is why row 0 was selected
    // before the file changed.
    writeText1252(a + "/Sjekkliste.txt", {"1=True"});
    list.SetCheckStatus();
    EXPECT_EQ(list.Row(0).StatusAntall, "1 av 12");
}

TEST_F(CaseList, KeepsALongCaseFolderWhole)
{
    // A data folder so deep that a case folder's path is beyond 300 characters.
    QString deep = inst.root() + "/data";
    // Each round adds 41 characters, a slash and 40 letters, until the path has at least 320.
    while (deep.size() < 320)
        deep += "/" + QString(40, QChar('k'));
    inst.settDataKatalog(deep);
    // SetUp has already started with the ordinary data folder, so the start is repeated to take
    // the deep one into use.
    inst.start();
    ASSERT_TRUE(DoStartupConfig());
    // Names beyond their field's 100 characters are cut; the folder is not.
    const QString folder = newCase(QString(120, QChar('n')));
    ASSERT_GT(folder.size(), 300);

    TunbytteOversikt list;
    list.HentTunbytteOversikt();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.Row(0).TunbytteKatalog, folder);
    EXPECT_EQ(list.Row(0).SelgersNavn, QString(100, QChar('n')));
    // The prefix "Tunbytte " takes 9 of the 100 characters, which leaves 91 for the name.
    EXPECT_EQ(list.Row(0).TunbytteNavn, "Tunbytte " + QString(91, QChar('n')));
    EXPECT_TRUE(list.LocateKatalog(folder));
    EXPECT_EQ(KatalogTilID(list.Current().TunbytteKatalog), 1);
}

TEST_F(CaseList, OpeningACaseKeepsTheListInStep)
{
    Hovedvindu container; // creates DM_TunbytteOversikt
    ASSERT_NE(DM_TunbytteOversikt, nullptr);
    const QString a = newCase("Ola Hansen");
    DM_TunbytteOversikt->HentTunbytteOversikt();
    // Made after the fill, this case is on disk but not in the list, which is the state the first
    // ByttAktivtTunbytte has to deal with.
    const QString b = newCase("Per Berg"); // made after the list was filled
    AktivBruker->HentBrukerAttributter();
    const QString logg = KvernloKonstanter->GetBruker0Dir() + "/Logg.txt";
    const QStringList foer = tb::test::readText(logg);

    // A case the list lacks is added from its attributes, without a log line.
    TunbytteOversikt::ByttAktivtTunbytte(2);
    ASSERT_EQ(DM_TunbytteOversikt->RecordCount(), 2);
    EXPECT_EQ(DM_TunbytteOversikt->CurrentRow(), 1);
    // Taken as a copy, so the row can be checked whatever happens to the list afterwards.
    const TunbytteOversikt::Rad ny = DM_TunbytteOversikt->Current();
    EXPECT_EQ(ny.TunbytteKatalog, b);
    EXPECT_EQ(ny.SelgersNavn, "Per Berg");
    EXPECT_EQ(ny.TunbytteNavn, "Tunbytte Per Berg");
    EXPECT_EQ(ny.TunbytteID, "0002");
    EXPECT_EQ(ny.OpprettetAv, "Kari");
    EXPECT_EQ(ny.OpprettetDato, QDate(2025, 3, 14));
    EXPECT_EQ(ny.StatusAntall, "0 av 15");
    EXPECT_EQ(tb::test::readText(logg), foer);

    // A case the list holds becomes current, and the opening is logged.
    TunbytteOversikt::ByttAktivtTunbytte(1);
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 2);
    EXPECT_EQ(DM_TunbytteOversikt->Current().TunbytteKatalog, a);
    // The newest entry is expected on the first line. value(0) gives an empty string for an empty
    // log, so the check fails instead of crashing.
    EXPECT_EQ(tb::test::readText(logg).value(0), "14.03.25, 09.30, \u00c5pnet tunbyttet Ola Hansen");

    // A case with no attribute file adds nothing and logs nothing.
    const QStringList etter = tb::test::readText(logg);
    TunbytteOversikt::ByttAktivtTunbytte(40);
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 2);
    EXPECT_EQ(tb::test::readText(logg), etter);

    DM_TunbytteOversikt->DeleteCurrent();
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 1);
    // Deleting the row of case 1 must leave a valid current row, here the remaining case 2.
    EXPECT_EQ(DM_TunbytteOversikt->Current().TunbytteKatalog, b);
}

} // namespace

TB_GUI_TEST_MAIN()
