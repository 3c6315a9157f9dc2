#pragma once

// The timber-account dialog: the over-/underheng from the forestry income of
// the last four years under the averaging of forestry income. Its fields are
// kept in the case's central data file whenever it closes.

#include "LatentSkattBeregning.h"

#include <QDialog>

#include <array>

class QPushButton;
class NumberEdit;

class SkogkontoDialog : public QDialog {
    Q_OBJECT

public:
    SkogkontoDialog(const QString &caseFolder, QWidget *parent = nullptr);

    // The latent tax dialog's entry: reads the case's central data, shows the
    // dialog, writes the seven keys back and gives "Over-/underheng" in
    // iVerdi, however the dialog was closed. False (nothing written, iVerdi
    // unchanged) when the file cannot be read or written or a sum overflows.
    static bool VisModal(const QString &caseFolder, std::int32_t &iVerdi, QWidget *parent = nullptr);

    bool Les();
    bool Beregn();
    bool Lagre();

    NumberEdit *edTunbytteAar = nullptr;
    NumberEdit *edForste = nullptr;
    NumberEdit *edOppstart = nullptr;
    std::array<NumberEdit *, 4> edInntekt{};    // index 0 = row 1 (newest, "2016")
    std::array<NumberEdit *, 4> edUbeskattet{}; // "Full verdi"
    NumberEdit *edOverUnderheng = nullptr;
    QPushButton *btnOK = nullptr;

    const tb::Tommerkonto &Modell() const { return FModell; }

private:
    QString FKatalog;
    tb::Tommerkonto FModell;
};
