/*
 * Fills an empty customer identifier before the terms dialog is shown, and returns true only when
 * that dialog ends as accepted.
 */
#include "VX.Ravnlys.LogonMgr.h"

#include "KTO.Api.h"
#include "VX.Data.VXConstants.h"
#include "VX.Ravnlys.LogonDlg.h"

bool TLogonMgr::Logon(QWidget *parent)
{
    TLogonMgr mgr;
    return mgr.DoLogon(parent);
}

bool TLogonMgr::DoLogon(QWidget *parent)
{
    if (KvernloKonstanter->RLBrukerId.isEmpty())
        KvernloKonstanter->RLBrukerId = TApiKTO::GetRavnlysId();
    TLogonDlg LogonDlg(parent);
    return LogonDlg.exec() == QDialog::Accepted;
}
