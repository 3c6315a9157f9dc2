#pragma once

// The page "Verdier/oppgjør": the full values and balance values of what the
// seller transfers, the settlement of the consideration with the åsete
// deduction (and a second column for the purchase contract when the
// standard deduction is not used), control sums, the 75 % test and the
// transfer costs. The numbers live in a tb::Verdioppgjor; the widgets show
// it and every change recalculates it, all or nothing.

#include "CasePage.h"
#include "Verdioppgjor.h"

#include <QList>

#include <array>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class NumberEdit;

class VerdierSide : public CasePage {
    Q_OBJECT

public:
    explicit VerdierSide(const CaseContext &context);
    explicit VerdierSide(TunbytteVindu *aParentForm = nullptr)
        : VerdierSide(CaseContext::active(aParentForm))
    {}

    // Saves the page (errors reach the caller).
    void FormClose() override;
    // Writes the page's keys into a fresh copy of the central data file,
    // sorted.
    void Lagre();

    // The settlement calculation over the fields; on an overflow a message,
    // and the fields show the last good figures again. False on overflow.
    bool Beregn();
    // The contract column was left.
    void SIcopyExit();
    // Asks for the contract's åsete percentage.
    void lbAasetePstClick();
    // The dialogs.
    void AapneEiendomsverdier();
    void AapneKaar1();
    void AapneKaar2();
    void AapneLatentSkatt();
    void AapneOmkostninger();
    // Shows or hides the hidden view (double click on "Full verdi fast eiendom").
    void VisSkjulteFelter();

    const tb::Verdioppgjor &Modell() const { return FModell; }
    int AaseteSats() const;

    // Values.
    NumberEdit *SI501 = nullptr, *SI504 = nullptr, *SI503 = nullptr, *SI505 = nullptr, *SI506 = nullptr,
                *SI507 = nullptr;
    NumberEdit *SISaldoVerdiFastEiendom = nullptr, *SISaldoVerdiMaskiner = nullptr, *SISaldoVerdiBuskap = nullptr,
                *SISaldoVerdiVarelager = nullptr, *SISaldoVerdiAndreVerdier = nullptr, *SISaldoVerdiSUM = nullptr;
    QLabel *lbFastEiendom = nullptr;
    QLabel *lbImport = nullptr;
    // Settlement.
    NumberEdit *SI502 = nullptr, *SI512 = nullptr, *SI513 = nullptr, *SI514 = nullptr, *SI515 = nullptr,
                *SI523 = nullptr, *SI631 = nullptr, *SI530 = nullptr, *SI516 = nullptr, *edtDiffArv = nullptr,
                *edtDiffGave = nullptr, *edtDiffKontrollsum = nullptr, *SI521 = nullptr;
    QToolButton *btnOmkostninger = nullptr, *btnKaar = nullptr, *btnKaarAndre = nullptr, *btnLatentSkatt = nullptr,
                *btnIkkeHaGevinst = nullptr, *btnFullVerdiFastEiendom2020 = nullptr;
    // Purchase-contract column.
    QLabel *lbStandardAasete = nullptr;
    QLabel *panStandardAasete = nullptr; // the column's heading "For kjøpekontrakt"
    NumberEdit *SI526 = nullptr, *SI512copy = nullptr, *SI513copy = nullptr, *SI514copy = nullptr,
                *SI515copy = nullptr, *SI523copy = nullptr, *SI631copy = nullptr, *SI527 = nullptr, *SI528 = nullptr,
                *edtDiffArvCopy = nullptr, *edtDiffGaveCopy = nullptr, *edtDiffKontrollsumCopy = nullptr;
    QLabel *lbAasetePst = nullptr;
    QLabel *lbAasetePstTekst = nullptr;
    // Status.
    QCheckBox *cbKjoperArveberettiget = nullptr, *cbSelgerEidI10Ar = nullptr, *cb75pst = nullptr;
    QLabel *lbVederlag = nullptr, *lbInfoVederlag3 = nullptr, *lbVederlagPst = nullptr;
    // Help strip and guides.
    QWidget *panHjelpeknapper = nullptr;
    QToolButton *btnDifferanse = nullptr;
    QLabel *lbArvEllerGave = nullptr;
    QGroupBox *gbArveavgiftsreform = nullptr;
    // Hidden parts.
    QGroupBox *rgAntKjopere = nullptr;
    QRadioButton *rbKjopere1 = nullptr, *rbKjopere2 = nullptr;
    QGroupBox *gbAasete = nullptr;
    QRadioButton *SI352_Nei = nullptr, *SI352_Ja = nullptr, *SI525_Nei = nullptr, *SI525_Ja = nullptr;
    QGroupBox *gbLikningsverdi = nullptr;
    NumberEdit *SI517 = nullptr, *SI518 = nullptr;
    QGroupBox *gbBereging = nullptr;
    QGroupBox *gbKaarbolig = nullptr;
    struct PlassFelt {
        NumberEdit *verdi = nullptr;
        NumberEdit *kostpris = nullptr;
        NumberEdit *kjopsar = nullptr; // null for the three other-property slots
        QCheckBox *ikkeAvskrivbar = nullptr;
        QCheckBox *ikkeNaring = nullptr;
        QCheckBox *ikkeAasete = nullptr;
    };
    std::array<PlassFelt, tb::Verdioppgjor::AntallPlasser> plassFelt{};
    NumberEdit *edtSumVerdiAlmLandbruk = nullptr, *edtSumVerdiAnnenSkattepliktigEiend = nullptr,
                *edtSumKostprisAlmLandbruk = nullptr, *edtSumKostprisAnnenSkattepliktigEiend = nullptr;
    QCheckBox *cbKonvertert = nullptr;
    QPushButton *btnSave = nullptr;
    NumberEdit *edtKapBoDelsum1 = nullptr, *edtKapBoDelsum2 = nullptr, *edtKapBoDelsum = nullptr,
                *edtKapAnnetKarDelsum1 = nullptr, *edtKapAnnetKarDelsum2 = nullptr, *edtKapAnnetKarDelsum = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The status boxes and the guides: side by side where the page is wide
    // enough, else one above the other, so the page never scrolls sideways.
    QBoxLayout *FVeiledere = nullptr;
    void Bygg();
    tb::Verdioppgjor LesFelter() const;
    void Vis();
    // Takes a changed model over when it calculates; else a message.
    bool Ta(tb::Verdioppgjor ny);
    void Last();
    void Synlighet();

    tb::Verdioppgjor FModell;
    QList<QWidget *> FKontrakt; // shown with the contract column
    bool FLastet = false;
};
