/*
 * Builds the start page: a header with logo and version, a column of buttons, a partner box and a
 * news page over a painted landscape. The constructor lays out the widgets, connects them and then
 * starts loading the news. ArtikkelAdresse turns the configured page into an address;
 * VisArtikkelside loads a local file directly, while a web page is fetched in the background and
 * filled in by a callback. Clicked links are resolved against the address of the shown page and
 * handed to the shell instead of opening in the page. The land-register search is a program-wide
 * callback, which must be installed before the page is built for its button to be enabled.
 */
#include "Startmeny.h"

#include "FileSystem.h"
#include "HttpClient.h"
#include "Installasjon.h"
#include "MessageService.h"
#include "ShellService.h"
#include "HjelpStarter.h"
#include "Konstanter.h"
#include "SmaaRutiner.h"
#include "Hovedvindu.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Shared by the whole program and empty until SetGrunnbokSok is called. The constructor reads it
// to enable btnRavnlys, and the click reads it again to run the search.
std::function<void()> g_grunnbokSok;

const QColor Groenn(0x2e, 0x5e, 0x3a);
const QColor LysGroenn(0x6a, 0x9a, 0x4e);

// Draws the logo at the wanted size instead of scaling a picture, so it stays sharp both at 84
// pixels in the header and at 56 on the button. The shapes use a 100 x 100 grid multiplied by s:
// at size 84, s is 0.84 and the ridge at (50, 26) lands at (42, 21.84). Only the circle's 2 pixel
// margin is not scaled.
QPixmap tegnLogo(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Groenn);
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    // A barn: walls, roof and a cross-braced door.
    const qreal s = size / 100.0;
    // A closed outline through points on a 100 x 100 grid.
    auto outline = [s](std::initializer_list<QPointF> points) {
        QPainterPath path;
        // The first point is read without a check, so the list must hold at least one.
        path.moveTo(*points.begin() * s);
        for (auto it = points.begin() + 1; it != points.end(); ++it)
            path.lineTo(*it * s);
        path.closeSubpath();
        return path;
    };
    p.setBrush(QColor(0xb0, 0x2e, 0x26));
    p.drawPath(outline({{25, 78}, {25, 48}, {50, 26}, {75, 48}, {75, 78}}));
    p.setBrush(Qt::white);
    // The roof is one closed strip: up and down the outer edge over (50, 22), then back along the
    // inner edge under (50, 30). It is painted after the walls to cover their upper edge.
    p.drawPath(outline({{20, 50}, {50, 22}, {80, 50}, {75, 53}, {50, 30}, {25, 53}}));
    QRectF door(40 * s, 56 * s, 20 * s, 22 * s);
    p.setPen(QPen(Qt::white, 2.5 * s));
    // Without a brush only the white lines are drawn, and the red wall shows through the door.
    p.setBrush(Qt::NoBrush);
    p.drawRect(door);
    p.drawLine(door.topLeft(), door.bottomRight());
    p.drawLine(door.topRight(), door.bottomLeft());
    return pm;
}

// The first arg call fills %1 and %2 together; each later one fills the lowest number left, so
// fontPx must come before the weight. A pressed button keeps the hover colour but gets 8 pixels of
// top padding instead of 6, which nudges the text.
QString knappStil(const QColor &bg, const QColor &hover, int fontPx, bool bold)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                          " font-size: %3px; font-weight: %4; padding: 6px 14px; text-align: left; }"
                          "QPushButton:hover { background: %2; }"
                          "QPushButton:pressed { background: %2; padding-top: 8px; }"
                          "QPushButton:disabled { background: #b9c2bb; color: #eef1ee; }")
        .arg(bg.name(), hover.name())
        .arg(fontPx)
        .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"));
}

// Takes a pointer to a member of SysKonstanter, so one null check serves every version field.
// Without the constants the part is an empty string.
QString versjonsDel(const QString SysKonstanter::*felt)
{
    return KvernloKonstanter ? KvernloKonstanter->SYS.*felt : QString();
}

} // namespace

// Counts as a click only when the left button is released inside the label, so dragging off it
// cancels. The signal is emitted last, because a connected slot may leave this page and the label
// must not be used afterwards.
void KlikkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

// Replaces any earlier callback. A page already built keeps the enabled state its button got in
// the constructor.
void Startmeny::SetGrunnbokSok(std::function<void()> sok)
{
    g_grunnbokSok = std::move(sok);
}

QString Startmeny::ArtikkelAdresse()
{
    if (!KvernloKonstanter)
        return QString();
    const QString side = tb::InstallationSettings::load(KvernloKonstanter->GetProgDir()).articlePage;
    if (side.isEmpty())
        return side;
    const QUrl url(side);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        // A server alone gets the article path.
        if (url.path().isEmpty() || url.path() == QLatin1String("/"))
            return tb::InstallationSettings::serverBase(side) + ArtikkelSti();
        return side;
    }
    if (url.scheme() == QLatin1String("file"))
        return side;
    // A local file, or a bare host name.
    const QString lokal = tb::fs::resolve(
        QDir::isRelativePath(tb::fs::normalize(side)) ? tb::fs::join(KvernloKonstanter->GetProgDir(), side) : side);
    // Existence decides between the two readings: a name that is not an existing file is taken as
    // a host and gets the article path.
    if (tb::fs::isFile(lokal))
        return QUrl::fromLocalFile(lokal).toString();
    return tb::InstallationSettings::serverBase(side) + ArtikkelSti();
}

Startmeny::Startmeny(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OPPSTART_frmMain"));
    setWindowTitle(QStringLiteral("Tunbytte  |  Hovedmeny"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The child widgets are placed by fixed coordinates within this size, so changing it means
    // moving them too.
    resize(1002, 707);
    setAutoFillBackground(false);
    QFont base(QStringLiteral("Tahoma"));
    base.setPixelSize(13);
    setFont(base);

    // Header panel.
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("panHeader"));
    header->setGeometry(0, 0, 1002, 112);
    header->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the gradient on the panel itself, while the QLabel rule reaches the
    // labels inside it and lets the gradient show through them.
    header->setStyleSheet(QStringLiteral("#panHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                         " stop:0 #24502f, stop:1 #3f7a45); }"
                                         "QLabel { color: white; background: transparent; }"));

    imgLogo = new KlikkLabel(header);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(tegnLogo(84));
    imgLogo->setGeometry(28, 14, 84, 84);
    imgLogo->setCursor(Qt::PointingHandCursor);
    SettHint(imgLogo, QStringLiteral("Til tunbyttene|G\u00e5 til oversikten over alle tunbytter"));

    lbHeader1 = new QLabel(QStringLiteral("Tunbytte"), header);
    lbHeader1->setObjectName(QStringLiteral("lbHeader1"));
    QFont h1 = base;
    h1.setPixelSize(40);
    h1.setBold(true);
    lbHeader1->setFont(h1);
    lbHeader1->setGeometry(132, 14, 420, 52);

    lbHeader2 = new QLabel(QStringLiteral("Et verkt\u00f8y for tunbytte"), header);
    lbHeader2->setObjectName(QStringLiteral("lbHeader2"));
    QFont h2 = base;
    h2.setPixelSize(18);
    lbHeader2->setFont(h2);
    lbHeader2->setGeometry(134, 66, 420, 28);

    lbVersjon = new KlikkLabel(header);
    lbVersjon->setObjectName(QStringLiteral("lbVersjon"));
    lbDato = new KlikkLabel(header);
    lbDato->setObjectName(QStringLiteral("lbDato"));
    for (KlikkLabel *l : {lbVersjon, lbDato}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setCursor(Qt::PointingHandCursor);
        SettHint(l, QStringLiteral("Versjon|Vis detaljer om versjonen"));
        connect(l, &KlikkLabel::clicked, this, &Startmeny::lbDatoClick);
    }
    lbVersjon->setGeometry(700, 30, 272, 22);
    lbDato->setGeometry(700, 54, 272, 22);

    // Buttons at the left.
    const int left = 40, width = 340;
    // Left edge and width are shared, so a button is placed by top and height alone. Tops must
    // clear the button above: the first ends at 136 + 80 = 216 and the next starts at 230.
    auto knapp = [this, left, width](const QString &name, const QString &text, const QString &style, int top,
                                     int height, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setStyleSheet(style);
        b->setGeometry(left, top, width, height);
        SettHint(b, hint);
        return b;
    };
    btnTilTunbyttene = knapp(QStringLiteral("btnTilTunbyttene"), QStringLiteral("Til tunbyttene"),
                             knappStil(Groenn, LysGroenn, 24, true), 136, 80,
                             QStringLiteral("Til tunbyttene|G\u00e5 til oversikten over alle tunbytter"));
    // The pixmap is drawn at the same 56 pixels as the icon size, so it is not rescaled.
    btnTilTunbyttene->setIcon(QIcon(tegnLogo(56)));
    btnTilTunbyttene->setIconSize(QSize(56, 56));

    btnRavnlys = knapp(QStringLiteral("btnRavnlys"), QStringLiteral("S\u00f8k i grunnboken"),
                       knappStil(QColor(0x35, 0x5c, 0x7d), QColor(0x4a, 0x7a, 0xa3), 18, true), 230, 52,
                       QStringLiteral("S\u00f8k i grunnboken|Fritt s\u00f8k etter eiendommer og grunnboksutskrifter"));
    // Read once, here: the button stays disabled for the life of the page if no search was
    // installed before it was built.
    btnRavnlys->setEnabled(bool(g_grunnbokSok));

    const QString infoStil = QStringLiteral(
        "QPushButton { background: #f3f6f1; color: #24502f; border: 1px solid #c9d6c4; border-radius: 6px;"
        " font-size: 14px; font-weight: bold; padding: 6px; }"
        "QPushButton:hover { background: #e4eddf; }");
    btnHjelp = knapp(QStringLiteral("btnHjelp"), QStringLiteral("Tunbytte\nOVERDRAS TIL NYE EIERE"), infoStil, 296, 56,
                     QStringLiteral("Pressemelding|Les pressemeldingen om Tunbytte"));

    btnIntro = knapp(QStringLiteral("btnIntro"), QStringLiteral("HVA ER NYTT\n i Versjon 2021"), infoStil, 362, 56,
                     QStringLiteral("Hva er nytt|Les om nyhetene i denne versjonen"));

    btnQuit = knapp(QStringLiteral("btnQuit"), QStringLiteral("Avslutt programmet"),
                    knappStil(QColor(0x7a, 0x30, 0x2a), QColor(0x9c, 0x42, 0x3a), 16, true), 432, 46,
                    QStringLiteral("Avslutt|Avslutt programmet"));

    // Partner.
    gbPartner = new QGroupBox(QStringLiteral("L\u00f8sningen er utviklet i samarbeid med"), this);
    gbPartner->setObjectName(QStringLiteral("gbPartner"));
    gbPartner->setGeometry(left, 486, width, 96);
    gbPartner->setStyleSheet(
        QStringLiteral("QGroupBox { background: white; border: 1px solid #c9d6c4; border-radius: 6px; margin-top: 10px;"
                       " font-size: 12px; color: #3c4a3e; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"));
    imgPartner = new KlikkLabel(gbPartner);
    imgPartner->setObjectName(QStringLiteral("imgPartner"));
    imgPartner->setText(QStringLiteral("<span style='font-family:serif; font-size:22px; color:#1d3557;'>"
                                       "<b>BREKKVIK</b></span><br><span style='font-size:11px; color:#1d3557;"
                                       " letter-spacing:3px;'>ADVOKATFIRMA</span>"));
    imgPartner->setAlignment(Qt::AlignCenter);
    imgPartner->setGeometry(10, 24, width - 20, 62);
    imgPartner->setCursor(Qt::PointingHandCursor);
    SettHint(imgPartner, QStringLiteral("Samarbeidspartner|Les mer om samarbeidspartneren"));

    // Article page.
    auto *panWeb = new QWidget(this);
    panWeb->setObjectName(QStringLiteral("panWeb"));
    panWeb->setAttribute(Qt::WA_StyledBackground);
    panWeb->setStyleSheet(
        QStringLiteral("#panWeb { background: white; border: 1px solid #c9d6c4; border-radius: 6px; }"));
    // The top matches the first button, and 136 + 446 = 582 matches the bottom of the partner box,
    // 486 + 96.
    panWeb->setGeometry(414, 136, 556, 446);
    auto *webLayout = new QVBoxLayout(panWeb);
    webLayout->setContentsMargins(6, 6, 6, 6);
    WebBrowser1 = new QTextBrowser(panWeb);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setFrameShape(QFrame::NoFrame);
    // With this off the browser does not follow a clicked link itself but only emits
    // anchorClicked, which leaves the choice to WebBrowser1BeforeNavigate2. Otherwise the link
    // would replace the news page.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    webLayout->addWidget(WebBrowser1);

    connect(btnTilTunbyttene, &QPushButton::clicked, this, &Startmeny::acTilTunbytteneExecute);
    connect(imgLogo, &KlikkLabel::clicked, this, &Startmeny::acTilTunbytteneExecute);
    connect(btnRavnlys, &QPushButton::clicked, this, &Startmeny::acSokGrunnbokenExecute);
    connect(btnQuit, &QPushButton::clicked, this, &Startmeny::acQuitExecute);
    connect(btnHjelp, &QPushButton::clicked, this, &Startmeny::acGenerellHjelpExecute);
    connect(btnIntro, &QPushButton::clicked, this, &Startmeny::acHvaErKvernloExecute);
    connect(imgPartner, &KlikkLabel::clicked, this, &Startmeny::PartnerClick);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, &Startmeny::WebBrowser1BeforeNavigate2);

    // FormCreate.
    FMainPageLoaded = false;
    VisArtikkelside();
    FMainPageLoaded = true;
    // If the constants are not loaded, both parts are empty and the label reads "Versjon: .".
    lbVersjon->setText(
        QStringLiteral("Versjon: %1.%2").arg(versjonsDel(&SysKonstanter::VersjonsNr), versjonsDel(&SysKonstanter::VersjonsVer)));
    lbDato->setText(QStringLiteral("Dato: %1").arg(versjonsDel(&SysKonstanter::VersjonsDato)));
}

Startmeny::~Startmeny() = default;

// False also when nothing was fetched, as with a local file or no configured page.
bool Startmeny::ArtikkelLastes() const
{
    return m_henter && !m_henter->finished();
}

// Handles three cases: no address gives a short notice, a local file is loaded before the method
// returns, and anything else shows a waiting text until the fetch calls back.
void Startmeny::VisArtikkelside()
{
    const QString adresse = ArtikkelAdresse();
    if (adresse.isEmpty()) {
        WebBrowser1->setHtml(QStringLiteral("<p style='color:#777;'>Ingen nyhetsside er satt opp.</p>"));
        return;
    }
    const QUrl url(adresse);
    if (url.isLocalFile()) {
        WebBrowser1->setSource(url);
        return;
    }
    WebBrowser1->setHtml(QStringLiteral("<p style='color:#777;'>Henter nyheter \u2026</p>"));
    tb::HttpRequest request;
    request.url = adresse;
    request.userAgent = QStringLiteral("Mozilla/5.0 (compatible; [Tunbytte])");
    request.timeoutMs = 15000;
    request.connectTimeoutMs = 8000;
    // The callback captures this guarded pointer and not the page. It becomes null when the
    // browser is destroyed, so a late answer is dropped instead of writing to a freed widget.
    QPointer<QTextBrowser> browser = WebBrowser1;
    m_henter = new tb::AsyncHttpGet(
        request,
        [browser, adresse](const tb::HttpResult &r) {
            if (!browser)
                return;
            if (r.ok()) {
                // The encoding is looked for in the page's byte order mark or its charset tag. If
                // the page names one that Qt does not support, the decoder is invalid and the
                // bytes are read as UTF-8.
                QStringDecoder decoder = QStringDecoder::decoderForHtml(r.body);
                const QString html = decoder.isValid() ? decoder.decode(r.body) : QString::fromUtf8(r.body);
                // HTML set as text carries no address of its own, so it is stored in the document,
                // where WebBrowser1BeforeNavigate2 finds it for relative links.
                browser->document()->setMetaInformation(QTextDocument::DocumentUrl, adresse);
                browser->setHtml(html);
            } else {
                browser->setHtml(QStringLiteral("<p style='color:#777;'>Nyhetene kan ikke vises n\u00e5.</p>"));
            }
        },
        this);
}

void Startmeny::WebBrowser1BeforeNavigate2(const QUrl &link)
{
    if (!FMainPageLoaded)
        return;
    QUrl base(WebBrowser1->document()->metaInformation(QTextDocument::DocumentUrl));
    // A document without a stored address falls back to the source the browser loaded, as for a
    // local file.
    if (base.isEmpty())
        base = WebBrowser1->source();
    const QUrl url = link.isRelative() && base.isValid() ? base.resolved(link) : link;
    const QString scheme = url.scheme().toLower();
    // Other schemes are dropped without a message. That includes relative links on a local page,
    // since they resolve to file addresses.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        tb::ShellService::instance().openUrlOrTell(url);
}

void Startmeny::acTilTunbytteneExecute()
{
    if (frmContainer)
        frmContainer->VisForm(vxformsTunbytteOversikt);
    // This page is being freed: nothing more here.
}

void Startmeny::acSokGrunnbokenExecute()
{
    // Calling an empty std::function throws, so the action checks for itself and does not rely on
    // the button being disabled.
    if (g_grunnbokSok)
        g_grunnbokSok();
}

void Startmeny::acQuitExecute()
{
    // The container is closed first, so its close handling starts before the program is asked to
    // quit. The quit call is made even when there is no container.
    if (frmContainer)
        frmContainer->close();
    QCoreApplication::quit();
}

// Here fil is a bare file name within the Info folder under the program folder. Without the
// constants that folder is unknown and nothing is shown.
void Startmeny::VisInfoDokument(const QString &fil)
{
    if (!KvernloKonstanter)
        return;
    HjelpUtils::VisVeiledning(
        tb::fs::join(KvernloKonstanter->GetProgDir(), QStringLiteral("HJELP/pdf/Info"), fil), this);
}

void Startmeny::acGenerellHjelpExecute()
{
    VisInfoDokument(QStringLiteral("Pressemelding 2021-02-01.pdf"));
}

void Startmeny::acHvaErKvernloExecute()
{
    // The name must match the installed file exactly. A new version's document means changing it
    // here as well as the year in btnIntro's caption.
    VisInfoDokument(QStringLiteral("Versjonsinformasjon 2021-1.pdf"));
}

void Startmeny::lbDatoClick()
{
    // One arg call fills all four places, so the order of the arguments follows the numbers. The
    // detailed version appears only here, not in the header labels.
    tb::msg::info(QStringLiteral("Versjon: %1.%2\r\nDetaljversjon: %3\r\n\r\nUtgitt: %4")
                      .arg(versjonsDel(&SysKonstanter::VersjonsNr), versjonsDel(&SysKonstanter::VersjonsVer),
                           versjonsDel(&SysKonstanter::VersjonsRel), versjonsDel(&SysKonstanter::VersjonsDato)),
                  this);
}

void Startmeny::PartnerClick()
{
    FileUtils::Hjelp(QStringLiteral("Advokat (Brekkvik).htm"));
}

// Fills the whole widget, which is why the automatic background is turned off in the constructor.
void Startmeny::paintEvent(QPaintEvent *)
{
    // Background picture: a pale sky over green fields.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient starts at 112, the lower edge of the header, so the full range of the fade lies
    // in the visible part.
    QLinearGradient sky(0, 112, 0, height());
    sky.setColorAt(0, QColor(0xff, 0xff, 0xff));
    sky.setColorAt(1, QColor(0xee, 0xf4, 0xea));
    p.fillRect(rect(), sky);
    const qreal w = width(), h = height();
    // The hills are measured from the bottom edge and so follow the height: at 707 this one starts
    // at 637 on the left and ends at 607 on the right.
    QPainterPath back;
    back.moveTo(0, h - 70);
    back.cubicTo(w * 0.25, h - 120, w * 0.55, h - 40, w, h - 100);
    back.lineTo(w, h);
    back.lineTo(0, h);
    back.closeSubpath();
    p.fillPath(back, QColor(0xb9, 0xd3, 0xa6));
    // Painted after the back hill, which it must partly cover to look nearer.
    QPainterPath front;
    front.moveTo(0, h - 30);
    front.cubicTo(w * 0.3, h - 70, w * 0.7, h - 10, w, h - 50);
    front.lineTo(w, h);
    front.lineTo(0, h);
    front.closeSubpath();
    p.fillPath(front, QColor(0x86, 0xb0, 0x6c));
}
