#pragma once

// The property value dialog: the case's property value objects grouped by
// category with their full and balance values and sums; add, edit, split,
// delete, import from the accounts, and the one-time transfer of the older
// value form. Closing writes the property value file and hands the older
// fixed structure back.

#include "Eiendomsverdier.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class NumberEdit;

class EiendomsverdierDialog : public QDialog {
    Q_OBJECT

public:
    // Reads the case's property value file; a file that cannot be read is
    // reported, the dialog starts empty and closing leaves the file alone.
    EiendomsverdierDialog(const QString &caseFolder, QWidget *parent = nullptr);

    // The values page's entry: shows the dialog (after the transfer of old
    // figures when aKonvertert is false) and, once it has closed, hands the
    // filled older structure to aVerdier. False when the file could not be
    // written; aVerdier is then left as it was.
    static bool VisModal(const QString &caseFolder, tb::VerdierFastEiendomOld &aVerdier, bool aKonvertert,
                         QWidget *parent = nullptr);

    // The object dialog; replaceable in tests. Sets ID to 0 when not confirmed.
    using Objektdialog = std::function<void(tb::Verdier2020 &, QWidget *, bool nytt)>;
    static void SettObjektdialog(Objektdialog dialog);

    void OverforGamleTall();
    void ByggRutenett(bool sorter);
    void LeggTil();
    void Endre(std::int32_t id);
    void Splitt(std::int32_t id);
    void Slett(std::int32_t id);
    void ImporterFraRegnskap();

    const tb::Eiendomsverdier &Modell() const { return FModell; }
    const tb::VerdierFastEiendomOld &GammelStruktur() const { return FGammel; }
    // Number of object rows and heading rows shown.
    int AntallRader() const { return FRader; }
    QStringList Overskrifter() const { return FOverskrifter; }

    NumberEdit *edSumFullverdi = nullptr;
    NumberEdit *edSumSaldoverdi = nullptr;
    QPushButton *btnLeggTil = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnOK = nullptr;
    QScrollArea *sbObjekter = nullptr;

    void done(int r) override;

private:
    void Feil(const QString &tekst);
    // The file was written by another program while the dialog was open.
    // Unchanged here, its values are taken; otherwise the user chooses
    // between writing over them and seeing them (the dialog stays open).
    // True when the dialog's list is to be written.
    bool TaMedEndringerFraFil();

    QString FKatalog;
    tb::Eiendomsverdier FModell;
    tb::VerdierEiendomFil FFil;
    QList<tb::Verdier2020> FLest; // the list as read from the file
    tb::VerdierFastEiendomOld FGammel;
    QStringList FImportLinjer;
    QWidget *FRutenett = nullptr;
    QGridLayout *FGrid = nullptr;
    int FRader = 0;
    QStringList FOverskrifter;
    bool FLagret = false;
    bool FLesefeil = false; // the file could not be read: it is not overwritten
};
