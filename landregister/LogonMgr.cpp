/*
 * Gets the search customer identifier when none is held yet, then returns whether the user
 * accepted the terms dialog.
 */
#include "LogonMgr.h"

#include "KtoApi.h"
#include "Konstanter.h"
#include "LogonDialog.h"

bool LogonMgr::Logon(QWidget *parent)
{
    LogonMgr mgr;
    return mgr.DoLogon(parent);
}

bool LogonMgr::DoLogon(QWidget *parent)
{
    if (KvernloKonstanter->RLBrukerId.isEmpty())
        KvernloKonstanter->RLBrukerId = KtoApi::GetRavnlysId();
    LogonDialog LogonDlg(parent);
    return LogonDlg.exec() == QDialog::Accepted;
}
