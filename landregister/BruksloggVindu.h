#pragma once

// The office's usage log of the land-register search service, a page of the
// web service shown in a plain browser. Pages of the service are fetched
// with the office's token in the "Authentication" header; the token goes to
// the service's own origin (scheme, host and port) only. Links elsewhere
// open in the desktop's browser (http, https and mailto), without the token.

#include "KtoApi.h"

#include <QDialog>
#include <QList>
#include <QUrl>

class QTextBrowser;

class BruksloggVindu : public QDialog {
    Q_OBJECT
public:
    // The installation's settings.
    explicit BruksloggVindu(QWidget *parent = nullptr);
    BruksloggVindu(KtoInnstillinger innstillinger, QWidget *parent = nullptr);

    // Shows address: a page of the service in the window, any other address
    // in the desktop's browser.
    void Naviger(const QUrl &address);
    const QUrl &Gjeldende() const { return m_gjeldende; }

    // True when address lies on the service's origin, so the token may go there.
    static bool ErTjenesten(const QUrl &address, const QString &baseAddress);
    // The headers a request to address carries.
    static QList<QByteArray> Hoder(const QUrl &address, const KtoInnstillinger &innstillinger);

    QTextBrowser *WebBrowser1 = nullptr;

private:
    void FormCreate();

    KtoInnstillinger m_innstillinger;
    QUrl m_gjeldende;
};
