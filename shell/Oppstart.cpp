#include "Oppstart.h"
#include "Paths.h"

#include "CaseTransfer.h"
#include "FileError.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "Datamappe.h"
#include "Konstanter.h"
#include "OppdateringsSjekk.h"
#include "OppstartRutiner.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>

namespace {

class HintStil : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 0;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return 10000;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

bool stopp(const QString &folder)
{
    tb::msg::error(VXRes::Format(VXRes::KanIkkeOppretteKatalog, tb::fs::normalize(folder)));
    return false;
}

} // namespace

void InitialiserApplikasjon(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Tunbytte"));
    // No display name: Qt would append it to every window caption.
    app.setStyle(new HintStil);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
}

bool DoStartupConfig()
{
    if (!KvernloKonstanter)
        return false;

    // Imports killed part-way: the replaced case back in place, hidden
    // copies cleared.
    CaseTransfer::Gjenopprett(TunbytteRot());

    // 1. The office's template case.
    const QString mal = tb::Paths::templateCase();
    if (!tb::fs::isDir(mal)) {
        try {
            LagAdminTunbytte(QString());
        } catch (const std::exception &) {}
        if (!tb::fs::isFile(tb::Paths::infoFile(mal)))
            return stopp(mal);
    }

    // 2. The office user.
    const QString bruker0 = tb::Paths::officeUser();
    if (!tb::fs::isDir(bruker0))
        LagNyBruker(true, true, false, QStringLiteral("Systemadministrator"), tb::Paths::OfficeUserName, 0);

    // The DATA folder may have been made just now: the live rates file must
    // be there for the rest of the run.
    SatserFraProgTilDB();

    // 3. Case types, at every start.
    ForceTunbyttetyper();

    // 4. Version check; its failures never stop the start.
    try {
        UpdateMgr mgr;
        mgr.CheckNewVersion();
    } catch (...) {}
    return true;
}
