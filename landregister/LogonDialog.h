#pragma once

// The terms dialog of the land-register search: OK only with the box ticked.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class LogonDialog : public QDialog {
    Q_OBJECT
public:
    explicit LogonDialog(QWidget *parent = nullptr);

    void cxButtonOKClick();
    void lbVilkarClick();

    QLabel *lbHeading = nullptr;
    QLabel *lbTekst = nullptr;
    QCheckBox *cxCheckBoxVilkar = nullptr;
    QLabel *lbCheckBoxVilkar = nullptr; // the box's text, wrapped
    QLabel *lbVilkar = nullptr;
    QPushButton *cxButtonOK = nullptr;
    QPushButton *cxButtonAvbryt = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};
