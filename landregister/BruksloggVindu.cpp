/*
 * Shows the web service's customer log in a dialog, fetching each page itself and handing the HTML
 * to a text browser. The constructor loads the first page through FormCreate, and each clicked
 * link goes through Naviger. Naviger first asks ErTjenesten whether the address belongs to the
 * configured service: such pages are fetched with the token header and shown here, other web and
 * mail links go to the desktop. The address last requested is kept in m_gjeldende, against which
 * relative links are resolved.
 */
#include "BruksloggVindu.h"

#include "FrisokVindu.h"
#include "HttpClient.h"
#include "ShellService.h"
#include "Konstanter.h"

#include <QApplication>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Fills in the scheme's usual port, so that an https address without a port and one with :443
// compare as equal. Schemes other than https get 80.
int port(const QUrl &u)
{
    return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// A page of one paragraph per text.
QString side(const QStringList &avsnitt)
{
    QString p;
    // The texts are escaped, so addresses and error details put into a message show as plain text
    // and not as markup.
    for (const QString &a : avsnitt)
        p += QStringLiteral("<p>%1</p>").arg(a.toHtmlEscaped());
    return QStringLiteral("<html><body>%1</body></html>").arg(p);
}

QString side(const QString &tekst)
{
    return side(QStringList{tekst});
}

} // namespace

BruksloggVindu::BruksloggVindu(QWidget *parent)
    : BruksloggVindu(
          KtoInnstillinger::Les(KvernloKonstanter->GetProgDir(), KvernloKonstanter->SYS.VersjonsNr + QLatin1Char('.') +
                                                                     KvernloKonstanter->SYS.VersjonsVer),
          parent)
{}

BruksloggVindu::BruksloggVindu(KtoInnstillinger innstillinger, QWidget *parent)
    : QDialog(parent)
    , m_innstillinger(std::move(innstillinger))
{
    setObjectName(QStringLiteral("KTR_frmRavnlysLogg"));
    setWindowTitle(QStringLiteral("Ravnlys Logg"));
    resize(1193, 560);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // With this off the browser does not follow a clicked link by itself but only emits
    // anchorClicked, which leaves the choice to Naviger.
    WebBrowser1->setOpenLinks(false);
    lay->addWidget(WebBrowser1);
    // setHtml gives the browser no address for the page, so a relative link has to be made
    // absolute here before Naviger can compare its host.
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { Naviger(m_gjeldende.resolved(link)); });
    // Must come last, as it writes to WebBrowser1. It also waits for the first page, so the
    // constructor returns only when the request has ended.
    FormCreate();
}

void BruksloggVindu::FormCreate()
{
    if (m_innstillinger.URL.isEmpty()) {
        WebBrowser1->setHtml(side({QStringLiteral("Webtjenestens adresse er ikke satt."), RavnlysOppsettHjelp()}));
        return;
    }
    Naviger(QUrl(m_innstillinger.URL + QStringLiteral("/public/customer/view")));
}

// Scheme, host and port must all match, and the address may carry no user part; the path is not
// compared. An empty or invalid base address matches nothing, so no address then counts as the
// service.
bool BruksloggVindu::ErTjenesten(const QUrl &address, const QString &baseAddress)
{
    const QUrl base(baseAddress);
    if (!address.isValid() || !base.isValid() || base.host().isEmpty())
        return false;
    return address.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
           address.host().compare(base.host(), Qt::CaseInsensitive) == 0 && port(address) == port(base) &&
           address.userInfo().isEmpty();
}

// The token goes out only to the service's own address; for other addresses the list is empty.
// Without a token the entry is "Authentication;", with a semicolon and no value.
QList<QByteArray> BruksloggVindu::Hoder(const QUrl &address, const KtoInnstillinger &innstillinger)
{
    QList<QByteArray> hoder;
    if (ErTjenesten(address, innstillinger.URL))
        hoder.append(innstillinger.Token.isEmpty() ? QByteArray("Authentication;")
                                                   : "Authentication: " + innstillinger.Token.toUtf8());
    return hoder;
}

void BruksloggVindu::Naviger(const QUrl &address)
{
    if (!ErTjenesten(address, m_innstillinger.URL)) {
        // Outside the service: a web or mail address goes to the desktop,
        // without the token; any other kind (file, smb ...) goes nowhere.
        if (tb::ShellService::isWebLink(address))
            tb::ShellService::instance().openUrlOrTell(address);
        return;
    }
    // Tested before the request is built, since the settings go into its headers and user agent.
    if (const QString feil = m_innstillinger.UgyldigeTegn(); !feil.isEmpty()) {
        WebBrowser1->setHtml(side(QStringLiteral("Siden kan ikke vises: %1").arg(feil)));
        return;
    }
    tb::HttpRequest r;
    r.url = address.toString(QUrl::FullyEncoded);
    r.headers = Hoder(address, m_innstillinger);
    r.userAgent = QStringLiteral("Mozilla/5.0 (compatible; Tunbytte v%1)").arg(m_innstillinger.Versjon);
    r.caFile = m_innstillinger.CAFil;
    // The setting is in seconds and the request takes milliseconds, so 30 becomes 30000.
    r.timeoutMs = m_innstillinger.TidsavbruddSek() * 1000;
    r.maxRedirects = 5;
    r.maxReplyBytes = tb::HttpRequest::DefaultReplyLimit;
    // The send blocks until the reply is in. Override cursors are stacked in Qt, so each set needs
    // its restore before the method goes on to its several returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const tb::HttpResult svar = tb::httpSend(r);
    QApplication::restoreOverrideCursor();
    // Set whatever the outcome, because a page sent along with an error status can also hold
    // relative links. The returns above leave it alone, so after an outside link the page on
    // display still resolves its links correctly.
    m_gjeldende = address;
    // Leaves scheme, host and any port for the messages, so that path and query are not shown.
    const QString opphav =
        address.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    using Feil = tb::HttpResult::Error;
    // Replies from the service are shown as HTML decoded from UTF-8, while the messages made here
    // go through side and are escaped. There is no default branch, so an error value without a
    // case of its own ends in the message below the switch.
    switch (svar.error) {
    case Feil::None:
        WebBrowser1->setHtml(QString::fromUtf8(svar.body));
        return;
    case Feil::Status:
        // The service's own page says why (a refused log-on, for one).
        WebBrowser1->setHtml(
            svar.statusBody.isEmpty()
                ? side(QStringLiteral("Siden kan ikke vises (HTTP-status %1, %2).").arg(svar.status).arg(opphav))
                : QString::fromUtf8(svar.statusBody));
        return;
    case Feil::TooLarge:
        WebBrowser1->setHtml(side(QStringLiteral("Siden fra %1 er for stor til \u00e5 vises.").arg(opphav)));
        return;
    case Feil::Redirect:
        WebBrowser1->setHtml(side(QStringLiteral("Siden kan ikke vises: webtjenesten ville sende den videre til en "
                                                 "annen adresse (%1). Siden er ikke hentet.")
                                      .arg(m_innstillinger.VisAdresse(svar.redirectTo))));
        return;
    case Feil::TooManyRedirects:
        WebBrowser1->setHtml(
            side(QStringLiteral("Siden kan ikke vises: for mange omdirigeringer fra webtjenesten (%1).").arg(opphav)));
        return;
    case Feil::Address:
        WebBrowser1->setHtml(
            side(QStringLiteral("Siden kan ikke vises: webtjenestens adresse er ugyldig eller ikke https (%1).")
                     .arg(opphav)));
        return;
    case Feil::CaFile:
        WebBrowser1->setHtml(side(QStringLiteral("Siden kan ikke vises: finner ikke sertifikatfilen %1.")
                                      .arg(m_innstillinger.CAFil)));
        return;
    case Feil::Header:
        WebBrowser1->setHtml(
            side(QStringLiteral("Siden kan ikke vises: foresp\u00f8rselen inneholder ugyldige tegn (%1).").arg(opphav)));
        return;
    case Feil::Transport:
        // Leaves the switch for the final message, the one that adds the detail text of the failed
        // connection.
        break;
    }
    WebBrowser1->setHtml(
        side(QStringLiteral("Siden kan ikke vises: kunne ikke n\u00e5 webtjenesten (%1): %2").arg(opphav, svar.detail)));
}
