/*
 * Makes case pages paint their own white background and gives the empty page the received class
 * name as object name.
 */
#include "VX.UI.CasePage.h"

TCasePage::TCasePage(TTUN_frmMain *aParentForm)
    : FParentForm(aParentForm)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

TTomSide::TTomSide(const QString &className, TTUN_frmMain *aParentForm)
    : TCasePage(aParentForm)
{
    setObjectName(className);
}
