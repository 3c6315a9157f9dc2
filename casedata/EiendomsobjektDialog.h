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
class TNumberEdit;

class TDetaljerVerdiEiendom2020NyttObjekt : public QDialog {
    Q_OBJECT

public:
    explicit TDetaljerVerdiEiendom2020NyttObjekt(QWidget *parent = nullptr);

    // Shows the dialog for aVerdier: its fields filled in when ID is not 0
    // and it is not a new object (a new object starts from the dialog's own
    // choices: "Jord" and the first group). OK writes the fields back and
    // keeps ID; any other close sets ID to 0 and changes nothing else.
    // GEVINST and AREAL are never touched.
    static void VisModal(tb::TVerdier2020 &aVerdier, QWidget *parent = nullptr, bool aNytt = false);

    void FyllFra(const tb::TVerdier2020 &v);
    void SkrivTil(tb::TVerdier2020 &v) const;

    QRadioButton *rbNaring[3] = {};
    QButtonGroup *rgNaring = nullptr;
    QComboBox *cbGruppe = nullptr;
    QLineEdit *edBeskrivelse = nullptr;
    TNumberEdit *edFullverdi = nullptr;
    TNumberEdit *edSaldoverdi = nullptr;
    QLineEdit *edRegnskapskonto = nullptr;
    QComboBox *cbSaldogruppe = nullptr;
    TNumberEdit *edByggeaar = nullptr;
    TNumberEdit *edPaakostninger = nullptr;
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
