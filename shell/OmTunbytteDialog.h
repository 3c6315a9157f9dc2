#pragma once

#include <QDialog>

class QLabel;
class KlikkLabel;

// The about box: the maker's web and e-mail addresses and the version.
class OmTunbytteDialog : public QDialog {
    Q_OBJECT
public:
    explicit OmTunbytteDialog(QWidget *parent = nullptr);

    // Creates the box, shows it modally and frees it.
    static void VisModal(QWidget *parent = nullptr);

    void lbWebClick();
    void lbEpostClick();

    QLabel *lbTittel = nullptr;
    QLabel *lbUndertittel = nullptr;
    KlikkLabel *lbWeb = nullptr;
    KlikkLabel *lbEpost = nullptr;
    QLabel *lbVersjon = nullptr;
    QLabel *lbDato = nullptr;
};
