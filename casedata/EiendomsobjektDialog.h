#pragma once

// The property object dialog: edits one property value object (category,
// group, amounts, depreciation group, year, flags). Checks nothing.

#include "VerdierEiendom.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class NumberEdit;

class EiendomsobjektDialog : public QDialog {
    Q_OBJECT

public:
    explicit EiendomsobjektDialog(QWidget *parent = nullptr);

    // Shows the dialog for aVerdier: its fields filled in when ID is not 0
    // and it is not a new object (a new object starts from the dialog's own
    // choices: "Jord" and the first group). OK writes the fields back and
    // keeps ID; any other close sets ID to 0 and changes nothing else.
    // GEVINST and AREAL are never touched.
    static void VisModal(tb::Verdier2020 &aVerdier, QWidget *parent = nullptr, bool aNytt = false);

    void FyllFra(const tb::Verdier2020 &v);
    void SkrivTil(tb::Verdier2020 &v) const;

    QRadioButton *rbNaring[3] = {};
    QButtonGroup *rgNaring = nullptr;
    QComboBox *cbGruppe = nullptr;
    QLineEdit *edBeskrivelse = nullptr;
    NumberEdit *edFullverdi = nullptr;
    NumberEdit *edSaldoverdi = nullptr;
    QLineEdit *edRegnskapskonto = nullptr;
    QComboBox *cbSaldogruppe = nullptr;
    NumberEdit *edByggeaar = nullptr;
    NumberEdit *edPaakostninger = nullptr;
    QCheckBox *cbIkkeNaring = nullptr;
    QCheckBox *cbIkkeAasete = nullptr;
    QCheckBox *cbFraRegnskapet = nullptr;
    QCheckBox *cbIkkeAvskrivbar = nullptr;
    QToolButton *btnInfoIkkeNaring = nullptr;
    QToolButton *btnInfoIkkeAasete = nullptr;
    QToolButton *btnInfoAnnen = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAvbryt = nullptr;

    int Naringstype() const;

private:
    void NaringEndret();
    void GruppeEndret();
    void SaldogruppeEndret();
    void ApneVeileder(const QString &fil);
};
