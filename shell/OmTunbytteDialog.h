#pragma once

#include <QDialog>

class QLabel;
class TKlikkLabel;

// The about box: the maker's web and e-mail addresses and the version.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    // Creates the box, shows it modally and frees it.
    static void VisModal(QWidget *parent = nullptr);

    void lbWebClick();
    void lbEpostClick();

    QLabel *lbTittel = nullptr;
    QLabel *lbUndertittel = nullptr;
    TKlikkLabel *lbWeb = nullptr;
    TKlikkLabel *lbEpost = nullptr;
    QLabel *lbVersjon = nullptr;
    QLabel *lbDato = nullptr;
};
