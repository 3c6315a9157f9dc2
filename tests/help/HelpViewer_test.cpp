/*
 * Tests the help window from its command line to its printing. LesParametre is checked alone on a
 * table; the other tests open HjelpVindu on a small help folder that HelpViewerTest writes, and
 * the last one on a copy of the shipped help. A test makes its window with start, acts through the
 * tree, the browser's link signal or an action, and reads the outcome back with shown and
 * selected. The recording services collect messages and addresses handed to the desktop, so
 * silence can be checked as well as output. The page set-up store is pointed at a file in the
 * temporary folder while a test runs.
 */
#include "FileSystem.h"
#include "PageSetupStore.h"
#include "TestSupport.h"
#include "NettleserUtskrift.h"
#include "SmaaRutiner.h"
#include "HjelpVindu.h"
#include "gui_main.h"

#include <QAction>
#include <QApplication>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QDir>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using tb::test::RecordingMessageService;
using tb::test::RecordingShellService;

namespace {

TEST(HjelpParametre, CommandLineTable)
{
    // Each row gives the arguments and the three fields expected from them. The arguments are
    // joined with blanks before the split at ";": "C:\Program" and "Files\Tunbytte\Hjelp;;Ord"
    // make one folder path again. In the row with an empty argument the middle field holds nothing
    // but blanks, and must read empty.
    const struct {
        QStringList args;
        const char *katalog, *favoritt, *side;
    } cases[] = {
        // One argument, as the launchers pass it on Linux.
        {{"/opt/tb/HJELP;/data/Bruker0/Favoritt.txt;Kalkyler\\Kalkylene.htm"},
         "/opt/tb/HJELP",
         "/data/Bruker0/Favoritt.txt",
         "Kalkyler\\Kalkylene.htm"},
        // Split at the blanks of the folder and of the page: joined again.
        {{"C:\\Program", "Files\\Tunbytte\\Hjelp;;Ord", "og", "uttrykk\\Kår.htm"},
         "C:\\Program Files\\Tunbytte\\Hjelp",
         "",
         "Ord og uttrykk\\Kår.htm"},
        // Trailing blanks belong to no name.
        {{"/opt/tb/HJELP;", "", ";Om hjelp.htm  "}, "/opt/tb/HJELP", "", "Om hjelp.htm"},
        // Fields left out read empty; an empty folder field means the default.
        {{"/opt/tb/HJELP"}, "/opt/tb/HJELP", "", ""},
        {{";;Tunbytteveiledning.htm"}, "<default>", "", "Tunbytteveiledning.htm"},
        // No ";" at all: "," separates the fields.
        {{"/opt/tb/HJELP,,Om", "hjelp.htm"}, "/opt/tb/HJELP", "", "Om hjelp.htm"},
        {{}, "<default>", "", ""},
    };
    // The temporary path is not known until the test runs, so the table marks the default folder
    // as "<default>" and the loop puts this Hjelp folder in its place.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Hjelp")));
    for (const auto &c : cases) {
        const HjelpParametre p = LesParametre(c.args, dir.path());
        const QString katalog = QString::fromUtf8(c.katalog) == QStringLiteral("<default>")
                                    ? dir.filePath(QStringLiteral("Hjelp"))
                                    : QString::fromUtf8(c.katalog);
        EXPECT_EQ(p.HjelpeKatalog, katalog) << c.args.join('|').toStdString();
        EXPECT_EQ(p.FavorittFil, QString::fromUtf8(c.favoritt)) << c.args.join('|').toStdString();
        EXPECT_EQ(p.DefaultSide, QString::fromUtf8(c.side)) << c.args.join('|').toStdString();
    }
}

// A program folder with a blank in its name and a small help folder.
class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any window is made, because opening one blanks the stored header and footer.
        tb::PageSetupStore::setSettingsFile(dir.filePath(QStringLiteral("pagesetup.ini")));
        // The blank in the name makes the split in start cut the folder path in two, so each
        // window opened that way also tests the joining.
        prog = dir.filePath(QStringLiteral("Tunbytte program"));
        hjelp = prog + QStringLiteral("/HJELP");
        // Holds one link of each kind the window treats differently: a page with an anchor, web,
        // mail, another scheme, a PDF, a page outside the pages folder, and a page spelled in
        // other letter cases.
        side("Om hjelp.htm", "<h1>Om hjelp</h1><p>Start her. <a href=\"Kalkyler/Dypt/Nede.htm#b\">Nede</a> "
                             "<a href=\"https://lovdata.no/lov/1974-06-28-58\">Odelsloven</a> "
                             "<a href=\"mailto:support@example.no\">Skriv</a> "
                             "<a href=\"ftp://example.no/x\">ftp</a> "
                             "<a href=\"../pdf/Info/Veileder.pdf\">PDF</a> "
                             "<a href=\"../Utenfor.htm\">Utenfor</a> "
                             "<a href=\"kalkyler/kalkyler.HTM\">Kalkyler</a></p>");
        // The page of the Kalkyler folder itself. "Ord og uttrykk" gets none, which the test of
        // tree clicks depends on.
        side("Kalkyler/Kalkyler.htm", "<h1>Kalkyler</h1>");
        side("Kalkyler/Kalkylene.htm", "<h1>Kalkylene</h1><p>Om kalkylene.</p>");
        side("Kalkyler/Dypt/Nede.htm", "<h1>Nede</h1><p><a name=\"b\">B</a></p>");
        side("Ord og uttrykk/Kår.htm", "<h1>Kår</h1><p>Kårrettigheter.</p>");
        // This file and the next lie beside HTML, not in it, and so outside the contents tree.
        tb::test::writeBytes(hjelp + QStringLiteral("/pdf/Info/Veileder.pdf"), "%PDF-1.4");
        tb::test::writeBytes(hjelp + QStringLiteral("/Utenfor.htm"), "<p>Utenfor</p>");
    }
    // The store is reached through static functions, so the setting would outlast the fixture and
    // point into a deleted folder.
    void TearDown() override { tb::PageSetupStore::setSettingsFile(QString()); }

    void side(const char *navn, const char *html)
    {
        tb::test::writeBytes(hjelp + QStringLiteral("/HTML/") + QString::fromUtf8(navn),
                             QByteArray("<html><head><meta charset=\"utf-8\"></head><body>") + html + "</body></html>");
    }

    // The launcher's argument split at blanks, as the senders' shell did.
    std::unique_ptr<HjelpVindu> start(const QString &emne, const QString &favoritter = QString())
    {
        // Uses the same function as the launchers to build the argument. The split keeps empty
        // pieces, so several blanks in a row are not lost.
        const QString arg = FileUtils::HjelpParameter(prog, favoritter, emne);
        return std::make_unique<HjelpVindu>(arg.split(QLatin1Char(' ')), prog);
    }

    // The file name alone; tests that need the folder too compare with selected or Adresse.
    static QString shown(const HjelpVindu &w) { return tb::fs::fileName(w.Adresse().toLocalFile()); }
    static QString selected(const HjelpVindu &w)
    {
        // Climbs from the current item to the top and puts each title in front: Nede, then Dypt,
        // then Kalkyler give "Kalkyler/Dypt/Nede". Without a current item the result is empty.
        QStringList path;
        for (auto *n = w.Tre->currentItem(); n; n = n->parent())
            path.prepend(n->text(0));
        return path.join('/');
    }
    QTreeWidgetItem *node(const HjelpVindu &w, const QString &path)
    {
        // The reverse of selected. A null n stands for the top level, so the first title is sought
        // among the top items and each later one among the children of the item found before. The
        // result is null as soon as a title has no match.
        QTreeWidgetItem *n = nullptr;
        for (const QString &t : path.split('/')) {
            const int count = n ? n->childCount() : w.Tre->topLevelItemCount();
            QTreeWidgetItem *found = nullptr;
            for (int i = 0; i < count; ++i) {
                auto *c = n ? n->child(i) : w.Tre->topLevelItem(i);
                if (c->text(0) == t)
                    found = c;
            }
            if (!found)
                return nullptr;
            n = found;
        }
        return n;
    }
    void click(HjelpVindu &w, QTreeWidgetItem *n)
    {
        // A real click moves the current item before the signal comes. Emitting the signal does
        // not do so, hence the explicit call first.
        w.Tre->setCurrentItem(n);
        emit w.Tre->itemClicked(n, 0);
    }

    QTemporaryDir dir;
    QString prog, hjelp;
    // Members of the fixture, so both services exist before a test makes its window and outlive
    // it.
    RecordingMessageService messages;
    RecordingShellService shell;
};

TEST_F(HelpViewerTest, StartPageAndItsFallbacks)
{
    {
        auto w = start(QStringLiteral("Ord og uttrykk\\Kår.htm"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Tunbytte | Hjelp "));
        EXPECT_EQ(shown(*w), QStringLiteral("Kår.htm"));
        EXPECT_TRUE(w->WebBrowser->toPlainText().contains(QStringLiteral("Kårrettigheter")));
        EXPECT_EQ(selected(*w), QStringLiteral("Ord og uttrykk/Kår"));
    }
    // No page, a missing page and a folder name lead to the same start page, and without a
    // message, as the check further down confirms.
    for (const QString &emne : {QString(), QStringLiteral("Finnes ikke.htm"), QStringLiteral("Kalkyler")}) {
        auto w = start(emne);
        EXPECT_EQ(shown(*w), QStringLiteral("Om hjelp.htm")) << emne.toStdString();
    }
    // No arguments: the help folder beside the program, whatever its spelling.
    {
        HjelpVindu w({}, prog);
        EXPECT_EQ(shown(w), QStringLiteral("Om hjelp.htm"));
        // Kalkyler, Om hjelp and Ord og uttrykk; pages deeper down do not count here.
        EXPECT_EQ(w.Tre->topLevelItemCount(), 3);
    }
    // A full file address.
    {
        auto w = start(QStringLiteral("file:///") + hjelp.mid(1).replace(' ', QStringLiteral("%20")) +
                       QStringLiteral("/HTML/Kalkyler/Kalkylene.htm"));
        EXPECT_EQ(shown(*w), QStringLiteral("Kalkylene.htm"));
    }
    EXPECT_TRUE(messages.entries.empty());

    // Without "Om hjelp.htm" the error page, which is missing too: the browser says so.
    QFile::remove(hjelp + QStringLiteral("/HTML/Om hjelp.htm"));
    auto w = start(QStringLiteral("Borte.htm"));
    // The address is that of the error page even though no such file exists; the text shown comes
    // from the browser.
    EXPECT_EQ(shown(*w), QStringLiteral("Feil i hjelpefiler.htm"));
    EXPECT_TRUE(w->WebBrowser->toPlainText().contains(QStringLiteral("Finner ikke siden")));
    // One message in all, although both the wanted page and the start page are missing.
    EXPECT_EQ(messages.texts(), QStringList{"Finner ikke hjelpefilen"});
}

TEST_F(HelpViewerTest, MissingHelpFolderGivesAnEmptyTree)
{
    HjelpVindu w({QStringLiteral("/finnes/ikke/HJELP;;Om hjelp.htm")}, prog);
    EXPECT_EQ(w.Tre->topLevelItemCount(), 0);
    // The page asked for cannot be found without its folder, so the window ends on the error page
    // here too.
    EXPECT_EQ(shown(w), QStringLiteral("Feil i hjelpefiler.htm"));
}

TEST_F(HelpViewerTest, TreeClicksShowPagesWithoutMovingTheSelection)
{
    auto w = start(QString());
    QTreeWidgetItem *kalk = node(*w, QStringLiteral("Kalkyler"));
    ASSERT_TRUE(kalk);
    // Folders start closed, which the icon check at the end of this test builds on.
    EXPECT_FALSE(kalk->isExpanded());
    click(*w, kalk); // the folder's own page
    EXPECT_EQ(shown(*w), QStringLiteral("Kalkyler.htm"));
    EXPECT_EQ(selected(*w), QStringLiteral("Kalkyler"));
    // The flag must be down again when the click has been handled, so that it does not affect the
    // next navigation.
    EXPECT_FALSE(w->FraTre);

    click(*w, node(*w, QStringLiteral("Kalkyler/Kalkylene")));
    EXPECT_EQ(shown(*w), QStringLiteral("Kalkylene.htm"));

    // A folder without a page of its own shows nothing.
    click(*w, node(*w, QStringLiteral("Ord og uttrykk")));
    // The page from the previous click stays in view.
    EXPECT_EQ(shown(*w), QStringLiteral("Kalkylene.htm"));
    // Also lowered after a click that led to no page.
    EXPECT_FALSE(w->FraTre);

    // Copied before the folder opens, since opening replaces the icon. Icons have no equality
    // operator, so their cache keys are compared.
    const QIcon lukket = kalk->icon(0);
    kalk->setExpanded(true);
    EXPECT_NE(kalk->icon(0).cacheKey(), lukket.cacheKey());
    kalk->setExpanded(false);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(HelpViewerTest, LinksFollowInsideAndLeaveThroughTheShell)
{
    auto w = start(QString());
    // From here on start is this address and hides the fixture's function of that name, so the
    // window has to be made first.
    const QUrl start = w->Adresse();
    // Sends the link as written in the page. Relative ones are resolved by the window against the
    // page it shows, so the current page decides where they lead.
    auto follow = [&](const char *href) { emit w->WebBrowser->anchorClicked(QUrl(QString::fromUtf8(href))); };

    follow("Kalkyler/Dypt/Nede.htm#b"); // two folders deep: the tree follows
    EXPECT_EQ(shown(*w), QStringLiteral("Nede.htm"));
    EXPECT_EQ(selected(*w), QStringLiteral("Kalkyler/Dypt/Nede"));
    // The folders above the selected page are opened so that it can be seen.
    EXPECT_TRUE(node(*w, QStringLiteral("Kalkyler/Dypt"))->isExpanded());

    // Back to the start page, or "../pdf" would be sought from inside Kalkyler/Dypt.
    w->Naviger(start);
    follow("https://lovdata.no/lov/1974-06-28-58");
    follow("mailto:support@example.no");
    follow("ftp://example.no/x");
    follow("../pdf/Info/Veileder.pdf");
    // Four links are followed but three are opened: the ftp address is dropped, and without a
    // message. A wrong count stops the test before the indexing below.
    ASSERT_EQ(shell.opened.size(), 3u);
    EXPECT_EQ(shell.opened[0].toString(), QStringLiteral("https://lovdata.no/lov/1974-06-28-58"));
    EXPECT_EQ(shell.opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(shell.opened[2], QUrl::fromLocalFile(hjelp + QStringLiteral("/pdf/Info/Veileder.pdf")));
    // None of the four links changed the page in view.
    EXPECT_EQ(w->Adresse(), start);

    // Spelled in other letter cases: found; the folder's own page selects nothing new.
    w->Tre->setCurrentItem(nullptr);
    follow("kalkyler/kalkyler.HTM");
    // The address takes the spelling on disk, not that of the link.
    EXPECT_EQ(shown(*w), QStringLiteral("Kalkyler.htm"));
    EXPECT_EQ(selected(*w), QString());
    EXPECT_TRUE(messages.entries.empty());

    // A page outside the HTML folder.
    w->Naviger(start);
    follow("../Utenfor.htm");
    // The page is shown, and still there is a message, because the page has no place in the tree.
    EXPECT_EQ(shown(*w), QStringLiteral("Utenfor.htm"));
    EXPECT_EQ(messages.texts(), QStringList{"Finner ikke hjelpefilen"});
}

TEST_F(HelpViewerTest, PrintsThePageAndReportsFailure)
{
    auto w = start(QStringLiteral("Kalkyler/Kalkylene.htm"));
    const QString pdf = dir.filePath(QStringLiteral("side.pdf"));
    // Skriver is the window's replaceable print function; this one sends the page to a PDF file
    // instead of a printer.
    w->Skriver = [&](QTextBrowser *wb) { return PrintWebBrowser(wb, pdf); };
    w->actionPrint->trigger();
    EXPECT_TRUE(messages.entries.empty());
    // The contents of the PDF are checked where pdftotext is installed; elsewhere the test settles
    // for the absence of a message.
    if (tb::test::haveProgram(QStringLiteral("pdftotext"))) {
        const QString text = tb::test::runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Kalkylene"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Om kalkylene."))) << text.toStdString();
    }
    // A false result stands for a failed print and must lead to the message below.
    w->Skriver = [](QTextBrowser *) { return false; };
    w->actionPrint->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Kan ikke skrive ut"});
}

TEST_F(HelpViewerTest, BlanksThePageSetUpWhileOpen)
{
    // Gives the header a value and leaves the footer unset, so that both cases of restoring are
    // covered.
    tb::PageSetupStore::setValue(tb::PageSetupStore::Header, QStringLiteral("&w"));
    auto w = start(QString());
    // While the window is open, both values are set but empty, which is different from having no
    // value.
    EXPECT_EQ(tb::PageSetupStore::value(tb::PageSetupStore::Header), QString());
    EXPECT_EQ(tb::PageSetupStore::value(tb::PageSetupStore::Footer), QString());
    w->actionExit->trigger();
    EXPECT_EQ(tb::PageSetupStore::value(tb::PageSetupStore::Header), QStringLiteral("&w"));
    // The footer had no value before, so restoring removes it and does not leave an empty text.
    EXPECT_FALSE(tb::PageSetupStore::value(tb::PageSetupStore::Footer).has_value());
    w.reset(); // closing twice restores once
    EXPECT_EQ(tb::PageSetupStore::value(tb::PageSetupStore::Header), QStringLiteral("&w"));
}

// The shipped help, started as the case window's "Biblioteket" and Kalk's help do.
TEST_F(HelpViewerTest, ShippedHelpOpensOnTheLaunchersPages)
{
    // The small folder has to go first: cp -r into an existing folder would put the copy inside
    // it, as HJELP/HJELP.
    ASSERT_TRUE(tb::fs::removeTree(hjelp));
    const QString kilde = tb::test::sourceDir() + QStringLiteral("/programdir/HJELP");
    // cp prints nothing when it succeeds, so empty output is what is expected.
    ASSERT_EQ(tb::test::runProgram(QStringLiteral("cp"), {QStringLiteral("-r"), kilde, hjelp}), QString());

    // The pages come with backslashes or slashes, as the callers write them; both forms must
    // select the same kind of place in the tree.
    const struct {
        const char *emne, *tre;
    } cases[] = {
        {"Kalkyler\\Kalkylene.htm", "Kalkyler/Kalkylene"},
        {"Kalkyler\\Kostprisfordeling.htm", "Kalkyler/Kostprisfordeling"},
        {"Kalkyler\\Hvordan bruke kalkylene.htm", "Kalkyler/Hvordan bruke kalkylene"},
        {"Tunbytte\\Sjekkliste før tinglysning.htm", "Tunbytte/Sjekkliste før tinglysning"},
        {"Ressurser på Internett/Lovdata.htm", "Ressurser på Internett/Lovdata"},
        {"Tunbytteveiledning.htm", "Tunbytteveiledning"},
    };
    for (const auto &c : cases) {
        // The favourites file is not created here, and its absence may not cause a message either.
        auto w = start(QString::fromUtf8(c.emne), dir.filePath(QStringLiteral("Bruker0/Favoritt.txt")));
        EXPECT_EQ(selected(*w), QString::fromUtf8(c.tre)) << c.emne;
        // This is how the browser's own text for a missing page begins.
        EXPECT_FALSE(w->WebBrowser->toPlainText().contains(QStringLiteral("Finner ikke"))) << c.emne;
    }
    EXPECT_TRUE(messages.entries.empty());

    auto w = start(QStringLiteral("Kalkyler\\Skattepliktig gevinst.htm"));
    w->show();
    tb::test::grabToPng(w.get(), QStringLiteral("hjelp_skattepliktig_gevinst"));

    // Every title of the contents shows whole, its folder open.
    w->Tre->expandAll();
    // Lets pending layout work finish, so that the viewport width measured below is that of the
    // opened tree.
    QApplication::processEvents();
    // Built to resemble what the tree paints with: its font, and room for an icon of its icon
    // size, or 16 by 16 when none is set. Without these the widths would come out too small.
    QStyleOptionViewItem opt;
    opt.initFrom(w->Tre);
    opt.font = w->Tre->font();
    opt.fontMetrics = w->Tre->fontMetrics();
    opt.decorationSize = w->Tre->iconSize().isValid() ? w->Tre->iconSize() : QSize(16, 16);
    opt.features |= QStyleOptionViewItem::HasDecoration;
    int titler = 0;
    const QAbstractItemModel *m = w->Tre->model();
    // Visits each row and then its children, passing the depth along; std::function is needed for
    // the lambda to call itself. The width needed is the row's own plus its indentation: at depth
    // 2 with an indentation of 20, that is 40 more. It may not exceed the visible width.
    std::function<void(const QModelIndex &, int)> sjekk = [&](const QModelIndex &forelder, int dybde) {
        for (int r = 0; r < m->rowCount(forelder); ++r) {
            ++titler;
            const QModelIndex i = m->index(r, 0, forelder);
            const int behov = w->Tre->itemDelegate()->sizeHint(opt, i).width() + dybde * w->Tre->indentation();
            EXPECT_LE(behov, w->Tre->viewport()->width()) << i.data().toString().toStdString();
            sjekk(i, dybde + 1);
        }
    };
    sjekk(QModelIndex(), 0);
    // An empty tree would pass the loop without a single comparison.
    EXPECT_GT(titler, 20);
    tb::test::grabToPng(w.get(), QStringLiteral("hjelp_innhold_apent"));
    // Closed again so that the picture shows the tree as it looks after one click on a folder.
    w->Tre->collapseAll();
    click(*w, node(*w, QStringLiteral("Dokumentene")));
    tb::test::grabToPng(w.get(), QStringLiteral("hjelp_dokumentene"));
    EXPECT_EQ(shown(*w), QStringLiteral("Dokumentene.htm"));
}

} // namespace

TB_GUI_TEST_MAIN()
