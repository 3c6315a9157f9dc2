#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QGroupBox;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace tb {
class AsyncHttpGet;
}

// A label that reports clicks (the start menu's version labels, the about
// box's address labels, the partner logo).
class KlikkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

// The start menu: page 0 of the container.
class Startmeny : public QWidget {
    Q_OBJECT
public:
    explicit Startmeny(QWidget *parent = nullptr);
    ~Startmeny() override;

    // The free land-register search; while none is installed the button
    // "Søk i grunnboken" is shown disabled.
    static void SetGrunnbokSok(std::function<void()> sok);

    // The article page: a local file, or an http(s) address fetched here.
    static QString ArtikkelAdresse();
    static QString ArtikkelSti() { return QStringLiteral("/nye-artikler/"); }

    void acTilTunbytteneExecute();
    void acSokGrunnbokenExecute();
    void acQuitExecute();
    void acGenerellHjelpExecute();
    void acHvaErKvernloExecute();
    void lbDatoClick();
    void PartnerClick();
    // A link followed in the article page: http, https and mailto addresses
    // go to the desktop's browser or mail program; anything else is ignored.
    void WebBrowser1BeforeNavigate2(const QUrl &url);

    QPushButton *btnTilTunbyttene = nullptr;
    QPushButton *btnRavnlys = nullptr;
    QPushButton *btnQuit = nullptr;
    QPushButton *btnHjelp = nullptr;
    QPushButton *btnIntro = nullptr;
    KlikkLabel *imgLogo = nullptr;
    KlikkLabel *lbVersjon = nullptr;
    KlikkLabel *lbDato = nullptr;
    QLabel *lbHeader1 = nullptr;
    QLabel *lbHeader2 = nullptr;
    QGroupBox *gbPartner = nullptr;
    KlikkLabel *imgPartner = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;
    bool FMainPageLoaded = false;

    // True while the remote article page is being fetched.
    bool ArtikkelLastes() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void VisArtikkelside();
    void VisInfoDokument(const QString &fil);

    QPointer<tb::AsyncHttpGet> m_henter;
};
