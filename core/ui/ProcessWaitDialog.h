#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tb {

// The window of a long wait for an outside program: what is waited for, a
// busy bar and "Avbryt". Application-modal; "Avbryt", Esc and closing the
// window reject it.
class ProcessWaitDialog : public QDialog {
    Q_OBJECT

public:
    explicit ProcessWaitDialog(const QString &what, QWidget *parent = nullptr);

    QLabel *lbTekst = nullptr;
    QProgressBar *pbVent = nullptr;
    QPushButton *btnAvbryt = nullptr;
};

} // namespace tb
