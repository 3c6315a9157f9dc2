#pragma once

// "Administrering av maler": the office's own version of each Word document
// template. One box per case type with a button per document (opens the own
// template in Word, made from the shipped one the first time) and a delete
// button for documents that have one. The rules are in EgneMaler.

#include "EgneMaler.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class MyWordInterface;

class MalerVindu : public QDialog {
    Q_OBJECT
public:
    explicit MalerVindu(QWidget *parent = nullptr);
    ~MalerVindu() override;

    // Made for one use, shown modally and freed.
    static void VisModal(QWidget *parent = nullptr);

    // Choosing a type (-1: none) shows its box only.
    void VelgType(int i);
    // The open and delete buttons' clicks.
    void ApneMal(QPushButton *knapp);
    void SlettMal(QPushButton *knapp);
    void MaalformClick();
    void OppdaterClick();

    // The open and delete buttons of type i (from 0), row c (from 1).
    QPushButton *ApneKnapp(int i, int c) const;
    QPushButton *SletteKnapp(int i, int c) const;
    // DokNavn of an open button (from Btn_Dok).
    QString DokNavn(const QPushButton *apneKnapp) const;
    // Whether an open button carries the check mark.
    static bool Merket(const QPushButton *apneKnapp);

    // The window's Word facade, made on first use.
    MyWordInterface &GetmyWordInterface();
    bool HarWordInterface() const { return FmyWordInterface != nullptr; }

    const EgneMaler &Modell() const { return *FModell; }

    QLabel *lbMaalform = nullptr;
    QPushButton *Maalform = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btnOppdater = nullptr;
    QScrollArea *sbTyper = nullptr;
    QPushButton *btnTilbake = nullptr;
    QPushButton *btnHjelp = nullptr;
    QList<QGroupBox *> Typer;

    // Lines "button name=DokNavn", one per open button.
    QStringList Btn_Dok;

private:
    void lagTyper();
    // Marks (or clears) every open button of dokNavn and shows (or hides)
    // its delete button.
    void merk(const QString &dokNavn, bool merket);

    std::unique_ptr<EgneMaler> FModell;
    std::unique_ptr<MyWordInterface> FmyWordInterface;
    int FMaalformTag = 0;
};
