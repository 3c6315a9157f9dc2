#include "EiendomHenter.h"

#include "MessageService.h"
#include "GrunnbokProxy.h"
#include "Konstanter.h"
#include "Logg.h"
#include "EiendomOversikt.h"
#include "FrisokVindu.h"
#include "LogonMgr.h"

#include <QApplication>

TFormVelgEiendom::TFormVelgEiendom(TdmRavnlys &dm, QWidget *parent, const QString &CaseNumber)
    : dmRavnlys(dm)
    , m_parent(parent)
    , m_caseNumber(CaseNumber)
{}

bool TFormVelgEiendom::VisModal(const QString &DefaultPath)
{
    FDefaultPath = DefaultPath;
    FGeneratedFileName.clear();
    try {
        if (!TLogonMgr::Logon(m_parent))
            return false;
        LoggFoerTunbytte(QStringLiteral("Ravnlys: Eiendomsoversikt"));
        ActionSokEiendomsoversikt();
        return true;
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        tb::msg::error(RavnlysInitFeil(e), m_parent);
        return false;
    }
}

void TFormVelgEiendom::ActionSokEiendomsoversikt()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    TGrunnbokProxy proxy(m_caseNumber.isEmpty() ? KvernloKonstanter->GetCurrTunbytteNr() : m_caseNumber);
    const TItemList liste = proxy.GetCadastreOverview(FSokPersonNummer);
    dmRavnlys.PutLastResultIntoEiendomsoversikt(liste);
    FGeneratedFileName = QStringLiteral("Eiendomsoversikt (%1)").arg(FSokPersonNummer);
    QApplication::restoreOverrideCursor();
}
