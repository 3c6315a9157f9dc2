#pragma once

// "Mine innstillinger": the active user's password and personal choices. All
// changes go into the active user's attributes in memory when the window
// closes, by any route.

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class MineInnstillingerVindu : public QDialog {
    Q_OBJECT
public:
    explicit MineInnstillingerVindu(QWidget *parent = nullptr);
    ~MineInnstillingerVindu() override;

    // Creates the window, shows it modally and frees it.
    static void VisModal(QWidget *parent = nullptr);

    void ForandrePassord();     // shows the password group
    void acLagreNyttPassord();  // "Lagre"
    void acAvbrytNyttPassord(); // "Avbryt"
    void acHjelp();

    bool HarNyttPassord() const { return FHarNyttPassord; }

    QTabWidget *pcSider = nullptr;
    QLabel *lblBrukernavn = nullptr;
    QLabel *lblNavn = nullptr;
    QPushButton *btnForandrePassord = nullptr;
    QGroupBox *gbPassord = nullptr;
    QLineEdit *NewPass1 = nullptr;
    QLineEdit *NewPass2 = nullptr;
    QPushButton *btnLagre = nullptr;
    QPushButton *btnAvbryt = nullptr;
    QCheckBox *cbDirekteExit = nullptr;
    QCheckBox *cbVeiviser = nullptr;
    QCheckBox *cbMaalForm = nullptr;
    QRadioButton *rbBokmaal = nullptr;
    QRadioButton *rbNynorsk = nullptr;
    QPushButton *btnLukk = nullptr;
    QPushButton *btnHjelp = nullptr;

protected:
    void done(int r) override;

private:
    void lagreValg();

    QString FNyttPassord;
    bool FHarNyttPassord = false;
    bool FLagret = false;
};
