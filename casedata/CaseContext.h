#pragma once

// What a page of the case window knows of its case: the case window, the
// case folder and number, the user and the settings. The case window hands
// it to every page it creates; CaseContext::active builds it from the
// program's active state.

#include <QString>

#include <functional>

class TunbytteVindu;
class AktivBrukerInfo;
class KvernloInnstillinger;

struct CaseContext {
    TunbytteVindu *window = nullptr; // the case window; null for a page on its own
    QString caseFolder;
    QString caseNumber; // "0012"
    AktivBrukerInfo *user = nullptr;
    KvernloInnstillinger *settings = nullptr;
    // Rebuilds the case window's document menu after a page changed the
    // case's documents; empty for a page on its own.
    std::function<void()> rebuildDocumentMenu;
    // Lets the case window show the case's name after a page changed it;
    // empty for a page on its own.
    std::function<void()> caseNameChanged;

    static CaseContext active(TunbytteVindu *window = nullptr);
};
