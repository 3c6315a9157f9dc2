/*
 * Hosts the program's pages in one main window, one at a time. VisForm saves the window's place
 * and closes the old page, makes the next one from its factory or a built-in fallback, fits frame
 * and size to it and puts it in the container's layout. The constructor creates the shared case
 * list before the first page, and FormClose deletes it once, whether the window is closed or
 * destroyed. Status tips from the widgets are caught in event() and shown in their long form.
 */
#include "Hovedvindu.h"

#include "TunbytteOversikt.h"
#include "ScreenFit.h"
#include "Startmeny.h"
#include "WindowPlace.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <map>

Hovedvindu *frmContainer = nullptr;

namespace {

// The map is made at the first call, so factories can be registered before a window exists,
// whatever the order of static initialisation.
std::map<int, Hovedvindu::PageFactory> &factories()
{
    static std::map<int, Hovedvindu::PageFactory> f;
    return f;
}

// Stands in for a page whose window is not part of this build yet.
class PlassholderSide : public QWidget {
public:
    explicit PlassholderSide(VXForms kind)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        const bool register_ = kind == vxformsTunbytteOversikt;
        setWindowTitle(register_ ? QStringLiteral("Tunbytte  |  Administering av tunbytter")
                                 : QStringLiteral("Tunbytte"));
        resize(1000, 640);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        auto *heading =
            new QLabel(register_ ? QStringLiteral("Oversikt over alle tunbytter") : QStringLiteral("Tunbyttet"), this);
        QFont f = heading->font();
        f.setPointSize(f.pointSize() + 6);
        f.setBold(true);
        heading->setFont(f);
        auto *text = new QLabel(QStringLiteral("Denne delen av programmet er ikke tatt i bruk enn\u00e5."), this);
        auto *back = new QPushButton(QStringLiteral("Avslutt"), this);
        back->setObjectName(QStringLiteral("btnAvslutt"));
        SettHint(back, QStringLiteral("Avslutt|Tilbake til hovedmenyen"));
        back->setFixedWidth(120);
        layout->addWidget(heading);
        layout->addWidget(text);
        layout->addSpacing(12);
        layout->addWidget(back);
        layout->addStretch();
        // VisForm closes this page while the click is still being handled; that works because
        // releaseCurrent frees it with deleteLater.
        QObject::connect(back, &QPushButton::clicked, this, [] {
            if (frmContainer)
                frmContainer->VisForm(vxformsTunbytteOppstart);
        });
    }
};

// The name the register and the case window keep their size and place
// under; the start menu keeps none.
QString stedNavn(VXForms kind)
{
    // There is no default label, so a compiler that warns about switches can point out a page
    // added to the enum but not here.
    switch (kind) {
    case vxformsTunbytteOversikt:
        return QStringLiteral("Register");
    case vxformsTunbytteDetaljer:
        return QStringLiteral("Tunbytte");
    case vxformsTunbytteOppstart:
        break;
    }
    return {};
}

QWidget *createPage(VXForms kind)
{
    auto it = factories().find(int(kind));
    // A registered factory comes first, so it can replace the start menu too.
    if (it != factories().end() && it->second)
        return it->second();
    if (kind == vxformsTunbytteOppstart)
        return new Startmeny;
    return new PlassholderSide(kind);
}

} // namespace

QString LangHint(const QString &hint)
{
    // Only the first "|" divides. In "Avslutt|Tilbake til hovedmenyen" it is at index 7: KortHint
    // takes the 7 characters before it and LangHint everything from index 8.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString KortHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

void SettHint(QWidget *w, const QString &hint)
{
    w->setToolTip(KortHint(hint));
    // The status tip keeps the whole hint; DisplayHint cuts out the long part when it is shown.
    w->setStatusTip(hint);
    w->setToolTipDuration(10000);
}

Hovedvindu::Hovedvindu(QWidget *parent)
    : QMainWindow(parent)
{
    // Set before VisForm below, so that a page can reach the container already from its
    // constructor.
    frmContainer = this;
    setObjectName(QStringLiteral("frmContainer"));
    setWindowTitle(QStringLiteral("Tunbytte"));
    setMinimumSize(800, 600);
    resize(784, 561);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setAutoFillBackground(true);
    QPalette pal = panContainer->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    panContainer->setPalette(pal);
    auto *layout = new QVBoxLayout(panContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(panContainer);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);

    FCurrForm = nullptr;
    DM_TunbytteOversikt = new TunbytteOversikt;
    // The program may end without closing the window ("Avslutt" straight
    // out): the place is kept then too.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Hovedvindu::KeepPlace);
    VisForm(vxformsTunbytteOppstart);
}

Hovedvindu::~Hovedvindu()
{
    // Does nothing when closeEvent has already been through it.
    FormClose();
    if (frmContainer == this)
        frmContainer = nullptr;
}

void Hovedvindu::RegisterPage(VXForms page, PageFactory factory)
{
    if (factory)
        factories()[int(page)] = std::move(factory);
    else
        factories().erase(int(page));
}

bool Hovedvindu::HasPage(VXForms page)
{
    auto it = factories().find(int(page));
    return it != factories().end() && bool(it->second);
}

void Hovedvindu::KeepPlace()
{
    // A hidden window is skipped: neither the first VisForm in the constructor nor the program's
    // end after closing overwrites a saved place.
    if (FCurrForm && isVisible())
        tb::WindowPlace::save(this, stedNavn(FCurrKind));
}

void Hovedvindu::releaseCurrent()
{
    // Must come first: the place is saved under FCurrKind, which still names the page being left,
    // and only while FCurrForm is set.
    KeepPlace();
    QWidget *old = FCurrForm;
    // Cleared before close(), so that a close handler that gets back here finds no page and the
    // old one is not released twice.
    FCurrForm = nullptr;
    if (!old)
        return;
    // The page's close events run; it goes even when they fail.
    try {
        // The answer of close() is not used: a page that ignores its close event is removed all
        // the same.
        old->close();
    } catch (...) {}
    old->hide();
    panContainer->layout()->removeWidget(old);
    // Its own handler may be running: free it from the event loop.
    old->deleteLater();
}

void Hovedvindu::VisForm(VXForms aForm)
{
    // No painting while the pages are swapped, so no half-built page is seen.
    panContainer->setUpdatesEnabled(false);
    releaseCurrent();

    QWidget *page = createPage(aForm);
    FCurrKind = aForm;
    FCurrForm = page;
    // Read now, since the layout gives the page a new size once it is added.
    const QSize pageSize = page->size();

    // Must be read before the window flags change, because setWindowFlag hides the window.
    const bool wasVisible = isVisible();
    if (aForm == vxformsTunbytteOppstart) {
        if (windowState() & Qt::WindowMaximized)
            setWindowState(windowState() & ~Qt::WindowMaximized);
        StatusBar->hide();
        // Changed only when it differs, as each change of flags hides the window and show() is
        // needed again.
        if (!(windowFlags() & Qt::FramelessWindowHint))
            setWindowFlag(Qt::FramelessWindowHint, true);
        tb::fitToScreen(this, pageSize);
    } else {
        StatusBar->show();
        if (windowFlags() & Qt::FramelessWindowHint)
            setWindowFlag(Qt::FramelessWindowHint, false);
        // The size and place the user gave the page's window last time;
        // else (and on a small screen) the page's own size fitted to the
        // screen: the page scrolls or wraps what does not fit.
        if (windowState() & Qt::WindowMaximized)
            setWindowState(windowState() & ~Qt::WindowMaximized);
        // Without a saved place a page of 1000 by 640 asks for a window of 1010 by 690, which is
        // then fitted to the screen.
        if (!tb::WindowPlace::restore(this, stedNavn(aForm)))
            tb::fitToScreen(this, QSize(pageSize.width() + 10, pageSize.height() + 50));
    }

    setWindowTitle(page->windowTitle());
    connect(page, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    page->setParent(panContainer);
    // Makes the page a plain child even if its constructor gave it window flags.
    page->setWindowFlags(Qt::Widget);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Drops a minimum the page set for itself, which could otherwise keep the window larger than
    // the screen allows.
    page->setMinimumSize(0, 0);
    // The cast relies on the constructor giving panContainer a QVBoxLayout.
    static_cast<QVBoxLayout *>(panContainer->layout())->addWidget(page);

    panContainer->setUpdatesEnabled(true);
    // setParent leaves a widget hidden, so the page must be shown even when the container is
    // visible.
    page->show();
    if (wasVisible && !isVisible())
        show(); // changing the frame hides a top-level window
}

void Hovedvindu::DisplayHint(const QString &hint)
{
    if (hint.isEmpty())
        StatusBar->clearMessage();
    else
        StatusBar->showMessage(LangHint(hint));
}

bool Hovedvindu::event(QEvent *e)
{
    // Returning true ends the handling here; QMainWindow would show the raw text with both parts
    // and the "|".
    if (e->type() == QEvent::StatusTip) {
        DisplayHint(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void Hovedvindu::closeEvent(QCloseEvent *e)
{
    // The page shown gets its close events (it saves its own data).
    KeepPlace();
    // The page closes while the case list still exists, as its closing may use it; FormClose
    // deletes the list only afterwards.
    if (FCurrForm)
        FCurrForm->close();
    FormClose();
    QMainWindow::closeEvent(e);
}

void Hovedvindu::FormClose()
{
    if (FClosed)
        return;
    FClosed = true;
    delete DM_TunbytteOversikt;
    // Code that tests the pointer, as EndreLoggVindu does, then sees that there is no list.
    DM_TunbytteOversikt = nullptr;
}
