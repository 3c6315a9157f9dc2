// The case register driven offscreen over the fixture's dozen cases.

#include "Register_fixture.h"

#include "RegisterSide.h"
#include "ChecklistPanel.h"
#include "ChildProcess.h"
#include "FilLaas.h"
#include "Hovedvindu.h"
#include "gui_main.h"
#include "Laasformer.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QApplication>
#include <QStyle>
#include <QToolTip>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <optional>

using namespace registertest;
using Felt = TunbytteOversikt::Felt;

namespace {

// "Tunbytte navn" of the rows in the order the list shows them.
QStringList shownNames(RegisterSide &f)
{
    // Goes through the view's model, so the names come in the sorted order, while
    // DM_TunbytteOversikt->Row() keeps the order of the list itself.
    QStringList out;
    QAbstractItemModel *m = f.tlTunbytter->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, Felt::TunbytteNavn).data().toString();
    return out;
}

QString currentName()
{
    return DM_TunbytteOversikt->Current().TunbytteNavn;
}

} // namespace

class Register : public RegisterTest {};

// One window goes through the whole test, and the steps build on each other: the size, the current
// row and the ribbon tab left by one part are what the next part starts from.
TEST_F(Register, ListsActiveCasesWithColumnsBandsAndTheActiveCaseCurrent)
{
    RegisterSide f;
    f.show();
    ASSERT_EQ(f.tlTunbytter->model()->rowCount(), 12); // archived and template case left out
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tunbytte  |  Administering av tunbytter"));
    EXPECT_EQ(currentName(), QStringLiteral("Lie s\u00f8ndre")); // case 3, the user's active case

    QHeaderView *h = f.tlTunbytter->header();
    QStringList visible;
    // Walks the positions on screen and maps each to its logical column, so the list below checks
    // the order of the columns as well as which ones show.
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            visible << f.tlTunbytter->model()->headerData(logical, Qt::Horizontal).toString();
    }
    EXPECT_EQ(visible, (QStringList{"Tunbytte navn", "Selgers navn", "Tunbytte ID", "Opprettet av", "Opprettet dato",
                                    "Framdrift"}));
    EXPECT_TRUE(h->isSectionHidden(Felt::TunbytteKatalog));
    // The columns fill the list, none scrolled out of sight; the names share
    // the room the others leave, 200 : 200 : 150.
    int bredde = 0;
    for (int k = 0; k < h->count(); ++k)
        bredde += h->isSectionHidden(k) ? 0 : h->sectionSize(k);
    EXPECT_EQ(bredde, f.tlTunbytter->viewport()->width());
    EXPECT_EQ(f.tlTunbytter->horizontalScrollBar()->maximum(), 0);
    EXPECT_NEAR(h->sectionSize(Felt::TunbytteNavn), h->sectionSize(Felt::SelgersNavn), 1);
    // 150 to 200 is 3 to 4: widths of 150 and 200 give 600 on both sides. The tolerance is 4
    // because a single pixel of rounding in the first width counts four times.
    EXPECT_NEAR(h->sectionSize(Felt::OpprettetAv) * 4, h->sectionSize(Felt::TunbytteNavn) * 3, 4);
    // A narrow list gives room from the names, never from the progress.
    const int framdrift = h->sectionSize(Felt::StatusAntall);
    f.resize(560, f.height());
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(Felt::StatusAntall), framdrift);
    // A name cut short shows whole as a tip; one shown whole gets none.
    const QModelIndex navn = f.tlTunbytter->model()->index(0, Felt::SelgersNavn);
    // Sends the help event straight to the viewport, so no hovering or waiting is needed. The cell
    // is measured anew at each call, because the column changes width between the calls.
    const auto tips = [&] {
        const QRect celle = f.tlTunbytter->visualRect(navn);
        QHelpEvent e(QEvent::ToolTip, celle.center(), f.tlTunbytter->viewport()->mapToGlobal(celle.center()));
        QApplication::sendEvent(f.tlTunbytter->viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tips(), QString());
    h->resizeSection(Felt::SelgersNavn, 30);
    EXPECT_EQ(tips(), navn.data().toString());
    QToolTip::hideText();
    f.resize(1000, f.height());
    QApplication::processEvents();

    // Progress: 3 of the 15 built-in points for case 2, none for the others.
    selectName(f, QStringLiteral("Bakke nordre"));
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("3 av 15"));
    EXPECT_EQ(f.panSjekkliste->Huskelapp(), (QStringList{"Ring banken", "Takst kommer i april"}));

    // Row actions are on; actions whose windows come later are off.
    for (QAction *a : {f.acFortsette, f.acSlette, f.acArkiver, f.acLoggTunbytte, f.acAvslutt, f.acLoggBruker,
                       f.acMineInnstillinger, f.acEksportere, f.acImportere, f.acArkiv, f.acMineKontakter,
                       f.acSystemoppsett, f.acMaler})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    for (QAction *a : {f.acNyttTunbytte, f.acLoggRavnlys})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

    // The count label: hidden until the heading is double-clicked; all case
    // folders, archived included, less the template case.
    EXPECT_FALSE(f.lblAntall->isVisible());
    QTest::mouseDClick(f.lblOversikt, Qt::LeftButton);
    EXPECT_TRUE(f.lblAntall->isVisible());
    // 12 active cases, 1 archived and the template make 14 folders; less the template, 13.
    EXPECT_EQ(f.lblAntall->text(), QStringLiteral("13"));

    // At the register's own size every tab of the ribbon fits: no scroll bar.
    f.resize(1100, 660);
    selectName(f, QStringLiteral("Bakke nordre"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.RibbonTrengerRulle());
    for (int i = 0; i < f.ribbon->count(); ++i) {
        f.ribbon->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const auto *scroll = static_cast<QScrollArea *>(f.ribbon->widget(i));
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << f.ribbon->tabText(i).toStdString();
        // A maximum of 0 means that nothing lies outside the page, which a scroll bar merely
        // switched off would not show.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << f.ribbon->tabText(i).toStdString();
        tb::test::grabToPng(&f, QStringLiteral("register-") + f.ribbon->tabText(i));
    }
    f.ribbon->setCurrentIndex(0);
    QCoreApplication::processEvents();
    const QString png = tb::test::grabToPng(&f, QStringLiteral("register"));
    EXPECT_TRUE(QFileInfo(png).size() > 0);

    // A narrow window scrolls the ribbon instead of cutting it.
    f.resize(700, 560);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.RibbonTrengerRulle());
    f.resize(1100, 660);
    QCoreApplication::processEvents();
}

// The fixed columns keep their widest text whole as rows change, are added
// and removed, in any sort order, and give the room back when it goes.
// The ribbon reads some of its icons straight from the style's images; each
// must be the very icon the style gives, at both of the ribbon's sizes.
TEST_F(Register, RibbonIconsAreTheStylesStandardIconsAtBothSizes)
{
    RegisterSide f;
    const std::pair<QAction *, QStyle::StandardPixmap> ikoner[] = {
        {f.acAvslutt, QStyle::SP_DialogCloseButton},
        {f.acNyttTunbytte, QStyle::SP_FileIcon},
        {f.acFortsette, QStyle::SP_DialogOpenButton},
        {f.acSlette, QStyle::SP_TrashIcon},
        {f.acArkiv, QStyle::SP_DirIcon},
        {f.acArkiver, QStyle::SP_DriveHDIcon},
        {f.acEksportere, QStyle::SP_ArrowUp},
        {f.acImportere, QStyle::SP_ArrowDown},
        {f.acMineKontakter, QStyle::SP_FileDialogContentsView},
        {f.acLoggBruker, QStyle::SP_FileDialogDetailedView},
        {f.acLoggTunbytte, QStyle::SP_FileDialogListView},
        {f.acLoggRavnlys, QStyle::SP_FileDialogInfoView},
        {f.acVeiledning, QStyle::SP_DialogHelpButton},
        {f.acMaler, QStyle::SP_FileDialogNewFolder},
        {f.acHjelpBruk, QStyle::SP_TitleBarContextHelpButton},
    };
    // QImage compares unequal when formats differ, so both pictures are brought to one format
    // first.
    const auto bilde = [](const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); };
    for (const auto &[action, sp] : ikoner) {
        const QIcon standard = f.style()->standardIcon(sp);
        for (int side : {16, 32}) {
            QPixmap ventet = standard.pixmap(side, side);
            // QIcon can give a smaller pixmap than asked for: with 16 pixels as its largest image,
            // asking for 32 can give 16, which is scaled up here to match. A pixmap that fills the
            // side in one direction, such as 32 by 20, is left alone.
            if (ventet.width() < side && ventet.height() < side)
                ventet = ventet.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            EXPECT_EQ(bilde(action->icon().pixmap(side, side)), bilde(ventet))
                << action->objectName().toStdString() << " " << side;
        }
    }
}

// The steps run one after another on the same list, and a step that widens a column is followed by
// one that takes the long text away. Each time the columns must hold their widest text, and once
// the long text is gone the widths must return to those measured at the start.
TEST(RegisterListe, FixedColumnsFitTheirWidestTextAsRowsChange)
{
    QStandardItemModel liste(0, 3);
    liste.setHorizontalHeaderLabels({QStringLiteral("Navn"), QStringLiteral("ID"), QStringLiteral("Fr")});
    // The numbers run from 1 to 9 and the progress from 0 to 6, so at the start no row stands out
    // by the length of these texts. Row 5 gets 5 % 9 + 1 = 6 and row 0 gets 1, the values the
    // steps put back.
    for (int r = 0; r < 40; ++r)
        liste.appendRow({new QStandardItem(QStringLiteral("Tun %1").arg(r)), new QStandardItem(QString::number(r % 9 + 1)),
                         new QStandardItem(QStringLiteral("%1 av 15").arg(r % 7))});
    QSortFilterProxyModel sortert;
    sortert.setSourceModel(&liste);
    // sizeHintForColumn is protected in QTreeView; the using line makes it public for the checks
    // in this test.
    struct Visning : TunbytteListeVisning {
        using QTreeView::sizeHintForColumn; // Qt's own measure, over every row
    } v;
    v.setModel(&sortert);
    v.setRootIsDecorated(false);
    v.SettDelbareKolonner({{0, 1}});
    v.resize(600, 300);
    v.show();
    QApplication::processEvents();

    const auto bredder = [&] {
        v.TilpassKolonner();
        return std::pair{v.columnWidth(1), v.columnWidth(2)};
    };
    // This is a lower limit: it catches a column that is too narrow. A column that stays too wide
    // is caught by the comparison with foer.
    const auto hele = [&](const char *steg) {
        for (int k : {1, 2})
            EXPECT_GE(v.columnWidth(k), v.sizeHintForColumn(k)) << steg << ", column " << k;
    };
    const auto foer = bredder();
    hele("shown");

    const struct {
        const char *steg;
        std::function<void()> gjor;
        bool bredere; // than at first
    } steg[] = {
        {"a longer number", [&] { liste.setData(liste.index(5, 1), QStringLiteral("1234567890")); }, true},
        {"the number back", [&] { liste.setData(liste.index(5, 1), QStringLiteral("6")); }, false},
        {"sorted by number", [&] { sortert.sort(1, Qt::DescendingOrder); }, false},
        {"a longer number, sorted", [&] { liste.setData(liste.index(0, 1), QStringLiteral("99999999")); }, true},
        {"the number back, sorted", [&] { liste.setData(liste.index(0, 1), QStringLiteral("1")); }, false},
        {"a row with a longer progress",
         [&] {
             liste.appendRow({new QStandardItem(QStringLiteral("Ny")), new QStandardItem(QStringLiteral("7")),
                              new QStandardItem(QStringLiteral("15 av 15 (ferdig)"))});
         },
         true},
        {"the row removed", [&] { liste.removeRow(liste.rowCount() - 1); }, false},
    };
    for (const auto &s : steg) {
        s.gjor();
        const auto b = bredder();
        hele(s.steg);
        // A wider number shows in column 1 and a longer progress in column 2, so one of them
        // growing is enough. When the long text is gone, both must equal the first widths to the
        // pixel.
        if (s.bredere)
            EXPECT_TRUE(b.first > foer.first || b.second > foer.second) << s.steg;
        else
            EXPECT_EQ(b, foer) << s.steg;
    }
}

// The year is filled to four digits, so 987 becomes 0987, but a longer one is kept whole, as 12024
// is. An invalid QDate gives an empty text, not zeros.
TEST(RegisterListe, DatesShowAsDayMonthAndFourDigitYear)
{
    const struct {
        QDate dato;
        const char *tekst;
    } tilfeller[] = {
        {QDate(2024, 2, 14), "14.02.2024"}, {QDate(1999, 12, 31), "31.12.1999"}, {QDate(987, 7, 4), "04.07.0987"},
        {QDate(5, 1, 9), "09.01.0005"},     {QDate(9999, 10, 1), "01.10.9999"},  {QDate(12024, 3, 5), "05.03.12024"},
        {QDate(), ""},
    };
    for (const auto &t : tilfeller) {
        TunbytteOversikt::Rad rad;
        rad.OpprettetDato = t.dato;
        EXPECT_EQ(TunbytteOversikt::FeltTekst(rad, Felt::OpprettetDato), QString::fromLatin1(t.tekst)) << t.tekst;
    }
}

TEST_F(Register, WithoutCasesRowActionsAreOffAndTheListIsEmpty)
{
    // Removed before the window is made, since that is when the cases are read. The whole folder
    // goes, so a missing folder must be taken as an empty list.
    QDir(data + QStringLiteral("/DATA/TUNBYTTER")).removeRecursively();
    RegisterSide f;
    EXPECT_EQ(f.tlTunbytter->model()->rowCount(), 0);
    for (QAction *a : {f.acFortsette, f.acSlette, f.acArkiver, f.acLoggTunbytte, f.acEksportere})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(f.panSjekkliste->Punkter().size(), 15);
    EXPECT_TRUE(f.panSjekkliste->Huskelapp().isEmpty());
    f.acFortsette->trigger(); // disabled: nothing happens
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Register, ActiveCaseMissingFromTheListEndsOnTheLastRow)
{
    writeUser({QStringLiteral("Navn=Kari"), QStringLiteral("AktivtTunbytte=13")}); // archived
    RegisterSide f;
    // Case 13 exists on disk but is not listed. Rows count from 0, so with twelve cases the
    // current row is 11.
    EXPECT_EQ(DM_TunbytteOversikt->CurrentRow(), DM_TunbytteOversikt->RecordCount() - 1);
}

struct SortCase {
    QStringList attributes;
    QStringList firstNames; // the first rows' "Tunbytte navn"
};

TEST_F(Register, StoredSortOrderIsApplied)
{
    // By name, Ø comes last and Aas counts as two letters a, so it stands first. In the last case
    // Bente Aas is the first creator and her cases follow by date: Berg from 2025, Strand from
    // 2024, Aas from 2023; then comes Bakke nordre, Ivar Hansen's newest.
    const SortCase cases[] = {
        {{}, {"Haugen g\u00e5rd", "Bakke nordre", "Lie s\u00f8ndre"}}, // the folders' order
        {{"TBO.SorteringTunbyttenavn=soAscending"}, {"Aas", "Bakke nordre", "Berg"}},
        {{"TBO.SorteringTunbyttenavn=soDescending"}, {"\u00d8vre Dal", "Vik g\u00e5rd", "Strand"}},
        // any other non-empty value sorts descending; soNone and empty do not sort
        {{"TBO.SorteringTunbyttenavn=ja"}, {"\u00d8vre Dal", "Vik g\u00e5rd", "Strand"}},
        {{"TBO.SorteringTunbyttenavn=soNone", "TBO.SorteringETunbytteID="}, {"Haugen g\u00e5rd", "Bakke nordre"}},
        {{"TBO.SorteringEOpprettetdato=soAscending"}, {"\u00d8vre Dal", "Aas", "Lie s\u00f8ndre"}},
        // creator first (its key comes before the date's), newest date within
        {{"TBO.SorteringEOpprettetdato=soDescending", "TBO.SorteringEOpprettetav=soAscending"},
         {"Berg", "Strand", "Aas", "Bakke nordre"}},
    };
    // DM_TunbytteOversikt lives on between the rounds while the window is new in each, so an order
    // left from an earlier round would show up here, as in the soNone case after a descending one.
    for (const SortCase &c : cases) {
        QStringList lines{QStringLiteral("Navn=Kari"), QStringLiteral("AktivtTunbytte=3")};
        lines << c.attributes;
        writeUser(lines);
        RegisterSide f;
        EXPECT_EQ(shownNames(f).mid(0, c.firstNames.size()), c.firstNames) << c.attributes.join(' ').toStdString();
        EXPECT_EQ(currentName(), QStringLiteral("Lie s\u00f8ndre"));
    }
}

TEST_F(Register, HeaderClicksSortAndTheOrderAndPreferencesAreSavedOnExit)
{
    int exits = 0;
    // Takes the place of quitting, which would end the test program. The hook is static and holds
    // a reference to the local exits, so it must be cleared before the test returns.
    RegisterSide::SetAvsluttProgram([&exits] { ++exits; });
    {
        RegisterSide f;
        f.show();
        QHeaderView *h = f.tlTunbytter->header();
        // sectionViewportPosition takes the logical column, so the click is right whatever the
        // order on screen. It lands a few pixels inside, since a press at the border of a section
        // starts a resize.
        const auto click = [h](int col, Qt::KeyboardModifiers mod = Qt::NoModifier) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, mod,
                              QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
        };
        click(Felt::SelgersNavn);
        EXPECT_EQ(DM_TunbytteOversikt->Row(0).SelgersNavn, QStringLiteral("Ola Nordmann")); // list itself untouched
        EXPECT_EQ(f.tlTunbytter->model()->index(0, Felt::SelgersNavn).data().toString(), QStringLiteral("Anne Lie"));
        click(Felt::SelgersNavn); // again: descending
        EXPECT_EQ(f.tlTunbytter->model()->index(0, Felt::SelgersNavn).data().toString(),
                  QStringLiteral("\u00c5se \u00d8vre"));
        EXPECT_EQ(h->sortIndicatorSection(), int(Felt::SelgersNavn));
        EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);
        // Shift keeps the seller as the first key and adds the progress after it; both are looked
        // for in Info.txt below.
        click(Felt::StatusAntall, Qt::ShiftModifier);                // a second key
        EXPECT_EQ(currentName(), QStringLiteral("Lie s\u00f8ndre")); // the current row stays

        f.cbVisSjekkliste->setChecked(false);
        EXPECT_FALSE(f.panSjekkliste->isVisible());
        f.acAvslutt->trigger();
    }
    EXPECT_EQ(exits, 0); // DirekteExit missing: back to the start menu
    const QString info = userPath() + QStringLiteral("/Info.txt");
    EXPECT_EQ(valueIn(info, QStringLiteral("TBO.SorteringESelgersnavn")), QStringLiteral("soDescending"));
    EXPECT_EQ(valueIn(info, QStringLiteral("TBO.SorteringETunbytteFramdrift")), QStringLiteral("soAscending"));
    // Columns outside the sort are written too, as soNone, so an order from an earlier run does
    // not linger in the file.
    EXPECT_EQ(valueIn(info, QStringLiteral("TBO.SorteringTunbyttenavn")), QStringLiteral("soNone"));
    EXPECT_EQ(valueIn(info, QStringLiteral("TBO.SorteringEOpprettetdato")), QStringLiteral("soNone"));
    const QString pref = userPath() + QStringLiteral("/Preferanser.txt");
    EXPECT_EQ(valueIn(pref, QStringLiteral("VisSjekkliste")), QStringLiteral("False"));
    EXPECT_EQ(valueIn(pref, QStringLiteral("KTR_frmMain_Bredde")).count(';'), 1);

    // Written width read back from field 1.
    tb::test::writeText1252(pref, {QStringLiteral("KTR_frmMain_Bredde=0;333")});
    RegisterSide g;
    g.resize(1200, 600);
    g.show();
    EXPECT_TRUE(g.cbVisSjekkliste->isChecked()); // missing: ticked
    EXPECT_EQ(g.tlTunbytter->header()->sortIndicatorSection(), int(Felt::SelgersNavn));
    EXPECT_EQ(g.tlTunbytter->model()->index(0, Felt::SelgersNavn).data().toString(),
              QStringLiteral("\u00c5se \u00d8vre"));
    EXPECT_EQ(g.splitter->sizes().value(1), 333);
    RegisterSide::SetAvsluttProgram({});
}

TEST_F(Register, DirectExitOnlyForExactlyTrue)
{
    int exits = 0;
    RegisterSide::SetAvsluttProgram([&exits] { ++exits; });
    // The value is compared with its case: true in small letters does not count, and the hook is
    // then not called.
    for (const auto &[value, expected] : {std::pair{"true", 0}, std::pair{"True", 1}}) {
        exits = 0;
        writeUser({QStringLiteral("Navn=Kari"), QStringLiteral("AktivtTunbytte=3"),
                   QStringLiteral("DirekteExit=") + QLatin1String(value)});
        RegisterSide f;
        f.acAvslutt->trigger();
        EXPECT_EQ(exits, expected) << value;
    }
    RegisterSide::SetAvsluttProgram({});
}

TEST_F(Register, TypingSearchesIncrementallyInTheCaseName)
{
    RegisterSide f;
    f.show();
    f.tlTunbytter->setFocus();
    QTest::keyClicks(f.tlTunbytter, QStringLiteral("hol"));
    EXPECT_EQ(currentName(), QStringLiteral("Holmen"));
    // Keys typed within the interval form one search text. Without this wait the next letters
    // would be added to the first, and the search would be for holøv.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(f.tlTunbytter, QStringLiteral("\u00f8v"));
    EXPECT_EQ(currentName(), QStringLiteral("\u00d8vre Dal"));
    EXPECT_EQ(f.panSjekkliste->Katalog(), casePath(4)); // the row's checklist loaded
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(f.tlTunbytter, QStringLiteral("haug"));
    // The current row was 3 before this search, with Hauger below it at row 11 and Haugen gård
    // above it at row 0. The first match from the top is taken, not the next one down.
    EXPECT_EQ(currentName(), QStringLiteral("Haugen g\u00e5rd"));
    // No wait this time, so the two letters extend the search text and Haugen gård no longer fits.
    QTest::keyClicks(f.tlTunbytter, QStringLiteral("er")); // "hauger"
    EXPECT_EQ(currentName(), QStringLiteral("Hauger"));
}

TEST_F(Register, ArchivingTheActiveCase)
{
    RegisterSide f;
    ASSERT_EQ(currentName(), QStringLiteral("Lie s\u00f8ndre"));
    messages.answers = {tb::MessageService::Answer::No};
    f.acArkiver->trigger();
    EXPECT_EQ(valueIn(casePath(3) + QStringLiteral("/Info.txt"), QStringLiteral("Aktiv")), QStringLiteral("True"));
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 12);

    messages.clear();
    f.acArkiver->trigger();
    // Named with its number: two cases of one seller may be listed.
    EXPECT_EQ(messages.texts(QStringLiteral("ask")),
              QStringList{"Vil du legge tunbyttet \u00abLie s\u00f8ndre\u00bb (Anne Lie, Tunbytte0003) i arkivet?"});
    EXPECT_EQ(messages.texts(QStringLiteral("show")), QStringList{"Tunbyttet er n\u00e5 lagt i arkivet."});
    EXPECT_EQ(messages.entries.front().caption, QStringLiteral("Tunbytte"));
    EXPECT_EQ(valueIn(casePath(3) + QStringLiteral("/Info.txt"), QStringLiteral("Aktiv")), QStringLiteral("False"));
    EXPECT_EQ(tb::test::readText(userPath() + QStringLiteral("/Logg.txt")).value(0),
              QStringLiteral("05.03.25, 14.07, La tunbyttet Anne Lie i arkiv"));
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 11);
    // The active case has left the list, so its number must not stay behind as the active one; 0
    // takes its place.
    EXPECT_EQ(AktivBruker->BrukerAttributter.value(QStringLiteral("AktivtTunbytte")), QStringLiteral("0"));
    EXPECT_NE(currentName(), QStringLiteral("Lie s\u00f8ndre"));
    // The panel saves ticks and notes in the folder it was loaded from, so it has to follow the
    // new current row or they would end in the archived case.
    EXPECT_EQ(f.panSjekkliste->Katalog(), DM_TunbytteOversikt->Current().TunbytteKatalog);

    // A case whose Info.txt went away meanwhile.
    messages.clear();
    selectName(f, QStringLiteral("Berg"));
    // The row is already in the list when its file goes, so the failure does not come up until
    // archiving is tried. The row then stays: still 11.
    QFile::remove(casePath(5) + QStringLiteral("/Info.txt"));
    f.acArkiver->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("show")),
              QStringList{"Systemet kan ikke finne tunbyttet. Det ble ikke lagt i arkivet."});
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 11);
}

TEST_F(Register, DeletingACase)
{
    RegisterSide f;
    // Case 5, not the user's active case 3, so the active number must be untouched afterwards.
    selectName(f, QStringLiteral("Berg"));
    f.acSlette->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("ask")),
              QStringList{"Slette tunbyttet Knut Berg (Tunbytte0005)?\r\n\r\nTunbyttet slettes med alle dokumenter "
                          "og kalkyler. Slettingen kan ikke angres."});
    EXPECT_FALSE(QFileInfo::exists(casePath(5)));
    EXPECT_EQ(tb::test::readText(userPath() + QStringLiteral("/Logg.txt")).value(0),
              QStringLiteral("05.03.25, 14.07, Slettet tunbyttet Knut Berg"));
    EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 11);
    EXPECT_EQ(f.lblAntall->text(), QStringLiteral("12")); // set, though still hidden
    EXPECT_EQ(AktivBruker->BrukerAttributter.value(QStringLiteral("AktivtTunbytte")), QStringLiteral("3"));
}

TEST_F(Register, DeletingIsRefusedWhileADocumentOfTheCaseIsOpen)
{
    // The editor's lock file beside an open document, in either document folder.
    for (const QString &sub : {QStringLiteral("Dokumenter"), QStringLiteral("EgneDok")}) {
        const QString folder = casePath(6) + QLatin1Char('/') + sub;
        tb::test::writeBytes(folder + QStringLiteral("/Skjøte.docx"), "doc");
        tb::test::writeBytes(folder + QStringLiteral("/.~lock.Skjøte.docx#"), tb::test::Laasformer::kontorLaas("kari"));
        // A second document without a lock, which must survive too: the check has to come before
        // the first file is removed, also when the lock is in the other folder.
        tb::test::writeBytes(casePath(6) + QStringLiteral("/Dokumenter/Kontrakt.docx"), "keep");

        RegisterSide f;
        selectName(f, QStringLiteral("Moen vestre"));
        messages.clear();
        f.acSlette->trigger();
        EXPECT_TRUE(messages.texts(QStringLiteral("show"))
                        .value(0)
                        .startsWith(QStringLiteral("Dokumenter p\u00e5 tunbyttet er oppe")))
            << sub.toStdString();
        EXPECT_TRUE(QFileInfo::exists(casePath(6) + QStringLiteral("/Dokumenter/Kontrakt.docx"))) << sub.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Skjøte.docx")));
        EXPECT_EQ(DM_TunbytteOversikt->RecordCount(), 12);
        EXPECT_FALSE(tb::test::readText(userPath() + QStringLiteral("/Logg.txt")).join('\n').contains("Slettet"));
        // Frees this folder, so that the refusal in the next round comes from the lock in EgneDok
        // alone.
        QFile::remove(folder + QStringLiteral("/.~lock.Skjøte.docx#"));
    }
}

// The lock a crashed calculations window left (empty, or of a process that
// has ended) does not hold the case; a running window's does.
TEST_F(Register, DeletingAfterACrashedCalculationsWindow)
{
    // An empty lag stands for a lock that is held: the loop then takes it itself and keeps it. The
    // other rows make a lock file that nobody holds any more, and the case must go.
    const struct {
        const char *navn;
        int sak;
        const char *selger;
        std::function<void(const QString &kalk)> lag;
        bool slettes;
    } tabell[] = {
        {"vinduet er aapent", 6, "Moen vestre", {}, false},
        {"tom laas", 5, "Berg", [](const QString &kalk) { tb::test::writeBytes(tb::FilLaas::laasFil(kalk), ""); },
         true},
        {"prosessen er avsluttet", 2, "Bakke nordre",
         [](const QString &kalk) {
             // The lock object is not deleted in the child, so no destructor runs to release it,
             // and the file stays behind with an owner that has ended. The exit code tells whether
             // the lock was taken. An assertion in a lambda leaves the lambda and not the test;
             // the check for the lock file in the loop stops the test if none was made.
             ASSERT_EQ(tb::test::runInChild([&] {
                           auto *l = new tb::FilLaas(kalk);
                           return l->ta() == tb::FilLaas::Utfall::Tatt ? 0 : 1;
                       }),
                       0);
         },
         true},
    };
    for (const auto &t : tabell) {
        SCOPED_TRACE(t.navn);
        const QString kalk = casePath(t.sak) + QStringLiteral("/Kalkyler/Kalk7.txt");
        tb::test::writeBytes(kalk, "KalkyleNr=7\r\n");
        // Lives to the end of the round, so the lock is still held while deleting is tried.
        std::optional<tb::FilLaas> apen;
        if (t.lag) {
            t.lag(kalk);
        } else {
            apen.emplace(kalk);
            ASSERT_EQ(apen->ta(), tb::FilLaas::Utfall::Tatt);
        }
        // Without a lock file the case would be deleted for the wrong reason, and the rows that
        // expect deletion would prove nothing.
        ASSERT_TRUE(QFileInfo::exists(tb::FilLaas::laasFil(kalk)));
        RegisterSide f;
        selectName(f, QString::fromUtf8(t.selger));
        messages.clear();
        f.acSlette->trigger();
        EXPECT_EQ(QFileInfo::exists(casePath(t.sak)), !t.slettes);
        if (t.slettes)
            EXPECT_TRUE(messages.texts(QStringLiteral("show")).isEmpty()) << messages.lastText().toStdString();
        else
            EXPECT_TRUE(messages.texts(QStringLiteral("show"))
                            .value(0)
                            .startsWith(QStringLiteral("Dokumenter p\u00e5 tunbyttet er oppe")));
    }
}

TEST_F(Register, TickingAPointLogsSavesAndRefreshesTheProgress)
{
    RegisterSide f;
    selectName(f, QStringLiteral("Bakke nordre"));
    QListWidget *l = f.panSjekkliste->lstSjekkliste;
    ASSERT_EQ(l->count(), 15);
    EXPECT_EQ(l->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(l->item(3)->checkState(), Qt::Unchecked);

    l->item(3)->setCheckState(Qt::Checked); // as a click does
    EXPECT_EQ(tb::test::readText(casePath(2) + QStringLiteral("/Logg.txt")).value(0),
              QStringLiteral("05.03.25, 14.07, Sjekkliste Utskrift panteattest settes OK"));
    const QStringList saved = tb::test::readText(casePath(2) + QStringLiteral("/Sjekkliste.txt"));
    // The file had 4 lines. Saving writes the 15 points with their state, those left unticked as
    // False.
    ASSERT_EQ(saved.size(), 15);
    EXPECT_EQ(saved.value(3), QStringLiteral("Utskrift panteattest=True"));
    EXPECT_EQ(saved.value(14), QStringLiteral("Sendt faktura=False"));
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("4 av 15"));
    // The same text read through the view's model, which shows that the visible row was refreshed
    // and not just the list behind it.
    EXPECT_EQ(f.tlTunbytter->model()->index(f.tlTunbytter->currentIndex().row(), Felt::StatusAntall).data().toString(),
              QStringLiteral("4 av 15"));

    // Unticking writes no log line.
    l->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(tb::test::readText(casePath(2) + QStringLiteral("/Logg.txt")).size(), 1);
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("3 av 15"));
}

TEST_F(Register, OfficeTemplateGivesThePointsAndStateIsMatchedByName)
{
    tb::test::writeText1252(userPath() + QStringLiteral("/Sjekkliste_mal.txt"),
                            {QStringLiteral("Sendt SP\u00d8RRESKJEMA"), QStringLiteral("Punkt=med likhetstegn"),
                             QStringLiteral("Sendt sp\u00f8rreskjema")});
    tb::test::writeText1252(casePath(1) + QStringLiteral("/Sjekkliste.txt"),
                            {QStringLiteral("sendt sp\u00f8rreskjema=True"),
                             QStringLiteral("Punkt=med likhetstegn=True"), QStringLiteral("Gammelt punkt=True")});
    RegisterSide f;
    selectName(f, QStringLiteral("Haugen g\u00e5rd"));
    // The one saved line for the questionnaire ticks both points 0 and 2, as case is ignored, also
    // for Ø. Point 1 stays unticked although its line ends in True, because of the equals sign in
    // its name.
    EXPECT_EQ(f.panSjekkliste->Avkrysset(), (QList<bool>{true, false, true}));
    // Progress counts "True" values: the old point's line still counts, the
    // line with a second "=" does not.
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("2 av 3"));
}

TEST_F(Register, NotePadSavesIntoTheCaseItWasLoadedFrom)
{
    RegisterSide f;
    f.show();
    selectName(f, QStringLiteral("Haugen g\u00e5rd"));
    f.panSjekkliste->memHusk->setFocus();
    f.panSjekkliste->memHusk->setPlainText(QStringLiteral("Avtale med advokat\nfredag"));

    // The row changes before the note pad hears it lost the focus.
    selectName(f, QStringLiteral("Bakke nordre"));
    EXPECT_EQ(tb::test::readText(casePath(1) + QStringLiteral("/Husk.txt")),
              (QStringList{"Avtale med advokat", "fredag"}));
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    // Sent by hand, so it surely comes after the change of row. The pad now holds the text of case
    // 2, and that is what must be saved, in that case's folder.
    QCoreApplication::sendEvent(f.panSjekkliste->memHusk, &out);
    EXPECT_EQ(tb::test::readText(casePath(2) + QStringLiteral("/Husk.txt")),
              (QStringList{"Ring banken", "Takst kommer i april"}));
    EXPECT_EQ(tb::test::readText(casePath(1) + QStringLiteral("/Husk.txt")),
              (QStringList{"Avtale med advokat", "fredag"}));

    // A case without a note: an empty pad, and saving writes an empty file.
    selectName(f, QStringLiteral("Enga"));
    EXPECT_TRUE(f.panSjekkliste->Huskelapp().isEmpty());
    QCoreApplication::sendEvent(f.panSjekkliste->memHusk, &out);
    EXPECT_TRUE(QFileInfo(casePath(11) + QStringLiteral("/Husk.txt")).isFile());
    EXPECT_EQ(QFileInfo(casePath(11) + QStringLiteral("/Husk.txt")).size(), 0);
}

TEST_F(Register, ExitDoesNotWriteBackStaleCaseAttributes)
{
    // Made before the file changes, so what it has read of case 3 is out of date when it exits.
    RegisterSide f;
    // Another workstation (or an import) changes the active case meanwhile.
    const QString info = casePath(3) + QStringLiteral("/Info.txt");
    QStringList lines = tb::test::readText(info);
    // One value is changed and one new key added: writing back the old attributes would lose both.
    lines.replaceInStrings(QStringLiteral("Navn=Anne Lie"), QStringLiteral("Navn=Anne Lie Berg"));
    lines << QStringLiteral("Tillegg=ja");
    tb::test::writeText1252(info, lines);
    f.acAvslutt->trigger();
    EXPECT_EQ(valueIn(info, QStringLiteral("Navn")), QStringLiteral("Anne Lie Berg"));
    EXPECT_EQ(valueIn(info, QStringLiteral("Tillegg")), QStringLiteral("ja"));
}

TEST_F(Register, OpeningACaseMakesItActiveAndShowsTheCaseWindow)
{
    delete DM_TunbytteOversikt; // the container makes its own
    DM_TunbytteOversikt = nullptr;
    RegistrerTunbytteOversikt();
    {
        Hovedvindu c;
        c.VisForm(vxformsTunbytteOversikt);
        auto *f = qobject_cast<RegisterSide *>(c.CurrentForm());
        ASSERT_TRUE(f);
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Tunbytte  |  Administering av tunbytter"));
        f->tlTunbytter->header()->setSortIndicator(-1, Qt::AscendingOrder);
        selectName(*f, QStringLiteral("Berg"));
        // Opening reaches several places, checked in turn: the page shown, the user's file, the
        // current folder, the loaded case attributes and the user's log. The register page may be
        // gone after this, so f is not used again.
        f->acFortsette->trigger();
        EXPECT_EQ(c.CurrentFormKind(), vxformsTunbytteDetaljer);
        EXPECT_EQ(valueIn(userPath() + QStringLiteral("/Info.txt"), QStringLiteral("AktivtTunbytte")),
                  QStringLiteral("5"));
        EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), tb::fs::resolve(casePath(5)));
        EXPECT_EQ(AktivtTunbytte->TunbytteAttributter.value(QStringLiteral("Navn")), QStringLiteral("Knut Berg"));
        EXPECT_EQ(tb::test::readText(userPath() + QStringLiteral("/Logg.txt")).value(0),
                  QStringLiteral("05.03.25, 14.07, \u00c5pnet tunbyttet Knut Berg"));
        // Objects given to deleteLater are freed by an event loop, which does not run here; this
        // frees them while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The registration is static and outlives the test, so it is emptied again for the tests that
    // follow. The block above has ended, and the main window with it.
    Hovedvindu::RegisterPage(vxformsTunbytteOversikt, {});
    DM_TunbytteOversikt = new TunbytteOversikt; // for TearDown
}

TEST_F(Register, HandbookAndGuideMenusListTheFilteredPdfsSortedAndOpenThem)
{
    const QString pdf = prog + QStringLiteral("/HJELP/pdf/");
    // Of these, just ABC Avgift and ABC Skatt reach the menu: the file ending may be in capitals,
    // but a name with abc in small letters is dropped, as are the name without ABC, the dated one
    // and the text file.
    for (const char *name : {"ABC Skatt.pdf", "Veileder.pdf", "ABC Arv (ajour pr. 24. juni 2011).pdf", "abc liten.pdf",
                             "ABC Avgift.PDF", "ABC notat.txt"})
        tb::test::writeBytes(pdf + QStringLiteral("H\u00e5ndb\u00f8ker/") + QLatin1String(name), "%PDF");
    for (const char *name : {"RF-1617 Skjema.pdf", "Rettledning RF-1621.pdf", "RF-1700.pdf", "Arv.pdf"})
        tb::test::writeBytes(pdf + QStringLiteral("Rettledninger/") + QLatin1String(name), "%PDF");

    RegisterSide f;
    auto captions = [](QMenu *m) {
        QStringList out;
        for (QAction *a : m->actions())
            out << a->text();
        return out;
    };
    // true gives the handbooks and false the guides. The captions come without file ending and in
    // order of name, not in the order the files were written.
    EXPECT_EQ(captions(f.ByggPdfMeny(true)), (QStringList{"ABC Avgift", "ABC Skatt"}));
    EXPECT_EQ(captions(f.ByggPdfMeny(false)), (QStringList{"Arv", "RF-1700"}));
    EXPECT_TRUE(QFileInfo::exists(pdf + QStringLiteral("H\u00e5ndb\u00f8ker/Veileder.pdf"))); // left in place

    f.ByggPdfMeny(false)->actions().at(1)->trigger();
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0].toLocalFile(), pdf + QStringLiteral("Rettledninger/RF-1700.pdf"));
}

TEST_F(Register, AGuideMenuWithoutGuidesSaysWhereTheyShouldBe)
{
    // Only files the filter drops: the handbook menu would be empty.
    tb::test::writeBytes(prog + QStringLiteral("/HJELP/pdf/H\u00e5ndb\u00f8ker/Veileder.pdf"), "%PDF");
    RegisterSide f;
    // The two actions meet different situations: the handbooks folder holds a file that is
    // dropped, while this test puts nothing in the guides folder. The message must be the same but
    // for the folder.
    struct Case {
        QAction *action;
        QString folder;
    } cases[] = {{f.acHandboker, prog + QStringLiteral("/HJELP/pdf/H\u00e5ndb\u00f8ker")},
                 {f.acRettledninger, prog + QStringLiteral("/HJELP/pdf/Rettledninger")}};
    for (const Case &c : cases) {
        messages.clear();
        c.action->trigger();
        ASSERT_EQ(messages.entries.size(), 1u) << c.folder.toStdString();
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Finner ingen veiledninger i mappen:\n") + c.folder))
            << messages.lastText().toStdString();
        EXPECT_FALSE(f.pmPdf->isVisible());
    }
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(Register, PrintsTheChecklistAndNotePadWithHeadingLinesAndFooter)
{
    if (!tb::test::haveProgram(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "pdftotext missing";
    RegisterSide f;
    selectName(f, QStringLiteral("Bakke nordre"));
    const QString pdf = tmp.path() + QStringLiteral("/sjekk.pdf");
    // Sends the printing to a file instead of a printer, and stays in force for both printouts,
    // until TearDown.
    tb::TextPrinter::setPdfRedirect(pdf);
    f.SkrivUtSjekk();
    QString text = pdfText(pdf);
    if (qEnvironmentVariableIsSet("TB_SHOW_PDF"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
    EXPECT_TRUE(text.contains(QStringLiteral("Utskrift av sjekkliste for Per Bakke"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[X] Skrevet ut sp\u00f8rreskjema")));
    EXPECT_TRUE(text.contains(QStringLiteral("[ ] Sendt faktura")));
    // Spacing in the extracted text depends on the page layout, so the parts of the footer may
    // stand one or more spaces apart. The time has a colon and the year four digits here, unlike
    // the log lines with 14.07 and 05.03.25.
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("Kari R\u00e5dgiver\\s+14:07\\s+05\\.03\\.2025\\s+Utskrift fra Tunbytte"))));
    // The exact lines behind the page.
    const QStringList lines = Sjekkliste::SjekklisteUtskrift(QStringLiteral("Per Bakke"), {QStringLiteral("A")}, {true},
                                                             QStringLiteral("Utskrift fra Tunbytte"))
                                  .texts();
    EXPECT_EQ(lines, (QStringList{"", "", "", "  Utskrift av sjekkliste for Per Bakke", "", "   [X] A", "", "", "", "",
                                  "   Kari R\u00e5dgiver        14:07  05.03.2025          Utskrift fra Tunbytte"}));
    EXPECT_FALSE(text.contains(QStringLiteral("Datautskrift")));

    f.SkrivUtHusk();
    text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Utskrift av huskelapp for Per Bakke")));
    EXPECT_TRUE(text.contains(QStringLiteral("Takst kommer i april")));
}

TB_GUI_TEST_MAIN()
