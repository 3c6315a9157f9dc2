#pragma once

// The page of one Word document of a case: the working copy made from its
// template, filled from the central data (unless done) and shown in the
// editor; numbered versions with their history; the log of the last
// transfer, the field groups and the document's help page.

#include "DokumentSide.h"
#include "FieldEngine.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;
class ListeBoks;
class MyWordInterface;

class WordDokumentSide : public DokumentSide {
    Q_OBJECT
public:
    explicit WordDokumentSide(const CaseContext &context);
    ~WordDokumentSide() override;

    void FormClose() override;

    // The page's Word object, created on first use.
    virtual MyWordInterface &GetmyWordInterface();

    void btnOpneClick();
    void btnVersjonClick();
    void btnSlettClick();
    void btnApneClick();
    void btnEksportereClick();
    void btnImportereClick();
    void btnMerkClick();
    void btnFjernMerkerClick();
    void menuSkrivutLoggClick();
    void menuLagresomLoggClick();

    FieldEngine &Motor() { return *FMotor; }
    DocumentVersions &Versjoner() { return FVersjoner; }

    QPushButton *btnImportere = nullptr;
    QPushButton *btnVersjon = nullptr;
    QPushButton *btnSlett = nullptr;
    QPushButton *btnApne = nullptr;
    QPushButton *btnEksportere = nullptr;
    QListWidget *FilListe = nullptr;
    QComboBox *LoggOverforing = nullptr;
    QWidget *panSentraleDataSomSkalOverfores = nullptr;
    QListWidget *cgbFelter = nullptr;

private:
    void byggSkjerm();
    void visHistorikk();
    void settFerdigPanel(bool ferdig) override;
    void loggLinje(const QString &linje);
    QString tittel() const;
    QString dokumentNavn() const;
    int valgtVersjon() const;
    // The checked file of version i; empty after a message when there is none.
    QString valgtVersjonsFil(int i, const QString &ingenValgt);

    std::unique_ptr<FieldEngine> FMotor;
    std::unique_ptr<MyWordInterface> FmyWordInterface;
    bool FLukket = false;
};
