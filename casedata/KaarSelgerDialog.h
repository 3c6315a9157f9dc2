#pragma once

// The life-annuity dialog of the seller and the seller's spouse: their birth
// dates from the identity numbers of the central data.

#include "KaarDialog.h"

class KaarSelgerDialog : public KaarDialog {
    Q_OBJECT

public:
    KaarSelgerDialog(const QString &caseFolder, QWidget *parent = nullptr);

    // The values page's entry: shows the dialog; on OK writes the dialog's
    // keys to the central data file and fills iVerdier with the final values
    // and their total. Any other close hands back nothing (false).
    static bool VisModal(const QString &caseFolder, tb::VerdierKaar1 &iVerdier, QWidget *parent = nullptr);

protected:
    void SkrivNokler() override;
    QString Fodselsnr(bool ektefelle) const override;
};
