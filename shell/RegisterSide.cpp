/*
 * Shows the active cases as a page with a ribbon, a sorted list and a checklist panel for the
 * current row. The current row belongs to DM_TunbytteOversikt: a selection in the view is mapped
 * through the sort model and set there, and the change comes back through radByttet, which updates
 * view, panel and actions. FSynk and FFyller stop echoes on that path. Sort order and active case
 * number are kept in AktivBruker's attributes in memory until LagreAlt writes them. Showing
 * another page frees this one, so commands that do so save first and touch nothing afterwards.
 */
#include "RegisterSide.h"

#include "CaseTransfer.h"
#include "Paths.h"

#include "FileError.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "LaasSporsmal.h"
#include "MessageService.h"
#include "ReferenceTables.h"
#include "HjelpStarter.h"
#include "Datamappe.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "OmTunbytteDialog.h"
#include "Logg.h"
#include "OppdateringsSjekk.h"
#include "ChecklistPanel.h"
#include "Konvertering.h"
#include "SmaaRutiner.h"
#include "ArkivVindu.h"
#include "MineInnstillingerVindu.h"
#include "EndreLoggVindu.h"
#include "KontakterVindu.h"
#include "MalerVindu.h"
#include "SystemAdmVindu.h"
#include "Hovedvindu.h"
#include "TunbytteApplication.h"
#include "TunbytteInnlesing.h"

#include <QAction>
#include <QAbstractProxyModel>
#include <QActionEvent>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Felt = TunbytteOversikt::Felt;

// A static inside the function is made on first use, so it does not depend on the order in which
// other files' statics are set up. The reference lets SetAvsluttProgram assign through it.
std::function<void()> &avsluttProgram()
{
    static std::function<void()> f;
    return f;
}

// QCoreApplication::exit just tells the event loop to end; the code after the call still runs to
// its end.
void avsluttApplikasjon()
{
    if (avsluttProgram())
        avsluttProgram()();
    else
        QCoreApplication::exit(0);
}

// Gives the number a text begins with, 0 when it begins with none: "12 av 30" gives 12, "av 30"
// gives 0. Reading stops once n passes 100,000,000. Before a step n is at most that, so the result
// is at most 1,000,000,009, which fits an int, as does the difference of two results taken in
// lessThan.
int ledendeTall(const QString &s)
{
    int n = 0;
    for (QChar c : s) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
        if (n > 100000000)
            break;
    }
    return n;
}

// The bands over the list's column headers.
class BandHeader : public QWidget {
public:
    // The columns are logical numbers, so a band follows its columns when they are moved. It is
    // drawn as one piece from its leftmost to its rightmost visible column; the columns of a band
    // must therefore stand side by side.
    struct Band {
        QString caption;
        QList<int> columns;
    };

    BandHeader(QTreeView *view, QList<Band> bands, QWidget *parent)
        : QWidget(parent)
        , m_view(view)
        , m_bands(std::move(bands))
    {
        setObjectName(QStringLiteral("bandHeader"));
        QHeaderView *h = view->header();
        // The bands are painted from the header's geometry at that moment and store no positions.
        // Each of these signals must lead to a repaint, or the bands would stand out of line with
        // the captions after a resize or a sideways scroll.
        connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(h, &QHeaderView::geometriesChanged, this, [this] { update(); });
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }

    QSize sizeHint() const override { return QSize(100, m_view->header()->sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QHeaderView *h = m_view->header();
        const int x0 = m_view->frameWidth() + m_view->viewport()->x() - m_view->frameWidth();
        for (const Band &band : std::as_const(m_bands)) {
            // The start values mean that no visible column is found yet; if they are still there
            // after the loop, left > right and the band is left out. Columns at 0 (200 wide) and
            // 200 (150 wide) give left 0 and right 350.
            int left = INT_MAX, right = INT_MIN;
            for (int col : band.columns) {
                if (h->isSectionHidden(col))
                    continue;
                const int pos = h->sectionViewportPosition(col);
                left = std::min(left, pos);
                right = std::max(right, pos + h->sectionSize(col));
            }
            if (left > right)
                continue;
            QStyleOptionHeader opt;
            // Must come before the fields below: initFrom fills in the widget's whole rectangle,
            // which is then replaced by the band's.
            opt.initFrom(this);
            opt.rect = QRect(x0 + m_view->frameWidth() + left, 0, right - left, height());
            opt.text = band.caption;
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        }
    }

private:
    QTreeView *m_view;
    QList<Band> m_bands;
};

// The built-in images behind the Fusion style's standard icons, read at the
// ribbon's two sizes only: QStyle::standardIcon decodes every stored size,
// up to 128 px, which was most of the ribbon's cost on the first show.
// Null where the style or an icon theme may draw the icon otherwise, on a
// high-density screen (which wants the larger images), or where an image
// is missing.
QIcon innebygdRibbonIkon(const QStyle *style, QStyle::StandardPixmap sp)
{
    static const QHash<int, QString> filer = {
        {QStyle::SP_DialogCloseButton, QStringLiteral("standardbutton-close")},
        {QStyle::SP_FileIcon, QStringLiteral("file")},
        {QStyle::SP_DialogOpenButton, QStringLiteral("standardbutton-open")},
        {QStyle::SP_TrashIcon, QStringLiteral("trash")},
        {QStyle::SP_DirIcon, QStringLiteral("dirclosed")},
        {QStyle::SP_ArrowUp, QStringLiteral("up")},
        {QStyle::SP_ArrowDown, QStringLiteral("down")},
        {QStyle::SP_FileDialogContentsView, QStringLiteral("filecontents")},
        {QStyle::SP_FileDialogDetailedView, QStringLiteral("viewdetailed")},
        {QStyle::SP_FileDialogListView, QStringLiteral("viewlist")},
        {QStyle::SP_FileDialogInfoView, QStringLiteral("fileinfo")},
        {QStyle::SP_DialogHelpButton, QStringLiteral("standardbutton-help")},
        {QStyle::SP_FileDialogNewFolder, QStringLiteral("newdirectory")},
        {QStyle::SP_TitleBarContextHelpButton, QStringLiteral("titlebar-contexthelp")},
    };
    // An icon without an entry here, such as SP_DriveHDIcon, goes the slower way through
    // standardIcon in ribbonIkon.
    const auto fil = filer.constFind(int(sp));
    if (fil == filer.constEnd() || qstrcmp(style->metaObject()->className(), "QFusionStyle") != 0 ||
        !QIcon::themeName().isEmpty() || qApp->devicePixelRatio() != 1.0)
        return {};
    QIcon ikon;
    for (const char *side : {"-16.png", "-32.png"}) {
        const QPixmap p(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + *fil +
                        QLatin1String(side));
        // One missing size rejects the whole icon, so that no half-filled one is kept by
        // ribbonIkon.
        if (p.isNull())
            return {};
        ikon.addPixmap(p);
    }
    return ikon;
}

// A standard icon in the ribbon's two sizes; a small pixmap is scaled up so
// that every large button's caption sits at the same height.
QIcon ribbonIkon(const QStyle *style, QStyle::StandardPixmap sp)
{
    // Made once per style: the register is built anew each time it is shown.
    static QHash<QPair<QString, int>, QIcon> laget;
    // The style is part of the key because another style draws other icons; without it, the first
    // style's icons would be handed out after a change of style.
    const QPair<QString, int> nokkel(QString::fromLatin1(style->metaObject()->className()) + u'/' + style->name(),
                                     int(sp));
    if (const auto it = laget.constFind(nokkel); it != laget.constEnd())
        return *it;
    if (QIcon ikon = innebygdRibbonIkon(style, sp); !ikon.isNull()) {
        laget.insert(nokkel, ikon);
        return ikon;
    }
    const QIcon kilde = style->standardIcon(sp);
    QIcon ikon;
    for (int side : {16, 32}) {
        QPixmap p = kilde.pixmap(side, side);
        if (p.isNull())
            continue;
        // QIcon::pixmap may return less than asked for but does not enlarge. A 16 x 16 pixmap
        // asked for at 32 is scaled to 32 x 32; one that already fills one of the sides is left as
        // it is.
        if (p.width() < side && p.height() < side)
            p = p.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        ikon.addPixmap(p);
    }
    laget.insert(nokkel, ikon);
    return ikon;
}

// A ribbon button. A large one shows its caption under the icon, broken at
// the blank nearest the middle; a small one shows it beside the icon.
class RibbonKnapp : public QToolButton {
public:
    RibbonKnapp(QAction *a, bool stor, QWidget *parent)
        : QToolButton(parent)
        , m_stor(stor)
    {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setToolButtonStyle(stor ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        setIconSize(stor ? QSize(32, 32) : QSize(16, 16));
        setDefaultAction(a);
        // Small buttons stacked in a column all take the column's width, whatever the length of
        // their captions.
        if (!stor)
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        brytTekst();
    }

protected:
    void actionEvent(QActionEvent *e) override
    {
        QToolButton::actionEvent(e);
        brytTekst(); // the button takes the action's text again on every change
    }

private:
    void brytTekst()
    {
        if (!m_stor || !defaultAction())
            return;
        // Taken from the action and not from text(), which may already hold a line break from an
        // earlier call.
        QString t = defaultAction()->iconText();
        int best = -1;
        // "Se etter oppdatering" has 20 characters and blanks at 2 and 8; the middle is 10, so 8
        // wins and the caption breaks before "oppdatering". Of two blanks equally far from the
        // middle the first is kept.
        for (int i = 0; i < t.size(); ++i)
            if (t.at(i) == QLatin1Char(' ') && (best < 0 || std::abs(i - t.size() / 2) < std::abs(best - t.size() / 2)))
                best = i;
        if (best >= 0)
            t[best] = QLatin1Char('\n');
        else
            t += QLatin1Char('\n'); // one-line captions keep the icons in line
        if (text() != t)
            setText(t);
    }

    bool m_stor;
};

// A ribbon group: columns of buttons over the group's caption. A column of
// one action is a large button, a column of two or three small stacked ones.
QWidget *gruppe(QWidget *parent, const QString &caption, const QList<QList<QAction *>> &kolonner)
{
    // The ribbon's groups are made without a parent; fane() moves them into its content widget,
    // which then owns them. The buttons belong to the frame but the actions to the page, so one
    // action can have buttons in several groups.
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(2, 1, 2, 1);
    v->setSpacing(0);
    auto *h = new QHBoxLayout;
    h->setSpacing(1);
    for (const QList<QAction *> &kolonne : kolonner) {
        if (kolonne.size() == 1) {
            h->addWidget(new RibbonKnapp(kolonne.front(), true, frame));
            continue;
        }
        auto *k = new QVBoxLayout;
        k->setSpacing(0);
        for (QAction *a : kolonne)
            k->addWidget(new RibbonKnapp(a, false, frame));
        k->addStretch();
        h->addLayout(k);
    }
    v->addLayout(h, 1);
    auto *lbl = new QLabel(caption, frame);
    lbl->setAlignment(Qt::AlignCenter);
    QPalette pal = lbl->palette();
    pal.setColor(QPalette::WindowText, QColor(0x60, 0x60, 0x60));
    lbl->setPalette(pal);
    v->addWidget(lbl);
    return frame;
}

QScrollArea *fane(const QList<QWidget *> &grupper)
{
    // Made without a parent, since setWidget below hands it to the scroll area.
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(2, 2, 2, 0);
    h->setSpacing(2);
    for (QWidget *g : grupper) {
        g->setParent(w);
        h->addWidget(g);
        auto *sep = new QFrame(w);
        sep->setFrameShape(QFrame::VLine);
        sep->setFrameShadow(QFrame::Sunken);
        h->addWidget(sep);
    }
    h->addStretch();
    // A window narrower than the ribbon scrolls it (the ribbon grows by the
    // scroll bar's height then, see visRibbonRulle).
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the tab's width but not squeezed below its minimum size; from
    // that point the horizontal scroll bar appears. RibbonTrengerRulle compares the same minimum
    // width.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(w);
    return scroll;
}

// Whether two texts differ in no more than which digits they hold.
bool sammeForm(QStringView a, QStringView b)
{
    // Form() would turn two such texts into the same key, so a match lets InnholdsBredde reuse the
    // last row's number. "2024-0117" and "2025-0342" match; "9" and "10" do not, as their lengths
    // differ.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(a[i].isDigit() && b[i].isDigit()))
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

TunbytteSortModel::TunbytteSortModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Without dynamic sorting a changed source row keeps its place; the rows move when SetNokler
    // sorts, not while the user works in the list.
    setDynamicSortFilter(false);
}

void TunbytteSortModel::SetNokler(const std::vector<Nokkel> &nokler)
{
    FNokler = nokler;
    if (FNokler.empty()) {
        sort(-1); // the list's own order
    } else {
        // Drops the mapping made under the earlier keys, so that the rows are compared anew.
        // Column 0 in the sort call is a formality, since lessThan reads whole rows and not that
        // column.
        invalidate();
        sort(0, Qt::AscendingOrder); // lessThan applies every key and its direction
    }
}

bool TunbytteSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The cast relies on the source being a TunbytteOversikt, as byggListe sets it; another source
    // model would break it.
    const auto *dm = static_cast<const TunbytteOversikt *>(sourceModel());
    const auto &a = dm->Row(left.row());
    const auto &b = dm->Row(right.row());
    // The first key that tells the rows apart decides. With SelgersNavn ascending and
    // OpprettetDato descending, two rows of one seller compare equal on the name; for the newer
    // one c is 1 on the date, c > 0 holds, and it stands first.
    for (const Nokkel &k : FNokler) {
        int c = 0;
        switch (k.first) {
        case Felt::SelgersNavn:
            c = NorwegianCompare(a.SelgersNavn, b.SelgersNavn);
            break;
        case Felt::TunbytteNavn:
            c = NorwegianCompare(a.TunbytteNavn, b.TunbytteNavn);
            break;
        case Felt::OpprettetAv:
            c = NorwegianCompare(a.OpprettetAv, b.OpprettetAv);
            break;
        case Felt::TunbytteID:
            c = QString::compare(a.TunbytteID, b.TunbytteID);
            break;
        case Felt::OpprettetDato:
            // Built from "less than" alone: -1, 1, or 0 when neither date is before the other.
            c = a.OpprettetDato < b.OpprettetDato ? -1 : (b.OpprettetDato < a.OpprettetDato ? 1 : 0);
            break;
        case Felt::StatusAntall:
            c = ledendeTall(a.StatusAntall) - ledendeTall(b.StatusAntall);
            break;
        // A column without a comparison counts as equal and leaves the choice to the next key.
        default:
            break;
        }
        if (c != 0)
            return k.second == Qt::AscendingOrder ? c < 0 : c > 0;
    }
    // Rows equal in all keys keep the source's order, also under descending keys, so the same keys
    // give the same list each time.
    return left.row() < right.row();
}

QVariant TunbytteSortModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == Felt::StatusAntall)
        return QStringLiteral("Framdrift");
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------

TunbytteListeVisning::TunbytteListeVisning(QWidget *parent)
    : QTreeView(parent)
{}

void TunbytteListeVisning::SettDelbareKolonner(std::vector<std::pair<int, int>> andeler)
{
    // Pairs of logical column and share. The shares are weights and not pixels: 200, 200 and 150
    // give 4/11, 4/11 and 3/11 of the width the fixed columns leave.
    FAndeler = std::move(andeler);
    TilpassKolonner();
}

void TunbytteListeVisning::setModel(QAbstractItemModel *m)
{
    // Signals come from both the sorted view and its source, so both are let go here, while
    // model() and Liste() still give the old ones. Otherwise a replaced model would go on clearing
    // or updating the forms of the new one.
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    if (const QAbstractItemModel *liste = Liste())
        disconnect(liste, nullptr, this, nullptr);
    FTekstformer.clear();
    QTreeView::setModel(m);
    if (!m)
        return;
    // Other rows: the columns are read again when next fitted; a changed
    // row is read again at once.
    const auto glem = [this] { FTekstformer.clear(); };
    connect(m, &QAbstractItemModel::modelReset, this, glem);
    connect(m, &QAbstractItemModel::rowsInserted, this, glem);
    connect(m, &QAbstractItemModel::rowsRemoved, this, glem);
    // Connected to the source and not to the sorted view, since the forms are kept by source row.
    connect(Liste(), &QAbstractItemModel::dataChanged, this, &TunbytteListeVisning::RaderEndret);
}

const QAbstractItemModel *TunbytteListeVisning::Liste() const
{
    // The rows in the list's own order: the sorted view's source.
    const auto *sortert = qobject_cast<const QAbstractProxyModel *>(model());
    return sortert ? sortert->sourceModel() : model();
}

// Gives the view's item options and the widest digit in their font. A digit must be strictly wider
// to replace the one held, so in a font with equal digit widths it stays '0'.
TunbytteListeVisning::Maal TunbytteListeVisning::Maalestokk() const
{
    Maal maal;
    initViewItemOption(&maal.valg);
    const QFontMetrics fm(maal.valg.font);
    maal.siffer = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c)
        if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(maal.siffer))
            maal.siffer = QLatin1Char(c);
    return maal;
}

// Takes a row of the source, not the row's place on the screen.
QString TunbytteListeVisning::Tekst(int kolonne, int rad) const
{
    const QAbstractItemModel *liste = Liste();
    return liste->data(liste->index(rad, kolonne)).toString();
}

// Gives the number of the text's form and adds the form to t when it is new. If '8' is the widest
// digit, "12.05.2024" and "31.12.2023" both become "88.88.8888", so one measurement serves both.
// The numbers are given out in order and index both bredde and rader, so entries must not be taken
// out of those vectors.
int TunbytteListeVisning::Form(Tekstformer &t, int kolonne, int rad, const QString &tekst, const Maal &maal)
{
    // Digits count as the widest digit of the font.
    const QAbstractItemModel *liste = Liste();
    QString form = tekst;
    for (QChar &c : form)
        if (c.isDigit())
            c = maal.siffer;
    if (auto it = t.nummer.constFind(form); it != t.nummer.constEnd())
        return it.value();
    // A new form: the delegate measures this row, the form's digits added.
    const auto *sortert = qobject_cast<const QAbstractProxyModel *>(model());
    const QModelIndex k = liste->index(rad, kolonne);
    const QModelIndex i = sortert ? sortert->mapFromSource(k) : k;
    // The delegate needs an index of the view's own model, hence the mapping; a row the sorted
    // view does not have counts as 0 wide.
    const int hint = i.isValid() ? itemDelegateForIndex(i)->sizeHint(maal.valg, i).width() : 0;
    const QFontMetrics fm(maal.valg.font);
    const int nr = int(t.bredde.size());
    t.nummer.insert(form, nr);
    // The hint holds the delegate's margins for the real text; the difference between form and
    // text is put on top. A hint of 70 for a text of 60 whose form is 64 wide gives 74.
    t.bredde.push_back(hint + fm.horizontalAdvance(form) - fm.horizontalAdvance(tekst));
    // Starts at 0: the caller counts its own row, for a new form just as for a known one.
    t.rader.push_back(0);
    return nr;
}

void TunbytteListeVisning::RaderEndret(const QModelIndex &fra, const QModelIndex &til)
{
    // No column has been read yet, so there is nothing to correct; the first fitting reads the new
    // texts.
    if (FTekstformer.isEmpty())
        return;
    const Maal maal = Maalestokk();
    for (auto it = FTekstformer.begin(); it != FTekstformer.end(); ++it) {
        if (it.key() < fra.column() || it.key() > til.column())
            continue;
        Tekstformer &t = it.value();
        // Rows beyond those read have no form to correct, so the loop stops at the end of
        // formPaaRad.
        for (int r = fra.row(); r <= til.row() && r < int(t.formPaaRad.size()); ++r) {
            // The row leaves its old form before it is counted in the new. A form that falls to 0
            // rows stays in the table but no longer counts in InnholdsBredde, so a column can
            // become narrower again when its longest text goes. The columns themselves are not
            // resized until the next fitting.
            --t.rader[size_t(t.formPaaRad[size_t(r)])];
            const int nr = Form(t, it.key(), r, Tekst(it.key(), r), maal);
            ++t.rader[size_t(nr)];
            t.formPaaRad[size_t(r)] = nr;
        }
    }
}

// Gives the width of the column's widest text. The rows are read on the first call for a column;
// later calls just look through the forms, until the model reports a reset or added or removed
// rows. An empty list gives 0, and then the caption alone decides the column's width.
int TunbytteListeVisning::InnholdsBredde(int kolonne)
{
    auto it = FTekstformer.find(kolonne);
    if (it == FTekstformer.end()) {
        it = FTekstformer.insert(kolonne, {});
        Tekstformer &t = it.value();
        const Maal maal = Maalestokk();
        const int rader = Liste()->rowCount();
        t.formPaaRad.resize(size_t(rader));
        // Rows mostly have the form of the row before.
        QString forrige;
        int forrigeNr = -1;
        for (int r = 0; r < rader; ++r) {
            QString tekst = Tekst(kolonne, r);
            // Saves building a form and looking it up for a run of similar rows, such as dates.
            // The -1 sends the first row through Form, as there is no row before it.
            const int nr = forrigeNr >= 0 && sammeForm(tekst, forrige) ? forrigeNr : Form(t, kolonne, r, tekst, maal);
            ++t.rader[size_t(nr)];
            t.formPaaRad[size_t(r)] = nr;
            forrige = std::move(tekst);
            forrigeNr = nr;
        }
    }
    const Tekstformer &t = it.value();
    int bredde = 0;
    for (size_t nr = 0; nr < t.bredde.size(); ++nr)
        if (t.rader[nr] > 0)
            bredde = std::max(bredde, t.bredde[nr]);
    return bredde;
}

int TunbytteListeVisning::OverskriftBredde(int kolonne) const
{
    const QHeaderView *h = header();
    const QString tekst = model() ? model()->headerData(kolonne, Qt::Horizontal).toString() : QString();
    const QStyle *st = h->style();
    // The caption, its margins and room for the sort mark.
    return h->fontMetrics().horizontalAdvance(tekst) + 2 * st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) +
           st->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + 8;
}

// Fits the visible columns to the width of the view: those without a share get what their caption
// and content need, the rest is divided among those with one. Hidden columns take no part. It runs
// on every resize, so it depends on InnholdsBredde not reading the rows each time.
void TunbytteListeVisning::TilpassKolonner()
{
    QHeaderView *h = header();
    // A hidden list is fitted when shown: Qt resizes it first.
    if (!model() || FAndeler.empty() || !window()->isVisible())
        return;
    const auto delbar = [this](int k) {
        return std::any_of(FAndeler.begin(), FAndeler.end(), [k](const auto &a) { return a.first == k; });
    };
    // The fixed columns as wide as their caption and content.
    int rom = viewport()->width();
    for (int k = 0; k < h->count(); ++k) {
        if (h->isSectionHidden(k) || delbar(k))
            continue;
        const int b = std::max(OverskriftBredde(k), InnholdsBredde(k));
        h->resizeSection(k, b);
        rom -= b;
    }
    // The others share what is left by their shares, none below its caption.
    std::vector<std::pair<int, int>> igjen;
    for (const auto &a : FAndeler)
        if (!h->isSectionHidden(a.first))
            igjen.push_back(a);
    std::vector<std::pair<int, int>> bredder;
    bool endret = true;
    // A column whose share is narrower than its caption is fixed at the caption and taken out, and
    // the rest is divided anew, as others may now fall short. With 300 left, shares 200, 200, 150
    // and captions 90, 120, 100: the second gets 109 and is fixed at 120; of the 180 left the
    // third gets 77 and is fixed at 100; the first gets 80 and is fixed at 90. That makes 310, so
    // the list scrolls sideways. Each new round has one column fewer, so the loop ends.
    while (endret && !igjen.empty()) {
        endret = false;
        int sum = 0;
        for (const auto &a : igjen)
            sum += a.second;
        for (auto it = igjen.begin(); it != igjen.end(); ++it) {
            const int minst = OverskriftBredde(it->first);
            // A negative rest counts as 0, so all the remaining columns end at their captions;
            // qint64 keeps the product from overflowing.
            if (sum <= 0 || qint64(std::max(rom, 0)) * it->second / sum < minst) {
                bredder.emplace_back(it->first, minst);
                rom -= minst;
                // The erase makes the iterator invalid, so the inner loop must be left before it
                // is used again.
                igjen.erase(it);
                endret = true;
                break;
            }
        }
    }
    // Columns still here passed the loop with a sum above 0, so the division below cannot be by
    // zero.
    int sum = 0;
    for (const auto &a : igjen)
        sum += a.second;
    int fordelt = 0;
    for (size_t i = 0; i < igjen.size(); ++i) {
        // The last column takes what is left over, so that rounding down loses no pixels: 400
        // shared by 200, 200 and 150 gives 145, 145 and 110.
        const int b = i + 1 == igjen.size() ? rom - fordelt : int(qint64(rom) * igjen[i].second / sum);
        bredder.emplace_back(igjen[i].first, b);
        fordelt += b;
    }
    for (const auto &[k, b] : bredder)
        h->resizeSection(k, b);
}

void TunbytteListeVisning::resizeEvent(QResizeEvent *e)
{
    // The base class comes first, so that the columns are fitted to the new width and not the old.
    QTreeView::resizeEvent(e);
    TilpassKolonner();
}

bool TunbytteListeVisning::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        // A cell cut short shows its whole text; one shown whole, nothing.
        const auto *he = static_cast<QHelpEvent *>(e);
        const QModelIndex i = indexAt(he->pos());
        const QString tekst = i.isValid() ? i.data().toString() : QString();
        const QRect celle = visualRect(i);
        // The delegate draws the text with this margin on both sides, so a cell can cut its text
        // even when the bare text would fit.
        const int behov = viewport()->fontMetrics().horizontalAdvance(tekst) +
                          2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        if (!tekst.isEmpty() && behov > celle.width())
            QToolTip::showText(he->globalPos(), tekst, viewport(), celle);
        else
            QToolTip::hideText();
        // Handled here in both cases; the base class would go on to show the model's own tool tip.
        return true;
    }
    return QTreeView::viewportEvent(e);
}

void TunbytteListeVisning::keyboardSearch(const QString &search)
{
    if (search.isEmpty() || !model() || model()->rowCount() == 0)
        return;
    // A pause longer than the system's input interval starts a new search text. Typing "b" and "r"
    // quickly searches for "br"; with a pause between, for "b" and then "r".
    if (!FSidenSist.isValid() || FSidenSist.elapsed() > QApplication::keyboardInputInterval())
        FSok.clear();
    FSidenSist.start();
    FSok += search;

    // A new search starts at the top; typing on refines from the row found.
    const int rows = model()->rowCount();
    // FSok is longer than search just when letters were added to an earlier text. The current row
    // is then tried first, so it stays current if it still fits.
    const int start = FSok.size() > search.size() && currentIndex().isValid() ? currentIndex().row() : 0;
    for (int i = 0; i < rows; ++i) {
        // Goes round past the end: with 5 rows and start 3 the order is 3, 4, 0, 1, 2. If no row
        // fits, the current one stays.
        const int row = (start + i) % rows;
        const QModelIndex idx = model()->index(row, Felt::TunbytteNavn);
        if (idx.data().toString().startsWith(FSok, Qt::CaseInsensitive)) {
            setCurrentIndex(idx);
            scrollTo(idx);
            return;
        }
    }
}

// ---------------------------------------------------------------------------

const std::vector<std::pair<QString, int>> &RegisterSide::SorteringsNokler()
{
    // Pairs the name of a user attribute with the column it sorts. When a saved sorting is read
    // back, the order of this table is the order of the keys. A changed name would lose the
    // sorting users have saved under the old one.
    static const std::vector<std::pair<QString, int>> nokler = {
        {QStringLiteral("TBO.SorteringTunbyttenavn"), Felt::TunbytteNavn},
        {QStringLiteral("TBO.SorteringESelgersnavn"), Felt::SelgersNavn},
        {QStringLiteral("TBO.SorteringETunbytteID"), Felt::TunbytteID},
        {QStringLiteral("TBO.SorteringEOpprettetav"), Felt::OpprettetAv},
        {QStringLiteral("TBO.SorteringEOpprettetdato"), Felt::OpprettetDato},
        {QStringLiteral("TBO.SorteringETunbytteFramdrift"), Felt::StatusAntall},
    };
    return nokler;
}

void RegisterSide::SetAvsluttProgram(std::function<void()> f)
{
    avsluttProgram() = std::move(f);
}

RegisterSide::RegisterSide(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KTR_frmMain"));
    setWindowTitle(QStringLiteral("Tunbytte  |  Administering av tunbytter"));
    resize(1100, 660);
    // The page makes a list of its own when there is none; FEgenListe remembers this, so that the
    // destructor deletes that list but leaves a shared one alone.
    if (!DM_TunbytteOversikt) {
        FEgenListe = new TunbytteOversikt;
        DM_TunbytteOversikt = FEgenListe;
    }
    // The cases are read while the window builds itself.
    TunbytteInnlesing innlesing;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    byggRibbon();
    layout->addWidget(ribbon);

    auto *bar = new QWidget(this);
    auto *bl = new QHBoxLayout(bar);
    bl->setContentsMargins(8, 4, 8, 4);
    lblOversikt = new QLabel(QStringLiteral("Oversikt over alle tunbytter"), bar);
    QFont f = lblOversikt->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    lblOversikt->setFont(f);
    lblOversikt->installEventFilter(this);
    lblAntall = new QLabel(bar);
    lblAntall->setObjectName(QStringLiteral("lblAntall"));
    lblAntall->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblAntall->hide();
    cbVisSjekkliste = new QCheckBox(QStringLiteral("Vis sjekkliste"), bar);
    cbVisSjekkliste->setChecked(true);
    bl->addWidget(lblOversikt);
    bl->addWidget(lblAntall);
    bl->addStretch();
    bl->addWidget(cbVisSjekkliste);
    layout->addWidget(bar);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);
    auto *listeSide = new QWidget(splitter);
    byggListe(listeSide);
    panSjekkliste = new SjekklistePanel(splitter);
    // The same lower limit as in the places that compute FPanelBredde, so a stored width can be
    // shown as it is.
    panSjekkliste->setMinimumWidth(30);
    // When the window grows, the list takes the extra width and the panel keeps its own.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    settPanelBredde();

    connect(cbVisSjekkliste, &QCheckBox::toggled, this, [this] { JusterVindu(); });
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        // A hidden panel has size 0 in the splitter, which must not replace the remembered width.
        if (panSjekkliste->isVisible())
            FPanelBredde = std::max(30, splitter->sizes().value(1));
    });
    // A saved checklist can change the progress in the list. SetCheckStatus is given no folder, so
    // it is called just when the saved one is the current row's.
    connect(panSjekkliste, &SjekklistePanel::lagret, this, [this](const QString &katalog) {
        if (DM_TunbytteOversikt && DM_TunbytteOversikt->Current().TunbytteKatalog == katalog)
            DM_TunbytteOversikt->SetCheckStatus();
    });
    connect(DM_TunbytteOversikt, &TunbytteOversikt::currentRowChanged, this, &RegisterSide::radByttet);
    connect(DM_TunbytteOversikt, &QAbstractItemModel::rowsRemoved, this, [this] { OppdaterHandlinger(); });

    // The order matters: the user's attributes must be read before visAktiveTunbytter takes the
    // sort keys from them, and the list must be filled before the checklist of its current row is
    // fetched. If a step throws, the later ones are skipped.
    tb::guarded([this, &innlesing] {
        // 1. The user folder and the user's attributes.
        tb::fs::mkpath(AktivBruker->GetBrukerSti());
        AktivBruker->HentBrukerAttributter();
        // 2. The active case, read again from its folder.
        AktivtTunbytte->HentTunbytteAttributter();
        // 3. The list; 4. the checklist of its current row.
        FFyller = true;
        // Clears the flag also when Fullfor throws; left set, it would make radByttet ignore every
        // later change of row.
        const auto fylt = qScopeGuard([this] { FFyller = false; });
        innlesing.Fullfor(*DM_TunbytteOversikt);
        // Cleared before the rows are shown, so that a change of row from here on is handled in
        // the ordinary way.
        FFyller = false;
        visAktiveTunbytter();
        HentHuskOgCheck();
        // 5. The window preferences.
        lesPreferanser();
    });
    OppdaterHandlinger();
}

RegisterSide::~RegisterSide()
{
    // A shared list lives on after the page; its signals must not reach a page that is being taken
    // down.
    if (DM_TunbytteOversikt)
        disconnect(DM_TunbytteOversikt, nullptr, this, nullptr);
    if (FEgenListe) {
        // Taken down from the outside in: the view lets go of the sort model, the sort model goes
        // before the list it reads, and the list goes last. Left to the parent, the sort model
        // would be deleted after its source.
        tlTunbytter->setModel(nullptr);
        delete FSortModel;
        FSortModel = nullptr;
        delete FEgenListe;
    }
}

void RegisterSide::byggRibbon()
{
    // Makes an action from a page method without parameters and runs it inside tb::guarded, so the
    // commands need no such wrapping of their own. The page owns the action.
    auto lag = [this](const QString &text, const QString &name, QStyle::StandardPixmap icon, auto slot) {
        auto *a = new QAction(ribbonIkon(style(), icon), text, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, slot] { tb::guarded([this, slot] { (this->*slot)(); }); });
        return a;
    };
    auto senere = [this](const QString &text, const QString &name, QStyle::StandardPixmap icon) {
        auto *a = new QAction(ribbonIkon(style(), icon), text, this);
        a->setObjectName(name);
        a->setEnabled(false);
        a->setToolTip(text + QStringLiteral(" (ikke tilgjengelig i denne versjonen)"));
        return a;
    };

    acAvslutt = lag(QStringLiteral("Avslutt"), QStringLiteral("acAvslutt"), QStyle::SP_DialogCloseButton,
                    &RegisterSide::Avslutt);
    acNyttTunbytte = lag(QStringLiteral("Nytt tunbytte"), QStringLiteral("acNyttTunbytte"), QStyle::SP_FileIcon,
                         &RegisterSide::NyttTunbytte);
    acFortsette = lag(QStringLiteral("Fortsette tunbytte"), QStringLiteral("acFortsette"), QStyle::SP_DialogOpenButton,
                      &RegisterSide::FortsetteTunbytte);
    acSlette = lag(QStringLiteral("Slette tunbyttet"), QStringLiteral("acSlette"), QStyle::SP_TrashIcon,
                   &RegisterSide::SletteTunbytte);
    acArkiv = lag(QStringLiteral("Arkiv"), QStringLiteral("acArkiv"), QStyle::SP_DirIcon, &RegisterSide::Arkiv);
    acArkiver = lag(QStringLiteral("Arkiver tunbytte"), QStringLiteral("acArkiver"), QStyle::SP_DriveHDIcon,
                    &RegisterSide::ArkiverTunbytte);
    acEksportere = lag(QStringLiteral("Eksportere tunbytte"), QStringLiteral("acEksportere"), QStyle::SP_ArrowUp,
                       &RegisterSide::EksportereTunbytte);
    acImportere = lag(QStringLiteral("Importere tunbytte"), QStringLiteral("acImportere"), QStyle::SP_ArrowDown,
                      &RegisterSide::ImportereTunbytte);
    acMineKontakter = lag(QStringLiteral("Mine kontakter"), QStringLiteral("acMineKontakter"),
                          QStyle::SP_FileDialogContentsView, &RegisterSide::MineKontakter);
    acLoggBruker = lag(QStringLiteral("Logg for bruker"), QStringLiteral("acLoggBruker"),
                       QStyle::SP_FileDialogDetailedView, &RegisterSide::LoggForBruker);
    acLoggTunbytte = lag(QStringLiteral("Logg for tunbyttet"), QStringLiteral("acLoggTunbytte"),
                         QStyle::SP_FileDialogListView, &RegisterSide::LoggForTunbyttet);
    acLoggRavnlys = lag(QStringLiteral("Logg for Ravnlys"), QStringLiteral("acLoggRavnlys"),
                        QStyle::SP_FileDialogInfoView, &RegisterSide::LoggForRavnlys);
    acOppdatering = lag(QStringLiteral("Se etter oppdatering"), QStringLiteral("acOppdatering"),
                        QStyle::SP_BrowserReload, &RegisterSide::SeEtterOppdatering);
    acBiblioteket = new QAction(ribbonIkon(style(), QStyle::SP_DirOpenIcon), QStringLiteral("Biblioteket"), this);
    acBiblioteket->setObjectName(QStringLiteral("acBiblioteket"));
    acVeiledning =
        new QAction(ribbonIkon(style(), QStyle::SP_DialogHelpButton), QStringLiteral("Tunbytteveiledning"), this);
    acVeiledning->setObjectName(QStringLiteral("acVeiledning"));
    acOmProgrammet = lag(QStringLiteral("Om programmet"), QStringLiteral("acOmProgrammet"),
                         QStyle::SP_MessageBoxInformation, &RegisterSide::OmProgrammet);
    acMaler =
        lag(QStringLiteral("Maler"), QStringLiteral("acMaler"), QStyle::SP_FileDialogNewFolder, &RegisterSide::Maler);
    acMineInnstillinger = lag(QStringLiteral("Mine innstillinger"), QStringLiteral("acMineInnstillinger"),
                              QStyle::SP_ComputerIcon, &RegisterSide::MineInnstillinger);
    acSystemoppsett = lag(QStringLiteral("Systemoppsett"), QStringLiteral("acSystemoppsett"), QStyle::SP_DesktopIcon,
                          &RegisterSide::Systemoppsett);
    acHjelpBruk =
        new QAction(ribbonIkon(style(), QStyle::SP_TitleBarContextHelpButton), QStringLiteral("Hjelp (bruk)"), this);
    acHjelpBruk->setObjectName(QStringLiteral("acHjelpBruk"));
    acRettledninger =
        new QAction(ribbonIkon(style(), QStyle::SP_FileDialogStart), QStringLiteral("Rettledninger"), this);
    acRettledninger->setObjectName(QStringLiteral("acRettledninger"));
    acHandboker =
        new QAction(ribbonIkon(style(), QStyle::SP_FileDialogEnd), QStringLiteral("H\u00e5ndb\u00f8ker"), this);
    acHandboker->setObjectName(QStringLiteral("acHandboker"));

    pmBiblioteket = new QMenu(this);
    pmBiblioteket->setObjectName(QStringLiteral("pmBiblioteket"));
    const std::pair<const char16_t *, const char16_t *> bibliotek[] = {
        {u"Tunbytteveiledning", u"Tunbytteveiledning.htm"},
        {u"Lover", u"Ressurser p\u00e5 Internett/Lovdata.htm"},
        {u"Ord og Uttrykk", u"Ord og uttrykk\\Ord og uttrykk.htm"},
        {u"Ressurser p\u00e5 internett", u"Ressurser p\u00e5 Internett\\Ressurser p\u00e5 Internett.htm"},
        {u"Rundskriv", u"Ressurser p\u00e5 Internett\\Rundskriv.htm"},
    };
    for (const auto &[item, emne] : bibliotek) {
        // The function runs long after this loop, so it carries its own copy of the topic.
        const QString topic = QString::fromUtf16(emne);
        pmBiblioteket->addAction(QString::fromUtf16(item), this, [topic] { FileUtils::Hjelp(topic); });
    }
    pmPdf = new QMenu(this);
    pmPdf->setObjectName(QStringLiteral("pmPdf"));

    // These five open a menu or call a function with arguments, so they are connected here and not
    // made with lag.
    connect(acBiblioteket, &QAction::triggered, this, [this] { visMeny(pmBiblioteket, 45); });
    connect(acVeiledning, &QAction::triggered, this, [] { FileUtils::Hjelp(QString()); });
    connect(acHjelpBruk, &QAction::triggered, this,
            [] { FileUtils::Hjelp(QStringLiteral("Administrering av tunbytter/Administrering av tunbytter.htm")); });
    connect(acHandboker, &QAction::triggered, this, [this] { visPdfMeny(true); });
    connect(acRettledninger, &QAction::triggered, this, [this] { visPdfMeny(false); });

    ribbon = new QTabWidget(this);
    ribbon->setObjectName(QStringLiteral("ribbon"));
    ribbon->setDocumentMode(true);
    // Some actions stand in more than one tab, such as acOppdatering in "Hjem" and "Hjelp".
    // Enabling or disabling the action changes all its buttons at once.
    ribbon->addTab(
        fane({gruppe(nullptr, QStringLiteral("Fil"), {{acAvslutt}}),
              gruppe(nullptr, QStringLiteral("Tunbytte"),
                     {{acNyttTunbytte}, {acFortsette}, {acSlette, acArkiv, acArkiver}, {acEksportere, acImportere}}),
              gruppe(nullptr, QStringLiteral("Kontakter"), {{acMineKontakter}}),
              gruppe(nullptr, QStringLiteral("Logger"), {{acLoggBruker, acLoggTunbytte, acLoggRavnlys}}),
              gruppe(nullptr, QStringLiteral("Hjelp"),
                     {{acOppdatering}, {acBiblioteket, acVeiledning, acOmProgrammet}})}),
        QStringLiteral("Hjem"));
    ribbon->addTab(fane({gruppe(nullptr, QStringLiteral("Maler for kontoret"), {{acMaler}}),
                         gruppe(nullptr, QStringLiteral("Oppsett"), {{acMineInnstillinger}, {acSystemoppsett}})}),
                   QStringLiteral("Innstillinger"));
    ribbon->addTab(
        fane({gruppe(nullptr, QStringLiteral("Generell hjelp"), {{acBiblioteket, acVeiledning, acHjelpBruk}}),
              gruppe(nullptr, QStringLiteral("Oppslagsverk"), {{acRettledninger}, {acHandboker}}),
              gruppe(nullptr, QStringLiteral("Om systemet"), {{acOppdatering}, {acOmProgrammet}})}),
        QStringLiteral("Hjelp"));
    visRibbonRulle();
}

bool RegisterSide::RibbonTrengerRulle() const
{
    // All tabs are tested and not just the current one, so the ribbon keeps its height when the
    // user changes tab. The casts rely on each page being a scroll area from fane().
    for (int i = 0; i < ribbon->count(); ++i) {
        const auto *scroll = static_cast<const QScrollArea *>(ribbon->widget(i));
        if (scroll->widget()->minimumSizeHint().width() > ribbon->width())
            return true;
    }
    return false;
}

// Sets the height by the tallest tab, with room for the scroll bar when a tab needs one. A tab bar
// of 24, content of 90 and a scroll bar of 16 give 114 without scrolling and 130 with it; without
// the extra room the bar would cover the group captions.
void RegisterSide::visRibbonRulle()
{
    int innhold = 0;
    for (int i = 0; i < ribbon->count(); ++i)
        innhold = std::max(innhold, static_cast<QScrollArea *>(ribbon->widget(i))->widget()->sizeHint().height());
    const int rulle = RibbonTrengerRulle() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    ribbon->setFixedHeight(ribbon->tabBar()->sizeHint().height() + innhold + rulle);
}

void RegisterSide::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    visRibbonRulle();
}

void RegisterSide::byggListe(QWidget *parent)
{
    auto *v = new QVBoxLayout(parent);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    tlTunbytter = new TunbytteListeVisning(parent);
    tlTunbytter->setObjectName(QStringLiteral("tlTunbytter"));
    FSortModel = new TunbytteSortModel(this);
    FSortModel->setSourceModel(DM_TunbytteOversikt);
    tlTunbytter->setModel(FSortModel);
    tlTunbytter->setRootIsDecorated(false);
    tlTunbytter->setItemsExpandable(false);
    // Lets the view measure one row and use its height for all, which a long list needs to open
    // quickly.
    tlTunbytter->setUniformRowHeights(true);
    tlTunbytter->setAlternatingRowColors(true);
    tlTunbytter->setSelectionMode(QAbstractItemView::SingleSelection);
    tlTunbytter->setSelectionBehavior(QAbstractItemView::SelectRows);
    tlTunbytter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tlTunbytter->setAllColumnsShowFocus(true);

    QHeaderView *h = tlTunbytter->header();
    h->setSectionsMovable(false);
    h->setSectionsClickable(true);
    // TilpassKolonner sets the widths itself; a stretched last column would take width it has
    // already given out.
    h->setStretchLastSection(false);
    h->setSortIndicatorShown(true);
    h->setSortIndicator(-1, Qt::AscendingOrder);
    // Changes the place on the screen only; the logical column numbers used in the rest of the
    // code stay the same.
    h->moveSection(h->visualIndex(Felt::TunbytteNavn), 0);
    const std::pair<int, int> bredder[] = {
        {Felt::TunbytteNavn, 200}, {Felt::SelgersNavn, 200},   {Felt::TunbytteID, 100},  {Felt::TunbytteKatalog, 100},
        {Felt::OpprettetAv, 150},  {Felt::OpprettetDato, 100}, {Felt::StatusAntall, 100}};
    // Starting widths, in force until the window is visible and TilpassKolonner does its first
    // fitting.
    for (const auto &[kol, b] : bredder)
        h->resizeSection(kol, b);
    h->setSectionHidden(Felt::TunbytteKatalog, true);
    h->setSectionHidden(Felt::StatusTekst, true);
    // The names give room on a narrow screen (cut short, whole as a tip) and
    // take it on a wide one; the case number, date and progress stay whole.
    tlTunbytter->SettDelbareKolonner({{Felt::TunbytteNavn, 200}, {Felt::SelgersNavn, 200}, {Felt::OpprettetAv, 150}});

    auto *band = new BandHeader(tlTunbytter,
                                 {{QStringLiteral("Info om tunbyttet"),
                                   {Felt::TunbytteNavn, Felt::SelgersNavn, Felt::TunbytteID, Felt::TunbytteKatalog}},
                                  {QStringLiteral("Adm."), {Felt::OpprettetAv, Felt::OpprettetDato}},
                                  {QStringLiteral("Status"), {Felt::StatusAntall}}},
                                 parent);
    v->addWidget(band);
    v->addWidget(tlTunbytter, 1);

    // The selection model exists from setModel on and is replaced by a new one if the model is set
    // again, so the connections below must come after it and be made anew in that case.
    connect(h, &QHeaderView::sectionClicked, this, &RegisterSide::overskriftKlikket);
    connect(tlTunbytter->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // While FSynk is set the selection is being moved by visRad to match the list;
                // passing it on would send the list's own change back to it.
                if (FSynk || !current.isValid())
                    return;
                // The view counts rows in sorted order, the list in its own: when the top row on
                // screen is the list's row 7, 7 is what must be set.
                DM_TunbytteOversikt->SetCurrentRow(FSortModel->mapToSource(current).row());
            });
    connect(tlTunbytter, &QTreeView::doubleClicked, this, [this] {
        if (acFortsette->isEnabled())
            acFortsette->trigger();
    });
}

// ---------------------------------------------------------------------------

void RegisterSide::radByttet(int)
{
    // During the first fill the constructor shows the row and fetches the checklist itself
    // afterwards; doing it here too would read files for rows passed on the way.
    if (FFyller)
        return;
    visRad();
    tb::guarded([this] { HentHuskOgCheck(); });
    OppdaterHandlinger();
}

void RegisterSide::visRad()
{
    // Moves the view to the list's current row; a row below 0 clears the selection. It is also
    // called after sorting, since the row then has another place and must be scrolled into sight.
    // setCurrentIndex sends its signal before it returns, so a plain flag is enough to hold the
    // echo back.
    FSynk = true;
    const int row = DM_TunbytteOversikt->CurrentRow();
    if (row < 0) {
        tlTunbytter->setCurrentIndex(QModelIndex());
    } else {
        const QModelIndex idx = FSortModel->mapFromSource(DM_TunbytteOversikt->index(row, Felt::TunbytteNavn));
        tlTunbytter->setCurrentIndex(idx);
        tlTunbytter->scrollTo(idx);
    }
    FSynk = false;
}

bool RegisterSide::HarAktivRad() const
{
    return DM_TunbytteOversikt && DM_TunbytteOversikt->RecordCount() > 0 && DM_TunbytteOversikt->CurrentRow() >= 0;
}

void RegisterSide::OppdaterHandlinger()
{
    const bool rad = HarAktivRad();
    for (QAction *a : {acFortsette, acSlette, acArkiver, acLoggTunbytte, acEksportere})
        a->setEnabled(rad);
    // New cases come with the document choice; the search service's log
    // with its own window.
    acNyttTunbytte->setEnabled(bool(nyttTunbytteValg()));
    acLoggRavnlys->setEnabled(bool(ravnlysLogg()));
}

void RegisterSide::HentAktiveTunbytter()
{
    DM_TunbytteOversikt->HentTunbytteOversikt();
    visAktiveTunbytter();
}

void RegisterSide::visAktiveTunbytter()
{
    // Sorting comes first, so that the current row is looked up and scrolled to in its final
    // place.
    SettSortering();
    // When the active case is not in the list, the last row in the list's own order is taken: 12
    // rows give row 11. An empty list gives -1, which visRad treats as no row.
    if (!DM_TunbytteOversikt->LocateKatalog(KvernloKonstanter->GetCurrTunbytteDir()))
        DM_TunbytteOversikt->SetCurrentRow(DM_TunbytteOversikt->RecordCount() - 1);
    visRad();
    OppdaterHandlinger();
    if (tlTunbytter)
        tlTunbytter->TilpassKolonner();
}

void RegisterSide::SettSortering()
{
    std::vector<TunbytteSortModel::Nokkel> nokler;
    for (const auto &[key, kol] : SorteringsNokler()) {
        const QString v = AktivBruker->BrukerAttributter.value(key);
        // An attribute that is missing or "soNone" gives no key. Of the other values, all but
        // "soAscending" sort descending.
        if (v.isEmpty() || v == QLatin1String("soNone"))
            continue;
        nokler.emplace_back(kol, v == QLatin1String("soAscending") ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    FSortModel->SetNokler(nokler);
    visSorteringsmerke();
    visRad();
}

void RegisterSide::LagreSortering()
{
    // All six attributes are written, with "soNone" for columns outside the sorting, so that no
    // key from an earlier session comes back. This changes the attributes in memory; LagreAlt puts
    // them in the file.
    for (const auto &[key, kol] : SorteringsNokler()) {
        QString v = QStringLiteral("soNone");
        for (const auto &n : FSortModel->Nokler())
            if (n.first == kol)
                v = n.second == Qt::AscendingOrder ? QStringLiteral("soAscending") : QStringLiteral("soDescending");
        AktivBruker->BrukerAttributter.setValue(key, v);
    }
}

// A plain click sorts by that column alone and turns the direction when it is already the single
// key. Shift adds the column as the last key or turns it in its place; Ctrl takes it out. With the
// name as key, Shift-click on the date gives name then date, and Ctrl-click on the name then
// leaves the date alone.
void RegisterSide::overskriftKlikket(int kolonne)
{
    if (kolonne == Felt::TunbytteKatalog || kolonne == Felt::StatusTekst)
        return;
    // A copy: it and the changes below work on this one, and the sort model sees nothing until
    // SetNokler.
    auto nokler = FSortModel->Nokler();
    const Qt::KeyboardModifiers mod = QApplication::keyboardModifiers();
    auto it = std::find_if(nokler.begin(), nokler.end(), [kolonne](const auto &n) { return n.first == kolonne; });
    auto snu = [](Qt::SortOrder o) { return o == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder; };
    if (mod & Qt::ControlModifier) {
        if (it != nokler.end())
            nokler.erase(it);
    } else if (mod & Qt::ShiftModifier) {
        if (it != nokler.end())
            it->second = snu(it->second);
        else
            nokler.emplace_back(kolonne, Qt::AscendingOrder);
    } else {
        // Found before the assignment below, which makes it invalid. With several keys a plain
        // click starts at ascending, even on a column among them.
        const Qt::SortOrder o = (nokler.size() == 1 && it != nokler.end()) ? snu(it->second) : Qt::AscendingOrder;
        nokler = {{kolonne, o}};
    }
    FSortModel->SetNokler(nokler);
    visSorteringsmerke();
    visRad();
}

void RegisterSide::visSorteringsmerke()
{
    // The header has room for one mark, so it shows the first key; further keys sort without a
    // mark.
    QHeaderView *h = tlTunbytter->header();
    const auto &nokler = FSortModel->Nokler();
    if (nokler.empty())
        h->setSortIndicator(-1, Qt::AscendingOrder);
    else
        h->setSortIndicator(nokler.front().first, nokler.front().second);
}

// ---------------------------------------------------------------------------

void RegisterSide::HentHuskOgCheck()
{
    const auto rad = DM_TunbytteOversikt->Current();
    // Without a current row the panel gets an empty folder, so that it does not go on showing a
    // case that has left the list.
    panSjekkliste->Hent(HarAktivRad() ? rad.TunbytteKatalog : QString(), rad.SelgersNavn);
}

void RegisterSide::LagreHuskOgCheck()
{
    // Without a current row there is no case the panel's content could belong to.
    if (HarAktivRad())
        panSjekkliste->Lagre();
}

void RegisterSide::SkrivUtSjekk()
{
    panSjekkliste->SkrivUtSjekk();
}

void RegisterSide::SkrivUtHusk()
{
    panSjekkliste->SkrivUtHusk();
}

QString RegisterSide::preferanseFil() const
{
    return tb::fs::join(AktivBruker->GetBrukerSti(), QStringLiteral("Preferanser.txt"));
}

void RegisterSide::lesPreferanser()
{
    const QString fil = preferanseFil();
    // A missing file is normal and leaves the defaults in force. One that exists but cannot be
    // read throws, and the lines below are skipped.
    if (tb::fs::isFile(fil) && !Preferanser.load(fil))
        throw tb::EFileError(fil);
    cbVisSjekkliste->setChecked(StrToBoolDefTrue(Preferanser.value(QStringLiteral("VisSjekkliste"))));
    JusterVindu();
    // LagreAlt stores the list's and the panel's widths as a pair, such as "820;280". Just the
    // panel's is used, held to at least 30; the list takes whatever is left.
    const QString bredde = Preferanser.value(QStringLiteral("KTR_frmMain_Bredde"));
    if (!bredde.isEmpty())
        FPanelBredde = std::max(30, myStrToInt(ItemPart(bredde, 1), 250));
    settPanelBredde();
}

void RegisterSide::settPanelBredde()
{
    const QList<int> sizes = splitter->sizes();
    // Before the first layout the sizes can add up to less than the splitter's width, so the
    // larger of the two is shared out. A total of 1000 and a panel of 250 give 750 and 250; the
    // max below keeps the list from going negative in a narrow window.
    const int total = std::max(sizes.value(0) + sizes.value(1), splitter->width());
    splitter->setSizes({std::max(0, total - FPanelBredde), FPanelBredde});
}

void RegisterSide::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Done on the first showing only, so that a width the user has dragged since is kept. FVist
    // also tells JusterVindu that the splitter's sizes can be relied on.
    if (!FVist) {
        FVist = true;
        settPanelBredde(); // the splitter has its real width only now
    }
}

void RegisterSide::JusterVindu()
{
    // The width the panel had when last shown is kept while it is hidden.
    if (panSjekkliste->isVisible() && FVist)
        FPanelBredde = std::max(30, splitter->sizes().value(1));
    // Must come after the width is read: a hidden panel has size 0.
    panSjekkliste->setVisible(cbVisSjekkliste->isChecked());
    // isVisibleTo asks whether the panel would show along with the page; isVisible would be false
    // while the page itself is hidden.
    if (panSjekkliste->isVisibleTo(this) && FVist)
        settPanelBredde();
}

int RegisterSide::PanelBredde() const
{
    return panSjekkliste->isVisible() ? std::max(30, splitter->sizes().value(1)) : FPanelBredde;
}

void RegisterSide::LagreAlt()
{
    // Attributes not yet read must be fetched first, or a list without them would be saved over
    // the user's file.
    if (!AktivBruker->AttributterHentet())
        AktivBruker->HentBrukerAttributter();
    const QString brukerFil = tb::Paths::infoFile(AktivBruker->GetBrukerSti());
    // A failed save throws at once, so the case's attributes and the preferences are then not
    // written either.
    if (!AktivBruker->BrukerAttributter.save(brukerFil))
        throw tb::EFileError(brukerFil);
    // The case attributes as they are on disk now: a copy read earlier must
    // not undo changes made to the file since (another workstation, import).
    AktivtTunbytte->HentTunbytteAttributter();
    AktivtTunbytte->LagreTunbytteAttributter();
    Preferanser.setValue(QStringLiteral("VisSjekkliste"), BoolToStr(cbVisSjekkliste->isChecked()));
    const QList<int> sizes = splitter->sizes();
    Preferanser.setValue(QStringLiteral("KTR_frmMain_Bredde"),
                         QString::number(sizes.value(0)) + QLatin1Char(';') + QString::number(PanelBredde()));
    const QString fil = preferanseFil();
    if (!Preferanser.save(fil))
        throw tb::EFileError(fil);
}

void RegisterSide::FjernFraListe()
{
    const auto rad = DM_TunbytteOversikt->Current();
    // The defaults differ on purpose in effect: a missing attribute gives 0 and an unreadable case
    // number -1, so the two do not pass as the same case. The "0" set here makes FortsetteTunbytte
    // see any real case as another one.
    if (myStrToInt(AktivBruker->BrukerAttributter.value(QStringLiteral("AktivtTunbytte")), 0) ==
        myStrToInt(rad.TunbytteID, -1))
        AktivBruker->BrukerAttributter.setValue(QStringLiteral("AktivtTunbytte"), QStringLiteral("0"));
    DM_TunbytteOversikt->DeleteCurrent();
}

void RegisterSide::VisAntall()
{
    // Sets the text only; the label stays hidden until the heading is double-clicked, see
    // eventFilter.
    lblAntall->setText(QString::number(AntTunbytterTotalt()));
}

// ---------------------------------------------------------------------------

void RegisterSide::Avslutt()
{
    // The sorting goes into the user's attributes and must be there before LagreAlt writes them to
    // file.
    LagreSortering();
    LagreHuskOgCheck();
    LagreAlt();
    // "True" ends the program from here; any other value, or none, leads back to the start page if
    // there is a main window.
    if (AktivBruker->BrukerAttributter.value(QStringLiteral("DirekteExit")) == QLatin1String("True"))
        avsluttApplikasjon();
    else if (frmContainer)
        frmContainer->VisForm(vxformsTunbytteOppstart);
}

RegisterSide::NyttTunbytteValg &RegisterSide::nyttTunbytteValg()
{
    // Empty until RegisterNyttTunbytte is called. While it is empty, OppdaterHandlinger keeps
    // acNyttTunbytte disabled and NyttTunbytteForKontakt returns at once.
    static NyttTunbytteValg d;
    return d;
}

void RegisterSide::RegisterNyttTunbytte(NyttTunbytteValg dialog)
{
    nyttTunbytteValg() = std::move(dialog);
}

RegisterSide::RavnlysLogg &RegisterSide::ravnlysLogg()
{
    static RavnlysLogg l;
    return l;
}

void RegisterSide::RegisterRavnlysLogg(RavnlysLogg logg)
{
    ravnlysLogg() = std::move(logg);
}

void RegisterSide::LoggForRavnlys()
{
    if (ravnlysLogg())
        ravnlysLogg()(this);
}

namespace {

// The contact's name, address, telephone and e-mail into the seller's keys of
// the new (active) case, and the seller's name into the case's attributes.
void skrivSelger(const QStringList &par, QWidget *parent)
{
    tb::KeyValueList kontakt;
    kontakt.lines() = par;
    const QString fil = tb::Paths::in(KvernloKonstanter->GetCurrTunbytteDir(), tb::Paths::SentralFile);
    tb::KeyValueList si;
    // The file is loaded first so that its other keys survive the save. If it is missing, the list
    // starts empty; if it exists but cannot be read, nothing is written, since saving would wipe
    // out its content.
    if (tb::fs::isFile(fil) && !si.load(fil)) {
        tb::msg::error(VXRes::Format(VXRes::FeilVedLagring, fil), parent);
        return;
    }
    const QString postnr = kontakt.value(QStringLiteral("Postnr")).trimmed();
    QString tlf = kontakt.value(QStringLiteral("Tlf")).trimmed();
    // TlfArb is used just when Tlf is blank.
    if (tlf.isEmpty())
        tlf = kontakt.value(QStringLiteral("TlfArb")).trimmed();
    const std::pair<const char *, QString> felt[] = {
        {"101", kontakt.value(QStringLiteral("Etternavn")).trimmed()},
        {"102", kontakt.value(QStringLiteral("Fornavn")).trimmed()},
        {"121", kontakt.value(QStringLiteral("Adresse")).trimmed()},
        {"122", postnr},
        {"123", postnr.isEmpty() ? QString() : HentPoststed(postnr)},
        {"124", tlf},
        {"127", kontakt.value(QStringLiteral("Epost")).trimmed()},
    };
    // Set for blank contact fields too, so that what the file held under these keys gives way to
    // the chosen contact.
    for (const auto &[key, verdi] : felt)
        si.setValue(QString::fromLatin1(key), verdi);
    if (!si.save(fil)) {
        tb::msg::error(VXRes::Format(VXRes::FeilVedLagring, fil), parent);
        return;
    }
    // Reached only when the file was saved, so a failed save does not leave the case named after a
    // seller it lacks. The outer trim removes the joining blank when one of the names is missing:
    // no first name and "Gard AS" give "Gard AS".
    if (AktivtTunbytte) {
        AktivtTunbytte->TunbytteAttributter.setValue(
            QStringLiteral("Navn"),
            (kontakt.value(QStringLiteral("Fornavn")).trimmed() + u' ' + kontakt.value(QStringLiteral("Etternavn")).trimmed())
                .trimmed());
        AktivtTunbytte->LagreTunbytteAttributter();
    }
}

} // namespace

void RegisterSide::NyttTunbytte()
{
    NyttTunbytteForKontakt({});
}

void RegisterSide::NyttTunbytteForKontakt(const QStringList &selger)
{
    if (!nyttTunbytteValg())
        return;
    // Saved before the choice opens, because after a yes the new case is the active one and this
    // page is about to be freed.
    LagreSortering();
    LagreHuskOgCheck();
    if (!nyttTunbytteValg()(this))
        return; // Cancel: nothing made
    // Has to wait until the choice has succeeded: skrivSelger writes into the current case folder,
    // which is the new case's from then on.
    if (!selger.isEmpty())
        skrivSelger(selger, this);
    if (frmContainer)
        frmContainer->VisForm(vxformsTunbytteDetaljer); // the new, active case; frees this page
}

void RegisterSide::FortsetteTunbytte()
{
    if (!HarAktivRad())
        return;
    const auto rad = DM_TunbytteOversikt->Current();
    // Another workstation may have deleted or moved the case since the list
    // was read: nothing is saved into its folder and no window opens.
    if (!tb::fs::isFile(tb::Paths::infoFile(rad.TunbytteKatalog))) {
        TunbyttetBorte(rad.SelgersNavn, rad.TunbytteKatalog);
        return;
    }
    LagreSortering();
    LagreHuskOgCheck();
    const int id = KatalogTilID(rad.TunbytteKatalog);
    // Another case is made the active one; if it is already active, its attributes are just read
    // again.
    if (id != myStrToInt(AktivBruker->BrukerAttributter.value(QStringLiteral("AktivtTunbytte")), 0))
        TunbytteOversikt::ByttAktivtTunbytte(id);
    else
        AktivtTunbytte->HentTunbytteAttributter(); // the case as it is on disk now
    // Tested again after the switch: without a current folder the detail page would have no case
    // to show.
    if (KvernloKonstanter->GetCurrTunbytteDir().isEmpty()) {
        TunbyttetBorte(rad.SelgersNavn, rad.TunbytteKatalog);
        return;
    }
    if (frmContainer)
        frmContainer->VisForm(vxformsTunbytteDetaljer); // frees this page: touch nothing after
}

void RegisterSide::TunbyttetBorte(const QString &selgersNavn, const QString &katalog)
{
    // Its checklist and note have nowhere to go.
    if (panSjekkliste->Katalog() == katalog)
        panSjekkliste->Forkast();
    tb::msg::info(QStringLiteral("Tunbyttet finnes ikke lenger:\r\n%1 (%2)\r\n\r\nDet kan v\u00e6re slettet eller "
                                 "flyttet fra en annen maskin. Listen over tunbytter er oppdatert.")
                      .arg(selgersNavn, tb::fs::fileName(katalog)),
                  this);
    // Reading the list again can make another row current and the panel fetch that case, so the
    // edits for the lost case had to be dropped before this.
    HentAktiveTunbytter();
    VisAntall();
}

void RegisterSide::ArkiverTunbytte()
{
    if (!HarAktivRad())
        return;
    const auto rad = DM_TunbytteOversikt->Current();
    // Named with its number: two cases of one seller may be listed.
    QStringList om;
    if (!rad.SelgersNavn.trimmed().isEmpty())
        om << rad.SelgersNavn.trimmed();
    om << tb::fs::fileName(rad.TunbytteKatalog);
    const QString navn =
        rad.TunbytteNavn.trimmed().isEmpty()
            ? om.join(QStringLiteral(", "))
            : QStringLiteral("\u00ab%1\u00bb (%2)").arg(rad.TunbytteNavn.trimmed(), om.join(QStringLiteral(", ")));
    if (!tb::msg::yesNo(QStringLiteral("Vil du legge tunbyttet %1 i arkivet?").arg(navn), this))
        return;
    LagreHuskOgCheck();
    const QString fil = tb::Paths::infoFile(rad.TunbytteKatalog);
    // Tested after the question, as the case may have been removed while it stood open.
    if (!tb::fs::isFile(fil)) {
        tb::msg::info(QStringLiteral("Systemet kan ikke finne tunbyttet. Det ble ikke lagt i arkivet."), this);
        return;
    }
    LoggFoerBruker(QStringLiteral("La tunbyttet ") + rad.SelgersNavn + QStringLiteral(" i arkiv"));
    tb::KeyValueList info;
    // Read from disk just before the change, so that "Aktiv" is the one value altered and the rest
    // is saved as it was.
    if (!info.load(fil))
        throw tb::EFileError(fil);
    info.setValue(QStringLiteral("Aktiv"), QStringLiteral("False"));
    if (!info.save(fil))
        throw tb::EFileError(fil);
    // Comes after the save, so a throw above leaves the case in the list, as it is still active on
    // disk.
    FjernFraListe();
    tb::msg::info(QStringLiteral("Tunbyttet er n\u00e5 lagt i arkivet."), this);
}

void RegisterSide::SletteTunbytte()
{
    if (!HarAktivRad())
        return;
    const auto rad = DM_TunbytteOversikt->Current();
    // The folder's name tells two cases of one seller apart.
    const QString sporsmal = QStringLiteral("Slette tunbyttet %1 (%2)?\r\n\r\nTunbyttet slettes med alle "
                                            "dokumenter og kalkyler. Slettingen kan ikke angres.")
                                 .arg(rad.SelgersNavn, tb::fs::fileName(rad.TunbytteKatalog));
    if (!tb::msg::yesNo(sporsmal, this))
        return;
    LagreHuskOgCheck();
    // Linux lets a program delete files another program holds open: refuse
    // while any document of the case is open, before anything is deleted.
    if (!tb::LaasSporsmal::mappeFri(rad.TunbytteKatalog, QStringLiteral("Vil du slette tunbyttet likevel?"), this))
        return;
    // On false the row stays in the list and nothing is logged; the log line below thus stands for
    // a deletion that was carried out.
    if (!SlettTunbytte(rad.TunbytteKatalog))
        return;
    LoggFoerBruker(QStringLiteral("Slettet tunbyttet ") + rad.SelgersNavn);
    FjernFraListe();
    VisAntall();
}

void RegisterSide::EksportereTunbytte()
{
    if (!HarAktivRad())
        return;
    const auto rad = DM_TunbytteOversikt->Current();
    CaseTransfer::Eksporter(rad.TunbytteKatalog, rad.TunbytteNavn, rad.SelgersNavn, this);
}

void RegisterSide::ImportereTunbytte()
{
    // An empty result means no case came in, so the list need not be read again.
    if (CaseTransfer::Importer(this).isEmpty())
        return;
    HentAktiveTunbytter();
    VisAntall();
}

void RegisterSide::Arkiv()
{
    AktivtTunbytte->LagreTunbytteAttributter();
    ArkivVindu::VisModal(this);
    // Cases may have come back from the archive, so the list is read from disk again and not just
    // shown anew.
    HentAktiveTunbytter();
    VisAntall();
}

void RegisterSide::LoggForBruker()
{
    EndreLoggVindu::VisModal(QStringLiteral("KTR_BRUKER"), this);
}

void RegisterSide::LoggForTunbyttet()
{
    if (HarAktivRad())
        EndreLoggVindu::VisModal(QStringLiteral("KTR_TUN"), this);
}

void RegisterSide::SeEtterOppdatering()
{
    // The UpdateMgr is made just to read the installation's settings; no version number is asked
    // for. StartOppdateringsprogram itself tells the user when nothing is set up.
    const bool startet = StartOppdateringsprogram(UpdateMgr().Innstillinger().Oppdateringsprogram);
    LagreAlt();
    // Ending the program is only right when the update program runs.
    if (startet) {
        if (frmContainer)
            frmContainer->close();
        avsluttApplikasjon();
    }
}

void RegisterSide::OppdaterOgAvslutt()
{
    // If the program did not start, everything stays open. Unlike SeEtterOppdatering, this does
    // not call LagreAlt itself.
    if (!StartOppdateringsprogram(UpdateMgr().Innstillinger().Oppdateringsprogram))
        return;
    if (frmContainer)
        frmContainer->close();
    avsluttApplikasjon();
}

void RegisterSide::MineInnstillinger()
{
    MineInnstillingerVindu::VisModal(this);
}

void RegisterSide::MineKontakter()
{
    QStringList selger;
    {
        // The window is a child of this page and must be gone before NyttTunbytteForKontakt, which
        // may free the page; the inner block sees to that, and the list of contact lines is taken
        // out first.
        KontakterVindu kontakter(this);
        kontakter.exec();
        selger = kontakter.Tunbyttedata();
    }
    // "Gjør om til tunbytte": a new case with the contact as its seller.
    if (!selger.isEmpty())
        NyttTunbytteForKontakt(selger);
}

void RegisterSide::Maler()
{
    MalerVindu::VisModal(this);
}

void RegisterSide::Systemoppsett()
{
    SystemAdmVindu::VisModal(this);
}

void RegisterSide::OmProgrammet()
{
    OmTunbytteDialog::VisModal(this);
}

// ---------------------------------------------------------------------------

QString RegisterSide::PdfKatalog(bool handboker)
{
    return tb::fs::join(FileUtils::HjelpKatalog(KvernloKonstanter->GetProgDir()), QStringLiteral("pdf"),
                        handboker ? QStringLiteral("H\u00e5ndb\u00f8ker") : QStringLiteral("Rettledninger"));
}

QMenu *RegisterSide::ByggPdfMeny(bool handboker)
{
    // One menu serves both choices, so it is emptied and filled from the folder each time; files
    // added meanwhile show up. clear() also deletes the old items and their connections.
    pmPdf->clear();
    const QString katalog = PdfKatalog(handboker);
    for (const QString &navn : tb::fs::list(katalog, QStringLiteral("*.pdf"))) {
        // Handbooks are picked by what the name must hold, guides by what it must not: "ABC 1.pdf"
        // is shown among the handbooks, while "RF-1617.pdf" is left out of the guides.
        const bool vis =
            handboker
                ? navn.contains(QStringLiteral("ABC")) && !navn.contains(QStringLiteral("(ajour pr. 24. juni 2011)"))
                : !navn.contains(QStringLiteral("RF-1617")) && !navn.contains(QStringLiteral("RF-1621"));
        if (!vis)
            continue;
        // Cuts at the last dot, so "ABC 2.1.pdf" is shown as "ABC 2.1". A name whose only dot
        // comes first is shown whole, as cutting it would leave an empty caption.
        const qsizetype punkt = navn.lastIndexOf(QLatin1Char('.'));
        auto *a = pmPdf->addAction(punkt > 0 ? navn.left(punkt) : navn);
        a->setData(navn);
        const QString sti = katalog + QLatin1Char('/') + navn;
        connect(a, &QAction::triggered, this, [this, sti] { HjelpUtils::VisVeiledning(sti, this); });
    }
    return pmPdf;
}

void RegisterSide::visPdfMeny(bool handboker)
{
    QMenu *meny = ByggPdfMeny(handboker);
    if (meny->isEmpty())
        tb::msg::warning(HjelpUtils::IngenVeiledninger(PdfKatalog(handboker)), this);
    else
        visMeny(meny, handboker ? 100 : 150);
}

void RegisterSide::visMeny(QMenu *meny, int dy)
{
    const QWidget *w = frmContainer ? static_cast<QWidget *>(frmContainer) : window();
    // The place is counted from the window's corner, not from the button: a window at (100, 50)
    // and dy 45 give (350, 95). popup() returns at once, so the menu must live on after this call,
    // as the page's own menus do.
    meny->popup(w->geometry().topLeft() + QPoint(250, dy));
}

// ---------------------------------------------------------------------------

void RegisterSide::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // The event comes when the window gains and when it loses activation; only the gain calls for
    // reading again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        tb::guarded([this] {
            // Back from another window or program: read the active case and
            // the current row's checklist again.
            AktivtTunbytte->HentTunbytteAttributter();
            HentHuskOgCheck();
        });
    }
}

void RegisterSide::closeEvent(QCloseEvent *e)
{
    tb::guarded([this] { panSjekkliste->LagreHvisEndret(); });
    QWidget::closeEvent(e);
}

bool RegisterSide::eventFilter(QObject *watched, QEvent *event)
{
    // A QLabel has no double-click signal, so the constructor installs the page as a filter on
    // this label. Returning true ends the event here.
    if (watched == lblOversikt && event->type() == QEvent::MouseButtonDblClick) {
        tb::guarded([this] { VisAntall(); });
        lblAntall->show();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RegistrerTunbytteOversikt()
{
    // Hands over a function and not a page: each call makes a new page, which reads the cases
    // afresh in its constructor.
    Hovedvindu::RegisterPage(vxformsTunbytteOversikt, [] { return new RegisterSide; });
}
