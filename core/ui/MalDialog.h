#pragma once

// Layout template of the system's dialogs: a white header with a picture and
// two lines, a page control, and a footer with OK, help and cancel buttons
// driven by actions. Derived dialogs set their caption, fill the pages and
// connect acOK and acHjelp.

#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

class MalDialog : public QDialog {
    Q_OBJECT

public:
    explicit MalDialog(QWidget *parent = nullptr);

    QFrame *panHeader = nullptr;
    QLabel *imgHeader = nullptr;
    QLabel *lbHeader1 = nullptr;
    QLabel *lbHeader2 = nullptr;
    QTabWidget *pcMain = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QFrame *panFooter = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;
    QAction *acOK = nullptr;
    QAction *acHjelp = nullptr;
    QAction *acAvbryt = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnCancelClick();
};
