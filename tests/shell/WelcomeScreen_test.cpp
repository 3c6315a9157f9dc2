/*
 * Drives the start menu and the about box as a user would and checks texts, opened addresses,
 * started programs and the current form. SetUp prepares a complete installation with
 * DoStartupConfig(), and the recorders catch what would otherwise go to the desktop. Tests of the
 * article page write Installasjon.txt after that but before the menu is built, because the menu
 * begins loading its page when it is constructed. Remote pages arrive through the event loop, so
 * those tests wait on ArtikkelLastes().
 */
#include "Shell_fixture.h"
#include "TestSupport.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "OmTunbytteDialog.h"
#include "Oppstart.h"
#include "Startmeny.h"
#include "Hovedvindu.h"
#include "gui_main.h"

#include <httplib.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <chrono>
#include <thread>

using tb::test::RecordingMessageService;
using tb::test::RecordingShellService;
using tb::test::writeText1252;

namespace {

// The recorders are declared before inst, so they exist before the start-up runs and are destroyed
// after the installation.
class StartMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        InitialiserApplikasjon(*app);
        inst.start();
        // A failed ASSERT in SetUp makes the framework skip the test body, so no test runs on a
        // half-prepared installation.
        ASSERT_TRUE(DoStartupConfig());
    }

    RecordingMessageService messages;
    RecordingShellService shell;
    shelltest::Installasjon inst;
};

TEST_F(StartMenu, ShowsTheVersionAndItsDetails)
{
    Hovedvindu container;
    container.show();
    // Sizes are compared further down, so the window has to be shown and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    auto *menu = dynamic_cast<Startmeny *>(container.CurrentForm());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->lbVersjon->text(), "Versjon: 2025.1");
    EXPECT_EQ(menu->lbDato->text(), "Dato: 06.01.2025");
    EXPECT_EQ(menu->lbHeader1->text(), "Tunbytte");
    EXPECT_EQ(menu->lbHeader2->text(), "Et verkt\u00f8y for tunbytte");
    EXPECT_EQ(menu->btnTilTunbyttene->text(), "Til tunbyttene");
    EXPECT_EQ(menu->btnRavnlys->text(), "S\u00f8k i grunnboken");
    // Disabled because no search has been installed; TheGrunnbokSearchIsUsedWhenInstalled covers
    // the other state.
    EXPECT_FALSE(menu->btnRavnlys->isEnabled());
    EXPECT_EQ(menu->btnQuit->text(), "Avslutt programmet");
    EXPECT_EQ(menu->gbPartner->title(), "L\u00f8sningen er utviklet i samarbeid med");

    // Both labels have to open the same details. The casts give the list a single element type,
    // and clearing in each pass makes the count of one hold for each label by itself.
    for (QWidget *label : {static_cast<QWidget *>(menu->lbVersjon), static_cast<QWidget *>(menu->lbDato)}) {
        messages.clear();
        QTest::mouseClick(label, Qt::LeftButton);
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].caption, "Tunbytte");
        EXPECT_EQ(messages.entries[0].text, "Versjon: 2025.1\r\nDetaljversjon: 00\r\n\r\nUtgitt: 06.01.2025");
    }

    // No caption is cut and no two buttons overlap.
    const QList<QPushButton *> buttons = menu->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        // sizeHint() is the room the caption needs with the current font and style. A button
        // smaller than that would cut its text.
        const QSize need = b->sizeHint();
        EXPECT_LE(need.width(), b->width()) << b->objectName().toStdString();
        EXPECT_LE(need.height(), b->height()) << b->objectName().toStdString();
        for (QPushButton *o : buttons) {
            if (o != b) {
                EXPECT_FALSE(b->geometry().intersects(o->geometry())) << b->objectName().toStdString();
            }
        }
    }
    tb::test::grabToPng(&container, "startmeny");
}

TEST_F(StartMenu, InformationDocumentsOpenWhenPresentAndAMissingOneIsTold)
{
    Startmeny menu;
    QTest::mouseClick(menu.btnHjelp, Qt::LeftButton);
    QTest::mouseClick(menu.btnIntro, Qt::LeftButton);
    // Nothing may be handed to the desktop while the files are missing.
    EXPECT_TRUE(shell.opened.empty());
    // Each missing guide is named with its place and what to do.
    ASSERT_EQ(messages.entries.size(), 2u);
    // In the order of the clicks above, so index i also picks the matching message.
    const char *missing[] = {"Pressemelding 2021-02-01.pdf", "Versjonsinformasjon 2021-1.pdf"};
    for (int i = 0; i < 2; ++i) {
        const QString text = messages.entries[size_t(i)].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Finner ikke veiledningen \u00ab") + missing[i] + "\u00bb"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(inst.prog() + "/HJELP/pdf/Info/" + missing[i])) << text.toStdString();
        EXPECT_TRUE(text.contains("Installer Tunbytte p\u00e5 nytt")) << text.toStdString();
    }
    messages.clear();

    // The folders are written as Hjelp/PDF, while the messages above name HJELP/pdf. The menu has
    // to find the files in spite of that and pass on the spelling found on disk, which matters on
    // file systems that tell upper and lower case apart.
    tb::test::writeBytes(inst.prog() + "/Hjelp/PDF/Info/Pressemelding 2021-02-01.pdf", "%PDF-1.4");
    tb::test::writeBytes(inst.prog() + "/Hjelp/PDF/Info/Versjonsinformasjon 2021-1.pdf", "%PDF-1.4");
    QTest::mouseClick(menu.btnHjelp, Qt::LeftButton);
    QTest::mouseClick(menu.btnIntro, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0].toLocalFile(), inst.prog() + "/Hjelp/PDF/Info/Pressemelding 2021-02-01.pdf");
    EXPECT_EQ(shell.opened[1].toLocalFile(), inst.prog() + "/Hjelp/PDF/Info/Versjonsinformasjon 2021-1.pdf");
    EXPECT_TRUE(messages.entries.empty());

    // The partner logo opens its help page in the help viewer.
    shell.started.clear();
    QTest::mouseClick(menu.imgPartner, Qt::LeftButton);
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_TRUE(shell.started[0].arguments.join(' ').endsWith("Advokat (Brekkvik).htm"));
}

TEST_F(StartMenu, TheGrunnbokSearchIsUsedWhenInstalled)
{
    int calls = 0;
    // The search is installed before the menu is built, and the button has to be enabled from the
    // start.
    Startmeny::SetGrunnbokSok([&calls] { ++calls; });
    Startmeny menu;
    EXPECT_TRUE(menu.btnRavnlys->isEnabled());
    QTest::mouseClick(menu.btnRavnlys, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    // The hook is static and captures a local variable by reference. Left in place it would point
    // to a dead variable and also enable the button in other tests.
    Startmeny::SetGrunnbokSok({});
}

TEST_F(StartMenu, QuitEndsTheProgram)
{
    Hovedvindu container;
    container.show();
    auto *menu = dynamic_cast<Startmeny *>(container.CurrentForm());
    bool quit = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&quit] { quit = true; });
    // Queued so that the click happens once exec() is running; a quit before that would have no
    // loop to end.
    QTimer::singleShot(0, menu->btnQuit, [menu] { QTest::mouseClick(menu->btnQuit, Qt::LeftButton); });
    // A fallback for a button that does nothing: after 3000 ms the loop ends with code 2, and the
    // check for 0 fails instead of the test hanging.
    QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(container.isVisible());
    EXPECT_EQ(DM_TunbytteOversikt, nullptr);
}

// The article page: links leave for the desktop's programs, only as http,
// https and mailto addresses; the embedded page stays as it is.
TEST_F(StartMenu, ArticleLinksGoToTheDesktopBrowser)
{
    // The page lies in the program folder and is named by a relative path, so it is shown as soon
    // as the menu exists and needs no waiting.
    writeText1252(inst.prog() + "/nyheter/artikler.htm",
                  {"<html><body><h2>Nytt om tunbytte</h2>"
                   "<p><a href='https://tunbytte.example/sak/1'>Sak 1</a> <a href='sak/2'>Sak 2</a></p>"
                   "</body></html>"});
    inst.settInstallasjon({"Artikkelside=nyheter/artikler.htm"});
    Startmeny menu;
    EXPECT_TRUE(menu.WebBrowser1->toPlainText().contains("Nytt om tunbytte"));
    // Compared after each link, since a text browser would by default follow a link and replace
    // its page.
    const QString before = menu.WebBrowser1->toHtml();

    // A link target and the address that the desktop should receive for it.
    struct Link {
        const char *href;
        const char *opened; // empty: nothing is handed on
    };
    const Link links[] = {
        {"https://tunbytte.example/sak/1", "https://tunbytte.example/sak/1"},
        {"http://tunbytte.example/", "http://tunbytte.example/"},
        {"mailto:post@tunbytte.example", "mailto:post@tunbytte.example"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"smb://server/deling", ""},
        {"sak/2", ""}, // a local page's own link stays local
    };
    for (const Link &l : links) {
        SCOPED_TRACE(l.href);
        shell.opened.clear();
        // Emitting the signal directly tests the menu's own handling, without having to find the
        // link's position on the page. It also allows addresses that the page does not contain.
        emit menu.WebBrowser1->anchorClicked(QUrl(QString::fromUtf8(l.href)));
        if (*l.opened) {
            ASSERT_EQ(shell.opened.size(), 1u);
            EXPECT_EQ(shell.opened[0].toString(), l.opened);
        } else {
            EXPECT_TRUE(shell.opened.empty());
        }
        EXPECT_EQ(menu.WebBrowser1->toHtml(), before);
    }
    EXPECT_TRUE(shell.started.empty());
}

TEST_F(StartMenu, ARemoteArticlePageIsFetchedAndItsLinksResolved)
{
    shelltest::StandIn server;
    server.get("/nye-artikler/", [](const httplib::Request &, httplib::Response &res) {
        // The two escaped bytes are the UTF-8 form of the letter å. The check on the plain text
        // shows that the page is decoded as UTF-8.
        res.set_content("<html><head><meta charset='utf-8'></head><body><p>Nye regler for \xc3\xa5sete</p>"
                        "<a href='/sak/7'>Les mer</a></body></html>",
                        "text/html");
    });
    server.start();
    // Only the server's base is configured; the request still has to arrive at /nye-artikler/,
    // which the menu adds.
    inst.settInstallasjon({"Artikkelside=" + server.base()});
    Startmeny menu;
    // qWaitFor() keeps the event loop running while it waits, and the reply could not be taken in
    // without that.
    EXPECT_TRUE(QTest::qWaitFor([&menu] { return !menu.ArtikkelLastes(); }, 5000));
    EXPECT_TRUE(menu.WebBrowser1->toPlainText().contains("Nye regler for \u00e5sete"));
    EXPECT_EQ(server.lastUserAgent, "Mozilla/5.0 (compatible; [Tunbytte])");

    emit menu.WebBrowser1->anchorClicked(QUrl("/sak/7"));
    ASSERT_EQ(shell.opened.size(), 1u);
    // The link starts with a slash, so it replaces the whole path of the page: /nye-artikler/
    // disappears and /sak/7 follows the server's address.
    EXPECT_EQ(shell.opened[0].toString(), server.base() + "/sak/7");
}

TEST_F(StartMenu, AnArticlePageThatCannotBeFetchedSaysSo)
{
    // No server is expected on port 1, so the request fails and the menu has to show a notice in
    // place of the page.
    inst.settInstallasjon({"Artikkelside=http://127.0.0.1:1"});
    Startmeny menu;
    EXPECT_TRUE(QTest::qWaitFor([&menu] { return !menu.ArtikkelLastes(); }, 5000));
    EXPECT_TRUE(menu.WebBrowser1->toPlainText().contains("kan ikke vises"));
}

TEST_F(StartMenu, LeavingWhileTheArticlePageLoadsIsSafe)
{
    shelltest::StandIn server;
    server.get("/nye-artikler/", [](const httplib::Request &, httplib::Response &res) {
        // Holds the reply back for 300 ms, so the menu is left while its request is still under
        // way.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("<p>sent</p>", "text/html");
    });
    server.start();
    inst.settInstallasjon({"Artikkelside=" + server.base()});
    Hovedvindu container;
    container.show();
    auto *menu = dynamic_cast<Startmeny *>(container.CurrentForm());
    // Makes sure the page really is loading. If it were done already, the test would pass without
    // having tried anything.
    ASSERT_TRUE(menu->ArtikkelLastes());
    QTest::mouseClick(menu->btnTilTunbyttene, Qt::LeftButton);
    // 500 ms is longer than the delay of the reply, so the late answer arrives after the switch.
    // It must neither crash nor change the current form.
    QTest::qWait(500);
    EXPECT_EQ(container.CurrentFormKind(), vxformsTunbytteOversikt);
}

// ---------------------------------------------------------------------------

TEST_F(StartMenu, AboutBoxShowsTheAddressesAndVersion)
{
    OmTunbytteDialog box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.windowTitle(), "Om Tunbytte");
    EXPECT_EQ(box.lbTittel->text(), "Tunbytte");
    EXPECT_EQ(box.lbUndertittel->text(), "- Et tunbytteprogram");
    // The web and e-mail addresses come from Konst.txt, which Installasjon writes into the program
    // folder.
    EXPECT_EQ(box.lbWeb->text(), "www.tunbytte.example");
    EXPECT_EQ(box.lbEpost->text(), "post@tunbytte.example");
    EXPECT_EQ(box.lbVersjon->text(), "Versjon 2025.1");
    EXPECT_EQ(box.lbDato->text(), "06.01.2025");
    QStringList labels;
    // These captions are looked up among all labels in the box instead of through a named member.
    for (QLabel *l : box.findChildren<QLabel *>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("Internettadresse"));
    EXPECT_TRUE(labels.contains("E-postadresse"));
    tb::test::grabToPng(&box, "om-tunbytte");

    QTest::mouseClick(box.lbWeb, Qt::LeftButton);
    QTest::mouseClick(box.lbEpost, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0].toString(), "https://www.tunbytte.example");
    EXPECT_EQ(shell.opened[1].toString(), "mailto:post@tunbytte.example");

    // VisModal() blocks in an event loop of its own. The timer is set beforehand and fires inside
    // that loop, where it closes the dialog; otherwise the test would never return.
    QTimer::singleShot(0, [] {
        if (auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            w->accept();
    });
    OmTunbytteDialog::VisModal();
}

} // namespace

TB_GUI_TEST_MAIN()
