#include "CasePage.h"

TCasePage::TCasePage(const CaseContext &context)
    : FContext(context)
    , FParentForm(context.window)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

TCasePage::TCasePage(TTUN_frmMain *aParentForm)
    : TCasePage(CaseContext::active(aParentForm))
{}

TTomSide::TTomSide(const QString &className, const CaseContext &context)
    : TCasePage(context)
{
    setObjectName(className);
}
