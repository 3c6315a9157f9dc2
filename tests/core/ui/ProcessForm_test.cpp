/*
 * Tests the progress dialog, the template dialog with its OK and Cancel buttons, and the printing
 * of a text browser's page. The progress tests share ShownProcess, which shows an owner and a
 * dialog over it; a run goes from ProcessBegin through ProcessUpdate to processEnd, and updates
 * outside a run have no effect. The dialogs are shown and exposed before sizes are measured or
 * keys and clicks sent. Printing goes to a PDF when a file name is given and through the print
 * dialog otherwise.
 */
#include "TestSupport.h"
#include "NettleserUtskrift.h"
#include "MalDialog.h"
#include "ProsessDialog.h"
#include "gui_main.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct ShownProcess {
    QWidget owner;
    ProsessDialog *dlg = nullptr;

    ShownProcess()
    {
        owner.resize(800, 600);
        owner.move(100, 50);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        // Made only after the owner is on screen, so the dialog has a real position to centre
        // itself on.
        dlg = new ProsessDialog(&owner);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
    }
    // Runs before the members are destroyed, so the dialog takes itself out of its owner's
    // children and is not deleted twice.
    ~ShownProcess() { delete dlg; }
    // Position and maximum as the dialog keeps them. They can differ from the progress bar's own
    // range: at rest this is 0 of 0, while the bar keeps a maximum above its minimum.
    std::pair<int, int> bar() const { return {dlg->Position(), dlg->Maximum()}; }
};

} // namespace

TEST(ProcessDialog, NewDialogIsEmptyRoundedAndCentredOnItsOwner)
{
    ShownProcess p;
    EXPECT_EQ(p.dlg->Title(), QString());
    EXPECT_EQ(p.dlg->Task(), QString());
    EXPECT_FALSE(p.dlg->Busy());
    EXPECT_EQ(p.bar(), std::make_pair(0, 0));
    // An empty bar, not Qt's busy animation.
    EXPECT_LT(p.dlg->pbProgress->minimum(), p.dlg->pbProgress->maximum());
    EXPECT_EQ(p.dlg->pbProgress->value(), 0);

    EXPECT_EQ(p.dlg->size(), QSize(286, 146));
    EXPECT_TRUE(p.dlg->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NEAR(p.dlg->windowOpacity(), 200.0 / 255.0, 0.01);
    // The rounded corners are cut out by the mask: the corner pixel is outside the window, while
    // the middle, half of 286 by 146, is inside.
    EXPECT_FALSE(p.dlg->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(p.dlg->mask().contains(QPoint(143, 73)));
    const QPoint offCentre = p.dlg->frameGeometry().center() - p.owner.frameGeometry().center();
    // Centres are whole pixels, so a small rounding difference is allowed.
    EXPECT_LE(offCentre.manhattanLength(), 2);
    // It blocks input to the other windows while shown.
    EXPECT_EQ(QApplication::activeModalWidget(), p.dlg);
}

TEST(ProcessDialog, UnknownTotalKeepsTheBarMovingWithoutReachingItsEnd)
{
    ShownProcess p;
    // A total of 0 means that the total is not known.
    p.dlg->ProcessBegin(QStringLiteral("Laster"), QStringLiteral("Brukere"), 0);
    EXPECT_TRUE(p.dlg->Busy());
    EXPECT_TRUE(p.dlg->UnknownTotal());
    EXPECT_EQ(p.bar(), std::make_pair(0, 1));
    // The maximum stays one ahead of the position, 5 of 6 and then 10 of 11, so the bar never
    // looks finished. The step back to 12 is ignored and 15 of 16 stands.
    const struct {
        int current;
        int pos;
        int max;
    } steps[] = {{5, 5, 6}, {10, 10, 11}, {15, 15, 16}, {12, 15, 16}, {15, 15, 16}};
    for (const auto &s : steps) {
        p.dlg->ProcessUpdate(QString(), s.current);
        EXPECT_EQ(p.bar(), std::make_pair(s.pos, s.max)) << s.current;
        EXPECT_EQ(p.dlg->pbProgress->value(), s.pos);
        EXPECT_EQ(p.dlg->pbProgress->maximum(), s.max);
    }
    EXPECT_EQ(p.dlg->Task(), QStringLiteral("Brukere"));
}

TEST(ProcessDialog, KnownTotalTakesOnlyForwardStepsWithinTheTotal)
{
    ShownProcess p;
    p.dlg->ProcessBegin(QStringLiteral("Laster"), QStringLiteral("Start"), 100);
    EXPECT_FALSE(p.dlg->UnknownTotal());
    // Going back to 40 leaves the bar at 50, and so does 150: a step past the total is dropped,
    // not cut to 100. Its text is shown all the same, while an empty text keeps the one before.
    // 100 itself is accepted.
    const struct {
        QString task;
        int current;
        int pos;
        QString shownTask;
    } steps[] = {
        {QStringLiteral("Halvveis"), 50, 50, QStringLiteral("Halvveis")},
        {QString(), 40, 50, QStringLiteral("Halvveis")},
        {QStringLiteral("For langt"), 150, 50, QStringLiteral("For langt")},
        {QString(), 100, 100, QStringLiteral("For langt")},
    };
    for (const auto &s : steps) {
        p.dlg->ProcessUpdate(s.task, s.current);
        EXPECT_EQ(p.bar(), std::make_pair(s.pos, 100)) << s.current;
        EXPECT_EQ(p.dlg->pbProgress->value(), s.pos);
        EXPECT_EQ(p.dlg->Task(), s.shownTask);
    }
}

TEST(ProcessDialog, EndRestoresTheDefaultTextsAndLaterUpdatesDoNothing)
{
    ShownProcess p;
    // Only stores the texts; they reach the screen when a run ends.
    p.dlg->DefaultState(QStringLiteral("Systemoppsett"), QStringLiteral("Klar"));
    EXPECT_EQ(p.dlg->Title(), QString()); // the screen is not changed yet
    p.dlg->ProcessUpdate(QStringLiteral("ikke startet"), 3);
    EXPECT_EQ(p.dlg->Task(), QString());
    EXPECT_EQ(p.bar(), std::make_pair(0, 0));

    p.dlg->ProcessBegin(QStringLiteral("Laster"), QStringLiteral("Brukere"), 10);
    EXPECT_EQ(p.dlg->Title(), QStringLiteral("Laster"));
    p.dlg->ProcessUpdate(QString(), 4);
    // The argument is not shown: the stored default text takes its place.
    p.dlg->processEnd(QStringLiteral("ignored"));
    EXPECT_FALSE(p.dlg->Busy());
    EXPECT_EQ(p.dlg->Title(), QStringLiteral("Systemoppsett"));
    EXPECT_EQ(p.dlg->Task(), QStringLiteral("Klar"));
    EXPECT_EQ(p.bar(), std::make_pair(0, 0));
    EXPECT_EQ(p.dlg->pbProgress->value(), 0);

    p.dlg->ProcessUpdate(QStringLiteral("etter slutt"), 7);
    EXPECT_EQ(p.dlg->Task(), QStringLiteral("Klar"));
    EXPECT_EQ(p.bar(), std::make_pair(0, 0));
}

TEST(ProcessDialog, UpdateLetsQueuedEventsRun)
{
    ShownProcess p;
    p.dlg->ProcessBegin(QStringLiteral("Laster"), QStringLiteral("Brukere"), 10);
    bool ran = false;
    // A zero timer fires only when events are processed, and this test never returns to an event
    // loop, so ProcessUpdate must do that itself. Other handlers can therefore run in the middle
    // of a caller's loop.
    QTimer::singleShot(0, [&] { ran = true; });
    p.dlg->ProcessUpdate(QStringLiteral("Steg 1"), 1);
    EXPECT_TRUE(ran);
    // Hiding is enough to give input back to the other windows.
    p.dlg->hide();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ProcessDialog, Screenshot)
{
    ShownProcess p;
    p.dlg->ProcessBegin(QStringLiteral("Systemoppsett"), QStringLiteral("Henter brukere ..."), 10);
    p.dlg->ProcessUpdate(QString(), 4);
    EXPECT_FALSE(tb::test::grabToPng(p.dlg, QStringLiteral("process_dialog")).isEmpty());
}

TEST(TemplateDialog, LayoutTextsAndButtons)
{
    MalDialog dlg;
    // The title holds a placeholder after the bar until a dialog sets its own, as the next test
    // does.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Tunbytte  |  <CAPTION>"));
    EXPECT_EQ(dlg.size(), QSize(780, 596));
    EXPECT_EQ(dlg.lbHeader1->text(), QStringLiteral("Mine innstillinger"));
    EXPECT_EQ(dlg.lbHeader2->text(), QStringLiteral("Brukerstyrte valg og preferanser"));
    ASSERT_EQ(dlg.pcMain->count(), 2);
    EXPECT_EQ(dlg.pcMain->tabText(0), QStringLiteral("Brukerinformasjon"));
    EXPECT_EQ(dlg.pcMain->tabText(1), QStringLiteral("Språkform og andre brukerstyrte valg"));
    EXPECT_EQ(dlg.btnOK->text(), QStringLiteral("Lukk"));
    EXPECT_TRUE(dlg.btnOK->isDefault());
    EXPECT_EQ(dlg.btnCancel->text(), QStringLiteral("Avbryt"));
    EXPECT_EQ(dlg.btnHelp->text(), QStringLiteral("Hjelp"));
    EXPECT_EQ(dlg.btnHelp->statusTip(), QStringLiteral("Åpne hjelp om brukerprofil"));

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The help button has its text and status tip but is hidden unless a dialog shows it.
    EXPECT_TRUE(dlg.btnHelp->isHidden());
    EXPECT_EQ(dlg.panHeader->height(), 63);
    EXPECT_EQ(dlg.panFooter->height(), 48);
    EXPECT_EQ(dlg.btnOK->size(), QSize(132, 37));
    EXPECT_LT(dlg.btnCancel->x(), dlg.btnOK->x());
    // right() is the last pixel inside the button, so 1 gives its edge and 8 the gap to the end of
    // the footer.
    EXPECT_EQ(dlg.btnOK->geometry().right() + 1 + 8, dlg.panFooter->width());
}

TEST(TemplateDialog, OkRunsTheDescendantsHandlerAndCancelCloses)
{
    MalDialog dlg;
    dlg.setWindowTitle(QStringLiteral("Tunbytte  |  Velg dokumenter"));
    int ok = 0;
    QObject::connect(dlg.acOK, &QAction::triggered, [&] { ++ok; });
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_EQ(ok, 1);
    // OK only triggers acOK; closing the dialog is left to whoever handles the action.
    EXPECT_TRUE(dlg.isVisible());
    QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Cancel must not run the OK handler as well.
    EXPECT_EQ(ok, 1);

    // Cancel only hid the dialog, so the same object can be shown again to try Escape.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(TemplateDialog, Screenshot)
{
    MalDialog dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_FALSE(tb::test::grabToPng(&dlg, QStringLiteral("template_dialog")).isEmpty());
}

TEST(PrintWebBrowser, NothingToPrintGivesFalse)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ut.pdf"));
    // Without a file name the print dialog would open and wait, so a null browser has to be turned
    // down before that.
    EXPECT_FALSE(PrintWebBrowser(nullptr));
    EXPECT_FALSE(PrintWebBrowser(nullptr, pdf));
    QTextBrowser empty;
    // An empty page counts as nothing to print and must not leave a file behind.
    EXPECT_FALSE(PrintWebBrowser(&empty, pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST(PrintWebBrowser, PrintsTheShownPageToPdf)
{
    if (!tb::test::haveProgram(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "pdftotext missing";
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("Kapitalisering.htm"));
    // Written as UTF-8 with Norwegian letters, so the text taken from the PDF also shows that they
    // survive loading and printing.
    tb::test::writeBytes(page, QStringLiteral("<html><body><h1>Kapitalisering av føderåd</h1>"
                                              "<p>Nåverdi: 1 234 567 kr</p></body></html>")
                                   .toUtf8());
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(page));
    const QString pdf = dir.filePath(QStringLiteral("ut.pdf"));
    EXPECT_TRUE(PrintWebBrowser(&browser, pdf));
    const QString text = tb::test::runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Kapitalisering av føderåd"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nåverdi: 1 234 567 kr"))) << text.toStdString();
}

TEST(PrintWebBrowser, CancellingThePrintDialogCountsAsDone)
{
    QTextBrowser browser;
    browser.setHtml(QStringLiteral("<p>Rapport</p>"));
    bool sawDialog = false;
    // Has to be started before the call below, which does not return while the dialog is open. The
    // dialog's own event loop runs the timer, which then closes it as a user would.
    QTimer::singleShot(200, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            sawDialog = true;
            d->reject();
        }
    });
    EXPECT_TRUE(PrintWebBrowser(&browser));
    // A true result alone could also come from printing without asking, so this shows that the
    // dialog really opened.
    EXPECT_TRUE(sawDialog);
}

TB_GUI_TEST_MAIN()
