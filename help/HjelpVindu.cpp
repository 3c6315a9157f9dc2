/*
 * Shows the help folder as a contents tree beside a text browser and keeps the two in step. The
 * start page, tree clicks and links between pages go through Naviger, which loads the page and
 * then runs WebBrowserNavigateComplete2 to select the matching node; back and forward in the
 * browser reach that step through sourceChanged. FraTre tells the step that the tree was the
 * origin, and m_navigerer keeps a load made by Naviger from being handled twice. The page set-up
 * is blanked at start and put back once, when the window closes or is destroyed.
 */
#include "HjelpVindu.h"

#include "FileSystem.h"
#include "HelpContents.h"
#include "MessageService.h"
#include "PageSetupStore.h"
#include "Paths.h"
#include "ShellService.h"
#include "TunbytteApplication.h"
#include "NettleserUtskrift.h"
#include "Konvertering.h"
#include "SmaaRutiner.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

const QString Tittel = QStringLiteral("Tunbytte  |  Hjelp");
// Data roles on column 0 of a node: the Bilde value it shows now, and the page file it opens.
constexpr int RolleBilde = Qt::UserRole;
constexpr int RolleSide = Qt::UserRole + 1;

// Cuts at the end only: blanks in front of a field stay, which is why LesParametre tests the
// folder with trimmed().
QString utenBlankeBak(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// Resolves local addresses without regard to letter case, so pictures and
// links of the pages are found however they are spelled.
class HjelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // QTextBrowser asks here for the page itself and for what the page refers to, such as
    // pictures. A name is first made absolute against the current page, because the lookup on disk
    // needs a full path.
    QVariant loadResource(int type, const QUrl &name) override
    {
        const QUrl url = source().resolved(name);
        if (url.isLocalFile()) {
            QUrl funnet = QUrl::fromLocalFile(tb::fs::resolve(url.toLocalFile()));
            // The lookup works on the path alone, so the "#..." part has to be carried over by
            // hand.
            funnet.setFragment(url.fragment());
            return QTextBrowser::loadResource(type, funnet);
        }
        return QTextBrowser::loadResource(type, name);
    }
};

QIcon nodeIkon(HjelpVindu::Bilde bilde, const QStyle *stil)
{
    switch (bilde) {
    case HjelpVindu::MappeLukket:
        return stil->standardIcon(QStyle::SP_DirClosedIcon);
    case HjelpVindu::MappeApen:
        return stil->standardIcon(QStyle::SP_DirOpenIcon);
    default: {
        // One icon holds two pictures: Qt draws the Selected one by itself while the node is
        // selected, so no code has to swap them for page nodes.
        QIcon ikon = stil->standardIcon(QStyle::SP_FileIcon);
        const QIcon valgt = stil->standardIcon(QStyle::SP_FileDialogContentsView);
        ikon.addPixmap(valgt.pixmap(16), QIcon::Selected);
        return ikon;
    }
    }
}

// The value is stored beside the icon because TreExpanded and TreCollapsed read it back to decide
// whether to change the picture. Change the two together, through this function.
void settBilde(QTreeWidgetItem *node, HjelpVindu::Bilde bilde, const QStyle *stil)
{
    node->setData(0, RolleBilde, bilde);
    node->setIcon(0, nodeIkon(bilde, stil));
}

// Adds one level of nodes and calls itself for each node's children. A null forelder means the top
// level, where the tree itself is the parent; in both cases Qt's parent owns the new item. Folders
// start with the closed picture because byggTre leaves the tree collapsed.
void leggTil(const std::vector<tb::help::HelpNode> &noder, QTreeWidget *tre, QTreeWidgetItem *forelder,
             const QStyle *stil)
{
    for (const auto &n : noder) {
        auto *node = forelder ? new QTreeWidgetItem(forelder) : new QTreeWidgetItem(tre);
        node->setText(0, n.text);
        node->setData(0, RolleSide, n.page);
        settBilde(node, n.folder ? HjelpVindu::MappeLukket : HjelpVindu::Side, stil);
        leggTil(n.children, tre, node, stil);
    }
}

// Searches one level only, the top level when forelder is null, and gives the first title that
// matches without regard to letter case, or null. WebBrowserNavigateComplete2 calls it once for
// each name in a page's path.
QTreeWidgetItem *finnBarn(QTreeWidget *tre, QTreeWidgetItem *forelder, const QString &tekst)
{
    const int antall = forelder ? forelder->childCount() : tre->topLevelItemCount();
    for (int i = 0; i < antall; ++i) {
        QTreeWidgetItem *n = forelder ? forelder->child(i) : tre->topLevelItem(i);
        if (n->text(0).compare(tekst, Qt::CaseInsensitive) == 0)
            return n;
    }
    return nullptr;
}

// A ribbon group: large buttons above, the group's name below.
QFrame *ribbonGruppe(QWidget *eier, const QString &navn, const QList<QAction *> &handlinger)
{
    auto *gruppe = new QFrame(eier);
    gruppe->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(gruppe);
    v->setContentsMargins(6, 4, 6, 2);
    v->setSpacing(2);
    auto *knapper = new QHBoxLayout;
    for (QAction *a : handlinger) {
        auto *knapp = new QToolButton(gruppe);
        // The button takes text, icon and enabled state from the action and follows later changes
        // to it.
        knapp->setDefaultAction(a);
        knapp->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        knapp->setIconSize(QSize(32, 32));
        knapp->setAutoRaise(true);
        knapp->setObjectName(a->objectName() + QStringLiteral("Knapp"));
        knapper->addWidget(knapp);
    }
    v->addLayout(knapper);
    auto *tekst = new QLabel(navn, gruppe);
    tekst->setAlignment(Qt::AlignCenter);
    tekst->setStyleSheet(QStringLiteral("color: #555;"));
    v->addWidget(tekst);
    return gruppe;
}

} // namespace

// The fields are cut from the joined text, so a folder name with blanks survives being split into
// arguments: "C:/Min" and "hjelp;;Om.htm" join to "C:/Min hjelp;;Om.htm" and give the folder
// "C:/Min hjelp", no favourites and the page "Om.htm". The blanks added while joining end up in
// the last field and are dropped there.
HjelpParametre LesParametre(const QStringList &arguments, const QString &programDir)
{
    HjelpParametre p;
    if (!arguments.isEmpty()) {
        QString s;
        for (const QString &a : arguments)
            s += a + QLatin1Char(' ');
        s += QLatin1Char(' ');
        p.HjelpeKatalog = utenBlankeBak(ItemPart(s, 0, u';'));
        p.FavorittFil = utenBlankeBak(ItemPart(s, 1, u';'));
        p.DefaultSide = utenBlankeBak(ItemPart(s, 2, u';'));
    }
    if (p.HjelpeKatalog.trimmed().isEmpty())
        p.HjelpeKatalog = FileUtils::HjelpKatalog(programDir);
    return p;
}

// The order of the numbered steps matters: the tree needs HjelpeKatalog, and the start page is
// looked up in the finished tree. The signals are connected before any page is loaded.
HjelpVindu::HjelpVindu(const QStringList &arguments, const QString &programDir, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HJELP_frmMain"));
    setWindowTitle(QStringLiteral("Tunbytte | Hjelp "));
    Skriver = [](QTextBrowser *wb) { return PrintWebBrowser(wb); };

    actionExit = new QAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Lukk"), this);
    actionExit->setObjectName(QStringLiteral("actionExit"));
    actionPrint = new QAction(
        QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileDialogDetailedView)),
        QStringLiteral("Skriv ut..."), this);
    actionPrint->setObjectName(QStringLiteral("actionPrint"));
    actionPrint->setIconText(actionPrint->text()); // keep the "..." on the button
    connect(actionExit, &QAction::triggered, this, [this] { tb::guarded([this] { acTilbakeClick(); }); });
    connect(actionPrint, &QAction::triggered, this, [this] { tb::guarded([this] { acSkrivUtClick(); }); });

    auto *sentral = new QWidget(this);
    auto *v = new QVBoxLayout(sentral);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // The ribbon: one tab "Hjem" without its header.
    auto *ribbon = new QFrame(sentral);
    ribbon->setObjectName(QStringLiteral("Ribbon"));
    ribbon->setAccessibleName(QStringLiteral("Hjem"));
    auto *r = new QHBoxLayout(ribbon);
    r->setContentsMargins(4, 4, 4, 4);
    r->addWidget(ribbonGruppe(ribbon, QStringLiteral("Fil"), {actionExit}));
    r->addWidget(ribbonGruppe(ribbon, QStringLiteral("Dokument"), {actionPrint}));
    r->addStretch();
    v->addWidget(ribbon);

    auto *splitter = Deler = new QSplitter(Qt::Horizontal, sentral);
    splitter->setHandleWidth(4);
    Tre = new QTreeWidget(splitter);
    Tre->setObjectName(QStringLiteral("Tre"));
    Tre->setHeaderHidden(true);
    // Top-level folders get no expand arrow; a double click opens them.
    Tre->setRootIsDecorated(false);
    Tre->setIndentation(19);
    Tre->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tre->setSelectionMode(QAbstractItemView::SingleSelection);
    WebBrowser = new HjelpBrowser(splitter);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    // The browser only reports a clicked link, and lenkeKlikket decides what happens to it. Left
    // on, the browser would follow the link itself as well.
    WebBrowser->setOpenLinks(false);
    WebBrowser->setOpenExternalLinks(false);
    splitter->addWidget(Tre);
    splitter->addWidget(WebBrowser);
    splitter->setStretchFactor(1, 1);
    // A first division of the width of 964: 201 for the tree, 4 for the handle and 759 for the
    // page. tilpassTre replaces it once the titles are known.
    splitter->setSizes({201, 964 - 201 - 4});
    v->addWidget(splitter, 1);
    setCentralWidget(sentral);

    connect(Tre, &QTreeWidget::itemClicked, this, [this] { tb::guarded([this] { TreClick(); }); });
    connect(Tre, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *n) { TreExpanded(n); });
    connect(Tre, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *n) { TreCollapsed(n); });
    connect(WebBrowser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { tb::guarded([this, link] { lenkeKlikket(link); }); });
    // Back and forward of the browser's own history.
    connect(WebBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        // Naviger runs the completed step itself. Without this test the step would run twice for a
        // tree click: the first run would use up FraTre, and the second would treat the page as
        // coming from elsewhere.
        if (m_navigerer)
            return;
        m_adresse = url;
        tb::guarded([this, url] { WebBrowserNavigateComplete2(url); });
    });

    // 1. The command line.
    const HjelpParametre p = LesParametre(arguments, programDir);
    HjelpeKatalog = tb::fs::resolve(p.HjelpeKatalog);
    FavorittFil = p.FavorittFil;
    DefaultSide = p.DefaultSide;

    // 2. Centred on the screen.
    resize(964, 625);
    // On a screen of 1920 x 1080 at the origin the window goes to (478, 227). Adding left and top
    // keeps it on the right screen when there are several.
    if (const QScreen *skjerm = screen()) {
        const QRect g = skjerm->geometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }

    // 3. The contents tree, all nodes collapsed.
    byggTre();

    // 4. Printed help pages carry no header or footer.
    tb::PageSetupStore::blank();
    // Notes that a restore is owed; lukkSideoppsett does nothing without it.
    m_sideoppsettBlanket = true;

    // 5. The start page.
    VisSide(DefaultSide);
}

// Covers a window that is destroyed without having been closed.
HjelpVindu::~HjelpVindu()
{
    lukkSideoppsett();
}

// The tree, the start page and the place of a page are all worked out from this one folder, so
// that they agree with each other.
QString HjelpVindu::sideKatalog() const
{
    return tb::fs::join(HjelpeKatalog, tb::Paths::HelpPagesFolder);
}

void HjelpVindu::byggTre()
{
    Tre->clear();
    leggTil(tb::help::KopierKatalogOGFilStruktur(sideKatalog()), Tre, nullptr, style());
    Tre->collapseAll();
    // Comes after the filling, since the width is taken from the titles in the tree.
    tilpassTre();
}

void HjelpVindu::tilpassTre()
{
    // Every title as it shows when its folder is open: indent, picture, text.
    const QFontMetrics fm = Tre->fontMetrics();
    // A view has no valid icon size until one is set; 16 is used in that case.
    const int bilde = Tre->iconSize().isValid() ? Tre->iconSize().width() : 16;
    int bredest = 0;
    // A std::function, since the lambda has to call itself. Nodes in closed folders are measured
    // too, so opening a folder later does not call for a wider tree.
    std::function<void(QTreeWidgetItem *, int)> mal = [&](QTreeWidgetItem *n, int dybde) {
        // A node two levels down needs 2 * 19 = 38 for the indent, 16 for the picture, the width
        // of its text and 16 to spare.
        bredest = std::max(bredest, dybde * Tre->indentation() + bilde + fm.horizontalAdvance(n->text(0)) + 16);
        for (int i = 0; i < n->childCount(); ++i)
            mal(n->child(i), dybde + 1);
    };
    for (int i = 0; i < Tre->topLevelItemCount(); ++i)
        mal(Tre->topLevelItem(i), 0);
    // Room for the scroll bar is counted even while none shows.
    const int ramme = 2 * Tre->frameWidth() + Tre->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Tre);
    // During construction the splitter may not have its final width yet, so the larger of the two
    // widths is used.
    const int hel = std::max(Deler->width(), width());
    // With a width of 964 the upper limit is 433. In a window of 400 it would be 180, below the
    // lower limit; the inner max lifts it to 201, because std::clamp requires that the limits are
    // not reversed.
    const int tre = std::clamp(bredest + ramme, 201, std::max(201, hel * 45 / 100));
    Deler->setSizes({tre, std::max(0, hel - tre - Deler->handleWidth())});
}

QString HjelpVindu::NodeSide(const QTreeWidgetItem *node)
{
    return node ? node->data(0, RolleSide).toString() : QString();
}

// Both forms of side only set fil when the file exists; an empty fil leads to the fallbacks. The
// last fallback is not tested here, since Naviger shows a text of its own for a missing file.
void HjelpVindu::VisSide(const QString &side)
{
    QString fil;
    const QString fileAdresse = QStringLiteral("file:///");
    const qsizetype pos = side.indexOf(fileAdresse, 0, Qt::CaseInsensitive);
    if (pos >= 0) {
        // "file:///C:/..." names a drive, "file:///home/..." a path from the root.
        QString sti = tb::help::DekodUrl(side.mid(pos + fileAdresse.size() - 1));
        static const QRegularExpression stasjon(QStringLiteral("^/[A-Za-z]:"));
        if (stasjon.match(sti).hasMatch())
            sti.remove(0, 1);
        sti = tb::fs::resolve(sti);
        if (tb::fs::isFile(sti))
            fil = sti;
    } else if (!side.trimmed().isEmpty()) {
        const QString sti = tb::fs::join(sideKatalog(), side);
        if (tb::fs::isFile(sti))
            fil = sti;
    }
    if (fil.isEmpty()) {
        const QString omHjelp = tb::fs::join(sideKatalog(), tb::Paths::HelpDefaultPage);
        fil = tb::fs::isFile(omHjelp) ? omHjelp : tb::fs::join(HjelpeKatalog, tb::Paths::HelpErrorPage);
    }
    // The start page was not chosen in the tree, so the tree must be made to select it.
    FraTre = false;
    Naviger(QUrl::fromLocalFile(fil));
}

// Loads a local file, or shows a short notice when the address is not local or the file is
// missing. m_adresse is set in both cases, as later links are resolved against it. FraTre must
// have its value before the call, because the completed step runs inside it.
void HjelpVindu::Naviger(const QUrl &address)
{
    m_adresse = address;
    m_navigerer = true;
    const QString sti = address.isLocalFile() ? tb::fs::resolve(address.toLocalFile()) : QString();
    if (!sti.isEmpty() && tb::fs::isFile(sti)) {
        // The browser gets the path as found on disk, with the fragment put back so that it can
        // scroll to the anchor.
        QUrl url = QUrl::fromLocalFile(sti);
        url.setFragment(address.fragment());
        m_adresse = url;
        WebBrowser->setSource(url);
    } else {
        // Escaped, so that "&" or "<" in a path is shown as written and not read as markup.
        WebBrowser->setHtml(QStringLiteral("<h3>Finner ikke siden</h3><p>%1</p>")
                                .arg((sti.isEmpty() ? address.toString() : sti).toHtmlEscaped()));
    }
    // From here on a change of source is the user's own back or forward, and the signal handler
    // must see it.
    m_navigerer = false;
    WebBrowserNavigateComplete2(address);
}

void HjelpVindu::TreClick()
{
    QTreeWidgetItem *node = Tre->currentItem();
    if (!node)
        return;
    const QString side = NodeSide(node);
    if (side.isEmpty())
        return; // a folder without its own page shows nothing
    FraTre = true;
    Naviger(QUrl::fromLocalFile(side));
}

// Only a node with the closed folder picture changes, so a page node keeps its own. TreCollapsed
// is the same in reverse.
void HjelpVindu::TreExpanded(QTreeWidgetItem *node)
{
    if (node && node->data(0, RolleBilde).toInt() == MappeLukket)
        settBilde(node, MappeApen, style());
}

void HjelpVindu::TreCollapsed(QTreeWidgetItem *node)
{
    if (node && node->data(0, RolleBilde).toInt() == MappeApen)
        settBilde(node, MappeLukket, style());
}

// Selects the node of the page shown by following its names down the tree: {"Kalkyler",
// "Kalkylene"} finds the top node "Kalkyler" and then its child "Kalkylene". A first name that is
// not in the tree, or no place at all, gives a message; a name missing further down leaves the
// selection as it was.
void HjelpVindu::WebBrowserNavigateComplete2(const QUrl &address)
{
    // The mark counts for one navigation only. The clicked node is already selected, so nothing
    // more is needed.
    if (FraTre) {
        FraTre = false;
        return;
    }
    FraTre = false;
    if (address.scheme().startsWith(QStringLiteral("http"), Qt::CaseInsensitive))
        return;

    const QStringList sted =
        address.isLocalFile() ? tb::help::helpPagePlace(sideKatalog(), address.toLocalFile()) : QStringList();
    QTreeWidgetItem *node = sted.isEmpty() ? nullptr : finnBarn(Tre, nullptr, sted.first());
    if (!node) {
        tb::MessageService::instance().show(Tittel, QStringLiteral("Finner ikke hjelpefilen"),
                                            tb::MessageService::Icon::None, this);
        return;
    }
    for (qsizetype i = 1; i < sted.size() && node; ++i)
        node = finnBarn(Tre, node, sted.at(i));
    if (!node)
        return; // e.g. a folder's own page: the selection stays
    // Opening a folder fires itemExpanded, which also changes its picture to the open one.
    for (QTreeWidgetItem *f = node->parent(); f; f = f->parent())
        f->setExpanded(true);
    // Setting the current node does not count as a click, so TreClick does not run and load the
    // page again.
    Tre->setCurrentItem(node);
    Tre->scrollToItem(node);
}

// Sends web and mail addresses out of the viewer, shows help pages in it and opens other files
// from the help folder. A relative link is resolved against the last address: "B.htm" on
// ".../Kalkyler/A.htm" becomes ".../Kalkyler/B.htm".
void HjelpVindu::lenkeKlikket(const QUrl &link)
{
    const QUrl url = m_adresse.resolved(link);
    const QString skjema = url.scheme().toLower();
    if (skjema == QStringLiteral("http") || skjema == QStringLiteral("https") || skjema == QStringLiteral("mailto")) {
        tb::ShellService::instance().openUrlOrTell(url);
        return;
    }
    if (!url.isLocalFile())
        return; // any other kind of address is ignored
    const QString sti = tb::fs::resolve(url.toLocalFile());
    if (tb::help::isHelpPage(sti)) {
        FraTre = false;
        Naviger(url);
        return;
    }
    // Other files of the help folder (the PDF guides) open in their own program.
    const QString katalog = tb::fs::resolve(HjelpeKatalog);
    // The file must exist and lie below the help folder. The added slash keeps a neighbour such as
    // "Hjelp2" from passing as "Hjelp", and a path with "/../" could lead out of the folder again.
    // Other links do nothing.
    if (tb::fs::isFile(sti) && sti.startsWith(katalog + QLatin1Char('/')) && !sti.contains(QStringLiteral("/../")))
        tb::ShellService::instance().openUrlOrTell(QUrl::fromLocalFile(sti));
}

void HjelpVindu::acTilbakeClick()
{
    close();
}

// Override cursors are stacked, so each one set must be restored exactly once, also when Skriver
// throws. It is restored before the message, which would otherwise show with the wait cursor. An
// empty Skriver counts as a failed print.
void HjelpVindu::acSkrivUtClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    try {
        ok = Skriver && Skriver(WebBrowser);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!ok)
        tb::MessageService::instance().show(Tittel, QStringLiteral("Kan ikke skrive ut"),
                                            tb::MessageService::Icon::None, this);
}

void HjelpVindu::lukkSideoppsett()
{
    if (!m_sideoppsettBlanket)
        return;
    // Cleared first, so that the destructor's call after closeEvent does not restore a second
    // time.
    m_sideoppsettBlanket = false;
    tb::PageSetupStore::restore();
}

void HjelpVindu::closeEvent(QCloseEvent *event)
{
    // Done at closing, as a closed window may only be hidden and live on for some time.
    lukkSideoppsett();
    QMainWindow::closeEvent(event);
}
