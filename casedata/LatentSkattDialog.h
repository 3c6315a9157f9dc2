#pragma once

// The latent tax dialog: eleven tax positions with their nominal tax and
// present value, and the signed sum; line 11 can be taken from the timber
// account. Only OK: closing in any way keeps the entries.

#include "LatentSkattBeregning.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QToolButton;
class NumberEdit;

class LatentSkattDialog : public QDialog {
    Q_OBJECT

public:
    LatentSkattDialog(const QString &caseFolder, QWidget *parent = nullptr);

    // The values page's entry: fills the dialog from iVerdier, shows it and
    // copies every field back when it closes. False (iVerdier unchanged)
    // when a figure does not fit in 32 bits.
    static bool VisModal(const QString &caseFolder, tb::VerdierLatentSkatt &iVerdier, QWidget *parent = nullptr);

    void Fyll(const tb::VerdierLatentSkatt &v);
    // Reads the fields and recomputes; a Norwegian message on an overflow.
    bool Beregn();
    void Tommerkonto();

    static constexpr int Linjer = tb::VerdierLatentSkatt::Linjer;
    std::array<NumberEdit *, Linjer> edVerdi{};
    std::array<NumberEdit *, Linjer> edSkattPst{};
    std::array<NumberEdit *, Linjer> edNominell{};
    std::array<NumberEdit *, Linjer> edAntAar{};
    std::array<NumberEdit *, Linjer> edRente{};
    std::array<NumberEdit *, Linjer> edNaverdi{};
    NumberEdit *edSum = nullptr;
    QToolButton *btnTommerkonto = nullptr;
    QPushButton *btnOK = nullptr;

    const tb::LatentSkattBeregning &Modell() const { return FModell; }

private:
    void Vis();

    QString FKatalog;
    tb::LatentSkattBeregning FModell;
};
