#include "KopiereDataDialog.h"

#include "EngineConfig.h"
#include "WordInterface.h"
#include "WordLayer_fixture.h"

#include "DialogMessageService.h"
#include "MessageService.h"
#include "ModalWatch.h"
#include "ProgressWindows.h"
#include "TestSupport.h"
#include "gui_main.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

void busyFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {}
}

} // namespace

TEST(WordProgress, LabelIsEmptyUntilFirstVisAndShowsEachStep)
{
    auto w = std::make_unique<KopiereDataDialog>();
    EXPECT_EQ(TUN_frmKopiereData.data(), w.get());
    w->show();
    EXPECT_EQ(w->GetTekst(), QString());
    EXPECT_EQ(w->size(), QSize(377, 78));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tunbytte, Laster dokument..."));

    w->Vis(QStringLiteral("Starter Word"));
    EXPECT_EQ(w->Tekst(), QStringLiteral("Starter Word"));
    w->SetTekst(QStringLiteral("Åpner dokument"));
    EXPECT_EQ(w->label()->text(), QStringLiteral("Åpner dokument"));

    w.reset();
    EXPECT_TRUE(TUN_frmKopiereData.isNull()) << "the global must not dangle after the window is freed";
}

TEST(WordProgress, CountingFormatRunsAndRestarts)
{
    KopiereDataDialog w;
    w.show();
    w.Vis(QStringLiteral("Overfører sentrale data"));
    w.SetProgresjonTekst(w.Tekst() + QStringLiteral(" (%d av %d)"));
    w.SetProgresjonMax(3);
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        w.ProgresjonNeste();
        shown << w.Tekst();
    }
    EXPECT_EQ(shown, QStringList({QStringLiteral("Overfører sentrale data (1 av 3)"),
                                  QStringLiteral("Overfører sentrale data (2 av 3)"),
                                  QStringLiteral("Overfører sentrale data (3 av 3)")}));
    w.SetProgresjonMax(5);
    EXPECT_EQ(w.ProgresjonVerdi(), 0);
    w.ProgresjonNeste();
    EXPECT_EQ(w.Tekst(), QStringLiteral("Overfører sentrale data (1 av 5)"));
}

TEST(WordProgress, FormatKeepsOtherPercentSigns)
{
    EXPECT_EQ(tb::wordlayer::fillProgressFormat(QStringLiteral("100% ferdig (%d av %d) %d"), 2, 7),
              QStringLiteral("100% ferdig (2 av 7) %d"));
}

// A long action on the UI thread: the animation and label keep painting while
// Vis runs the queue, but a click on another window is not handled in the
// middle of the action.
TEST(WordProgress, QueueRunsButClicksOnOtherWindowsAreDroppedDuringAction)
{
    QWidget page;
    page.setWindowTitle(QStringLiteral("Saksvindu"));
    page.resize(300, 200);
    auto *menuItem = new QPushButton(QStringLiteral("Kjøpekontrakt"), &page);
    menuItem->setGeometry(10, 10, 150, 30);
    int clicks = 0;
    QObject::connect(menuItem, &QPushButton::clicked, [&] { ++clicks; });
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    int timerTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++timerTicks; });
    ticker.start(10);

    {
        auto progress = std::make_unique<KopiereDataDialog>();
        progress->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(progress.get()));
        progress->Vis(QStringLiteral("Starter Word"));
        const int frameBefore = progress->animationFrame();
        busyFor(150);
        // The user clicks the other menu item while Word works.
        QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, menuItem->geometry().center());
        progress->Vis(QStringLiteral("Åpner dokument"));
        busyFor(150);
        progress->Vis(QStringLiteral("Overfører sentrale data"));
        EXPECT_EQ(clicks, 0);
        EXPECT_GT(timerTicks, 0) << "queued timers run during Vis";
        EXPECT_NE(progress->animationFrame(), frameBefore) << "the animation moves";
        const QString png = tb::test::grabToPng(progress.get(), QStringLiteral("TUN_frmKopiereData"));
        EXPECT_FALSE(png.isEmpty());
    }
    // After the action the window is gone and the page takes clicks again.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, menuItem->geometry().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

// A double click on a document action: the second click is still queued when
// the first one's handler creates the window, whose creation runs the queue.
TEST(WordProgress, ClickQueuedBeforeTheWindowExistsIsDropped)
{
    QWidget page;
    page.resize(300, 200);
    auto *action = new QPushButton(QStringLiteral("Fraser"), &page);
    action->setGeometry(10, 10, 150, 30);
    int clicks = 0;
    QObject::connect(action, &QPushButton::clicked, [&] { ++clicks; });
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto postClick = [&] {
        const QPointF at = QRectF(action->rect()).center();
        const QPointF global = action->mapToGlobal(at);
        QCoreApplication::postEvent(action, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(action, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    };

    postClick();
    {
        KopiereDataDialog progress;
        EXPECT_EQ(clicks, 0) << "the queued click ran inside the constructor";
        progress.show();
        progress.Vis(QStringLiteral("Starter Word"));
        EXPECT_EQ(clicks, 0);
    }
    postClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1) << "clicks reach the page again once the window is gone";
}

// The calling pattern of a document page: the window shows each step while
// the facade starts the engine, opens and fills a document.
TEST(WordProgress, ShownAroundARealWordAction)
{
    tb::word::EngineConfig::reset();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Skjote.docx"));
    QString body;
    for (int i = 1; i <= 3; ++i)
        body += tb::test::docx::p(tb::test::docx::bookmark(QStringLiteral("SI10%1").arg(i), i, QStringLiteral("felt")));
    tb::test::docx::write(path, body);

    QStringList seen;
    auto progress = std::make_unique<KopiereDataDialog>();
    progress->show();
    progress->Vis(QStringLiteral("Starter Word"));
    auto word = std::make_unique<MyWordInterface>();
    progress->Vis(QStringLiteral("Åpner dokument"));
    word->OpenDoc(path, QStringLiteral("Skjøte"));
    progress->Vis(QStringLiteral("Overfører sentrale data"));
    const QStringList names = word->HentAlleBokmerker(true);
    progress->SetProgresjonTekst(progress->Tekst() + QStringLiteral(" (%d av %d)"));
    progress->SetProgresjonMax(int(names.size()));
    for (const QString &name : names) {
        progress->ProgresjonNeste();
        seen << progress->Tekst();
        word->SettTekstDokument(name, QStringLiteral("Ola Nordmann"), name, QString());
        busyFor(40);
    }
    tb::test::grabToPng(progress.get(), QStringLiteral("TUN_frmKopiereData_overforer"));
    word->CloseDoc(true);
    progress.reset();
    EXPECT_TRUE(TUN_frmKopiereData.isNull());
    EXPECT_EQ(seen.last(), QStringLiteral("Overfører sentrale data (3 av 3)"));
    EXPECT_TRUE(tb::test::docx::bodyText(path).startsWith(QStringLiteral("Ola Nordmann")));
}

// A message or question through the real dialogs while the window lives: in
// the middle of the action (the window is hidden for it and comes back after)
// and after the action closed it (it no longer drops input). Either way the
// user answers it by key, and no blocking window is over it.
TEST(WordProgress, AMessageDuringOrAfterTheActionIsTheWindowTheUserAnswers)
{
    tb::DialogMessageService dialogs;
    tb::MessageService::setInstance(&dialogs);
    struct Tilbake {
        ~Tilbake() { tb::MessageService::setInstance(nullptr); }
    } tilbake;
    QWidget page;
    page.resize(400, 300);
    page.show();
    const struct {
        const char *hva;
        bool lukketFoer;
        bool sporsmaal;
    } tilfeller[] = {{"midt i", false, false}, {"midt i, spørsmål", false, true}, {"etter close", true, false}};
    for (const auto &t : tilfeller) {
        SCOPED_TRACE(t.hva);
        tb::test::ModalWatch watch;
        bool svar = false;
        {
            KopiereDataDialog progress(&page);
            progress.show();
            progress.Vis(QStringLiteral("Overfører sentrale data"));
            if (t.lukketFoer)
                progress.close();
            if (t.sporsmaal)
                svar = tb::msg::yesNo(QStringLiteral("Vil du fortsette?"), &page);
            else
                tb::msg::info(QStringLiteral("Se over skjemaet."), &page);
            // Mid-action the window is back for the rest of the action.
            EXPECT_EQ(progress.isVisible(), !t.lukketFoer);
        }
        ASSERT_EQ(watch.seen.size(), 1);
        EXPECT_EQ(watch.seen.first().className, "QMessageBox");
        EXPECT_TRUE(watch.seen.first().blockers.isEmpty()) << watch.seen.first().blockers.join(", ").toStdString();
        EXPECT_TRUE(watch.seen.first().answered);
        EXPECT_EQ(svar, t.sporsmaal); // Return takes the default answer, "Ja"
        EXPECT_TRUE(tb::ProgressWindows::shown().isEmpty());
    }
}

TB_GUI_TEST_MAIN()
