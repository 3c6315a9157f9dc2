/*
 * Checks the case window alone, without the container: its menus, done marks, page switching,
 * help, preferences and the phrase document. Most tests write the case's files first and then call
 * open, since the window reads them as it is built. Where page switching matters, probe pages are
 * registered in place of the real ones; they write their creation, closing and freeing to a shared
 * log, which the test compares with the order it expects. Page registrations are static and
 * outlive a window, so they are taken back after each test.
 */
#include "CaseWindow_fixture.h"

#include "EngineConfig.h"
#include "KeyValueList.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "ChecklistPanel.h"
#include "CasePage.h"
#include "NavBar.h"
#include "KopiereDataDialog.h"
#include "TunbytteVindu.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QToolButton>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// The names come in the order the group holds them, so a comparison checks the order of the menu
// as well as its content.
QStringList itemNames(const NavBarGroup *g)
{
    QStringList out;
    for (const NavBarItem *i : g->Items())
        out << i->objectName();
    return out;
}

// A page that records its life.
struct PageLog {
    // The events pile up over all probes until a test clears them, while the three strings below
    // hold what the latest probe found.
    QStringList events;
    QString dokument, knapp, caption;
};

// The log belongs to the fixture and must outlive the page, whose destructor still writes to it.
// With failClose the page acts as one that cannot save.
class ProbePage : public CasePage {
public:
    ProbePage(const QString &name, TunbytteVindu *parent, PageLog *log, bool failClose = false)
        : CasePage(parent)
        , m_log(log)
        , m_fail(failClose)
    {
        setObjectName(name);
        log->events << QStringLiteral("create ") + name;
        // Read in the constructor on purpose: the values are right only if the window sets
        // AktivtDokument before it creates the page.
        log->dokument = AktivtDokument->FDokument;
        log->knapp = AktivtDokument->FKnappValgt;
        log->caption = AktivtDokument->KnappCaption;
    }
    // The object name can still be read here, because the QObject part is destroyed after this
    // body has run.
    ~ProbePage() override { m_log->events << QStringLiteral("free ") + objectName(); }
    void FormClose() override
    {
        // Logged before the throw, so a refused close leaves a "close" entry with no "free" after
        // it.
        m_log->events << QStringLiteral("close ") + objectName();
        if (m_fail)
            throw std::runtime_error("Kunne ikke lagre");
    }

private:
    PageLog *m_log;
    bool m_fail;
};

class CaseWindowMenus : public CaseWindowTest {
protected:
    void TearDown() override
    {
        // Members are destroyed in reverse order, so log would go before window. Resetting the
        // window here lets its page write the last events to a log that still lives.
        window.reset();
        // An empty function takes the registration back. The probes' functions hold this fixture's
        // address and must not stay behind for the next test.
        for (const char *c : {"TTUN_frmSentralSelger", "TTUN_frmDocumentWord", "TTUN_frmDocumentPdf",
                              "TTUN_frmDocumentTillegg", "TTUN_frmKalk"})
            TunbytteVindu::RegisterPage(QString::fromLatin1(c), {});
        CaseWindowTest::TearDown();
    }
    void registerProbes()
    {
        for (const char *c : {"TTUN_frmSentralSelger", "TTUN_frmDocumentWord", "TTUN_frmDocumentPdf",
                              "TTUN_frmDocumentTillegg", "TTUN_frmKalk"}) {
            const QString name = QString::fromLatin1(c);
            // The name is captured by value, since the loop's variable is gone by the time the
            // window calls the function.
            TunbytteVindu::RegisterPage(name, [this, name](const CaseContext &c) {
                log.events << QStringLiteral("context ") + c.caseNumber;
                return new ProbePage(name, c.window, &log);
            });
        }
    }
    void open()
    {
        // The case must be the active one before the window is built. Files that a test wants in
        // the menus have to be written before this call.
        openCase();
        window = std::make_unique<TunbytteVindu>();
    }
    // Knapp gives null for an unknown name, so the item must exist in the menu.
    void click(const QString &item) { window->Knapp(item)->click(); }

    std::unique_ptr<TunbytteVindu> window;
    PageLog log;
};

} // namespace

TEST_F(CaseWindowMenus, DocumentMenuFromTheCaseFilesWithDoneFlags)
{
    writeFile(caseDir() + "/DokNavn.txt", {"DOK12=Brev til skattefogden", "PDF3=Erkl\u00e6ring om rettighet",
                                           "DOK4=Kj\u00f8pekontrakt fast eiendom"});
    // DOK32_2 stands twice and ahead of DOK32_1; the menu is expected to show each once, with
    // DOK32_1 first.
    writeFile(caseDir() + "/DokAndre.txt",
              {"DOK32_2=Avslag arv Per", "DOK32_1=Avslag arv Kari", "DOK32_2=Avslag arv Per"});
    // The values differ in case on purpose: "True" and "true" both count as done, "false" does
    // not. DOK99 is in no list of the case.
    writeFile(caseDir() + "/DokFerdig.txt", {"DOK12=True", "DOK99=True", "PDF3=false", "DOK4=true"});
    writeFile(caseDir() + "/KalkFerdig.txt", {"dxItmKalk7_Optimalisering=True", "dxItmKalk6_Kostprisfordeling=False"});
    open();

    EXPECT_EQ(itemNames(window->GruppeDokumenter()),
              QStringList({"DOK12", "PDF3", "DOK4", "DOK32_1", "DOK32_2", "Tilleggsdokument"}));
    EXPECT_EQ(window->Knapp("DOK32_1")->Caption(), QStringLiteral("Avslag arv Kari"));
    struct Mark {
        const char *item;
        int tag;
    } marks[] = {{"DOK12", 1},
                 {"PDF3", 0},
                 {"DOK4", 1},
                 {"DOK32_1", 0},
                 {"Tilleggsdokument", 0},
                 {"dxItmKalk7_Optimalisering", 1},
                 {"dxItmKalk6_Kostprisfordeling", 0},
                 {"dxItmSelger", 0}};
    // The tag and the small image must agree for each item. An item without a flag, such as
    // DOK32_1, counts as not done.
    for (const Mark &m : marks) {
        EXPECT_EQ(window->Knapp(m.item)->Tag(), m.tag) << m.item;
        EXPECT_EQ(window->Knapp(m.item)->SmallImageIndex(), m.tag) << m.item;
    }
    // The flag of a document no longer listed is dropped; missing ones are
    // added from the last entry to the first.
    EXPECT_EQ(AktivtTunbytte->DokFerdig.lines(),
              QStringList({"DOK12=True", "PDF3=false", "DOK4=true", "Tilleggsdokument=False", "DOK32_2=False",
                           "DOK32_1=False"}));
}

TEST_F(CaseWindowMenus, CaseWithoutDocumentListsShowsOnlyTheSupplementAndWritesItsFlag)
{
    open();
    EXPECT_EQ(itemNames(window->GruppeDokumenter()), QStringList({"Tilleggsdokument"}));
    // Going back is what writes the flags; the supplement's flag was added in memory when the menu
    // was built.
    window->actionBack();
    EXPECT_EQ(readFile(caseDir() + "/DokFerdig.txt"), QStringList({"Tilleggsdokument=False"}));
    EXPECT_TRUE(QFileInfo(caseDir() + "/KalkFerdig.txt").isFile());
}

TEST_F(CaseWindowMenus, OwnDocumentsAreReadAndMergedButShownInNoGroup)
{
    // The user's own list has E1 and the case's list has e1. The keys are matched without regard
    // to case and the user's entry wins, so "Samme brev" is dropped and only E2 is added from the
    // case.
    writeFile(data + "/DATA/BRUKERE/EgneDok/Navn.txt", {"E1=Eget brev"});
    writeFile(caseDir() + "/EdokNavn.txt", {"e1=Samme brev", "E2=Annet brev"});
    open();
    EXPECT_EQ(window->EgneDokumenter(), QStringList({"E1=Eget brev", "E2=Annet brev"}));
    EXPECT_EQ(window->Knapp("E1"), nullptr);
    EXPECT_EQ(window->Knapp("E2"), nullptr);
}

TEST_F(CaseWindowMenus, DoneMarksSurviveAMenuRebuild)
{
    writeFile(caseDir() + "/DokNavn.txt", {"DOK12=Brev til skattefogden", "DOK4=Kj\u00f8pekontrakt"});
    open();
    // The document page marks its document done.
    window->SettKnappAttributter("DOK12", 1);
    // The mark lives in two places, the look of the item and the DokFerdig list, and the test sets
    // both before the rebuild.
    AktivtTunbytte->DokFerdig.setValue("DOK12", "True");
    // The other-persons page adds a per-person document and rebuilds.
    writeFile(caseDir() + "/DokAndre.txt", {"DOK32_1=Avslag arv Kari"});
    window->LagDokMeny();

    EXPECT_EQ(window->Knapp("DOK12")->Tag(), 1);
    EXPECT_EQ(AktivtTunbytte->DokFerdig.value("DOK12"), QStringLiteral("True"));
    // The flag is in the file although nobody has gone back to the register: the rebuild itself
    // saves the flags.
    EXPECT_TRUE(readFile(caseDir() + "/DokFerdig.txt").contains("DOK12=True"));
    // Documents for single persons come after the case's own and before the supplement, which
    // stays last.
    EXPECT_EQ(itemNames(window->GruppeDokumenter()), QStringList({"DOK12", "DOK4", "DOK32_1", "Tilleggsdokument"}));
}

TEST_F(CaseWindowMenus, ItemLookAndSettKnappAttributter)
{
    writeFile(caseDir() + "/DokNavn.txt", {"DOK12=Brev"});
    open();
    // Only 1 and 2 are kept as they are; 0, 7 and -1 all end as 0, in the tag and in the image
    // alike.
    for (int stil : {1, 2, 0, 7, -1}) {
        // The name is given in small letters, and the item DOK12 must still be found.
        window->SettKnappAttributter("dok12", stil);
        const int expected = (stil == 1 || stil == 2) ? stil : 0;
        EXPECT_EQ(window->Knapp("DOK12")->Tag(), expected) << stil;
        EXPECT_EQ(window->Knapp("DOK12")->SmallImageIndex(), expected) << stil;
    }
    window->SettKnappAttributter("NOSUCH", 1); // nothing happens
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tunbytte  |  Tunbytte  |  <Ola Nordmann>"));
}

TEST_F(CaseWindowMenus, NavigationCaptionsAreReadableAtTheNormalSize)
{
    const QString lang = QStringLiteral("Erkl\u00e6ring om rettighet i fast eiendom for begge ektefeller");
    writeFile(caseDir() + "/DokNavn.txt", {"PDF3=" + lang, "DOK5=Skj\u00f8te & heftelser"});
    open();
    window->resize(1100, 680);
    window->show();
    QApplication::processEvents();

    // The fixed items are shown whole, also in the selected (bold) look.
    for (const char *name : {"dxItmEiendom", "dxItmEiendommer", "dxItmVerdierOppgjor", "dxItmKalk7_Optimalisering",
                             "dxItmKalk11_Oppstartsverdier"}) {
        NavBarItem *item = window->Knapp(name);
        // Bold text is wider, so this is the harder case for the width of the bar.
        item->SetSelectedStyle(true);
        QApplication::processEvents();
        // The text holds line breaks where a caption is wrapped, so it equals the caption only
        // when the item is whole on one line.
        EXPECT_EQ(item->text(), item->Caption()) << name;
        EXPECT_LE(item->geometry().right(), window->dxNavBar->width()) << name;
    }
    // A title longer than the bar is shown whole on more lines, each within
    // the item, and whole in its tooltip.
    NavBarItem *pdf = window->Knapp("PDF3");
    EXPECT_EQ(pdf->Caption(), lang);
    EXPECT_EQ(pdf->toolTip(), lang);
    // A function and not a stored list, because the text is broken anew when the bar changes its
    // width further down.
    const auto linjer = [pdf] { return pdf->text().split(QLatin1Char('\n')); };
    EXPECT_GT(linjer().size(), 1) << pdf->text().toStdString();
    // Each break stands in place of one space, so joining the lines with spaces must give the
    // title back with nothing lost or cut.
    EXPECT_EQ(linjer().join(QLatin1Char(' ')), lang);
    EXPECT_LE(pdf->sizeHint().width(), pdf->width());
    // The item must be at least as high as its lines need at the width it has, or the last line
    // would be cut.
    EXPECT_GE(pdf->height(), pdf->heightForWidth(pdf->width()));
    EXPECT_LE(pdf->geometry().right(), window->dxNavBar->width());
    // A wider bar needs fewer lines.
    const qsizetype mange = linjer().size();
    window->splitter->setSizes({window->dxNavBar->width() + 160, 500, 154});
    QApplication::processEvents();
    EXPECT_LT(linjer().size(), mange);
    EXPECT_EQ(linjer().join(QLatin1Char(' ')), lang);
    // "&" is shown as it is, not taken as a shortcut.
    EXPECT_EQ(window->Knapp("DOK5")->Caption(), QStringLiteral("Skj\u00f8te & heftelser"));
    // Qt takes a single ampersand in a button's text as the shortcut mark and draws a doubled one
    // as "&". Caption keeps the plain title.
    EXPECT_EQ(window->Knapp("DOK5")->text(), QStringLiteral("Skj\u00f8te && heftelser"));
}

// Selecting an item sets it in bold; it takes no more lines than before, so
// no item below moves and the next click at the same place opens what the
// user saw there. Tried at every width of the bar a user may drag it to.
TEST_F(CaseWindowMenus, SelectingAnItemMovesNoItem)
{
    writeFile(caseDir() + "/DokNavn.txt", {"DOK22=Frafall av odelsrett", "DOK11=Frafall odelsl\u00f8sningsrett",
                                           "DOK8=Kj\u00f8pekontrakt l\u00f8s\u00f8re ved forpaktning og kompaniskap",
                                           "DOK39=Erkl\u00e6ring om avslag p\u00e5 falt arv etter arveloven",
                                           "DOK46=Erkl\u00e6ring om konsesjonsfrihet"});
    // With probes registered, the many clicks on documents below open light pages and no real
    // document.
    registerProbes();
    open();
    window->resize(1024, 700);
    window->show();
    QApplication::processEvents();
    QList<NavBarItem *> items;
    for (NavBarGroup *g : window->dxNavBar->Groups())
        items << g->Items();
    // Pending layout work is done first, then each item is placed relative to the window's corner,
    // so both a move and a change of size show up.
    auto places = [&] {
        QApplication::processEvents();
        QList<QRect> r;
        for (NavBarItem *i : items)
            r << QRect(i->mapTo(window.get(), QPoint(0, 0)), i->size());
        return r;
    };
    int proevd = 0;
    for (int bredde = 120; bredde <= 420; bredde += 3) {
        SCOPED_TRACE(bredde);
        // The three sizes add up to the window's 1024 pixels: at 120 for the bar the middle gets
        // 750 and the checklist 154.
        window->splitter->setSizes({bredde, 1024 - bredde - 154, 154});
        // The journal is selected first, so that the places to compare with are taken while none
        // of the items tried below is bold.
        click(QStringLiteral("dxItmJournal"));
        const QList<QRect> foer = places();
        for (const char *valgt : {"DOK11", "DOK8", "dxItmEiendommer", "DOK39", "DOK22", "DOK46"}) {
            click(QString::fromLatin1(valgt));
            // Without this check the test would pass for a click that selected nothing, since then
            // nothing moves either.
            ASSERT_TRUE(window->Knapp(QString::fromLatin1(valgt))->IsSelectedStyle());
            EXPECT_EQ(places(), foer) << valgt;
        }
        ++proevd;
    }
    // The loop makes 101 rounds, from 120 to 420 in steps of 3. The count guards against a changed
    // range that tries hardly any widths.
    EXPECT_GT(proevd, 40);
}

TEST_F(CaseWindowMenus, CaptionWithoutSellerName)
{
    // Writes case 1 again without a name, before the window reads it for its title.
    writeCase(1, QString());
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tunbytte  |  Tunbytte  |  <Navn ikke registrert>"));
}

TEST_F(CaseWindowMenus, PagesAreCreatedOnSelectionClosedAndFreedOnEverySwitch)
{
    // "Pdf3" is written with small letters on purpose: it must still open the PDF page, and its
    // file keeps the spelling, Pdf3.pdf.
    writeFile(caseDir() + "/DokNavn.txt", {"DOK12=Brev til skattefogden", "Pdf3=Erkl\u00e6ring"});
    registerProbes();
    open();
    // The window opens the journal by itself as it is built, before any click.
    ASSERT_TRUE(window->CurrForm());
    EXPECT_EQ(window->CurrForm()->objectName(), QStringLiteral("TUN_frmSentralJournal"));
    EXPECT_EQ(window->lblTittel->text(), QStringLiteral(" Sentrale data  |  Innhenting av data"));

    click("dxItmSelger");
    EXPECT_EQ(window->CurrForm()->objectName(), QStringLiteral("TTUN_frmSentralSelger"));
    EXPECT_TRUE(window->Knapp("dxItmSelger")->IsSelectedStyle());
    EXPECT_FALSE(window->Knapp("dxItmJournal")->IsSelectedStyle());

    // A page not in this build: an empty page of its class.
    click("dxItmKjoper");
    // The page got its case in its context.
    EXPECT_EQ(log.events, QStringList({"context 0001", "create TTUN_frmSentralSelger", "close TTUN_frmSentralSelger",
                                       "free TTUN_frmSentralSelger"}));
    ASSERT_TRUE(qobject_cast<TomSide *>(window->CurrForm()));
    // The empty page carries the name that a registered page would be looked up by, so the choice
    // of page can be checked even here.
    EXPECT_EQ(window->CurrForm()->objectName(), QStringLiteral("TTUN_frmSentralKjoper"));
    EXPECT_EQ(window->CurrForm()->findChildren<QWidget *>().size(), 0);
    EXPECT_EQ(window->lblTittel->text(), QStringLiteral(" Sentrale data  |  Kj\u00f8per"));

    struct Doc {
        const char *item;
        const char *page;
        const char *file;
        const char *title;
    } docs[] = {
        {"DOK12", "TTUN_frmDocumentWord", "/Dokumenter/DOK12.doc", " Dokumenter  |  Brev til skattefogden"},
        {"Pdf3", "TTUN_frmDocumentPdf", "/Dokumenter/Pdf3.pdf", " Dokumenter  |  Erkl\u00e6ring"},
        {"Tilleggsdokument", "TTUN_frmDocumentTillegg", "/Dokumenter/Tilleggsdokument.doc",
         " Dokumenter  |  Tilleggsdokument"},
        {"dxItmKalk7_Optimalisering", "TTUN_frmKalk", "/Kalkyler/Kalk7.txt", " Kalkyler  |  Skattepliktig gevinst"},
        {"dxItmKalk11_Oppstartsverdier", "TTUN_frmKalk", "/Kalkyler/Kalk11.txt", " Kalkyler  |  Oppstartsverdier"},
    };
    // The log's three strings are those of the page just created. The last two rows share one page
    // class, so going from Kalk7 to Kalk11 must also create a new page for the new file to show
    // up.
    for (const Doc &d : docs) {
        click(QString::fromLatin1(d.item));
        EXPECT_EQ(window->CurrForm()->objectName(), QString::fromLatin1(d.page)) << d.item;
        EXPECT_EQ(log.dokument, caseDir() + QString::fromLatin1(d.file)) << d.item;
        EXPECT_EQ(log.knapp, QString::fromLatin1(d.item));
        EXPECT_EQ(log.caption, window->Knapp(QString::fromLatin1(d.item))->Caption());
        EXPECT_EQ(window->lblTittel->text(), QString::fromUtf8(d.title));
    }

    // Closing the window closes and frees the page shown.
    log.events.clear();
    window.reset();
    EXPECT_EQ(log.events, QStringList({"close TTUN_frmKalk", "free TTUN_frmKalk"}));
}

TEST_F(CaseWindowMenus, RebuildingTheMenuLeavesTheDocumentPageOpen)
{
    writeFile(caseDir() + "/DokNavn.txt", {"DOK12=Brev"});
    registerProbes();
    open();
    click("DOK12");
    QWidget *page = window->CurrForm();
    // The rebuild forgets the selected item, so ForrigeKnapp is null, but it must not touch the
    // page, which may hold unsaved work.
    window->LagDokMeny();
    EXPECT_EQ(window->CurrForm(), page);
    EXPECT_EQ(window->ForrigeKnapp(), nullptr);
    // With no selected item remembered, a click on the same document opens its page anew.
    click("DOK12");
    // Only tested for null: the new page may get the address of the freed one, so comparing the
    // pointers would prove nothing. The count of "free" entries below shows that the first page
    // did go.
    EXPECT_NE(window->CurrForm(), nullptr);
    EXPECT_EQ(log.events.count("free TTUN_frmDocumentWord"), 1);
    EXPECT_TRUE(window->Knapp("DOK12")->IsSelectedStyle());
}

TEST_F(CaseWindowMenus, APageThatCannotSaveStaysAndTheErrorIsShown)
{
    // The probe is named "Selger" here and not after its class, so its log entries read "close
    // Selger" and "free Selger".
    TunbytteVindu::RegisterPage("TTUN_frmSentralSelger",
                               [this](const CaseContext &c) { return new ProbePage("Selger", c.window, &log, true); });
    open();
    click("dxItmSelger");
    QWidget *page = window->CurrForm();
    click("dxItmKjoper");
    // The page is closed before the switch is made. Its exception must stop the switch, so the
    // seller's page stays and is not freed.
    EXPECT_EQ(window->CurrForm(), page);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kunne ikke lagre"));
    EXPECT_FALSE(log.events.contains("free Selger"));
    // The title and the selected item still name the page shown.
    EXPECT_EQ(window->lblTittel->text(), QStringLiteral(" Sentrale data  |  Selger"));
    EXPECT_EQ(window->ForrigeKnapp(), window->Knapp("dxItmSelger"));
    EXPECT_TRUE(window->Knapp("dxItmSelger")->IsSelectedStyle());
    EXPECT_FALSE(window->Knapp("dxItmKjoper")->IsSelectedStyle());
}

TEST_F(CaseWindowMenus, AnErrorWhileOpeningIsShownAndTheWindowStays)
{
    // The journal is opened while the window is being built, so this throws inside the window's
    // constructor.
    TunbytteVindu::RegisterPage("TTUN_frmSentralJournal", [](const CaseContext &) -> QWidget * {
        throw std::runtime_error("Kan ikke lese filen Sentral.txt");
    });
    // If the exception left the constructor there would be no window at all, and the checks below
    // need one.
    EXPECT_NO_THROW(open());
    // TearDown does not take this class back, so the test does it here. The click further down
    // then gets the ordinary journal page.
    TunbytteVindu::RegisterPage("TTUN_frmSentralJournal", {});
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kan ikke lese filen Sentral.txt"));
    EXPECT_EQ(TUN_frmMain, window.get());
    EXPECT_EQ(window->CurrForm(), nullptr);
    // The user can go on to another page.
    click("dxItmJournal");
    ASSERT_TRUE(window->CurrForm());
    EXPECT_EQ(window->CurrForm()->objectName(), QStringLiteral("TUN_frmSentralJournal"));
}

TEST_F(CaseWindowMenus, CalculationFileNames)
{
    struct C {
        const char *item, *name;
    } cases[] = {{"dxItmKalk7_Optimalisering", "Kalk7"},
                 {"dxItmKalk9_Oppskriving", "Kalk9"},
                 {"dxItmKalk6_Kostprisfordeling", "Kalk6"},
                 {"dxItmKalk11_Oppstartsverdier", "Kalk11"}};
    for (const C &c : cases)
        EXPECT_EQ(TunbytteVindu::KalkNavn(c.item), QString::fromLatin1(c.name)) << c.item;
}

TEST_F(CaseWindowMenus, HelpTabItemsWorkAndF1GivesHelpOnThePageShown)
{
    tb::test::writeText1252(prog + "/Konst.txt", {"WebHoved=www.tunbytte.no"});
    // The constants are read from the file just written, so the order of these two lines matters.
    konst->HentKONSTANTER();
    // The help file has the same name as the title of DOK4 below, which is how the help for a
    // document is found.
    tb::test::writeBytes(prog + "/HJELP/HTML/Dokumentene/Kj\u00f8pekontrakt fast eiendom.htm", "x");
    writeFile(caseDir() + "/DokNavn.txt", {"DOK4=Kj\u00f8pekontrakt fast eiendom"});
    int oppdatert = 0, om = 0;
    // Both functions count in this test's local variables and are static in the window class, so
    // they are replaced with empty ones before the end.
    TunbytteVindu::SetSeEtterOppdateringer([&oppdatert](QWidget *) { ++oppdatert; });
    TunbytteVindu::SetOmProgrammet([&om](QWidget *) { ++om; });
    registerProbes();
    open();
    window->show();
    window->activateWindow();
    // Key presses and focus depend on the window being active, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const char *b : {"btnHjelp", "btnOppdatering", "btnOm", "btnWeb"}) {
        auto *k = window->findChild<QToolButton *>(b);
        ASSERT_TRUE(k) << b;
        EXPECT_TRUE(k->isEnabled()) << b;
    }
    window->btnOppdatering->click();
    window->btnOm->click();
    EXPECT_EQ(oppdatert, 1);
    EXPECT_EQ(om, 1);
    window->btnWeb->click();
    // Must stop the test when it fails, because the next line reads the last entry and needs one
    // to be there.
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened.back().toString(), "https://www.tunbytte.no");

    // Help on the page shown: the button and F1.
    auto hjelpVed = [this](const char *knapp, bool f1) {
        // A null name leaves the page as it is, so the button and F1 can be tried on the same
        // page.
        if (knapp)
            click(knapp);
        shell.started.clear();
        // The key goes to the widget with the focus, as a real one does, and has to work from
        // there; the window gets it only when nothing has the focus.
        if (f1)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_F1);
        else
            window->btnHjelp->click();
        if (shell.started.empty())
            return QString("(ingen hjelp)");
        return shell.started.back().arguments.join(' ');
    };
    // The message after "<<" is only made when the check fails, so the second help call does not
    // run otherwise.
    EXPECT_TRUE(hjelpVed("dxItmSelger", true).endsWith("Sentrale data.htm")) << hjelpVed(nullptr, true).toStdString();
    EXPECT_TRUE(hjelpVed(nullptr, false).endsWith("Sentrale data.htm"));
    EXPECT_TRUE(hjelpVed("dxItmKalk9_Oppskriving", true).endsWith("Oppskriving i uskifte.htm"));
    EXPECT_EQ(window->HjelpEmne(), "Kalkyler\\Oppskriving i uskifte.htm");
    click("DOK4");
    // A document's topic is built from its title, a calculation's above from a name of its own,
    // both with a backslash after the folder.
    EXPECT_EQ(window->HjelpEmne(), "Dokumentene\\Kj\u00f8pekontrakt fast eiendom.htm");

    // Without the register's actions the two buttons are greyed.
    TunbytteVindu::SetSeEtterOppdateringer({});
    TunbytteVindu::SetOmProgrammet({});
    window.reset();
    window = std::make_unique<TunbytteVindu>();
    EXPECT_FALSE(window->btnOppdatering->isEnabled());
    EXPECT_FALSE(window->btnOm->isEnabled());
    EXPECT_TRUE(window->btnHjelp->isEnabled());
}

TEST_F(CaseWindowMenus, GuideMenusFilterTheirPdfFiles)
{
    const QString h = tmp.path() + "/h", r = tmp.path() + "/r";
    for (const char *f : {"ABC Tunbytte.pdf", "ABC Tunbytte (ajour pr. 24. juni 2011).pdf", "Annet.pdf",
                          "abc liten.pdf", "ABC notat.txt"})
        tb::test::writeBytes(h + "/" + f, "x");
    for (const char *f : {"RF-1617 Rettledning.pdf", "RF-1621.pdf", "RF-1294 Rettledning.pdf", "rf-1617 liten.pdf"})
        tb::test::writeBytes(r + "/" + f, "x");
    EXPECT_EQ(TunbytteVindu::PdfMeny(h, true), QStringList({"ABC Tunbytte.pdf"}));
    // The two flags follow different rules. Here "RF-1617 Rettledning.pdf" is left out while
    // "rf-1617 liten.pdf" is kept, so the number alone does not decide. The names come without
    // their folder.
    EXPECT_EQ(TunbytteVindu::PdfMeny(r, false), QStringList({"RF-1294 Rettledning.pdf", "rf-1617 liten.pdf"}));
}

TEST_F(CaseWindowMenus, ChecklistPaneAndPreferences)
{
    open();
    window->resize(1100, 680);
    window->show();
    EXPECT_TRUE(window->panHoyre->isVisible());
    window->cbSjekkliste->setChecked(false);
    EXPECT_FALSE(window->panHoyre->isVisible());
    window->LagreAlt();
    // A reference to the user's own list, so it shows what LagreAlt has just stored there.
    const tb::KeyValueList &pref = AktivBruker->Preferanser;
    EXPECT_EQ(pref.value("TUN_VisSjekkliste"), QStringLiteral("False"));
    EXPECT_EQ(pref.value("TUN_VisMenypunkter"), QStringLiteral("True;True;True"));
    EXPECT_EQ(pref.value("TUN_frmMain_Bredde").split(';').size(), 4);

    // The next case window of the run takes them.
    AktivBruker->Preferanser.setValue("TUN_frmMain_Bredde", "210;230;120;400");
    // The new window is built before the old one is destroyed, so it reads the widths set above
    // before closing the old window can store others.
    window = std::make_unique<TunbytteVindu>();
    window->resize(1100, 680);
    window->show();
    EXPECT_FALSE(window->cbSjekkliste->isChecked());
    EXPECT_FALSE(window->panHoyre->isVisible());
    // The first number of the preference is the width of the navigation bar.
    EXPECT_EQ(window->splitter->sizes().value(0), 210);
}

TEST_F(CaseWindowMenus, PhraseDocumentIsCopiedIntoTheTemplateCaseOnceAndOpened)
{
    writeDocx(prog + "/Dokumenter/NMaler/Fraser.DOC", "Nynorske fraser");
    writeDocx(prog + "/Dokumenter/Maler/Fraser.DOC", "Fraser");
    AktivBruker->BrukerAttributter.setValue("Bokm\u00e5l", "False");
    open();
    bool shown = false;
    QString step;
    // Runs in the middle of the click, the only moment the progress window can be seen; afterwards
    // it is gone. It must add the path to editorOpened itself, as the count below relies on it.
    tb::word::EngineConfig::instance().openInEditor = [&](const QString &path) {
        editorOpened << path;
        shown = TUN_frmKopiereData && TUN_frmKopiereData->isVisible();
        step = TUN_frmKopiereData ? TUN_frmKopiereData->Tekst() : QString();
        return true;
    };
    window->btnFraser->click();
    EXPECT_TRUE(shown) << "the progress window is shown while Word works";
    EXPECT_EQ(step, QStringLiteral("\u00c5pner dokument"));
    EXPECT_TRUE(TUN_frmKopiereData.isNull());
    const QString office = officeDocs() + "/Fraser.DOC";
    EXPECT_EQ(docxText(office), QStringLiteral("Nynorske fraser"));
    EXPECT_EQ(editorOpened.size(), 1);
    // The time is a fixed text, so the clock must stand still while the test runs.
    EXPECT_EQ(caseLog().first(), QStringLiteral("05.03.25, 14.07, \u00c5pnet skjema Fraser.DOC"));
    EXPECT_TRUE(messages.entries.empty());

    // The office's own phrases are kept.
    window.reset();
    // Both the office's file and the language are changed. A new copy from either template would
    // replace the text "Kontorets fraser", so finding it unchanged shows that nothing was copied.
    writeDocx(office, "Kontorets fraser");
    AktivBruker->BrukerAttributter.setValue("Bokm\u00e5l", "True");
    window = std::make_unique<TunbytteVindu>();
    window->btnFraser->click();
    EXPECT_EQ(docxText(office), QStringLiteral("Kontorets fraser"));
}

TB_GUI_TEST_MAIN()
