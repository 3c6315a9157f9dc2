#include "LogonMgr.h"

#include "KtoApi.h"
#include "Konstanter.h"
#include "LogonDialog.h"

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
