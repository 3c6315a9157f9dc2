#pragma once

// The window of one open case: ribbon, navigation bar (central data, the
// case's documents, the calculations), one page at a time in the page panel,
// and the checklist and note pad on the right.
//
// Pages plug in through RegisterPage: a factory per page class name (the
// names of the navigation table, such as "TTUN_frmSentralSelger", and
// "TTUN_frmDocumentWord", "TTUN_frmDocumentPdf", "TTUN_frmDocumentTillegg",
// "TTUN_frmKalk"). A page class without a factory shows an empty page. The
// window sets AktivtDokument before it creates a document or calculation
// page. Pages derive from CasePage and save their data in FormClose.

#include "CasePage.h"
#include "NavBar.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class SjekklistePanel;
class MyWordInterface;

class TunbytteVindu : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *(const CaseContext &context)>;
    // Registers the page class's factory; an empty function removes it.
    static void RegisterPage(const QString &className, PageFactory factory);
    static bool HasPage(const QString &className);
    // The document choice for an existing case; true when confirmed.
    // "Dokumenter i tunbyttet" is enabled only while one is registered.
    using DokumentValg = std::function<bool(QWidget *parent)>;
    static void RegisterDokumentValg(DokumentValg dialog);
    // How "Tilbake til oversikten" reaches the register; the program sets it.
    static void SetTilbakeTilOversikt(std::function<void()> tilbake);
    // What "Se etter oppdateringer" and "Om Tunbytte" run (the register's
    // own actions); each button is enabled while its action is set.
    static void SetSeEtterOppdateringer(std::function<void(QWidget *parent)> oppdatering);
    static void SetOmProgrammet(std::function<void(QWidget *parent)> om);
    // Registers the central-data pages of this library.
    static void RegistrerSider();

    // Opens the active case (AktivtTunbytte, the settings' current folder).
    explicit TunbytteVindu(QWidget *parent = nullptr);
    ~TunbytteVindu() override;

    // Shows the page of a navigation item; with no sender only closes the
    // page shown. Any other sender shows "Oversikt".
    void VisForm(QObject *Sender);
    // Marks a navigation item: Stil 1 done, 0 not done (2 the third look).
    void SettKnappAttributter(const QString &Navn, int Stil);
    // Rebuilds the group "Dokumenter" from the case's files.
    void LagDokMeny();
    // The caption, the case list's row and the prints follow the case's
    // name (the active case's attribute "Navn") as it stands now.
    void OppdaterNavn();
    // The window's Word object, created on first use.
    virtual MyWordInterface &GetmyWordInterface();

    // Checklist, note pad, preferences and both done-flag files.
    void LagreAlt();
    // "Tilbake til oversikten": saves everything and shows the register.
    void actionBack();
    // "Dokumenter i tunbyttet".
    void actionDokumenter();
    // "Fraser": opens the office's phrase document in Word.
    void actionFraser();
    // Prints of the checklist and the note pad; false when cancelled.
    bool SkrivUtSjekk();
    bool SkrivUtHusk();

    // The page shown, the item chosen last, the items.
    QWidget *CurrForm() const { return FCurrForm; }
    NavBarItem *ForrigeKnapp() const { return FForrigeKnapp; }
    NavBarItem *Knapp(const QString &name) const;
    NavBarGroup *GruppeDokumenter() const { return FGrpDokumenter; }
    // The page class a central-data item opens (empty for other items).
    static QString SideKlasse(const QString &itemName);
    // The calculation file's name of a calculation item ("Kalk7").
    static QString KalkNavn(const QString &itemName);
    // The own documents of the user merged with the case's EdokNavn.txt
    // (id=title lines); read at opening, shown in no group.
    const QStringList &EgneDokumenter() const { return FEgneDokumenter; }
    // The PDF files of a guide folder offered in the menus: handbooks are
    // files named with "ABC" but not "(ajour pr. 24. juni 2011)", guides those
    // not named "RF-1617" or "RF-1621".
    static QStringList PdfMeny(const QString &folder, bool haandboker);
    // The help topics of "Biblioteket": caption and page.
    static QList<QPair<QString, QString>> BibliotekEmner();
    // The help topic of the page shown ("Hjelp", F1).
    QString HjelpEmne() const;

    // Controls.
    QTabWidget *Ribbon = nullptr;
    QToolButton *btnTilbake = nullptr;
    QToolButton *btnDokumenter = nullptr;
    QToolButton *btnFraser = nullptr;
    QToolButton *btnBiblioteket = nullptr;
    QToolButton *btnBiblioteketHjelp = nullptr;
    QToolButton *btnRettledninger = nullptr;
    QToolButton *btnHaandboker = nullptr;
    QToolButton *btnHjelp = nullptr;
    QToolButton *btnOppdatering = nullptr;
    QToolButton *btnOm = nullptr;
    QToolButton *btnWeb = nullptr;
    NavBar *dxNavBar = nullptr;
    QLabel *lblTittel = nullptr;
    QCheckBox *cbSjekkliste = nullptr;
    QWidget *panSide = nullptr;
    SjekklistePanel *panHoyre = nullptr;
    QSplitter *splitter = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void FormCreate();
    void LagRibbon();
    void LagNavBar();
    void LagKalkMeny();
    void HentSjekkliste();
    void BrukPreferanser();
    void LagrePreferanser();
    void LagreFlagg();
    void LesEgneDokumenter();
    void LukkSide(bool frigjorUansett);
    void Lukk();
    void VisPdfMeny(bool haandboker);
    void VisBibliotek();
    QPoint MenyPunkt(int top) const;
    // Runs an action; an error reaches the error box.
    void Utfor(const std::function<void()> &action);

    QPointer<QWidget> FCurrForm;
    QPointer<NavBarItem> FForrigeKnapp;
    std::unique_ptr<MyWordInterface> FmyWordInterface;
    NavBarGroup *FGrpSentrale = nullptr;
    NavBarGroup *FGrpDokumenter = nullptr;
    NavBarGroup *FGrpKalkyler = nullptr;
    QVBoxLayout *FSideLayout = nullptr;
    QStringList FEgneDokumenter;
    bool FFlaggLastet = false;
    bool FLukket = false;
    bool FPreferanserBrukt = false;
    int FHoyreBredde = 154; // the checklist panel's width when last shown
};

// The case window while one exists.
extern TunbytteVindu *TUN_frmMain;
