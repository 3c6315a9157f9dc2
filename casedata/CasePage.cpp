/*
 * Gives case pages their context and a white background; a page made from a window alone takes the
 * active case as its context.
 */
#include "CasePage.h"

CasePage::CasePage(const CaseContext &context)
    : FContext(context)
    , FParentForm(context.window)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

CasePage::CasePage(TunbytteVindu *aParentForm)
    : CasePage(CaseContext::active(aParentForm))
{}

TomSide::TomSide(const QString &className, const CaseContext &context)
    : CasePage(context)
{
    setObjectName(className);
}
