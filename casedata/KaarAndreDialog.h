#pragma once

// The life-annuity dialog of another holder of such rights and that
// holder's spouse: birth dates and marriage entered in the dialog.

#include "KaarDialog.h"

class KaarAndreDialog : public KaarDialog {
    Q_OBJECT

public:
    KaarAndreDialog(const QString &caseFolder, QWidget *parent = nullptr);

    // As KaarSelgerDialog::VisModal, with the second holder's keys.
    static bool VisModal(const QString &caseFolder, tb::VerdierKaar2 &iVerdier, QWidget *parent = nullptr);

    QCheckBox *cbGift = nullptr;
    QPushButton *btnRegistrereEktefelle = nullptr;
    // Who holds the right: the name and birth number the documents name.
    QLineEdit *edNavn = nullptr;
    QLineEdit *edFodselsnr = nullptr;

protected:
    void FoerBeregning() override;
    bool FoerLagring() override;
    void SkrivNokler() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void GiftEndret();
    // Reads the birth dates shown (a two-digit year as the birth year); a
    // refused one gets a message and its last good date back (false).
    bool SjekkDatoer();

    // The last good text of each birth-date field.
    QString FGodInnehaver;
    QString FGodEktefelle;
};
