#pragma once

// The log-on step before every land-register search: the search customer
// identifier made sure of (once per run) and the terms dialog confirmed
// (every time).

#include <functional>

class QWidget;

class LogonMgr {
public:
    // True when the terms were confirmed. A failure to get the identifier
    // is raised to the caller (EApiKTO).
    static bool Logon(QWidget *parent = nullptr);
    bool DoLogon(QWidget *parent);
};
