#pragma once

// The page "Eiendommer - kart": a help page of map services; its links open
// in the desktop's browser.

#include "CasePage.h"

class QLabel;
class QTextBrowser;
class QUrl;

class KartSide : public CasePage {
    Q_OBJECT
public:
    // The host name of the map service's web site shown in the heading.
    static void SettKartTjeneste(const QString &vert);
    static QString KartTjeneste();

    explicit KartSide(const CaseContext &context);
    explicit KartSide(TunbytteVindu *aParentForm = nullptr)
        : KartSide(CaseContext::active(aParentForm))
    {}

    // A link followed in the page: opened outside (http, https and mailto only).
    void LenkeValgt(const QUrl &url);
    QString Side() const { return FSide; }

    QLabel *lblOverskrift = nullptr;
    QTextBrowser *WebBrowser = nullptr;

private:
    QString FSide;
};
