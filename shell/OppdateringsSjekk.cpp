/*
 * Fetches a number from a web address and offers to start an external update program when the
 * number reaches NyVersjonFra. CheckNewVersion runs the chain: connection query, GET, comparison,
 * question to the user, program start. A missing connection or a failed request travels on as an
 * ordinary reply text, "Unconnected" or "Fail"; neither begins with digits, so both end below the
 * limit and the user sees nothing.
 */
#include "OppdateringsSjekk.h"

#include "HttpClient.h"
#include "Installasjon.h"
#include "MessageService.h"
#include "ShellService.h"
#include "Konstanter.h"
#include "SmaaRutiner.h"

#include <QNetworkInterface>

namespace {

// Shared by all UpdateMgr objects; while it is empty, systemHasConnection is asked.
std::function<bool()> g_connectionProbe;

bool systemHasConnection()
{
    // Connected when an interface other than loopback is up with an address.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        // An interface can be enabled with no cable connected, so IsRunning is required besides
        // IsUp.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        if (!i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

const QString NyVersjonTekst = QStringLiteral("En ny versjon av programmet er klar for nedlasting.\r\n\r\n"
                                              "Vil du starte automatisk oppdatering av programmet?");

const QString IkkeOppsattTekst =
    QStringLiteral("En ny versjon av programmet er klar for nedlasting.\r\n\r\n"
                   "Automatisk oppdatering er ikke satt opp p\u00e5 denne maskinen. "
                   "Ta kontakt med systemansvarlig for \u00e5 f\u00e5 programmet oppdatert.");

} // namespace

UpdateMgr::UpdateMgr()
{
    if (KvernloKonstanter) {
        const auto inst = tb::InstallationSettings::load(KvernloKonstanter->GetProgDir());
        const QString base = tb::InstallationSettings::serverBase(inst.updateServer);
        // With no server the address must stay empty: the bare path from VersjonsSti would pass as
        // an address in CheckNewVersion.
        if (!base.isEmpty())
            m_settings.VersjonsAdresse = base + VersjonsSti();
        m_settings.Oppdateringsprogram = inst.updateProgram;
        m_settings.TimeoutMs = inst.updateTimeoutMs;
    }
}

UpdateMgr::UpdateMgr(UpdateInnstillinger settings)
    : m_settings(std::move(settings))
{}

void UpdateMgr::SetConnectionProbe(std::function<bool()> probe)
{
    g_connectionProbe = std::move(probe);
}

bool UpdateMgr::CheckInternetConnection() const
{
    // A probe that throws counts as no connection.
    try {
        return g_connectionProbe ? g_connectionProbe() : systemHasConnection();
    } catch (...) {
        return false;
    }
}

void UpdateMgr::GrabHtml(QString &s, const QString &url) const
{
    tb::HttpRequest request;
    request.url = url;
    request.userAgent = UserAgent();
    request.timeoutMs = m_settings.TimeoutMs;
    request.connectTimeoutMs = m_settings.TimeoutMs;
    const tb::HttpResult r = tb::httpSend(request);
    s = r.ok() ? QString::fromUtf8(r.body) : QStringLiteral("Fail");
}

bool UpdateMgr::CheckNewVersion()
{
    // No address set up: there is nothing to ask.
    if (m_settings.VersjonsAdresse.isEmpty())
        return true;
    QString reply;
    if (CheckInternetConnection())
        GrabHtml(reply, m_settings.VersjonsAdresse);
    else
        reply = QStringLiteral("Unconnected");

    // GetTheNumbers gives 8 for no leading digits and for a number beyond 32 bits.
    if (GetTheNumbers(reply) < NyVersjonFra)
        return true;

    // Tested before the question, so that the user is not asked to accept an update that cannot be
    // started.
    if (m_settings.Oppdateringsprogram.isEmpty()) {
        tb::msg::info(IkkeOppsattTekst);
        return true;
    }
    if (!tb::msg::yesNo(NyVersjonTekst))
        return true;
    // The sense turns here: a started program gives false, telling the caller to end, while a
    // failed start gives true and the program goes on.
    return !StartOppdateringsprogram(m_settings.Oppdateringsprogram);
}

bool StartOppdateringsprogram(const QString &program)
{
    if (program.isEmpty()) {
        tb::msg::info(QStringLiteral("Automatisk oppdatering er ikke satt opp p\u00e5 denne maskinen. "
                                     "Ta kontakt med systemansvarlig for \u00e5 f\u00e5 programmet oppdatert."));
        return false;
    }
    if (!tb::ShellService::instance().startDetached(program, {UpdateMgr::ProduktKode()})) {
        tb::msg::error(QStringLiteral("Klarer ikke \u00e5 starte oppdateringsprogrammet:\r\n%1").arg(program));
        return false;
    }
    return true;
}
