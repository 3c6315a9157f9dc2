#include "CaseContext.h"

#include "VX.Data.VXConstants.h"
#include "VX.Data.VXGlobals.h"

CaseContext CaseContext::active(TTUN_frmMain *window)
{
    CaseContext c;
    c.window = window;
    c.settings = KvernloKonstanter;
    c.user = AktivBruker;
    if (KvernloKonstanter) {
        c.caseFolder = KvernloKonstanter->GetCurrTunbytteDir();
        c.caseNumber = KvernloKonstanter->GetCurrTunbytteNr();
    }
    return c;
}
