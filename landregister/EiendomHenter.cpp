/*
 * Logs the user on and fills the shared property overview with a title holder's properties,
 * showing no search window. FSokPersonNummer must be set before VisModal, which clears the
 * generated name, logs on and then runs the search; the proxy lives for that one search.
 */
#include "EiendomHenter.h"

#include "MessageService.h"
#include "GrunnbokProxy.h"
#include "Konstanter.h"
#include "Logg.h"
#include "EiendomOversikt.h"
#include "FrisokVindu.h"
#include "LogonMgr.h"

#include <QApplication>

EiendomHenter::EiendomHenter(EiendomOversikt &dm, QWidget *parent, const QString &CaseNumber)
    : dmRavnlys(dm)
    , m_parent(parent)
    , m_caseNumber(CaseNumber)
{}

bool EiendomHenter::VisModal(const QString &DefaultPath)
{
    FDefaultPath = DefaultPath;
    FGeneratedFileName.clear();
    try {
        if (!LogonMgr::Logon(m_parent))
            return false;
        LoggFoerTunbytte(QStringLiteral("Ravnlys: Eiendomsoversikt"));
        ActionSokEiendomsoversikt();
        return true;
    } catch (const std::exception &e) {
        // The search may throw with the wait cursor still set, so it is put back here before the
        // message.
        QApplication::restoreOverrideCursor();
        tb::msg::error(RavnlysInitFeil(e), m_parent);
        return false;
    }
}

void EiendomHenter::ActionSokEiendomsoversikt()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    GrunnbokProxy proxy(m_caseNumber.isEmpty() ? KvernloKonstanter->GetCurrTunbytteNr() : m_caseNumber);
    const ItemList liste = proxy.GetCadastreOverview(FSokPersonNummer);
    dmRavnlys.PutLastResultIntoEiendomsoversikt(liste);
    FGeneratedFileName = QStringLiteral("Eiendomsoversikt (%1)").arg(FSokPersonNummer);
    QApplication::restoreOverrideCursor();
}
