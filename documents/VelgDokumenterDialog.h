#pragma once

// "Velg dokumenter": the case types with their documents, the template of
// each document (the standard template or another case's copy) and the
// written standard of the titles. The work is done by DokumentValg.

#include "DokumentValg.h"
#include "MalDialog.h"

#include <QList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

class VelgDokumenterDialog : public MalDialog {
    Q_OBJECT
public:
    explicit VelgDokumenterDialog(QWidget *parent = nullptr);
    ~VelgDokumenterDialog() override;

    // Builds the dialog, shows it modally; true when closed with OK. For a new
    // case the case exists only after OK.
    bool VisModal(bool aNyttTunbytte);
    // Builds the dialog without showing it (tests).
    void Bygg(bool aNyttTunbytte);

    QListWidget *ListBox1 = nullptr;
    QLabel *lbInfoType = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QWidget *panMaalform = nullptr;
    QLabel *lbMaalform = nullptr;
    QPushButton *Maalform = nullptr;
    QScrollArea *sbTyper = nullptr;
    QMenu *popMaler = nullptr;

    struct RadKontroller {
        QCheckBox *check = nullptr;
        QLineEdit *edit = nullptr;
        QToolButton *knapp = nullptr;
        QLabel *lb = nullptr;
    };
    QList<QGroupBox *> typeBokser;
    QList<RadKontroller> radKontroller; // parallel to the model's rows
    DokumentValg *modell() const { return m_modell.get(); }

    void ListBox1Click();
    void MaalformClick();
    // Opens the template menu of a row (tests choose with MalClick).
    void Knapp1Click(int rad);
    void MalClick(int rad, int mal);
    void CheckBoxClick(int rad);
    // The OK processing; false when a new case could not be made.
    bool btnCloseClick();

private:
    void visRad(int rad);
    std::unique_ptr<DokumentValg> m_modell;
    int m_aktivEdit = -1;
};
