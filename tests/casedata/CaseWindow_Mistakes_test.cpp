// The case window under a user's ordinary mistakes and an office's ordinary
// faults, on the main program's road (container, register list, case window).

#include "CaseContainer_fixture.h"

#include "ChecklistPanel.h"
#include "NavBar.h"
#include "TunbytteOversikt.h"
#include "AktivTilstand.h"
#include "TunbytteVindu.h"
#include "JournalSide.h"
#include "Hovedvindu.h"
#include "FileSystem.h"
#include "UnwritableFolder.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

#include <iostream>
#include <memory>

namespace {

// Leads the user from the register into a case and back again, over two cases, so that what one
// window leaves behind can be seen in the next. Its settle hides the base's and goes further.
class CaseWindowMistakes : public CaseContainerTest {
protected:
    // The second case must exist before the register reads its list, or switching to it would find
    // nothing.
    void beforeOpen() override { writeCase(2, QStringLiteral("Kari Berg")); }
    TunbytteVindu *openFromRegister(int id)
    {
        // The active case is switched first, since the window takes its case from there when the
        // container creates it. The result is null if the container shows something else.
        TunbytteOversikt::ByttAktivtTunbytte(id);
        container->VisForm(vxformsTunbytteDetaljer);
        settle();
        return qobject_cast<TunbytteVindu *>(container->CurrentForm());
    }
    void back(TunbytteVindu *w)
    {
        // w must not be used after this call, because settle carries out pending deletions. The
        // tests fetch a new pointer each time.
        w->btnTilbake->click();
        settle();
    }
    static void settle()
    {
        // Handling one round of events can post new ones or ask for more deletions, so a single
        // round may leave work undone. Deferred deletions are sent by hand, as processEvents does
        // not carry them all out here.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QString pref(const QString &key) const { return AktivBruker->Preferanser.value(key); }
};

TEST_F(CaseWindowMistakes, TheNotePadKeepsItsHeightCaseAfterCase)
{
    container->resize(1180, 720);
    container->show();
    TunbytteVindu *w = openFromRegister(1);
    ASSERT_TRUE(w);
    const int inner = w->panHoyre->splitter->height();
    w->panHoyre->splitter->setSizes({inner - 210, 210});
    settle();
    // The height actually given is read back, because the handle and the smallest sizes of the
    // panes can make it differ from the 210 asked for.
    const int husk = w->panHoyre->splitter->sizes().value(1);
    for (int run = 0; run < 3; ++run) {
        back(w);
        // The rounds open case 2, 1 and 2, so the height is carried from one case to the other
        // each time.
        w = openFromRegister(run % 2 ? 1 : 2);
        ASSERT_TRUE(w);
        EXPECT_NEAR(w->panHoyre->splitter->sizes().value(1), husk, 2) << run;
    }
}

TEST_F(CaseWindowMistakes, AHiddenChecklistKeepsTheWidthItHadWhenShown)
{
    container->resize(1180, 720);
    container->show();
    TunbytteVindu *w = openFromRegister(1);
    ASSERT_TRUE(w);
    const QList<int> s = w->splitter->sizes();
    // The 250 pixels are taken from the middle pane and the sum stays the same, so the splitter
    // has no reason to scale the sizes.
    w->splitter->setSizes({s.value(0), s.value(1) + s.value(2) - 250, 250});
    settle();
    w->cbSjekkliste->setChecked(false);
    back(w);
    // The second number is the checklist's width. A hidden pane has size 0 in a splitter, so the
    // width must be the one from before it was hidden.
    EXPECT_EQ(pref(QStringLiteral("TUN_frmMain_Bredde")).section(QLatin1Char(';'), 1, 1), QStringLiteral("250"));
    // Opened and left again with the panel hidden throughout.
    w = openFromRegister(2);
    ASSERT_TRUE(w);
    back(w);
    // Here the pane was never shown, so the stored width must be carried over and not replaced by
    // 0.
    EXPECT_EQ(pref(QStringLiteral("TUN_frmMain_Bredde")).section(QLatin1Char(';'), 1, 1), QStringLiteral("250"));
    w = openFromRegister(1);
    w->cbSjekkliste->setChecked(true);
    settle();
    EXPECT_NEAR(w->panHoyre->width(), 250, 2);
}

TEST_F(CaseWindowMistakes, ButtonsWithoutAnActionAreDisabled)
{
    TunbytteVindu *w = openFromRegister(1);
    ASSERT_TRUE(w);
    for (const char *name : {"btnKontakter", "btnLogg"}) {
        auto *b = w->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(b->isEnabled()) << name;
    }
    // The help tab's items act as the register's do.
    for (QToolButton *b : {w->btnTilbake, w->btnFraser, w->btnBiblioteket, w->btnRettledninger, w->btnHaandboker,
                           w->btnHjelp, w->btnOppdatering, w->btnOm, w->btnWeb})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // "Dokumenter i tunbyttet" follows whether its dialog is registered.
    EXPECT_FALSE(w->btnDokumenter->isEnabled());
    int shown = 0;
    // Registered while the window is open, and the button must follow at once, without a new
    // window.
    TunbytteVindu::RegisterDokumentValg([&shown](QWidget *) {
        ++shown;
        return false;
    });
    EXPECT_TRUE(w->btnDokumenter->isEnabled());
    w->btnDokumenter->click();
    EXPECT_EQ(shown, 1);
    back(w);
    // The registration is static, so a window opened later has the button enabled from the start.
    w = openFromRegister(1);
    EXPECT_TRUE(w->btnDokumenter->isEnabled());
    // Taken back here to see the button go grey again; the function also refers to the local
    // counter.
    TunbytteVindu::RegisterDokumentValg({});
    EXPECT_FALSE(w->btnDokumenter->isEnabled());
}

TEST_F(CaseWindowMistakes, ACaseDeletedElsewhereShowsOneErrorAndTheUserGetsBack)
{
    TunbytteVindu *w = openFromRegister(1);
    ASSERT_TRUE(w);
    // A changed note gives the window something to save on the way out, and with the folder gone
    // that saving has to fail.
    w->panHoyre->memHusk->setPlainText(QStringLiteral("Ring advokaten"));
    QDir(caseDir(1)).removeRecursively();
    messages.clear();
    back(w);
    EXPECT_EQ(container->CurrentFormKind(), vxformsTunbytteOversikt);
    // The checklist's error once; the journal page reports its own file.
    QStringList texts = messages.texts();
    EXPECT_EQ(texts.filter(QStringLiteral("Sjekkliste.txt")).size(), 1) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("DokFerdig.txt")).isEmpty());
    // removeDuplicates returns how many texts it took out, so 0 means that no message was shown
    // twice.
    EXPECT_EQ(texts.removeDuplicates(), 0);

    // Another case opens and closes without errors.
    const auto before = messages.entries.size();
    w = openFromRegister(2);
    ASSERT_TRUE(w);
    back(w);
    EXPECT_EQ(messages.entries.size(), before) << messages.lastText().toStdString();
}

// The case's folder cannot be written (read-only, a full disk) when the user
// goes back to the register: each store says once what was not saved and
// the cause the system gives, the journal text typed there included, and
// the user gets back; the files stay as they were.
TEST_F(CaseWindowMistakes, AFolderThatCannotBeWrittenNamesTheCauseAndWhatWasLost)
{
    using Art = tb::test::UnwritableFolder::Art;
    const QString sentral = caseDir(1) + QStringLiteral("/Sentral.txt");
    writeFile(sentral, {QStringLiteral("101=Nordmann")});
    // Kept as raw bytes, so that even a rewrite with the same content in another form would be
    // noticed.
    const QByteArray foer = tb::test::readBytes(sentral);
    for (const Art art : {Art::ReadOnly, Art::Full}) {
        const QString aarsak =
            art == Art::Full ? QStringLiteral(": disken er full.") : QStringLiteral(": mappen er skrivebeskyttet.");
        SCOPED_TRACE(aarsak.toStdString());
        TunbytteVindu *w = openFromRegister(1);
        ASSERT_TRUE(w);
        auto *journal = w->CurrForm()->findChild<QPlainTextEdit *>(QStringLiteral("SI001"));
        ASSERT_TRUE(journal);
        journal->setPlainText(QStringLiteral("Ringte banken om l\u00e5net"));
        w->panHoyre->memHusk->setPlainText(QStringLiteral("Ring advokaten"));
        messages.clear();
        {
            tb::test::UnwritableFolder u(caseDir(1), art);
            // On some systems the folder can still be written. The skip ends the whole test at
            // once, so a later kind of fault is not tried either.
            if (!u.holds())
                GTEST_SKIP() << "the folder stays writable here";
            back(w);
        }
        EXPECT_EQ(container->CurrentFormKind(), vxformsTunbytteOversikt);
        const QStringList texts = messages.texts();
        std::cout << texts.join(" | ").toStdString() << std::endl;
        const QString fil = QStringLiteral("Kan ikke skrive filen \"") + tb::fs::resolve(caseDir(1));
        // The whole list is compared, so the order counts too: the checklist first, then the page,
        // each with what was lost, the file and the cause. A third message would also fail the
        // test.
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Sjekklisten og huskelappen ble ikke lagret.\r\n") + fil +
                                          QStringLiteral("/Sjekkliste.txt\"") + aarsak,
                                      QStringLiteral(
                                          "Det som ble skrevet p\u00e5 siden \u00abInnhenting av data\u00bb, ble ikke "
                                          "lagret og er tapt.\r\n") +
                                          fil + QStringLiteral("/Sentral.txt\"") + aarsak}));
        EXPECT_EQ(tb::test::readBytes(sentral), foer);
        // The note comes back in this run, to be saved once the folder can be written.
        openFromRegister(1);
        EXPECT_EQ(qobject_cast<TunbytteVindu *>(container->CurrentForm())->panHoyre->memHusk->toPlainText(),
                  QStringLiteral("Ring advokaten"));
        // Goes back once more with the folder writable, so the kept note can be saved before the
        // next round; messages from this are cleared.
        back(qobject_cast<TunbytteVindu *>(container->CurrentForm()));
        messages.clear();
    }
}

TEST_F(CaseWindowMistakes, AtTheSmallestWindowItemsAndFormButtonsAreWhole)
{
    for (QSize size : {QSize(800, 600), QSize(1180, 720)}) {
        SCOPED_TRACE(size.width());
        container->resize(size);
        container->show();
        TunbytteVindu *w = openFromRegister(1);
        ASSERT_TRUE(w);
        // Set again because showing the case window inside the container may have changed its
        // size.
        container->resize(size);
        settle();
        // Fails if the contents demand more room than 800 by 600, since the container would then
        // be larger than asked.
        EXPECT_EQ(container->size(), size);
        for (const char *name : {"dxItmEiendom", "dxItmEiendommer", "dxItmGrunnbok", "dxItmKart", "dxItmVerdierOppgjor",
                                 "dxItmImport", "dxItmKalk7_Optimalisering", "dxItmKalk11_Oppstartsverdier"}) {
            NavBarItem *item = w->Knapp(QString::fromLatin1(name));
            EXPECT_EQ(item->text(), item->Caption()) << name;
        }
        auto *journal = qobject_cast<JournalSide *>(w->CurrForm());
        ASSERT_TRUE(journal);
        for (QPushButton *b :
             {journal->btnKvalitetssikring, journal->btnOrdrebekreftelse, journal->btnTunbytteveiledning,
              journal->btnSporreskjema, journal->btnRegistreringsskjema, journal->btnEpost}) {
            // A button narrower than its size hint would cut its text.
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            // The place is turned into the page's coordinates, as a button may lie inside other
            // widgets.
            const QRect r(b->mapTo(journal, QPoint(0, 0)), b->size());
            EXPECT_TRUE(journal->rect().contains(r)) << b->text().toStdString();
        }
        tb::test::grabToPng(container.get(), QStringLiteral("casewindow_%1").arg(size.width()));
        back(w);
    }
}

} // namespace

// A central data file far larger than any case's (one line of megabytes,
// from damage): every page says so at once, and nothing writes it.
TEST_F(CaseWindowMistakes, AHugeDamagedCentralDataFileIsRefusedAndLeftAlone)
{
    // 9 << 20 is 9,437,184, so with "001=" the file is 9,437,188 bytes on a single line.
    const QByteArray bytes = "001=" + QByteArray(9 << 20, 'x');
    tb::test::writeBytes(caseDir(1) + QStringLiteral("/Sentral.txt"), bytes);
    messages.clear();
    TunbytteVindu *w = openFromRegister(1);
    ASSERT_TRUE(w);
    for (const char *item : {"dxItmSelger", "dxItmKjoper", "dxItmInvolvertePersoner", "dxItmEiendom", "dxItmEiendommer",
                             "dxItmVerdierOppgjor", "dxItmJournal"}) {
        SCOPED_TRACE(item);
        // Counted anew for each item, so one message at the start cannot stand in for a page that
        // says nothing.
        const auto before = messages.entries.size();
        w->Knapp(QLatin1String(item))->click();
        settle();
        EXPECT_GT(messages.entries.size(), before);
    }
    back(w);
    const QStringList texts = messages.texts();
    ASSERT_FALSE(texts.isEmpty());
    // Every text must name the size as the cause, those from going back included, so a failed save
    // or another error would show here.
    for (const QString &t : texts)
        EXPECT_TRUE(t.contains(QStringLiteral("for stor"))) << t.toStdString();
    EXPECT_EQ(tb::test::readBytes(caseDir(1) + QStringLiteral("/Sentral.txt")), bytes);
}

TB_GUI_TEST_MAIN()
