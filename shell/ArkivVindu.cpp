/*
 * Shows the archived cases in a searchable list, where one can be taken back into use, deleted or
 * exported to a file. The cases are read into FData once, when the window is built, and each list
 * row carries its index in FData, so the list must be refilled after a deletion. VelgRad loads the
 * chosen case's folder into FInfo, and the tabs to the right show their lists from there without
 * reading the disk again. OppdaterHandlinger keeps the three actions in step with the selected row
 * and with FInfo.
 */
#include "ArkivVindu.h"

#include "VinduTopp.h"
#include "CaseArchive.h"
#include "CaseTransfer.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "Paths.h"
#include "TextFile.h"
#include "TunbytteApplication.h"
#include "Datamappe.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "TunbytteOversikt.h"
#include "Logg.h"
#include "Konvertering.h"
#include "SmaaRutiner.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

// ---------------------------------------------------------------------------

ArkivertTunbytte::ArkivertTunbytte(const QString &StrDef)
{
    // Field 1 is the year, 2 the folder, 3 the user and 4 the name. A blank line leaves the
    // members at their initial values.
    const QString s = StrDef.trimmed();
    if (s.isEmpty())
        return;
    Fyear = myStrToInt(ListeFelt(s, 1), 0);
    FPath = ListeFelt(s, 2);
    FUser = ListeFelt(s, 3);
    FName = ListeFelt(s, 4);
}

// The case number is the run of digits that ends the path, cut to its last four: "Sak0042" gives
// 42 and "Sak12345" gives 2345. A path that ends in anything else, a separator included, gives -1.
int ArkivertTunbytte::getIdFromPath() const
{
    qsizetype start = FPath.size();
    // QChar::isDigit is also true for digits of other scripts; the bound of 128 keeps the run to 0
    // to 9.
    while (start > 0 && FPath.at(start - 1).isDigit() && FPath.at(start - 1).unicode() < 128)
        --start;
    if (start == FPath.size())
        return -1;
    // The later of the two starts wins, so at most four digits are converted and the int cannot
    // overflow.
    return FPath.mid(std::max(start, FPath.size() - 4)).toInt();
}

// The item is held through a unique_ptr, so the returned reference stays valid while FItems grows
// and ends when the item is deleted.
ArkivertTunbytte &ArkiverteTunbytter::Add(const QString &StrDef)
{
    FItems.push_back(std::make_unique<ArkivertTunbytte>(StrDef));
    return *FItems.back();
}

// The index must lie in 0..Count()-1. Later items move down by one, so an index kept elsewhere, as
// in the list rows, is out of date afterwards.
void ArkiverteTunbytter::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
}

void ArkiverteTunbytter::LoadFromAPI()
{
    Clear();
    QStringList linjer = tb::TextFile::splitLines(HentTunbytter(false, true, false));
    linjer.removeAll(QString());
    // std::unique drops only equal neighbours, so the lines must be sorted before it runs.
    std::sort(linjer.begin(), linjer.end(), [](const QString &a, const QString &b) { return NorwegianLess(a, b); });
    linjer.erase(std::unique(linjer.begin(), linjer.end()), linjer.end());
    for (const QString &l : linjer)
        Add(l);
}

// ---------------------------------------------------------------------------

namespace {

// The text after the first "=" of each line (the whole line without one).
QStringList titler(const QString &fil)
{
    QStringList ut;
    for (const QString &l : tb::TextFile::readLines(fil)) {
        const qsizetype i = l.indexOf(QLatin1Char('='));
        ut << (i < 0 ? l : l.mid(i + 1));
    }
    return ut;
}

// For each line of KalkNavn.txt, numbered by its key when that is a number
// and by its position otherwise, the name when the case has Kalk<n>.txt.
QStringList kalkyler(const QString &sak)
{
    // As the third line, "7=Budsjett" looks for Kalk7.txt and "Budsjett" alone for Kalk3.txt; both
    // give the name "Budsjett".
    QStringList ut;
    const QString kalkMappe = tb::Paths::in(sak, tb::Paths::CalculationsFolder);
    const QStringList navn =
        tb::TextFile::readLines(tb::fs::join(KvernloKonstanter->GetProgDir(), tb::Paths::CalculationNamesFile));
    for (qsizetype x = 0; x < navn.size(); ++x) {
        const QString &l = navn.at(x);
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        int nr = int(x) + 1;
        int n = 0;
        // With "=" as the first character there is no key, so the position counts. The separate n
        // keeps a failed conversion from touching nr.
        if (eq > 0 && TryStrToInt(l.left(eq).trimmed(), n))
            nr = n;
        if (tb::fs::isFile(tb::fs::join(kalkMappe, QStringLiteral("Kalk%1.txt").arg(nr))))
            ut << (eq < 0 ? l : l.mid(eq + 1));
    }
    return ut;
}

} // namespace

void ArkivInfo::Clear()
{
    FActive = false;
    FPath.clear();
    FState = 0;
    FDokumenter.clear();
    FEgneDokumenter.clear();
    FKalkyler.clear();
    FLogg.clear();
}

void ArkivInfo::LoadFromPath(const QString &aPath)
{
    // Clearing first means that a missing folder leaves the object inactive and empty, not with
    // the former case's lists.
    Clear();
    const QString sti = aPath.trimmed();
    if (!tb::fs::isDir(sti))
        throw std::runtime_error(QStringLiteral("Mappe [%1] finnes ikke").arg(sti).toStdString());
    FPath = tb::fs::resolve(sti);
    // A read that fails halfway must not leave some lists filled, so all is cleared before the
    // exception goes on to the caller.
    try {
        FDokumenter = titler(tb::Paths::in(FPath, tb::Paths::DocumentMenuFile));
        FEgneDokumenter = titler(tb::Paths::in(FPath, tb::Paths::OwnDocumentMenuFile));
        FKalkyler = kalkyler(FPath);
        FLogg = tb::TextFile::readLines(tb::Paths::logFile(FPath));
    } catch (...) {
        Clear();
        throw;
    }
    // One bit for each list that is not empty; VisInnhold asks for them through Har() before it
    // shows a tab.
    FState = (FDokumenter.isEmpty() ? 0 : int(ArkivInfoState::asDocs)) |
             (FEgneDokumenter.isEmpty() ? 0 : int(ArkivInfoState::asEgneDocs)) |
             (FKalkyler.isEmpty() ? 0 : int(ArkivInfoState::asCalc)) |
             (FLogg.isEmpty() ? 0 : int(ArkivInfoState::asLogs));
    // Set last, so it is true only after every list was read. Eksporter depends on it.
    FActive = true;
}

// ---------------------------------------------------------------------------

namespace {

// RIndeks holds the index in FData, which differs from the row number as soon as a search hides
// cases.
enum Rolle { RIndeks = Qt::UserRole, RNavn, RAar, RBruker, RMappe };

QString brukerOgMappe(const QModelIndex &i)
{
    return QStringLiteral("%1 (%2)").arg(i.data(RBruker).toString(), tb::fs::fileName(i.data(RMappe).toString()));
}

// Used for both measuring and painting, so the width from sizeHint fits the text as drawn.
QFont radFont(const QFont &basis)
{
    QFont f = basis;
    f.setBold(true);
    f.setPixelSize(12); // three lines in 48 pixels
    return f;
}

// A row of 48 pixels: a glyph and three bold lines, as wide as its longest
// line.
class ArkivRad : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const QFontMetrics fm(radFont(o.font));
        int b = 0;
        for (const QString &t : {i.data(RNavn).toString(), i.data(RAar).toString(), brukerOgMappe(i)})
            b = std::max(b, fm.horizontalAdvance(t));
        // Margin 2, glyph 46, gap 4, text, margin 6: a longest line of 100 pixels gives a row 158
        // wide.
        return {2 + 46 + 4 + b + 6, 48};
    }
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const bool valgt = o.state & QStyle::State_Selected;
        // The view uses the same painter for the other rows, so the pen and font set here must be
        // undone by restore().
        p->save();
        p->fillRect(o.rect, valgt ? o.palette.highlight().color().lighter(170) : o.palette.base().color());
        const QRect glyf(o.rect.left() + 2, o.rect.top(), 46, o.rect.height());
        const QIcon ikon =
            QApplication::style()->standardIcon(valgt ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
        ikon.paint(p, glyf.adjusted(4, 8, -4, -8));
        const QFont f = radFont(o.font);
        p->setFont(f);
        const int h = QFontMetrics(f).height();
        // QRect::right() is left + width - 1, so in a row that starts at 0 the text starts at 2 +
        // 46 - 1 + 4 = 51.
        const int x = glyf.right() + 4;
        int y = o.rect.top() + 2;
        // Each call moves y down by one line, so the calls must come in the order the lines are
        // shown. With a font height of 14 they start at 2, 17 and 32 from the top of the row.
        const auto linje = [&](const QString &t, const QColor &c) {
            p->setPen(c);
            p->drawText(QRect(x, y, o.rect.right() - x, h), Qt::AlignLeft | Qt::AlignVCenter, t);
            y += h + 1;
        };
        linje(i.data(RNavn).toString(), valgt ? QColor(Qt::black) : QColor(0, 0, 128));
        const QColor skygge = o.palette.color(QPalette::Dark);
        linje(i.data(RAar).toString(), skygge);
        linje(brukerOgMappe(i), skygge);
        if (!valgt) {
            p->setPen(o.palette.color(QPalette::Button));
            p->drawLine(o.rect.bottomLeft(), o.rect.bottomRight());
        }
        p->restore();
    }
};

const QString kTittel = QStringLiteral("Tunbytte  |  Arkiv  |  <%1>");

} // namespace

ArkivVindu::ArkivVindu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KTR_frmArkiv"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(760, 560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(VinduTopp(this, QStringLiteral("Arkiverte Tunbytter"), QStringLiteral("Tunbytter som har blitt tidligere arkivert")));

    auto *verktoy = new QToolBar(this);
    verktoy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    acTaUt = verktoy->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Ta ut fra arkiv"));
    acSlett = verktoy->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Slett tunbytte"));
    acEksporter = verktoy->addAction(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Eksportere"));
    acTaUt->setObjectName(QStringLiteral("acTaUt"));
    acSlett->setObjectName(QStringLiteral("acSlett"));
    acEksporter->setObjectName(QStringLiteral("acEksporter"));
    layout->addWidget(verktoy);

    auto *midt = new QHBoxLayout;
    midt->setContentsMargins(8, 0, 8, 0);
    auto *venstre = new QVBoxLayout;
    venstre->addWidget(new QLabel(QStringLiteral("S\u00f8k"), this));
    edtSok = new QLineEdit(this);
    edtSok->setObjectName(QStringLiteral("edtSok"));
    edtSok->setPlaceholderText(QStringLiteral("Navn, selger eller nummer"));
    venstre->addWidget(edtSok);
    lstTunbytter = new QListWidget(this);
    lstTunbytter->setObjectName(QStringLiteral("lstTunbytter"));
    // The view does not take ownership of a delegate; as a child of the list it is deleted along
    // with it.
    lstTunbytter->setItemDelegate(new ArkivRad(lstTunbytter));
    lstTunbytter->setUniformItemSizes(true);
    venstre->addWidget(lstTunbytter, 1);
    midt->addLayout(venstre, 1);
    auto *hoyre = new QVBoxLayout;
    hoyre->setSpacing(0);
    tcInnhold = new QTabBar(this);
    tcInnhold->setObjectName(QStringLiteral("tcInnhold"));
    // The order of the tabs must match the table in VisInnhold, which looks up the list by tab
    // index.
    for (const char16_t *t : {u"Dokumenter", u"Egne dokumenter", u"Kalkyler", u"Logg over tunbyttet"})
        tcInnhold->addTab(QString::fromUtf16(t));
    hoyre->addWidget(tcInnhold);
    lstInnhold = new QListWidget(this);
    lstInnhold->setObjectName(QStringLiteral("lstInnhold"));
    hoyre->addWidget(lstInnhold, 1);
    midt->addLayout(hoyre, 2);
    layout->addLayout(midt, 1);

    auto *bunn = new QHBoxLayout;
    bunn->setContentsMargins(8, 0, 8, 0);
    lblAntall = new QLabel(this);
    lblAntall->setObjectName(QStringLiteral("lblAntall"));
    bunn->addWidget(lblAntall, 1);
    btnHjelp = new QPushButton(QStringLiteral("Hjelp til arkiv"), this);
    btnTilbake = new QPushButton(QStringLiteral("Tilbake"), this);
    btnTilbake->setDefault(true);
    bunn->addWidget(btnHjelp);
    bunn->addWidget(btnTilbake);
    layout->addLayout(bunn);

    // The work behind these signals can throw, as LoadFromPath does for a missing folder, and Qt
    // does not support exceptions that leave a slot; hence the wrapping in tb::guarded.
    connect(acTaUt, &QAction::triggered, this, [this] { tb::guarded([this] { TaUtFraArkiv(); }); });
    connect(acSlett, &QAction::triggered, this, [this] { tb::guarded([this] { SlettTunbytte(); }); });
    connect(acEksporter, &QAction::triggered, this, [this] { tb::guarded([this] { Eksporter(); }); });
    connect(edtSok, &QLineEdit::textChanged, this, [this] { tb::guarded([this] { FyllListe(); }); });
    edtSok->installEventFilter(this);
    connect(lstTunbytter, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *it) { tb::guarded([this, it] { VelgRad(lstTunbytter->row(it)); }); });
    connect(lstTunbytter, &QListWidget::currentRowChanged, this, [this] { OppdaterHandlinger(); });
    connect(tcInnhold, &QTabBar::currentChanged, this, [this] { VisInnhold(); });
    connect(btnTilbake, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHjelp, &QPushButton::clicked, this,
            [] { FileUtils::Hjelp(QStringLiteral("Administrering av tunbytter\\Arkiv.htm")); });

    // Must come before VisAntall and FyllListe, which both read FData.
    FData.LoadFromAPI();
    settTittel(QStringLiteral("Ingen tunbytter valgt"));
    VisAntall();
    FyllListe();
}

ArkivVindu::~ArkivVindu() = default;

void ArkivVindu::VisModal(QWidget *parent)
{
    ArkivVindu f(parent);
    f.exec();
}

void ArkivVindu::settTittel(const QString &s)
{
    setWindowTitle(kTittel.arg(s));
}

void ArkivVindu::VisAntall()
{
    // Counts the whole archive, not the hits of the search. Only 1 takes the singular; 0 takes the
    // plural like 2.
    const int n = FData.Count();
    lblAntall->setText(
        (n == 1 ? QStringLiteral("%1 tunbytte i arkivet") : QStringLiteral("%1 tunbytter i arkivet")).arg(n));
}

void ArkivVindu::FyllListe()
{
    // The old rows are left in place here; SlettTunbytte clears them itself when the last case is
    // gone.
    if (FData.Count() == 0) {
        lstTunbytter->setEnabled(false);
        lstInnhold->setEnabled(false);
        OppdaterHandlinger();
        return;
    }
    lstTunbytter->setEnabled(true);
    lstTunbytter->clear();
    // A search of blanks counts as empty and shows every case.
    const QString sok = edtSok->text().trimmed();
    for (int i = 0; i < FData.Count(); ++i) {
        const ArkivertTunbytte &t = FData.Items(i);
        // The row shows the folder's name with the case number: it is
        // searched too.
        if (!sok.isEmpty() && !t.FUser.contains(sok, Qt::CaseInsensitive) &&
            !t.FName.contains(sok, Qt::CaseInsensitive) &&
            !tb::fs::fileName(t.FPath).contains(sok, Qt::CaseInsensitive))
            continue;
        // Giving the list as parent also appends the item to it.
        auto *it = new QListWidgetItem(t.FName, lstTunbytter);
        // When the search hides cases 0 and 1, the first row carries index 2.
        it->setData(RIndeks, i);
        it->setData(RNavn, t.FName);
        it->setData(RAar, t.Fyear);
        it->setData(RBruker, t.FUser);
        it->setData(RMappe, t.FPath);
        it->setToolTip(QStringLiteral("%1\n%2\n%3 (%4)")
                           .arg(t.FName, it->data(RAar).toString(), t.FUser, tb::fs::fileName(t.FPath)));
    }
    // The list as wide as its widest row, so that the case numbers show
    // whole; a very long name is cut (whole in the row's tip).
    QStyleOptionViewItem opt;
    // The delegate is asked outside of painting, so the option it takes its font from has to be
    // set up by hand.
    opt.initFrom(lstTunbytter);
    opt.font = lstTunbytter->font();
    opt.fontMetrics = lstTunbytter->fontMetrics();
    int bredest = 0;
    for (int r = 0; r < lstTunbytter->count(); ++r)
        bredest =
            std::max(bredest, lstTunbytter->itemDelegate()->sizeHint(opt, lstTunbytter->model()->index(r, 0)).width());
    // Room for the frame on both sides and for a vertical scroll bar, which would otherwise cover
    // the end of the widest row.
    const int ramme = 2 * lstTunbytter->frameWidth() + lstTunbytter->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A widest row of 300 with 20 for the frame and bar gives 320; one of 500 is held at 420.
    lstTunbytter->setMinimumWidth(std::min(bredest + ramme, 420));
    // Nothing is selected after a refill. No currentRowChanged comes when the row already was -1,
    // so the actions are updated directly below.
    lstTunbytter->setCurrentRow(-1);
    OppdaterHandlinger();
}

// The result is an index in FData, not a row. In Qt the current item need not be selected, so both
// are required; otherwise the result is -1.
int ArkivVindu::ValgtIndeks() const
{
    const QListWidgetItem *it = lstTunbytter->currentItem();
    return it && it->isSelected() ? it->data(RIndeks).toInt() : -1;
}

void ArkivVindu::OppdaterHandlinger()
{
    const bool valgt = lstTunbytter->isEnabled() && lstTunbytter->count() > 0 && ValgtIndeks() >= 0;
    acTaUt->setEnabled(valgt);
    acSlett->setEnabled(valgt);
    // Export also needs a folder that was read without failure; the other two actions need just a
    // selected row.
    acEksporter->setEnabled(valgt && FInfo.FActive);
}

bool ArkivVindu::eventFilter(QObject *o, QEvent *e)
{
    if (o == edtSok && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the search field chooses the first hit and moves the focus to the list.
            if (lstTunbytter->isEnabled() && lstTunbytter->count() > 0) {
                tb::guarded([this] { VelgRad(0); });
                lstTunbytter->setFocus();
            }
            // Enter is consumed even without a hit; passed on, it would press the default button
            // Tilbake and close the window.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ArkivVindu::VelgRad(int row)
{
    // item() gives null for a row outside the list, such as -1.
    QListWidgetItem *it = lstTunbytter->item(row);
    if (!it)
        return;
    // This can emit currentRowChanged, which updates the actions while FInfo still holds the
    // former case; they are updated again once the load is done.
    lstTunbytter->setCurrentItem(it);
    const ArkivertTunbytte &t = FData.Items(it->data(RIndeks).toInt());
    try {
        FInfo.LoadFromPath(t.FPath);
    } catch (...) {
        // LoadFromPath has left FInfo empty by now, so these calls blank the right-hand list and
        // turn export off before the error goes on.
        VisInnhold();
        OppdaterHandlinger();
        throw;
    }
    settTittel(QStringLiteral("%1 (%2), %3").arg(t.FName).arg(t.Fyear).arg(t.FUser));
    // A change of tab calls VisInnhold through currentChanged. Setting the tab already shown emits
    // nothing, so that case needs the direct call.
    if (tcInnhold->currentIndex() != 0)
        tcInnhold->setCurrentIndex(0); // shows the list
    else
        VisInnhold();
    OppdaterHandlinger();
}

void ArkivVindu::VisInnhold()
{
    lstInnhold->clear();
    const std::pair<ArkivInfoState, const QStringList *> faner[] = {
        {ArkivInfoState::asDocs, &FInfo.FDokumenter},
        {ArkivInfoState::asEgneDocs, &FInfo.FEgneDokumenter},
        {ArkivInfoState::asCalc, &FInfo.FKalkyler},
        {ArkivInfoState::asLogs, &FInfo.FLogg},
    };
    const int i = tcInnhold->currentIndex();
    // currentIndex() is -1 when no tab is current, and 4 is the number of entries in the table
    // above.
    if (i >= 0 && i < 4 && FInfo.Har(faner[i].first))
        lstInnhold->addItems(*faner[i].second);
    lstInnhold->setEnabled(lstInnhold->count() > 0);
}

void ArkivVindu::TaUtFraArkiv()
{
    const int i = ValgtIndeks();
    if (i < 0)
        return;
    const int id = FData.Items(i).getIdFromPath();
    // Without a number in the folder name there is no case to switch to, and nothing is changed.
    if (id == -1)
        return;
    // The lines below work on AktivtTunbytte, so the switch must come before the attribute is set,
    // saved and logged.
    TunbytteOversikt::ByttAktivtTunbytte(id);
    AktivtTunbytte->TunbytteAttributter.setValue(QStringLiteral("Aktiv"), QStringLiteral("True"));
    AktivtTunbytte->LagreTunbytteAttributter();
    LoggFoerBruker(QStringLiteral("Tok frem tunbyttet [%1] fra arkivet")
                       .arg(AktivtTunbytte->TunbytteAttributter.value(QStringLiteral("Navn"))));
    accept();
}

void ArkivVindu::SlettTunbytte()
{
    const int i = ValgtIndeks();
    if (i < 0)
        return;
    if (!tb::msg::yesNo(QStringLiteral("Er du sikker at du \u00f8nsker \u00e5 slette dette tunbyttet?"), this))
        return;
    // The leading :: picks the free function, not this method of the same name. When it returns
    // false, the list and FData stay as they were.
    if (!::SlettTunbytte(FData.Items(i).FPath))
        return;
    // Read before FyllListe, which resets the current row to -1.
    const int pos = lstTunbytter->currentRow();
    FData.Delete(i);
    // The folder these lists came from has been deleted, so they must not be shown or allow an
    // export.
    FInfo.Clear();
    FyllListe();
    if (FData.Count() == 0) {
        lstInnhold->clear();
        lstInnhold->setEnabled(false);
        lstTunbytter->clear();
        lstTunbytter->setEnabled(false);
        settTittel(QStringLiteral("Ingen tunbytter valgt"));
    } else if (lstTunbytter->count() > 0) {
        // Chooses the row above the deleted one: with row 3 deleted and four left, clamp(2, 0, 3)
        // gives row 2. Deleting row 0 gives -1, which is raised to 0, the new first row.
        VelgRad(std::clamp(pos - 1, 0, lstTunbytter->count() - 1));
    } else {
        // The search shows nothing more; the other archived cases stay.
        VisInnhold();
        settTittel(QStringLiteral("Ingen tunbytter valgt"));
    }
    VisAntall();
    OppdaterHandlinger();
}

void ArkivVindu::Eksporter()
{
    const int i = ValgtIndeks();
    if (i < 0 || !FInfo.FActive)
        return;
    const ArkivertTunbytte &t = FData.Items(i);
    QString fil = tb::MessageService::instance().saveFileName(
        QStringLiteral("Eksportere"), CaseTransfer::KoffertKatalog() + tb::fs::oneFileName(t.FName, QStringLiteral("Tunbytte")) +
                                              QStringLiteral(".zip"),
        QStringLiteral("Alle filer (*);;Pakket fil (*.zip)"), this);
    // No file name means that the user cancelled.
    if (fil.isEmpty())
        return;
    try {
        tb::CaseArchive::Pakk(t.FPath, fil);
    } catch (const tb::ECaseArchive &e) {
        tb::msg::error(e.Melding(), this);
        return;
    }
    tb::msg::info(QStringLiteral("Ferdig..."), this);
}
