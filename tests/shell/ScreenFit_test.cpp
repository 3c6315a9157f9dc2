// Kvernlo on a laptop screen: the start menu, the register, the case window on
// every page and the dialogs they open, shown as the program shows them on
// the shipped program folder, each lie inside the screen's available area and
// show every button caption and one-line label whole. The screen's size is
// TB_SCREEN ("1024x768" when not set); every window is grabbed to
// <screenshots>/<size>-<window>.png.

#include "CaseShape.h"
#include "KvernloPages.h"
#include "NavBar.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "Oppstart.h"
#include "VerdierSide.h"
#include "RegisterSide.h"
#include "WindowPlace.h"
#include "ArkivVindu.h"
#include "KontakterVindu.h"
#include "SystemAdmVindu.h"
#include "TunbytteVindu.h"
#include "Hovedvindu.h"
#include "ScreenFit.h"
#include "gui_main.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QAbstractItemDelegate>
#include <QTreeView>

#include <functional>
#include <iostream>
#include <utility>

using tb::test::writeText1252;

namespace {

using tb::test::screenTag;

// Reads the primary screen anew at each call. The available geometry leaves out room the desktop
// reserves for itself, such as a task bar, so it can be smaller than the screen.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Lets layouts, repaints and queued calls finish before anything is measured. One event may post
// others, so a single round could stop with a layout half done; three rounds let such follow-ups
// run too.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        // processEvents() leaves deleteLater() deletions pending when no event loop has been
        // entered, so they are sent by hand. The null receiver means for all objects. Without
        // this, pages and dialogs already given up could linger among the children searched later.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Strips the markup from a label's text so that its tags are not measured as if they were drawn.
// AutoText is decided by Qt::mightBeRichText, the same guess QLabel makes; text in other formats
// comes back unchanged.
QString plain(const QString &text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument d;
        d.setHtml(text);
        return d.toPlainText();
    }
    return text;
}

// A caption as drawn: "&&" is "&", a single "&" marks the shortcut.
QString shown(QString text)
{
    // The doubled ampersand is parked as \x01 first, since the next step removes every ampersand
    // left. "Kj&øp && salg" becomes "Kj&øp \x01 salg", then "Kjøp \x01 salg", and at last "Kjøp &
    // salg".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Text with line breaks needs only the room of its longest line, so the lines are measured one by
// one and the largest advance is kept. Empty text gives 0.
int widest(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// The buttons, labels, tabs and list cells of window whose text needs more
// room than they have, each as "class 'text' (needed > room)".
QStringList cutCaptions(QWidget *window)
{
    QStringList cut;
    // Reports only when need is greater than room, so a caption that fits exactly passes. Both
    // numbers are widths in pixels, except where a caller passes 1 and 0 to force a report.
    const auto note = [&cut](QWidget *w, const QString &text, int need, int room) {
        if (need > room)
            cut << QStringLiteral("%1 %2 '%3' (%4 > %5)")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
                       .arg(need)
                       .arg(room);
    };
    // findChildren() does not return the window itself, so it is put in front and goes through the
    // same checks.
    QList<QWidget *> all = window->findChildren<QWidget *>();
    all.prepend(window);
    for (QWidget *w : all) {
        // Hidden widgets draw nothing to check. The last condition drops children that are windows
        // of their own, such as a dialog parented to this one, because their widgets belong to
        // another check.
        if (!w->isVisible() || w->width() <= 0 || w->window() != window)
            continue;
        // The casts are tried in order and the first match decides how a widget is measured, so a
        // more special class must stand before any base class it shares with a later branch.
        if (auto *item = qobject_cast<NavBarItem *>(w)) {
            // A navigation item shows its whole title, on more lines if need be.
            QString t = shown(item->text());
            // A title broken over several lines counts as whole, so its line breaks become spaces
            // before the comparison with the full caption. A shortened title still differs and is
            // reported through the forced 1 > 0.
            t.replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (t != item->Caption())
                note(w, item->Caption(), 1, 0);
            note(w, item->Caption(), item->sizeHint().width(), item->width());
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            const QString t = shown(b->text());
            if (t.isEmpty())
                continue;
            // QPushButton fills its own style option in a protected method, so the parts that
            // matter here are copied by hand. The style then tells how much of the button is left
            // for contents inside frame and padding.
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            opt.icon = b->icon();
            opt.iconSize = b->iconSize();
            int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
            // An icon shares the contents area with the text, so its width and 4 pixels of gap
            // come off the room. With contents 90 wide and a 16-pixel icon, 70 remain for the
            // caption.
            if (!b->icon().isNull())
                room -= b->iconSize().width() + 4;
            note(w, t, widest(b->fontMetrics(), t), room);
        } else if (auto *tb = qobject_cast<QToolButton *>(w)) {
            if (tb->toolButtonStyle() == Qt::ToolButtonIconOnly || shown(tb->text()).isEmpty())
                continue;
            // The size hint covers icon and frame as well as text, so it is held against the full
            // width of the button and not against an inner rectangle. The check boxes and radio
            // buttons below are compared in the same way.
            note(w, shown(tb->text()), tb->sizeHint().width(), tb->width());
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            note(w, shown(b->text()), b->sizeHint().width(), b->width());
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            // A wrapping label breaks its text to suit its width, so the width of the unbroken
            // text would say nothing about whether it is cut.
            if (l->wordWrap() || l->text().isEmpty())
                continue;
            const QString t = plain(l->text(), l->textFormat());
            // The margin lies on both sides and so counts twice. indent() is negative when Qt
            // chooses the indent itself, and the max keeps that from adding room: contents of 200
            // with margin 4 and indent -1 give 200 - 8 - 0 = 192.
            const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
            note(w, t, widest(l->fontMetrics(), t), room);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            // The title is allowed 16 pixels beyond its text, so one of 100 pixels needs a box at
            // least 116 wide.
            note(w, shown(g->title()), g->fontMetrics().horizontalAdvance(shown(g->title())) + 16, g->width());
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            const int pad = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            // Each tab is checked twice: its text against its own width, then its right edge
            // against the bar. right() is the last pixel inside the rectangle, hence the + 1: a
            // tab at x 300 with width 100 has right() 399 and needs a bar of 400.
            for (int i = 0; i < bar->count(); ++i) {
                note(w, bar->tabText(i), bar->fontMetrics().horizontalAdvance(shown(bar->tabText(i))) + pad,
                     bar->tabRect(i).width());
                // Not scrolled out of sight either.
                note(w, bar->tabText(i), bar->tabRect(i).right() + 1, bar->width());
            }
        } else if (auto *view = qobject_cast<QTreeView *>(w)) {
            // The cells of the list's rows, as its delegate sizes them.
            QAbstractItemModel *m = view->model();
            if (!m)
                continue;
            // The delegate sizes a cell from this option, so it has to carry the view's own font
            // and icon size. An icon size that was never set is invalid, and 16 by 16 is used in
            // its place.
            QStyleOptionViewItem opt;
            opt.initFrom(view);
            opt.font = view->font();
            opt.fontMetrics = view->fontMetrics();
            opt.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
            const int last = view->header()->count() - 1;
            for (int c = 0; c <= last; ++c) {
                if (view->isColumnHidden(c))
                    continue;
                // A stretched last column has the room from its left edge to the edge of the
                // viewport: starting at 450 in a viewport of 600 it has 150. If it starts past the
                // edge the room turns negative and its cells are reported.
                const bool stretched = c == last && view->header()->stretchLastSection();
                const int room = stretched ? view->viewport()->width() - view->header()->sectionPosition(c)
                                           : view->columnWidth(c);
                // Looks at no more than the first 100 top-level rows; rows nested below others are
                // not measured.
                for (int r = 0; r < std::min(m->rowCount(), 100); ++r) {
                    const QModelIndex i = m->index(r, c);
                    // The branch arrows are drawn inside the first column and take their
                    // indentation from its text, but the delegate's hint knows nothing of them.
                    const int indent = c == 0 && view->rootIsDecorated() ? view->indentation() : 0;
                    note(w, i.data().toString(), view->itemDelegateForIndex(i)->sizeHint(opt, i).width() + indent,
                         room);
                }
            }
        }
    }
    return cut;
}

// The scroll areas and lists of window that scroll sideways, each as
// "class name (range)".
QStringList sidewaysScrolling(QWidget *window)
{
    QStringList out;
    for (auto *a : window->findChildren<QAbstractScrollArea *>()) {
        // A horizontal maximum of 0 means the content is no wider than the viewport, so there is
        // nothing to scroll.
        if (!a->isVisible() || a->window() != window || a->horizontalScrollBar()->maximum() == 0)
            continue;
        // Text editors and the web views wrap or scroll their documents by
        // design; the pages and the lists must not.
        if (!qobject_cast<QScrollArea *>(a) && !qobject_cast<QTreeView *>(a))
            continue;
        out << QStringLiteral("%1 %2 (%3)")
                   .arg(QString::fromLatin1(a->metaObject()->className()), a->objectName())
                   .arg(a->horizontalScrollBar()->maximum());
    }
    return out;
}

// Every window the test has looked at, with its size, for the report.
QStringList &seen()
{
    // Static, so the list lasts as long as the process. expectFits adds to it and the first test
    // prints it at its end.
    static QStringList s;
    return s;
}

// Checks one shown window and saves its picture. The checks are EXPECTs, so a failure does not
// stop the rest and the picture is taken even of a window that fails; the trace puts the window's
// name on each failure.
void expectFits(QWidget *window, const QString &name)
{
    SCOPED_TRACE(name.toStdString());
    settle();
    // The frame geometry includes title bar and borders where the platform draws them, so a window
    // whose contents fit but whose frame sticks out fails.
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available().contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
        << " outside the available " << available().width() << "x" << available().height();
    // Nothing squeezed below the room its layout needs: what does not fit
    // scrolls or wraps.
    if (QLayout *l = window->layout()) {
        // The layout's total minimum includes its margins and menu bar. A window can be forced
        // below this by an explicit size, and its widgets would then be cramped or overlap.
        const QSize need = l->totalMinimumSize();
        EXPECT_GE(window->width(), need.width()) << "squeezed";
        EXPECT_GE(window->height(), need.height()) << "squeezed";
    }
    const QStringList cut = cutCaptions(window);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
    const QStringList sideways = sidewaysScrolling(window);
    EXPECT_TRUE(sideways.isEmpty()) << "scrolls sideways: " << sideways.join(QStringLiteral("\n")).toStdString();
    tb::test::grabToPng(window, screenTag() + QLatin1Char('-') + name);
    seen() << QStringLiteral("%1 %2x%3").arg(name).arg(frame.width()).arg(frame.height());
}

// Runs open, which shows a modal dialog, and checks the dialog (after
// prepare) before closing it. Fails when no dialog comes.
void expectDialogFits(const std::function<void()> &open, const QString &name,
                      const std::function<void(QDialog *)> &prepare = {})
{
    bool came = false;
    // The check is queued before open() because a modal dialog keeps open() from returning. The
    // timer fires inside the dialog's own event loop, where the dialog is the active modal widget.
    // If there is none, came stays false and the expectation below fails.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        came = true;
        if (prepare)
            prepare(d);
        expectFits(d, name);
        // Ends the dialog's event loop so that open() can return. Without it the test would hang
        // here.
        d->reject();
    });
    open();
    EXPECT_TRUE(came) << name.toStdString() << " did not open";
    // Needed also when no dialog came: the queued lambda refers to this function's locals, and
    // this gives it the chance to run while they still exist.
    settle();
}

// Copies files only and makes folders as files need them, so empty folders are left out. Cutting
// from off the front keeps the leading slash: "/a/Dokumenter/Navn.txt" copied from "/a" gives
// "/Dokumenter/Navn.txt" to append. QFile::copy does not overwrite, so the target should be new.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + f.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(f, target);
    }
}

// Gives each test a program folder and a data folder of its own under a temporary directory, so
// nothing a test writes there reaches the shipped folder or the next test. The program's global
// state is set up and released around each test.
class ScreenFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prog = tmp.path() + "/prog";
        data = tmp.path() + "/data";
        const QString shipped = QStringLiteral(TB_BINARY_DIR "/programdir");
        ASSERT_TRUE(QFileInfo(shipped + "/Dokumenter/Navn.txt").isFile()) << "build the target programdir";
        copyTree(shipped, prog);
        // Points the server setting at the temporary data folder, where writeCase puts its cases.
        // It is written before the settings are read and the startup configuration runs.
        writeText1252(prog + "/Nettverk.txt", {"Nettverk=1", "Server=" + data});
        KvernloKonstanter = new KvernloInnstillinger(prog);
        KvernloKonstanter->HentAlt();
        InitialiserVXGlobals();
        ASSERT_TRUE(DoStartupConfig());
        writeCase();
        RegistrerKvernloSider();
        // Twenty No answers are laid ready, so that a question put through the message service
        // during the test has an answer without a user.
        messages.answers.assign(20, tb::MessageService::Answer::No);
    }
    void TearDown() override
    {
        // Empties the two page entries before the globals go, so that no page registration
        // outlives its test. Globals are released before constants, the reverse of SetUp.
        Hovedvindu::RegisterPage(vxformsTunbytteOversikt, {});
        Hovedvindu::RegisterPage(vxformsTunbytteDetaljer, {});
        FrigjorVXGlobals();
        FrigjorVXConstants();
    }

    // A case with every shipped document in its menu.
    void writeCase()
    {
        const QString dir = data + "/DATA/TUNBYTTER/Tunbytte0001";
        for (const char *sub : {"Dokumenter", "EgneDok", "Kalkyler"})
            QDir().mkpath(dir + "/" + sub);
        writeText1252(dir + "/Info.txt", {"id=Kv", "Navn=Per Haugen", "Tunbytte=Haugen nordre", "Aktiv=True",
                                          "CreationDate=05.03.25", "Opprettet av=Bruker0", "Versjon=2025.1"});
        tb::TextFile navn;
        ASSERT_TRUE(navn.load(prog + "/Dokumenter/Navn.txt"));
        writeText1252(dir + "/DokNavn.txt", navn.lines);
        // A widow sells to two siblings, one of them married (his wife under
        // the other persons); a residence right for the seller and a life
        // annuity for a second holder.
        tb::test::CaseShape form;
        form.selger = tb::test::CaseShape::Selger::Enke;
        form.kjoper = tb::test::CaseShape::Kjoper::SoskenMedkjoper;
        form.rett = tb::test::CaseShape::Rett::Borett;
        form.antallEiendommer = 3;
        QStringList sentral = form.sentral();
        // Birth numbers that hold, so that no field is marked as a slip.
        for (const auto &[fra, til] : {std::pair{"01015612345", "01015610391"}, {"02025854321", "02025810271"},
                                       {"03038511223", "03038510141"}, {"06069233445", "06069210366"}})
            sentral.replaceInStrings(QLatin1String(fra), QLatin1String(til));
        // Added after the replacements above, so these lines stand as written here, the wife's
        // birth number among them.
        sentral << "SI.Kjoper.Sivilstatus=Gift"
                << QStringLiteral("402=Lie,Ingrid,Bakkevegen 2,2630,,,Kj\u00f8pers ektefelle,F\u00f8dselsnr: "
                                  "04048710021^#,3,False,False")
                << "620=12.05.1948"
                << "621=Kvinne"
                << "623=False"
                << "627=12000"
                << "628=6000"
                << "629=98000"
                << "630=49000"
                << "523=147000";
        // Accounting figures ready for import: the values page says so.
        writeText1252(dir + "/Sentral.txt", sentral);
        QDir().mkpath(dir + "/Import");
        writeText1252(dir + "/Import/Import.csv", {"Konto;Saldo", "1000;250000"});
        // Two archived cases of one seller, told apart by their numbers.
        for (const char *nr : {"0002", "0003"}) {
            // Inactive cases with the same name and farm, so the number is what differs between
            // their rows. The archive check in the first test expects exactly these two.
            const QString arkiv = data + "/DATA/TUNBYTTER/Tunbytte" + nr;
            QDir().mkpath(arkiv + "/Dokumenter");
            writeText1252(arkiv + "/Info.txt", {"id=Kv", "Navn=Ola Nordmann", "Tunbytte=Nordgarden", "Aktiv=False",
                                                "CreationDate=05.03.23", "Opprettet av=Bruker0", "Versjon=2023.1"});
        }
    }

    // Declared first and so destroyed last: the folder is removed only after the members below it
    // are gone.
    QTemporaryDir tmp;
    QString prog, data;
    tb::test::RecordingMessageService messages;
    tb::test::RecordingShellService shell;
    // Holds the time at 5 March 2025, the date on which the case says it was created, so dates
    // taken from this clock are the same in every run.
    tb::test::ScopedClock clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7, 31))};
};

// One main window is taken through the whole program in a user's order: start menu, register with
// its dialogs, then the case with its pages and theirs. Later steps depend on earlier ones, since
// pages are fetched from the container and dialogs are opened through the actions and buttons of
// those pages.
TEST_F(ScreenFit, EveryWindowFitsTheScreenAndShowsItsCaptionsWhole)
{
    Hovedvindu container;
    container.show();
    expectFits(&container, "startmeny");

    container.VisForm(vxformsTunbytteOversikt);
    auto *reg = qobject_cast<RegisterSide *>(container.CurrentForm());
    ASSERT_TRUE(reg);
    expectFits(&container, "register");
    {
        // The progress column, the one checked most, shows whole.
        QHeaderView *h = reg->tlTunbytter->header();
        // The column's left edge in the viewport plus its width must not pass the viewport's right
        // edge: a column at 700 that is 80 wide needs 780.
        const int status = TunbytteOversikt::StatusAntall;
        EXPECT_LE(h->sectionViewportPosition(status) + h->sectionSize(status), reg->tlTunbytter->viewport()->width());
    }
    expectDialogFits([&] { reg->acArkiv->trigger(); }, "arkiv",
                     [](QDialog *d) {
                         // Each row as wide as it needs: the case numbers show whole.
                         auto *liste = static_cast<ArkivVindu *>(d)->lstTunbytter;
                         settle();
                         // A failing ASSERT inside this lambda leaves only the lambda.
                         // expectDialogFits then carries on, checks the dialog and closes it.
                         ASSERT_EQ(liste->count(), 2);
                         QStyleOptionViewItem opt;
                         opt.initFrom(liste);
                         opt.font = liste->font();
                         opt.fontMetrics = liste->fontMetrics();
                         for (int r = 0; r < liste->count(); ++r) {
                             const QModelIndex i = liste->model()->index(r, 0);
                             // The rows are measured here because cutCaptions looks into tree
                             // views only and would pass over this list.
                             EXPECT_LE(liste->itemDelegate()->sizeHint(opt, i).width(), liste->viewport()->width())
                                 << r;
                         }
                     });
    expectDialogFits([&] { reg->acMineKontakter->trigger(); }, "kontakter");
    // The dialog is closed after each check, so it is opened again for each further page. The
    // opening above checked the page it starts on.
    for (int side : {1, 2})
        expectDialogFits([&] { reg->acMineKontakter->trigger(); }, "kontakter-" + QString::number(side),
                         [side](QDialog *d) {
                             auto *k = static_cast<KontakterVindu *>(d);
                             k->pcSider->setCurrentIndex(side);
                             if (side == 1 && k->lstFylke->count() > 0) {
                                 // The row is chosen before lstKommune is counted, so that the
                                 // second list has had the chance to fill from the choice.
                                 k->lstFylke->setCurrentRow(0);
                                 if (k->lstKommune->count() > 0)
                                     k->lstKommune->setCurrentRow(0);
                             }
                         });
    const std::pair<QAction *, const char *> registerDialoger[] = {
        {reg->acNyttTunbytte, "nytt-tunbytte"},
        {reg->acLoggBruker, "logg"},
        {reg->acMaler, "maler"},
        {reg->acMineInnstillinger, "mine-innstillinger"},
        {reg->acOmProgrammet, "om-programmet"},
    };
    for (const auto &[handling, navn] : registerDialoger) {
        QAction *a = handling; // clang 14 cannot capture a structured binding
        expectDialogFits([a] { a->trigger(); }, navn);
    }
    expectDialogFits([&] { reg->acSystemoppsett->trigger(); }, "systemoppsett", [](QDialog *d) {
        auto *s = static_cast<SystemAdmVindu *>(d);
        if (!s->SetupComplete())
            s->Last();
    });

    // The case window on every page.
    DM_TunbytteOversikt->HentTunbytteOversikt();
    // Stands between loading the overview and showing the case page; the other test keeps the same
    // order each time it opens the case.
    TunbytteOversikt::ByttAktivtTunbytte(1);
    container.VisForm(vxformsTunbytteDetaljer);
    settle();
    auto *w = qobject_cast<TunbytteVindu *>(container.CurrentForm());
    ASSERT_TRUE(w);
    for (NavBarGroup *g : w->dxNavBar->Groups())
        for (NavBarItem *item : g->Items()) {
            w->VisForm(item);
            settle();
            // The whole container is checked, not just the page: the page lies inside it, so the
            // search for children reaches both the navigation bar and the page's own widgets.
            expectFits(&container, "sak-" + item->objectName());
        }

    // The values page's dialogs.
    w->VisForm(w->Knapp("dxItmVerdierOppgjor"));
    settle();
    auto *verdier = qobject_cast<VerdierSide *>(w->CurrForm());
    ASSERT_TRUE(verdier);
    const std::pair<QAbstractButton *, const char *> dialoger[] = {
        {verdier->btnOmkostninger, "omkostninger"},
        {verdier->btnKaar, "kaar"},
        {verdier->btnKaarAndre, "kaar2"},
        {verdier->btnLatentSkatt, "latentskatt"},
        {verdier->btnFullVerdiFastEiendom2020, "eiendomsverdier"},
    };
    // Rests on the Import.csv that writeCase puts in the case folder. The label must be showing,
    // or its text would have gone unchecked in the round of pages above.
    ASSERT_TRUE(verdier->lbImport->isVisible());
    for (const auto &[knapp, navn] : dialoger) {
        ASSERT_TRUE(knapp) << navn;
        // click() does nothing on a disabled button, and then no dialog would come. Enabling it by
        // force lets the dialog be checked whatever the case's figures allow.
        knapp->setEnabled(true);
        QAbstractButton *b = knapp; // clang 14 cannot capture a structured binding
        expectDialogFits([b] { b->click(); }, navn);
    }
    // The life-annuity dialogs with both persons, as for a married seller.
    const std::pair<QAbstractButton *, const char *> kaar[] = {{verdier->btnKaar, "kaar-ektefelle"},
                                                               {verdier->btnKaarAndre, "kaar2-ektefelle"}};
    for (const auto &[knapp, navn] : kaar) {
        QAbstractButton *b = knapp; // clang 14 cannot capture a structured binding
        expectDialogFits([b] { b->click(); }, navn,
                         [](QDialog *d) {
                             // isHidden() is true only for a box that was itself hidden, not for
                             // one out of sight because its parent is. Only such boxes with
                             // "ektefelle" in the title are brought forward.
                             for (auto *g : d->findChildren<QGroupBox *>())
                                 if (g->isHidden() && g->title().contains(QStringLiteral("ektefelle")))
                                     g->show();
                             settle();
                             // The dialog was sized without the boxes just shown, so it asks for
                             // more room, never less than it has: at 500x400 with a hint of
                             // 480x560 the request is 500x560. The settle before it lets the hint
                             // take in the new boxes.
                             tb::fitToScreen(d, d->size().expandedTo(d->sizeHint()));
                         });
    }
    std::cout << seen().join(QStringLiteral("\n")).toStdString() << std::endl;
}

// On a larger screen the user makes the register and the case window larger:
// their content grows, and each opens at its own size and place next time.
TEST_F(ScreenFit, MainWindowsOpenAtTheSizeAndPlaceTheUserGaveThem)
{
    if (available().width() < 1280)
        GTEST_SKIP() << "needs a screen larger than the windows";
    // The two rectangles differ in place, width and height, so a mix-up of the windows' stored
    // values would show. Their right edges lie at 1250 and 1230, within the 1280 asked for above.
    const QRect registerSted(10, 20, 1240, 960);
    const QRect sakSted(30, 10, 1200, 990);
    {
        Hovedvindu container;
        container.show();
        container.VisForm(vxformsTunbytteOversikt);
        settle();
        auto *reg = qobject_cast<RegisterSide *>(container.CurrentForm());
        ASSERT_TRUE(reg);
        // The sizes are taken before the resize, as the baseline for the growth expected after it.
        const QSize liste = reg->tlTunbytter->viewport()->size();
        const int navn = reg->tlTunbytter->columnWidth(TunbytteOversikt::SelgersNavn);
        container.resize(registerSted.size());
        // move() places the frame while resize() sets the size without it. pos() and size() follow
        // the same split, so the later comparisons hold whatever the thickness of the frame.
        container.move(registerSted.topLeft());
        settle();
        EXPECT_GT(reg->tlTunbytter->viewport()->width(), liste.width());
        EXPECT_GT(reg->tlTunbytter->viewport()->height(), liste.height());
        EXPECT_GT(reg->tlTunbytter->columnWidth(TunbytteOversikt::SelgersNavn), navn); // the names take the room
        expectFits(&container, "register-stor");

        DM_TunbytteOversikt->HentTunbytteOversikt();
        TunbytteOversikt::ByttAktivtTunbytte(1);
        container.VisForm(vxformsTunbytteDetaljer);
        settle();
        EXPECT_NE(container.size(), registerSted.size()); // a window of its own
        auto *w = qobject_cast<TunbytteVindu *>(container.CurrentForm());
        ASSERT_TRUE(w);
        w->VisForm(w->Knapp("dxItmVerdierOppgjor"));
        settle();
        const QSize side = w->CurrForm()->size();
        container.resize(sakSted.size());
        container.move(sakSted.topLeft());
        settle();
        EXPECT_GT(w->CurrForm()->width(), side.width());
        EXPECT_GT(w->CurrForm()->height(), side.height());
        expectFits(&container, "sak-stor");
        // Closed while the case is showing, before the block's end destroys it, as when a user
        // ends the program from the case window.
        container.close();
    }

    // The next start.
    Hovedvindu container;
    container.show();
    container.VisForm(vxformsTunbytteOversikt);
    settle();
    EXPECT_EQ(container.pos(), registerSted.topLeft());
    EXPECT_EQ(container.size(), registerSted.size());
    DM_TunbytteOversikt->HentTunbytteOversikt();
    TunbytteOversikt::ByttAktivtTunbytte(1);
    container.VisForm(vxformsTunbytteDetaljer);
    settle();
    EXPECT_EQ(container.pos(), sakSted.topLeft());
    EXPECT_EQ(container.size(), sakSted.size());
    // Going back within the same window must bring the register's own rectangle again, not keep
    // the one the case has just used.
    container.VisForm(vxformsTunbytteOversikt);
    settle();
    EXPECT_EQ(container.pos(), registerSted.topLeft());
    EXPECT_EQ(container.size(), registerSted.size());
}

} // namespace

TB_GUI_TEST_MAIN_TAGGED_SCREEN()
