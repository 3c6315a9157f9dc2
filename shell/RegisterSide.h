#pragma once

// The case register, page 1 of the container: the office's active cases with
// their progress, the checklist and note pad of the current row, and a ribbon
// with every action on cases, the logs, the settings windows and help.

#include "KeyValueList.h"
#include "TunbytteOversikt.h"

#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStyleOptionViewItem>
#include <QString>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class SjekklistePanel;

// The case list sorted by any number of columns, the first key the primary.
class TunbytteSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Nokkel = std::pair<int, Qt::SortOrder>; // column of the case list, direction
    explicit TunbytteSortModel(QObject *parent = nullptr);

    void SetNokler(const std::vector<Nokkel> &nokler);
    const std::vector<Nokkel> &Nokler() const { return FNokler; }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    std::vector<Nokkel> FNokler;
};

// The list view: typing searches incrementally in "Tunbytte navn".
class TunbytteListeVisning : public QTreeView {
    Q_OBJECT
public:
    explicit TunbytteListeVisning(QWidget *parent = nullptr);
    void keyboardSearch(const QString &search) override;
    // The text searched for so far.
    QString SokeTekst() const { return FSok; }

    // The columns that give and take room as the list's width changes, with
    // their shares; every other shown column keeps its caption and content
    // whole.
    void SettDelbareKolonner(std::vector<std::pair<int, int>> andeler);
    // Fits the columns to the list's width: no sideways scrolling unless
    // not even the captions fit. A text cut short shows whole as a tip.
    void TilpassKolonner();
    void setModel(QAbstractItemModel *model) override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool viewportEvent(QEvent *e) override;

private:
    int OverskriftBredde(int kolonne) const;
    // The room the widest text of a column takes. The texts are read once
    // and measured once for each form; a changed row is read again.
    int InnholdsBredde(int kolonne);
    // What is known of the texts of one column: texts that differ only in
    // their digits share a form.
    struct Tekstformer {
        QHash<QString, int> nummer;  // form -> its number
        std::vector<int> bredde;     // room of each form
        std::vector<int> rader;      // rows of each form
        std::vector<int> formPaaRad; // row of the list -> its form
    };
    // How texts are measured: the list's item style, its font and the
    // font's widest digit.
    struct Maal {
        QStyleOptionViewItem valg;
        QChar siffer;
    };
    Maal Maalestokk() const;
    // The form of tekst, the text of a row of the column.
    int Form(Tekstformer &t, int kolonne, int rad, const QString &tekst, const Maal &maal);
    QString Tekst(int kolonne, int rad) const;
    void RaderEndret(const QModelIndex &fra, const QModelIndex &til);
    const QAbstractItemModel *Liste() const;

    QString FSok;
    QElapsedTimer FSidenSist;
    std::vector<std::pair<int, int>> FAndeler;
    QHash<int, Tekstformer> FTekstformer; // by column
};

class RegisterSide : public QWidget {
    Q_OBJECT
public:
    explicit RegisterSide(QWidget *parent = nullptr);
    ~RegisterSide() override;

    // The sort keys of the user attributes, in the order they are applied.
    static const std::vector<std::pair<QString, int>> &SorteringsNokler();
    // The document choice for a new case (installed by the program); true
    // when a case was made. "Nytt tunbytte" is enabled while one is set.
    using NyttTunbytteValg = std::function<bool(QWidget *parent)>;
    static void RegisterNyttTunbytte(NyttTunbytteValg dialog);
    // The usage log of the land-register search (installed by the program);
    // "Logg for Ravnlys" is enabled while one is set.
    using RavnlysLogg = std::function<void(QWidget *parent)>;
    static void RegisterRavnlysLogg(RavnlysLogg logg);
    void LoggForRavnlys();
    void NyttTunbytte();
    // "Nytt tunbytte" with a contact's pairs (as "Gjør om til tunbytte"
    // gathers them): the new case gets the contact as its seller.
    void NyttTunbytteForKontakt(const QStringList &selger);

    void HentAktiveTunbytter();
    void SettSortering();
    void LagreSortering();
    void HentHuskOgCheck();
    void LagreHuskOgCheck();
    void SkrivUtSjekk();
    void SkrivUtHusk();
    void LagreAlt();
    void JusterVindu();
    // The checklist panel's width; while hidden, the width it had when last shown.
    int PanelBredde() const;
    void FjernFraListe();
    // A current row: the list has rows and one of them is current.
    bool HarAktivRad() const;
    void OppdaterHandlinger();
    void VisAntall();

    // Handbooks (true) or guides (false): the menu built anew from the help
    // folder's pdf folders.
    QMenu *ByggPdfMeny(bool handboker);
    static QString PdfKatalog(bool handboker);

    // Actions of the ribbon.
    void Avslutt();
    void FortsetteTunbytte();
    void SletteTunbytte();
    void ArkiverTunbytte();
    void EksportereTunbytte();
    void ImportereTunbytte();
    void Arkiv();
    void LoggForBruker();
    void LoggForTunbyttet();
    void SeEtterOppdatering();
    void MineInnstillinger();
    void Systemoppsett();
    void MineKontakter();
    void Maler();
    void OmProgrammet();

    // Ends the application (Avslutt with DirekteExit, the update program);
    // tests replace it.
    static void SetAvsluttProgram(std::function<void()> f);
    // "Se etter oppdateringer" from another window of the container: starts
    // the update program and, when it runs, closes the container (each page
    // saves as it closes) and ends the application.
    static void OppdaterOgAvslutt();

    // True when a tab of the ribbon is wider than the window and scrolls.
    bool RibbonTrengerRulle() const;

    QTabWidget *ribbon = nullptr;
    QAction *acAvslutt = nullptr;
    QAction *acNyttTunbytte = nullptr;
    QAction *acFortsette = nullptr;
    QAction *acSlette = nullptr;
    QAction *acArkiv = nullptr;
    QAction *acArkiver = nullptr;
    QAction *acEksportere = nullptr;
    QAction *acImportere = nullptr;
    QAction *acMineKontakter = nullptr;
    QAction *acLoggBruker = nullptr;
    QAction *acLoggTunbytte = nullptr;
    QAction *acLoggRavnlys = nullptr;
    QAction *acOppdatering = nullptr;
    QAction *acBiblioteket = nullptr;
    QAction *acVeiledning = nullptr;
    QAction *acOmProgrammet = nullptr;
    QAction *acMaler = nullptr;
    QAction *acMineInnstillinger = nullptr;
    QAction *acSystemoppsett = nullptr;
    QAction *acHjelpBruk = nullptr;
    QAction *acRettledninger = nullptr;
    QAction *acHandboker = nullptr;

    QLabel *lblOversikt = nullptr;
    QLabel *lblAntall = nullptr;
    QCheckBox *cbVisSjekkliste = nullptr;
    QSplitter *splitter = nullptr;
    TunbytteListeVisning *tlTunbytter = nullptr;
    TunbytteSortModel *FSortModel = nullptr;
    SjekklistePanel *panSjekkliste = nullptr;
    QMenu *pmBiblioteket = nullptr;
    QMenu *pmPdf = nullptr;

    tb::KeyValueList Preferanser;

protected:
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static NyttTunbytteValg &nyttTunbytteValg();
    static RavnlysLogg &ravnlysLogg();
    // Says the row's case is gone (deleted or moved elsewhere) and reads
    // the list again.
    void TunbyttetBorte(const QString &selgersNavn, const QString &katalog);
    void byggRibbon();
    void visRibbonRulle();
    void byggListe(QWidget *parent);
    // The list just read: its order, current row and columns.
    void visAktiveTunbytter();
    void radByttet(int row);
    void visRad();
    void overskriftKlikket(int kolonne);
    void visSorteringsmerke();
    void lesPreferanser();
    void visMeny(QMenu *meny, int dy);
    // "Håndbøker" and "Rettledninger": the menu, or a message when it is empty.
    void visPdfMeny(bool handboker);
    QString preferanseFil() const;
    void settPanelBredde();

    TunbytteOversikt *FEgenListe = nullptr;
    bool FSynk = false;
    // While the window fills the list it opens with: what a row change
    // shows is shown once the list is sorted.
    bool FFyller = false;
    bool FVist = false;
    int FPanelBredde = 260;
};

// Registers the register as page 1 of the container.
void RegistrerTunbytteOversikt();
