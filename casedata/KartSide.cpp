/*
 * Shows a help page stored on disk under a heading that names the map service's host, and hands
 * the web links in it to the desktop. The host is one value shared by the whole program and read
 * once, when the page is built, so SettKartTjeneste must run before the constructor for the
 * heading to show it.
 */
#include "KartSide.h"

#include "FileSystem.h"
#include "Paths.h"
#include "ShellService.h"
#include "Konstanter.h"

#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString &kartVert()
{
    static QString v = QStringLiteral("www.norgeskart.no");
    return v;
}

} // namespace

void KartSide::SettKartTjeneste(const QString &vert)
{
    kartVert() = vert;
}

QString KartSide::KartTjeneste()
{
    return kartVert();
}

KartSide::KartSide(const CaseContext &context)
    : CasePage(context)
{
    setObjectName(QStringLiteral("TUN_frmSentralKart"));
    auto *lay = new QVBoxLayout(this);
    lblOverskrift = new QLabel(QStringLiteral("S\u00f8k etter kart p\u00e5 ") + kartVert(), this);
    QFont f = lblOverskrift->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblOverskrift->setFont(f);
    lay->addWidget(lblOverskrift);
    WebBrowser = new QTextBrowser(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    // Without this the browser would load a clicked link itself; LenkeValgt decides instead, and a
    // link that isWebLink rejects does nothing.
    WebBrowser->setOpenLinks(false);
    lay->addWidget(WebBrowser, 1);
    connect(WebBrowser, &QTextBrowser::anchorClicked, this, &KartSide::LenkeValgt);

    const QString hjelp = KvernloKonstanter ? KvernloKonstanter->ProgPath(VXRes::HjelpKatalog) : QString();
    FSide = tb::fs::join(hjelp, tb::Paths::HelpPagesFolder, tb::Paths::MapServicesHelpPage);
    if (!QFileInfo(FSide).isFile())
        FSide = tb::Paths::noHelpPage();
    WebBrowser->setSource(QUrl::fromLocalFile(tb::fs::resolve(FSide)));
}

void KartSide::LenkeValgt(const QUrl &url)
{
    if (tb::ShellService::isWebLink(url))
        tb::ShellService::instance().openUrlOrTell(url);
}
