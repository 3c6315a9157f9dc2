/*
 * Builds and runs the main window for one case: a ribbon above a splitter that holds the
 * navigation bar, the page in use and the checklist panel. A click in the bar goes to VisForm,
 * which closes the old page so that it saves, then has lagSide build the new one from a registry
 * of factories keyed by class name. The case itself lives in globals such as AktivtTunbytte,
 * AktivtDokument and KvernloKonstanter, which pages and menus share. Done flags are held in memory
 * and written by LagreFlagg, while LagreAlt gathers what is saved on leaving. User actions pass
 * through Utfor, which turns exceptions into messages.
 */
#include "TunbytteVindu.h"
#include "Paths.h"

#include "FileError.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "MessageService.h"
#include "ShellService.h"
#include "TextFile.h"
#include "Datamappe.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "FilOperasjoner.h"
#include "Logg.h"
#include "ChecklistPanel.h"
#include "NavBar.h"
#include "Konvertering.h"
#include "SmaaRutiner.h"
#include "HjelpStarter.h"
#include "WordInterface.h"
#include "WordAapning.h"
#include "JournalSide.h"
#include "EiendomSide.h"
#include "EiendommerSide.h"
#include "KjoperSide.h"
#include "PersonerSide.h"
#include "SelgerSide.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <map>

// Set by the constructor and cleared by the destructor, so it is null while no window exists.
// RegisterDokumentValg tests it before use, and other callers need the same test.
TunbytteVindu *TUN_frmMain = nullptr;

namespace {

// Serves as item name, caption and base file name of the supplementary document, and VisForm
// compares against it to choose the page class.
const QString kTillegg = QStringLiteral("Tilleggsdokument");
// Holds four numbers joined by semicolons: bar width, checklist panel width, checklist height and
// the total height of the panel's inner splitter. LagrePreferanser writes them and BrukPreferanser
// reads them by position, so the order must stay the same in both.
const QString kPrefBredde = QStringLiteral("TUN_frmMain_Bredde");
const QString kPrefVisSjekkliste = QStringLiteral("TUN_VisSjekkliste");
const QString kPrefVisMenypunkter = QStringLiteral("TUN_VisMenypunkter");

// The registry is a static inside a function so that it is constructed on first use. RegisterPage
// can then be called from another unit's static initialisation without depending on the order of
// initialisation.
std::map<QString, TunbytteVindu::PageFactory> &factories()
{
    static std::map<QString, TunbytteVindu::PageFactory> f;
    return f;
}

std::function<void(QWidget *)> &seEtterOppdateringer()
{
    static std::function<void(QWidget *)> f;
    return f;
}

std::function<void(QWidget *)> &omProgrammet()
{
    static std::function<void(QWidget *)> f;
    return f;
}

// Read at the moment the back button is clicked, so it can be set or replaced after the window is
// built.
std::function<void()> &tilbakeTilOversikt()
{
    static std::function<void()> f;
    return f;
}

TunbytteVindu::DokumentValg &dokumentValg()
{
    static TunbytteVindu::DokumentValg d;
    return d;
}

// Links a navigation item to its page: name is the item's object name, page the class name that
// lagSide looks up in the registry.
struct SentralItem {
    const char *name;
    // Captions contain letters outside ASCII and are read with fromUtf8, whereas name and page are
    // plain ASCII and are read as Latin-1.
    const char *caption;
    const char *page;
};

// The order here is the order in the bar, since LagNavBar adds the items row by row. SideKlasse
// searches the same table, so a new row needs no other change to get an item and a class name.
const SentralItem kSentrale[] = {
    {"dxItmJournal", "Innhenting av data", "TTUN_frmSentralJournal"},
    {"dxItmSelger", "Selger", "TTUN_frmSentralSelger"},
    {"dxItmKjoper", "Kj\u00f8per", "TTUN_frmSentralKjoper"},
    {"dxItmInvolvertePersoner", "Andre personer", "TTUN_frmSentralPersoner"},
    {"dxItmEiendom", "Eiendom - sentral info", "TTUN_frmSentralEiendom"},
    {"dxItmEiendommer", "Eiendommer - oversikt", "TTUN_frmSentralEiendommer"},
    {"dxItmGrunnbok", "Eiendommer - fris\u00f8k", "TTUN_frmSentralGrunnbok"},
    {"dxItmKart", "Eiendommer - kart", "TTUN_frmSentralKart"},
    {"dxItmImport", "Import fra regnskap", "TTUN_frmSentralImport"},
    {"dxItmVerdierOppgjor", "Verdier/oppgj\u00f8r", "TTUN_frmSentralVerdier"},
};

// Has no page field because calculations share one page class; VisForm tells them apart by the
// file name that KalkNavn derives from the item name.
struct KalkItem {
    const char *name;
    const char *caption;
};

// HjelpEmne has its own table with the same item names. A calculation added here but not there
// gets the general help topic for central data.
const KalkItem kKalkyler[] = {
    {"dxItmKalk7_Optimalisering", "Skattepliktig gevinst"},
    {"dxItmKalk9_Oppskriving", "Oppskriving i uskifte"},
    {"dxItmKalk6_Kostprisfordeling", "Kostprisfordeling"},
    {"dxItmKalk11_Oppstartsverdier", "Oppstartsverdier"},
};

// Gives an empty string while KvernloKonstanter is not set, so the callers need no null test of
// their own.
QString katalog()
{
    return KvernloKonstanter ? KvernloKonstanter->GetCurrTunbytteDir() : QString();
}

QString caseFile(const QString &name)
{
    return tb::Paths::in(katalog(), name);
}

// Accepts the word True in any letter case. Everything else counts as false, including an empty
// value and "1", so a missing flag reads as not done.
bool erSann(const QString &v)
{
    return v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

// Tries the registered factory first, then the built-in journal page, and falls back to an empty
// page for a class name nobody has registered. A factory registered for the journal therefore
// replaces the built-in one. A factory must return a widget, because VisForm uses the result
// without testing for null.
QWidget *lagSide(const QString &className, TunbytteVindu *parent)
{
    CaseContext context = CaseContext::active(parent);
    if (parent) {
        // The callbacks are copied into the page's context and could be called after the window is
        // gone. The QPointer becomes null when the window is destroyed, which turns such a call
        // into a no-op.
        context.rebuildDocumentMenu = [window = QPointer<TunbytteVindu>(parent)] {
            if (window)
                window->LagDokMeny();
        };
        context.caseNameChanged = [window = QPointer<TunbytteVindu>(parent)] {
            if (window)
                window->OppdaterNavn();
        };
    }
    auto it = factories().find(className);
    if (it != factories().end() && it->second)
        return it->second(context);
    if (className == QLatin1String("TTUN_frmSentralJournal"))
        return new JournalSide(context);
    return new TomSide(className, context);
}

QToolButton *ribbonKnapp(QWidget *parent, const QString &name, const QString &caption, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(72);
    return b;
}

// A ribbon group: buttons over the group's caption.
QWidget *ribbonGruppe(QWidget *parent, const QString &caption, const QList<QToolButton *> &knapper)
{
    auto *g = new QFrame(parent);
    g->setFrameShape(QFrame::NoFrame);
    g->setObjectName(QStringLiteral("ribbonGruppe"));
    // The selector names this frame so that the border is not inherited by the buttons and the
    // label inside it.
    g->setStyleSheet(QStringLiteral("#ribbonGruppe { border-right: 1px solid #c5cfdd; }"));
    auto *v = new QVBoxLayout(g);
    v->setContentsMargins(4, 2, 4, 0);
    v->setSpacing(0);
    auto *h = new QHBoxLayout;
    h->setSpacing(2);
    for (QToolButton *b : knapper) {
        // The buttons were created with the ribbon page as parent; moving them here makes the
        // group their owner and places them inside its frame.
        b->setParent(g);
        h->addWidget(b);
    }
    v->addLayout(h);
    auto *l = new QLabel(caption, g);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #4a5a72;"));
    v->addWidget(l);
    return g;
}

// A ribbon page that scrolls sideways when the window is narrower than its
// buttons, so the ribbon never sets the window's smallest width.
QWidget *ribbonSide(QWidget *innhold)
{
    auto *s = new QScrollArea;
    s->setFrameShape(QFrame::NoFrame);
    s->setWidgetResizable(true);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    s->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->setWidget(innhold);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// Registration

void TunbytteVindu::RegisterPage(const QString &className, PageFactory factory)
{
    // Registering a name again replaces the earlier factory, and an empty factory removes the
    // entry, so that lagSide goes back to its fallback for that name.
    if (factory)
        factories()[className] = std::move(factory);
    else
        factories().erase(className);
}

bool TunbytteVindu::HasPage(const QString &className)
{
    // The journal page is built into lagSide and needs no registration.
    if (className == QLatin1String("TTUN_frmSentralJournal"))
        return true;
    auto it = factories().find(className);
    return it != factories().end() && bool(it->second);
}

void TunbytteVindu::RegisterDokumentValg(DokumentValg dialog)
{
    dokumentValg() = std::move(dialog);
    // A window that is already open built its button from the old value, so the button is updated
    // here. The update and about callbacks have no such step: their buttons are enabled or
    // disabled once, in LagRibbon, so those two must be set before the window is created.
    if (TUN_frmMain && TUN_frmMain->btnDokumenter)
        TUN_frmMain->btnDokumenter->setEnabled(bool(dokumentValg()));
}

void TunbytteVindu::SetSeEtterOppdateringer(std::function<void(QWidget *parent)> oppdatering)
{
    seEtterOppdateringer() = std::move(oppdatering);
}

void TunbytteVindu::SetOmProgrammet(std::function<void(QWidget *parent)> om)
{
    omProgrammet() = std::move(om);
}

void TunbytteVindu::SetTilbakeTilOversikt(std::function<void()> tilbake)
{
    tilbakeTilOversikt() = std::move(tilbake);
}

// Must have run before VisForm opens one of these pages, otherwise lagSide answers with the empty
// page. The journal is left out because lagSide knows it already.
void TunbytteVindu::RegistrerSider()
{
    RegisterPage(QStringLiteral("TTUN_frmSentralSelger"),
                 [](const CaseContext &c) { return new SelgerSide(c); });
    RegisterPage(QStringLiteral("TTUN_frmSentralKjoper"),
                 [](const CaseContext &c) { return new KjoperSide(c); });
    RegisterPage(QStringLiteral("TTUN_frmSentralPersoner"),
                 [](const CaseContext &c) { return new PersonerSide(c); });
    RegisterPage(QStringLiteral("TTUN_frmSentralEiendom"),
                 [](const CaseContext &c) { return new EiendomSide(c); });
    RegisterPage(QStringLiteral("TTUN_frmSentralEiendommer"),
                 [](const CaseContext &c) { return new EiendommerSide(c); });
}

// Returns an empty string for an unknown name; lagSide finds no factory for that and shows the
// empty page.
QString TunbytteVindu::SideKlasse(const QString &itemName)
{
    if (itemName == QLatin1String("dxItmOversikt"))
        return QStringLiteral("TTUN_frmSentralOversikt");
    for (const SentralItem &s : kSentrale)
        if (itemName == QLatin1String(s.name))
            return QString::fromLatin1(s.page);
    return QString();
}

// Cuts the file base name out of an item name, counting characters from 1. From
// "dxItmKalk7_Optimalisering" it takes six characters from position 6, "Kalk7_", and drops the
// underscore to give "Kalk7". From "dxItmKalk11_Oppstartsverdier" the six characters are "Kalk11",
// which end in a digit and stay whole. The method fits numbers of one or two digits; a third digit
// would be cut off.
QString TunbytteVindu::KalkNavn(const QString &itemName)
{
    QString s = Copy1(itemName, 6, 6);
    if (CharAt1(s, 6) == QLatin1Char('_'))
        s = Copy1(s, 1, 5);
    return s;
}

// Each pair is the menu caption followed by the help topic that VisBibliotek hands to
// HjelpUtils::Hjelp.
QList<QPair<QString, QString>> TunbytteVindu::BibliotekEmner()
{
    return {
        {QStringLiteral("Sentrale data"), QStringLiteral("Tunbytte\\Sentrale data.htm")},
        {QStringLiteral("Tunbytteveiledning"), QStringLiteral("Tunbytteveiledning.htm")},
        {QStringLiteral("Sjekkliste f\u00f8r tinglysning"),
         QStringLiteral("Tunbytte\\Sjekkliste f\u00f8r tinglysning.htm")},
        {QStringLiteral("Hvor dokumentene skal sendes "),
         QStringLiteral("Tunbytte\\Hvor dokumentene skal sendes etter tunbyttet.htm")},
        {QStringLiteral("Ord og uttrykk"), QStringLiteral("Ord og uttrykk/Ord og uttrykk.htm")},
        {QStringLiteral("Lover"), QStringLiteral("Ressurser p\u00e5 Internett/Lovdata.htm")},
        {QStringLiteral("Rundskriv"), QStringLiteral("Ressurser p\u00e5 Internett\\Rundskriv.htm")},
    };
}

QStringList TunbytteVindu::PdfMeny(const QString &folder, bool haandboker)
{
    QStringList out;
    for (const QString &f : tb::fs::list(folder, QStringLiteral("*.pdf"))) {
        // The two menus filter in opposite ways: handbooks must contain "ABC", while guides are
        // all PDF files except two form numbers. The match is case sensitive, so "ABC.pdf" is
        // listed as a handbook and "abc.pdf" is not.
        const bool med =
            haandboker ? f.contains(QLatin1String("ABC")) && !f.contains(QLatin1String("(ajour pr. 24. juni 2011)"))
                       : !f.contains(QLatin1String("RF-1617")) && !f.contains(QLatin1String("RF-1621"));
        if (med)
            out << f;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Creation

TunbytteVindu::TunbytteVindu(QWidget *parent)
    : QWidget(parent)
{
    // Set before anything else so that code reached during construction can already find the
    // window.
    TUN_frmMain = this;
    setObjectName(QStringLiteral("TUN_frmMain"));
    resize(1100, 680);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    LagRibbon();
    root->addWidget(Ribbon);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    root->addWidget(splitter, 1);

    LagNavBar();
    splitter->addWidget(dxNavBar);

    auto *midt = new QWidget(splitter);
    auto *mv = new QVBoxLayout(midt);
    mv->setContentsMargins(0, 0, 0, 0);
    mv->setSpacing(0);
    auto *tittel = new QFrame(midt);
    tittel->setObjectName(QStringLiteral("panTittel"));
    tittel->setStyleSheet(QStringLiteral("#panTittel { background: #2d4f86; } QLabel, QCheckBox { color: white; }"));
    auto *th = new QHBoxLayout(tittel);
    th->setContentsMargins(6, 4, 8, 4);
    lblTittel = new QLabel(tittel);
    lblTittel->setObjectName(QStringLiteral("lblTittel"));
    QFont tf = lblTittel->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 2);
    lblTittel->setFont(tf);
    // A long document title wraps rather than widening the window.
    lblTittel->setWordWrap(true);
    cbSjekkliste = new QCheckBox(QStringLiteral("Sjekkliste"), tittel);
    cbSjekkliste->setObjectName(QStringLiteral("cbSjekkliste"));
    cbSjekkliste->setChecked(true);
    th->addWidget(lblTittel, 1);
    th->addWidget(cbSjekkliste);
    mv->addWidget(tittel);
    // A page wider or taller than the room left on a small screen scrolls
    // instead of being squeezed.
    auto *rulle = new QScrollArea(midt);
    rulle->setObjectName(QStringLiteral("panSideRulle"));
    rulle->setFrameShape(QFrame::NoFrame);
    rulle->setWidgetResizable(true);
    panSide = new QWidget;
    panSide->setObjectName(QStringLiteral("panSide"));
    FSideLayout = new QVBoxLayout(panSide);
    FSideLayout->setContentsMargins(0, 0, 0, 0);
    rulle->setWidget(panSide);
    mv->addWidget(rulle, 1);
    splitter->addWidget(midt);

    // LagreAlt saves this panel through Lagre, both when the user goes back and when the window
    // closes.
    panHoyre = new SjekklistePanel(splitter);
    panHoyre->setObjectName(QStringLiteral("panHoyre"));
    panHoyre->SetLagreStraks(false);
    panHoyre->SetUtskriftHale(QStringLiteral("Datautskrift fra Tunbytte"));
    panHoyre->SetSjekklisteHint(
        QStringLiteral("Kryss av sjekklisten for \u00e5 kvalitetssikre at alle punkter er "
                       "gjennomf\u00f8rt. Systemadministrator kan endre hvordan sjekklisten ser ut"));
    panHoyre->memHusk->setToolTip(QStringLiteral("Huskelapp for dette tunbytte"));
    panHoyre->memHusk->setStatusTip(QStringLiteral("Huskelapp for dette tunbytte"));
    splitter->addWidget(panHoyre);
    // Only the middle pane has a stretch factor, so a wider window gives the extra room to the
    // page and leaves the bar and the checklist as they are.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    // Wide enough for the fixed items; longer document titles wrap.
    int nav = 158;
    for (NavBarGroup *g : {FGrpSentrale, FGrpKalkyler})
        for (NavBarItem *item : g->Items())
            nav = std::max(nav, item->SelectedWidth());
    // Room for the bar's scroll bar too, which it shows when the window is
    // lower than its items.
    nav = std::min(nav, 260) + dxNavBar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Never narrower than that: at the smallest window the page gives way.
    dxNavBar->setMinimumWidth(nav);
    splitter->setSizes({nav, 1100 - nav - 154, 154});

    // The note pad keeps its height when the window changes size.
    panHoyre->splitter->setStretchFactor(0, 1);
    panHoyre->splitter->setStretchFactor(1, 0);

    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        if (panHoyre->isVisible())
            FHoyreBredde = std::max(30, splitter->sizes().value(2));
    });
    // Hiding the panel must not lose its width, since LagrePreferanser writes FHoyreBredde when
    // the panel is not visible. While the window is still being built isVisible is false, so
    // changing the box from BrukPreferanser leaves the remembered width alone.
    connect(cbSjekkliste, &QCheckBox::toggled, this, [this](bool vis) {
        // The width the panel had when last shown is kept while it is hidden.
        if (!vis && panHoyre->isVisible())
            FHoyreBredde = std::max(30, splitter->sizes().value(2));
        panHoyre->setVisible(vis);
    });
    // An exception must not escape from a slot into Qt's event handling, so the click is run
    // through Utfor. The same holds for the ribbon actions that can throw.
    connect(dxNavBar, &NavBar::itemClicked, this,
            [this](NavBarItem *item) { Utfor([this, item] { VisForm(item); }); });

    // As with any window, an error while opening is shown and the window
    // stays usable.
    Utfor([this] { FormCreate(); });
}

TunbytteVindu::~TunbytteVindu()
{
    // An exception leaving a destructor would end the program, so errors are swallowed here. After
    // a normal close there is little left to do: closeEvent has already called Lukk, which cleared
    // FCurrForm and set FLukket.
    try {
        Lukk();
    } catch (...) {}
    // Whatever happened above, the page goes with the window.
    if (FCurrForm)
        delete FCurrForm.data();
    // A newer window may have taken over the pointer, and it must not be cleared then.
    if (TUN_frmMain == this)
        TUN_frmMain = nullptr;
}

// Creates the buttons, places them in groups on two tabs and connects them. It reads the
// registered callbacks while doing so, and a button whose callback is missing is disabled.
void TunbytteVindu::LagRibbon()
{
    Ribbon = new QTabWidget(this);
    Ribbon->setObjectName(QStringLiteral("Ribbon"));
    Ribbon->setDocumentMode(true);
    Ribbon->setFixedHeight(96);

    auto *hjem = new QWidget;
    auto *hh = new QHBoxLayout(hjem);
    hh->setContentsMargins(2, 2, 2, 2);
    hh->setSpacing(4);
    btnTilbake =
        ribbonKnapp(hjem, QStringLiteral("btnTilbake"), QStringLiteral("Tilbake til oversikten"), QStyle::SP_ArrowBack);
    btnDokumenter = ribbonKnapp(hjem, QStringLiteral("btnDokumenter"), QStringLiteral("Dokumenter i tunbyttet"),
                                QStyle::SP_FileDialogDetailedView);
    btnFraser = ribbonKnapp(hjem, QStringLiteral("btnFraser"), QStringLiteral("Fraser"), QStyle::SP_FileIcon);
    auto *btnKontakter =
        ribbonKnapp(hjem, QStringLiteral("btnKontakter"), QStringLiteral("Kontakter"), QStyle::SP_DirHomeIcon);
    auto *btnLogg = ribbonKnapp(hjem, QStringLiteral("btnLogg"), QStringLiteral("Logg"), QStyle::SP_FileDialogInfoView);
    btnBiblioteket =
        ribbonKnapp(hjem, QStringLiteral("btnBiblioteket"), QStringLiteral("Biblioteket"), QStyle::SP_DialogHelpButton);
    hh->addWidget(ribbonGruppe(hjem, QStringLiteral("Fil"), {btnTilbake}));
    hh->addWidget(ribbonGruppe(hjem, QStringLiteral("Tunbytte"), {btnDokumenter, btnFraser}));
    hh->addWidget(ribbonGruppe(hjem, QStringLiteral("Verkt\u00f8y"), {btnKontakter, btnLogg}));
    hh->addWidget(ribbonGruppe(hjem, QStringLiteral("Hjelp"), {btnBiblioteket}));
    hh->addStretch();
    Ribbon->addTab(ribbonSide(hjem), QStringLiteral("Hjem"));

    auto *hjelp = new QWidget;
    auto *hl = new QHBoxLayout(hjelp);
    hl->setContentsMargins(2, 2, 2, 2);
    hl->setSpacing(4);
    btnBiblioteketHjelp = ribbonKnapp(hjelp, QStringLiteral("btnBiblioteketHjelp"), QStringLiteral("Biblioteket"),
                                      QStyle::SP_DialogHelpButton);
    btnRettledninger = ribbonKnapp(hjelp, QStringLiteral("btnRettledninger"), QStringLiteral("Rettledninger"),
                                   QStyle::SP_FileDialogContentsView);
    btnHaandboker = ribbonKnapp(hjelp, QStringLiteral("btnHaandboker"), QStringLiteral("H\u00e5ndb\u00f8ker"),
                                QStyle::SP_FileDialogContentsView);
    btnHjelp =
        ribbonKnapp(hjelp, QStringLiteral("btnHjelp"), QStringLiteral("Hjelp"), QStyle::SP_TitleBarContextHelpButton);
    btnOppdatering = ribbonKnapp(hjelp, QStringLiteral("btnOppdatering"), QStringLiteral("Se etter oppdateringer"),
                                 QStyle::SP_BrowserReload);
    btnOm =
        ribbonKnapp(hjelp, QStringLiteral("btnOm"), QStringLiteral("Om Tunbytte"), QStyle::SP_MessageBoxInformation);
    btnWeb = ribbonKnapp(hjelp, QStringLiteral("btnWeb"), QStringLiteral("Hjemmeside"), QStyle::SP_DriveNetIcon);
    hl->addWidget(
        ribbonGruppe(hjelp, QStringLiteral("Hjelp"), {btnBiblioteketHjelp, btnRettledninger, btnHaandboker, btnHjelp}));
    hl->addWidget(ribbonGruppe(hjelp, QStringLiteral("Tunbytte"), {btnOppdatering, btnOm, btnWeb}));
    hl->addStretch();
    Ribbon->addTab(ribbonSide(hjelp), QStringLiteral("Hjelp"));

    // Buttons with no action in this window are shown as such.
    for (QToolButton *b : {btnKontakter, btnLogg})
        b->setEnabled(false);
    btnOppdatering->setEnabled(bool(seEtterOppdateringer()));
    btnOm->setEnabled(bool(omProgrammet()));
    btnWeb->setEnabled(!WebAdresse().isEmpty());
    btnWeb->setToolTip(WebAdresse());
    connect(btnHjelp, &QToolButton::clicked, this, [this] { HjelpUtils::Hjelp(HjelpEmne()); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 works while the focus is in this window or one of its children, and it clicks the help
    // button so that both take the same path.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, btnHjelp, &QToolButton::click);
    connect(btnOppdatering, &QToolButton::clicked, this, [this] {
        if (seEtterOppdateringer())
            Utfor([this] { seEtterOppdateringer()(this); });
    });
    connect(btnOm, &QToolButton::clicked, this, [this] {
        if (omProgrammet())
            Utfor([this] { omProgrammet()(this); });
    });
    connect(btnWeb, &QToolButton::clicked, this,
            [] { tb::ShellService::instance().openUrl(QUrl(WebAdresse())); });
    btnDokumenter->setEnabled(bool(dokumentValg()));

    connect(btnTilbake, &QToolButton::clicked, this, [this] { Utfor([this] { actionBack(); }); });
    connect(btnDokumenter, &QToolButton::clicked, this, [this] { Utfor([this] { actionDokumenter(); }); });
    connect(btnFraser, &QToolButton::clicked, this, [this] { Utfor([this] { actionFraser(); }); });
    connect(btnBiblioteket, &QToolButton::clicked, this, [this] { VisBibliotek(); });
    connect(btnBiblioteketHjelp, &QToolButton::clicked, this, [this] { VisBibliotek(); });
    connect(btnRettledninger, &QToolButton::clicked, this, [this] { VisPdfMeny(false); });
    connect(btnHaandboker, &QToolButton::clicked, this, [this] { VisPdfMeny(true); });
}

// Adds the three groups and the fixed items. The document group stays empty until LagDokMeny has
// read the case's menu file.
void TunbytteVindu::LagNavBar()
{
    dxNavBar = new NavBar(this);
    dxNavBar->setMinimumWidth(120);
    FGrpSentrale = dxNavBar->AddGroup(QStringLiteral("dxGrpSentrale"), QStringLiteral("Sentrale data"));
    FGrpDokumenter = dxNavBar->AddGroup(QStringLiteral("dxGrpDokumenter"), QStringLiteral("Dokumenter"));
    FGrpKalkyler = dxNavBar->AddGroup(QStringLiteral("dxGrpKalkyler"), QStringLiteral("Kalkyler"));
    for (const SentralItem &s : kSentrale)
        FGrpSentrale->AddItem(dxNavBar->CreateItem(QString::fromLatin1(s.name), QString::fromUtf8(s.caption)));
    // Owned by the central-data group's side, but linked into no group.
    dxNavBar->CreateItem(QStringLiteral("dxItmOversikt"), QStringLiteral("Oversikt"));
    for (const KalkItem &k : kKalkyler)
        FGrpKalkyler->AddItem(dxNavBar->CreateItem(QString::fromLatin1(k.name), QString::fromUtf8(k.caption)));
}

// The order matters. The user's document path is set before LesEgneDokumenter reads from it, the
// document and calculation flags are loaded before the images are drawn from the tags, and the
// journal opens when the rest is in place.
void TunbytteVindu::FormCreate()
{
    // 1. Caption.
    OppdaterNavn();

    if (AktivBruker && KvernloKonstanter)
        AktivBruker->EgneDokSti = Sti(QStringLiteral("FellesEgneDok"));
    LesEgneDokumenter();

    // 2. Menus, 3. images.
    LagDokMeny();
    LagKalkMeny();
    dxNavBar->ImagesFromTags();

    // 4. Checklist, note pad and preferences.
    HentSjekkliste();
    BrukPreferanser();

    // 5. The journal page.
    FForrigeKnapp = nullptr;
    VisForm(Knapp(QStringLiteral("dxItmJournal")));
}

// Called at start-up, by pages through caseNameChanged, and after a page has been closed, since
// each of these can bring a new name. Without a name the title ends in <Navn ikke registrert>.
void TunbytteVindu::OppdaterNavn()
{
    const QString navn = AktivtTunbytte ? AktivtTunbytte->TunbytteAttributter.value(QStringLiteral("Navn")) : QString();
    // A seller page closed with both names empty leaves a single blank.
    setWindowTitle(QStringLiteral("Tunbytte  |  Tunbytte  |  <") +
                   (navn.trimmed().isEmpty() ? QStringLiteral("Navn ikke registrert") : navn) + QStringLiteral(">"));
    // The overview's current row may belong to another case. Without the comparison of folders,
    // SettNavn would write this case's name on that row.
    if (!AktivtTunbytte || !DM_TunbytteOversikt || DM_TunbytteOversikt->Current().TunbytteKatalog != katalog())
        return;
    DM_TunbytteOversikt->SettNavn(navn, AktivtTunbytte->TunbytteAttributter.value(QStringLiteral("Tunbytte")));
    if (panHoyre)
        panHoyre->SetSelgersNavn(navn);
}

NavBarItem *TunbytteVindu::Knapp(const QString &name) const
{
    return dxNavBar->Item(name);
}

// ---------------------------------------------------------------------------
// Pages

void TunbytteVindu::LukkSide(bool frigjorUansett)
{
    QWidget *side = FCurrForm;
    if (!side)
        return;
    auto *caseSide = qobject_cast<CasePage *>(side);
    if (caseSide && caseSide->Tag() != 0 && !frigjorUansett)
        return;
    try {
        if (caseSide)
            caseSide->FormClose();
        else
            side->close();
    } catch (const std::exception &e) {
        // A page that could not save stays, so its data is not lost; the
        // error goes to the caller.
        if (!frigjorUansett)
            throw;
        // Going for good: what was typed there is lost, and the user is told.
        const QString navn = FForrigeKnapp ? FForrigeKnapp->Caption() : QString();
        // Cleared before the delete so that nothing reached from the page's destructor sees a
        // half-destroyed page as the current one.
        FCurrForm = nullptr;
        delete side;
        throw std::runtime_error(
            (QStringLiteral("Det som ble skrevet p\u00e5 siden \u00ab%1\u00bb, ble ikke lagret og er tapt.\r\n")
                 .arg(navn) +
             QString::fromUtf8(e.what()))
                .toStdString());
    } catch (...) {
        if (!frigjorUansett)
            throw;
        FCurrForm = nullptr;
        delete side;
        throw;
    }
    FCurrForm = nullptr;
    FSideLayout->removeWidget(side);
    delete side;
}

// Switches to the page of the item clicked. The old page is closed before the new one is built, so
// the new page sees what the old one has saved. A null Sender closes the page and shows none, with
// the overview item marked; a Sender that is not a navigation item is treated as the overview
// item.
void TunbytteVindu::VisForm(QObject *Sender)
{
    // 1-2. Item styles.
    if (FForrigeKnapp)
        FForrigeKnapp->SetSelectedStyle(false);
    auto *item = qobject_cast<NavBarItem *>(Sender);
    if (!item)
        item = Knapp(QStringLiteral("dxItmOversikt"));
    item->SetSelectedStyle(true);

    // 3. Group and title.
    NavBarGroup *gruppe = item->Group();
    // The overview item has no group, so it borrows the caption of the group pressed in the bar,
    // or failing that the central data group.
    if (!gruppe)
        gruppe = dxNavBar->PressedGroup();
    if (!gruppe)
        gruppe = FGrpSentrale;
    lblTittel->setText(QStringLiteral(" ") + gruppe->Caption() + QStringLiteral("  |  ") + item->Caption());

    // 4. The page shown is closed (it saves) and freed.
    panSide->setUpdatesEnabled(false);
    try {
        LukkSide(false);
    } catch (...) {
        // The page stays: so do its item's look and its title.
        panSide->setUpdatesEnabled(true);
        if (FCurrForm) {
            // Clicking the item of the page already shown makes both pointers equal, and its
            // marking must then remain.
            if (item != FForrigeKnapp)
                item->SetSelectedStyle(false);
            if (FForrigeKnapp) {
                FForrigeKnapp->SetSelectedStyle(true);
                NavBarGroup *g = FForrigeKnapp->Group() ? FForrigeKnapp->Group() : FGrpSentrale;
                lblTittel->setText(QStringLiteral(" ") + g->Caption() + QStringLiteral("  |  ") +
                                   FForrigeKnapp->Caption());
            }
        }
        throw;
    }
    // The page saved may have renamed the case.
    OppdaterNavn();

    // 5.
    if (!Sender) {
        panSide->setUpdatesEnabled(true);
        return;
    }

    // 6. The new page.
    FForrigeKnapp = item;
    const QString name = item->objectName();
    QString klasse;
    // lagSide gets no more than a class name, so the document chosen must be placed in
    // AktivtDokument before the page is created.
    if (gruppe == FGrpDokumenter) {
        // The item name decides the file type: "SkjemaPdf" contains PDF when upper-cased and
        // becomes SkjemaPdf.pdf with the PDF page, while "Skjema" becomes Skjema.doc with the Word
        // page. The supplementary document also gets .doc, but has a page class of its own.
        const bool pdf = name.toUpper().contains(QLatin1String("PDF"));
        AktivtDokument->FDokument = tb::Paths::in(katalog(), tb::Paths::DocumentsFolder,
                                                  name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".doc")));
        AktivtDokument->KnappCaption = item->Caption();
        AktivtDokument->FKnappValgt = name;
        klasse = name == kTillegg ? QStringLiteral("TTUN_frmDocumentTillegg")
                 : pdf            ? QStringLiteral("TTUN_frmDocumentPdf")
                                  : QStringLiteral("TTUN_frmDocumentWord");
    } else if (gruppe == FGrpKalkyler) {
        // The file is named after the shortened item name, so dxItmKalk7_Optimalisering uses
        // Kalk7.txt in the calculations folder.
        AktivtDokument->FDokument =
            tb::Paths::in(katalog(), tb::Paths::CalculationsFolder, KalkNavn(name) + QStringLiteral(".txt"));
        AktivtDokument->KnappCaption = item->Caption();
        AktivtDokument->FKnappValgt = name;
        klasse = QStringLiteral("TTUN_frmKalk");
    } else {
        klasse = SideKlasse(name);
    }

    QWidget *side = nullptr;
    try {
        side = lagSide(klasse, this);
    } catch (...) {
        panSide->setUpdatesEnabled(true);
        throw;
    }
    // 7. Into the page panel.
    side->setParent(panSide);
    side->setWindowFlags(Qt::Widget);
    side->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FSideLayout->addWidget(side);
    FCurrForm = side;
    panSide->setUpdatesEnabled(true);
    side->show();
}

void TunbytteVindu::SettKnappAttributter(const QString &Navn, int Stil)
{
    NavBarItem *item = Knapp(Navn);
    if (!item)
        return;
    // Tag and image share one number: 1 and 2 are kept and other values become 0. Elsewhere in
    // this code 1 marks an item as done. An unknown item name is ignored.
    const int tag = (Stil == 1 || Stil == 2) ? Stil : 0;
    item->SetTag(tag);
    item->SetSmallImageIndex(tag);
}

// ---------------------------------------------------------------------------
// Menus and done flags

void TunbytteVindu::LagreFlagg()
{
    const QString dok = caseFile(tb::Paths::DocumentsDoneFile);
    if (!AktivtTunbytte->DokFerdig.save(dok))
        throw tb::EFileError(dok);
    const QString kalk = caseFile(tb::Paths::CalculationsDoneFile);
    if (!AktivtTunbytte->KalkFerdig.save(kalk))
        throw tb::EFileError(kalk);
}

// Rebuilds the document group from the case's files and brings the done flags in line with it.
// Runs at start-up, after the document dialog, and whenever a page calls rebuildDocumentMenu, so
// it must cope with an item that is in use.
void TunbytteVindu::LagDokMeny()
{
    // 1. Remove the documents' items.
    const QList<NavBarItem *> gamle = FGrpDokumenter->Items();
    for (NavBarItem *item : gamle) {
        // The page of this item can stay open after the rebuild. Code that uses FForrigeKnapp must
        // therefore accept null even when FCurrForm is set.
        if (item == FForrigeKnapp)
            FForrigeKnapp = nullptr;
        FGrpDokumenter->RemoveItem(item);
        item->setParent(nullptr);
        // The call may come from a page that VisForm is closing, while VisForm still holds a
        // pointer to one of these items. Deleting later keeps the object alive until control is
        // back in the event loop. The parent is cleared at once, since the new items can carry the
        // same names.
        item->deleteLater();
    }

    // 2. The menu list: the case's documents, the per-person documents sorted
    // (duplicates once), then the supplementary document.
    QStringList andre;
    for (const QString &l : tb::TextFile::readLines(caseFile(tb::Paths::OtherDocumentsFile))) {
        bool finnes = false;
        // Compares whole lines without regard to case, so "A=x" and "a=X" count as one, whereas
        // "A=x" and "A=y" are both kept.
        for (const QString &a : andre)
            if (a.compare(l, Qt::CaseInsensitive) == 0)
                finnes = true;
        if (!finnes)
            andre << l;
    }
    std::sort(andre.begin(), andre.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    tb::KeyValueList meny(tb::TextFile::readLines(caseFile(tb::Paths::DocumentMenuFile)));
    meny.lines() << andre << kTillegg + QLatin1Char('=') + kTillegg;

    // 3. Done flags. Marks set since the last load are written first, so
    // the reload keeps them.
    if (FFlaggLastet)
        LagreFlagg();
    tb::KeyValueList &flagg = AktivtTunbytte->DokFerdig;
    const QString dokFerdig = caseFile(tb::Paths::DocumentsDoneFile);
    if (tb::fs::isFile(dokFerdig))
        flagg.load(dokFerdig);
    FFlaggLastet = true;
    // Drops flags for documents no longer in the menu. Going backwards keeps the remaining indexes
    // valid after each removal.
    for (qsizetype i = flagg.lines().size() - 1; i >= 0; --i)
        if (meny.indexOfName(tb::KeyValueList::nameOf(flagg.lines().at(i))) < 0)
            flagg.lines().removeAt(i);
    // Gives each menu entry without a flag the value False, so that the two lists cover the same
    // names. With the menu A, B and a flag A=True, the result is A=True, B=False.
    for (qsizetype i = meny.lines().size() - 1; i >= 0; --i) {
        const QString navn = tb::KeyValueList::nameOf(meny.lines().at(i));
        if (flagg.indexOfName(navn) < 0)
            flagg.lines() << navn + QStringLiteral("=False");
    }

    // 4. One item per entry.
    for (const QString &linje : meny.lines()) {
        const QString navn = tb::KeyValueList::nameOf(linje);
        NavBarItem *item = dxNavBar->CreateItem(navn, tb::KeyValueList::valueOf(linje));
        item->SetTag(erSann(flagg.value(navn)) ? 1 : 0);
        FGrpDokumenter->AddItem(item);
    }

    // 5.
    dxNavBar->ImagesFromTags();
}

// Marks finished calculations after loading their flags. The items are fixed, so names in the file
// that match no item are skipped by SettKnappAttributter.
void TunbytteVindu::LagKalkMeny()
{
    tb::KeyValueList &flagg = AktivtTunbytte->KalkFerdig;
    const QString fil = caseFile(tb::Paths::CalculationsDoneFile);
    if (tb::fs::isFile(fil))
        flagg.load(fil);
    for (const QString &linje : flagg.lines())
        if (erSann(tb::KeyValueList::valueOf(linje)))
            SettKnappAttributter(tb::KeyValueList::nameOf(linje), 1);
}

// Merges the user's own document list with the case's list. On equal names the user's entry wins:
// A=x from the user and A=y, B=z from the case give A=x, B=z.
void TunbytteVindu::LesEgneDokumenter()
{
    FEgneDokumenter.clear();
    const QString sti = AktivBruker ? AktivBruker->EgneDokSti : QString();
    // File name and path are joined without a separator, so EgneDokSti has to end with one.
    tb::KeyValueList egne(sti.isEmpty() ? QStringList() : tb::TextFile::readLines(sti + QStringLiteral("Navn.txt")));
    tb::KeyValueList sak(tb::TextFile::readLines(caseFile(QStringLiteral("EdokNavn.txt"))));
    // Added lines take part in the next lookup, which also removes repeated names within the
    // case's own list.
    for (const QString &l : sak.lines())
        if (egne.indexOfName(tb::KeyValueList::nameOf(l)) < 0)
            egne.lines() << l;
    FEgneDokumenter = egne.lines();
}

// ---------------------------------------------------------------------------
// Checklist, note pad, preferences

void TunbytteVindu::HentSjekkliste()
{
    const QString selger = DM_TunbytteOversikt ? DM_TunbytteOversikt->Current().SelgersNavn : QString();
    panHoyre->Hent(katalog(), selger);
}

void TunbytteVindu::BrukPreferanser()
{
    const tb::KeyValueList &pref = AktivBruker->Preferanser;
    const QString vis = pref.value(kPrefVisSjekkliste);
    // Without a stored choice the checklist is shown.
    cbSjekkliste->setChecked(vis.isEmpty() || StrToBool(vis));
    // Set directly as well, because toggled is not emitted when the box already has the wanted
    // state.
    panHoyre->setVisible(cbSjekkliste->isChecked());
    const QString b = pref.value(kPrefBredde);
    if (!b.isEmpty()) {
        // With "170;154;145;500" and a window 1100 wide, the page gets 1100 - 170 - 154 = 776. A
        // missing or unreadable number gives the default passed along, and the page is given at
        // least 200.
        const int nav = myStrToInt(ItemPart(b, 0), 158);
        const int hoyre = myStrToInt(ItemPart(b, 1), 154);
        const int midt = std::max(200, width() - nav - hoyre);
        splitter->setSizes({nav, midt, hoyre});
        FHoyreBredde = std::max(30, hoyre);
        // The note pad gets the height it had; the checklist takes what the
        // window gives more or less.
        const int sjekk = std::max(30, myStrToInt(ItemPart(b, 2), 145));
        const int total = myStrToInt(ItemPart(b, 3), 0);
        // The fourth number is the total height, so the note pad gets what the checklist and the
        // handle leave: 500 - 145 - 5 = 350 for a handle of 5, and at least 60.
        const int husk = std::max(60, total - sjekk - panHoyre->splitter->handleWidth());
        panHoyre->splitter->setSizes({sjekk, husk});
        // Set only when sizes were stored. Otherwise showEvent makes the default division.
        FPreferanserBrukt = true;
    }
}

// The default split has to wait until the window is shown, because the panel has its real height
// only then. The flag limits it to the first time, so later hiding and showing keeps what the user
// has dragged. A height of 500 gives 300 and 200.
void TunbytteVindu::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!FPreferanserBrukt) {
        // The checklist takes 60 per cent of the pane.
        FPreferanserBrukt = true;
        const int inner = panHoyre->splitter->height();
        const int sjekk = inner * 60 / 100;
        panHoyre->splitter->setSizes({sjekk, inner - sjekk});
    }
}

void TunbytteVindu::LagrePreferanser()
{
    tb::KeyValueList &pref = AktivBruker->Preferanser;
    const QList<int> s = splitter->sizes();
    const QList<int> p = panHoyre->splitter->sizes();
    // The splitter's own figure is used while the panel is visible; for a hidden panel the width
    // remembered earlier is stored instead.
    if (panHoyre->isVisible())
        FHoyreBredde = std::max(30, s.value(2));
    pref.setValue(kPrefBredde, QStringLiteral("%1;%2;%3;%4")
                                   .arg(s.value(0))
                                   .arg(FHoyreBredde)
                                   .arg(p.value(0))
                                   .arg(panHoyre->splitter->height()));
    pref.setValue(kPrefVisSjekkliste, BoolToStr(cbSjekkliste->isChecked()));
    QStringList grupper;
    for (NavBarGroup *g : dxNavBar->Groups())
        grupper << BoolToStr(g->Expanded());
    pref.setValue(kPrefVisMenypunkter, grupper.join(QLatin1Char(';')));
}

// Saves the checklist panel, the status in the overview, the preferences and the done flags, in
// that order. It does not touch the page shown, which saves in LukkSide.
void TunbytteVindu::LagreAlt()
{
    // A checklist that cannot be saved has shown its error; the done flags of
    // the same case then fail for the same reason and are not reported again.
    const bool sjekklisteLagret = panHoyre->Lagre();
    if (DM_TunbytteOversikt) {
        // SetCheckStatus takes no argument, so the overview must first be moved to this case's
        // row.
        DM_TunbytteOversikt->LocateKatalog(katalog());
        DM_TunbytteOversikt->SetCheckStatus();
    }
    LagrePreferanser();
    try {
        LagreFlagg();
    } catch (...) {
        if (sjekklisteLagret)
            throw;
    }
}

// ---------------------------------------------------------------------------
// Actions

void TunbytteVindu::actionBack()
{
    // An error while saving is shown; the user still gets back.
    Utfor([this] { LagreAlt(); });
    FLukket = true; // saved: closing by the container saves no more
    // Comes last, since the callback may close or replace this window.
    if (tilbakeTilOversikt())
        tilbakeTilOversikt()();
}

// Reached from closeEvent and from the destructor, so it must bear being called twice: LukkSide
// returns at once without a page, and FLukket stops the second save. A failure in the page is held
// back until the rest is saved, and then thrown on.
void TunbytteVindu::Lukk()
{
    // The page shown saves its data; the checklist, note pad and done flags
    // are saved on every close, also when the program ends.
    std::exception_ptr feil;
    try {
        LukkSide(true);
    } catch (...) {
        feil = std::current_exception();
    }
    if (!FLukket) {
        // Set before saving, so that a failed save is not tried and reported again when the
        // destructor calls.
        FLukket = true;
        LagreAlt();
    }
    if (feil)
        std::rethrow_exception(feil);
}

void TunbytteVindu::closeEvent(QCloseEvent *e)
{
    // Utfor shows an error and returns, after which the base class accepts the event. A failed
    // save thus does not keep the window open.
    Utfor([this] { Lukk(); });
    QWidget::closeEvent(e);
}

void TunbytteVindu::actionDokumenter()
{
    // Puts the current flags on disk before the dialog opens. The dialog answers true when the
    // menu is to be rebuilt; without a registered dialog nothing more happens.
    LagreFlagg();
    if (dokumentValg() && dokumentValg()(this))
        LagDokMeny();
}

// Created on the first request and reused until the window is destroyed, which owns it.
MyWordInterface &TunbytteVindu::GetmyWordInterface()
{
    if (!FmyWordInterface)
        FmyWordInterface = std::make_unique<MyWordInterface>();
    return *FmyWordInterface;
}

void TunbytteVindu::actionFraser()
{
    const QString navn = QStringLiteral("Fraser.DOC");
    const QString dok =
        tb::Paths::in(tb::Paths::templateCaseDocuments(), navn);
    // The template is copied only when the phrase document does not exist, so phrases the user has
    // added are kept.
    if (!tb::fs::isFile(dok)) {
        // A missing or empty attribute counts as Bokmål; just the exact text False selects the
        // other template folder.
        const bool bokmaal =
            AktivBruker->BrukerAttributter.value(QStringLiteral("Bokm\u00e5l")) != QLatin1String("False");
        const QString mal = KvernloKonstanter->ProgPath(
            (bokmaal ? QStringLiteral("\\Dokumenter\\Maler\\") : QStringLiteral("\\Dokumenter\\NMaler\\")) + navn);
        FileCopy(mal, dok);
    }
    // The Word object is handed over as a function, so it is not created until asked for. The last
    // callback holds navn by reference and must therefore run before this method returns.
    WordAapning::aapne(
        this, [this]() -> MyWordInterface & { return GetmyWordInterface(); }, dok, navn, true,
        [&navn](MyWordInterface &) { LoggFoerTunbytte(QStringLiteral("\u00c5pnet skjema ") + navn); });
}

bool TunbytteVindu::SkrivUtSjekk()
{
    return panHoyre->SkrivUtSjekk();
}

bool TunbytteVindu::SkrivUtHusk()
{
    return panHoyre->SkrivUtHusk();
}

QPoint TunbytteVindu::MenyPunkt(int top) const
{
    // Menus are placed in screen coordinates, measured from the top left of the window's area
    // inside its frame. With the window at (200, 150), a top of 127 gives (300, 277).
    const QWidget *c = window();
    return c->geometry().topLeft() + QPoint(100, top);
}

// Finds the help topic for the page shown, for the help button and F1. Without an open page, or
// when the item has been removed by a rebuilt menu, the general topic is used.
QString TunbytteVindu::HjelpEmne() const
{
    const NavBarItem *k = FCurrForm ? FForrigeKnapp.data() : nullptr;
    if (!k)
        return QStringLiteral("Tunbytte\\Tunbytte.htm");
    const QString navn = k->objectName();
    if (k->Group() == FGrpDokumenter) {
        // The document's own page where the help folder has one.
        const QString mappe = tb::fs::join(FileUtils::HjelpKatalog(KvernloKonstanter->GetProgDir()),
                                           QStringLiteral("HTML"), QStringLiteral("Dokumentene"));
        const QString side = k->Caption() + QStringLiteral(".htm");
        // The file is looked up by the document's caption, not its item name. A document without a
        // page of its own gets the common page for documents.
        return tb::fs::isFile(tb::Paths::in(mappe, side)) ? QStringLiteral("Dokumentene\\") + side
                                                          : QStringLiteral("Dokumentene\\Dokumentene.htm");
    }
    static const std::pair<const char *, const char *> kalkyler[] = {
        {"dxItmKalk7_Optimalisering", "Kalkyler\\Skattepliktig gevinst.htm"},
        {"dxItmKalk9_Oppskriving", "Kalkyler\\Oppskriving i uskifte.htm"},
        {"dxItmKalk6_Kostprisfordeling", "Kalkyler\\Kostprisfordeling.htm"},
        {"dxItmKalk11_Oppstartsverdier", "Kalkyler\\Oppstartsverdier.htm"},
    };
    for (const auto &[item, emne] : kalkyler)
        if (navn == QLatin1String(item))
            return QString::fromLatin1(emne);
    if (navn == QLatin1String("dxItmKart"))
        return QStringLiteral("Karttjenester.htm");
    return QStringLiteral("Tunbytte\\Sentrale data.htm");
}

void TunbytteVindu::VisBibliotek()
{
    // popup returns at once, so the menu cannot live on the stack; it frees itself when it closes.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuBiblioteket"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto &emne : BibliotekEmner()) {
        const QString side = emne.second;
        menu->addAction(emne.first, this, [side] { HjelpUtils::Hjelp(side); });
    }
    menu->addAction(QStringLiteral("Support..."));
    menu->popup(MenyPunkt(127));
}

void TunbytteVindu::VisPdfMeny(bool haandboker)
{
    const QString folder =
        tb::fs::join(KvernloKonstanter->ProgPath(VXRes::HjelpKatalog), QStringLiteral("pdf"),
                     haandboker ? QStringLiteral("H\u00e5ndb\u00f8ker") : QStringLiteral("Rettledninger"));
    auto *menu = new QMenu(this);
    menu->setObjectName(haandboker ? QStringLiteral("menuHaandboker") : QStringLiteral("menuRettledninger"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &f : PdfMeny(folder, haandboker)) {
        // Copied into the action below, since the menu outlives this method and its local
        // variables.
        const QString path = tb::fs::join(folder, f);
        menu->addAction(ExtractFileNameOnly(f), this, [this, path] { HjelpUtils::VisVeiledning(path, this); });
    }
    if (menu->isEmpty()) {
        // The menu was never shown, so closing will not free it and it is deleted by hand before
        // the warning.
        delete menu;
        tb::msg::warning(HjelpUtils::IngenVeiledninger(folder), this);
        return;
    }
    menu->popup(MenyPunkt(145));
}

// Runs an action and shows what it throws as a message, so that the caller continues after a
// failure. Code after a call, as in actionBack and closeEvent, relies on this.
void TunbytteVindu::Utfor(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        // The text is read as UTF-8, so exceptions with Norwegian letters must be encoded that
        // way, as LukkSide does through toStdString.
        tb::msg::error(QString::fromUtf8(e.what()), this);
    } catch (...) {
        tb::msg::error(QStringLiteral("Ukjent feil"), this);
    }
}
