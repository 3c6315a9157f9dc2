/*
 * Builds a page's context from the program's active state; without settings the case folder and
 * number stay empty.
 */
#include "CaseContext.h"

#include "Konstanter.h"
#include "AktivTilstand.h"

CaseContext CaseContext::active(TunbytteVindu *window)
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
