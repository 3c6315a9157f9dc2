#pragma once

// The page "Import fra regnskap": imports a trial balance from Agro Økonomi or
// Duett into the case's Import folder (RegnskapImport does the work) and
// shows the values found, or the ledger records behind them.

#include "CasePage.h"
#include "RegnskapImport.h"

#include <QList>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;

class ImportSide : public CasePage {
    Q_OBJECT
public:
    explicit ImportSide(const CaseContext &context);
    explicit ImportSide(TunbytteVindu *aParentForm = nullptr);
    ~ImportSide() override;

    // "Hent import-fil fra Agro Økonomi" / "... Duett": asks for the file and
    // imports it; false when cancelled or the file was refused.
    bool HentImportfil(tb::Regnskapsprogram program);
    // "Se detaljer" / "Skjul detaljer".
    void VisDetaljer();
    // Double-click on the heading: the raw lines of both files.
    void VisRadata();
    // The help buttons.
    void HjelpAgro();
    void HjelpDuett();
    // The Duett guide: {program folder}/HJELP/pdf/Info/Import fra Duett.pdf.
    static QString DuettHjelpFil();

    // The values as shown ("Post 5-SaldoA: 100 000").
    QStringList VisteVerdier() const;
    const QList<tb::Hovedbokpost> &Poster() const { return FPoster; }
    bool DetaljerVises() const { return FVisDetaljer; }

    QLabel *lblOverskrift = nullptr; // "Fra regnskapet"
    QLabel *lnkDetaljer = nullptr;   // "Se detaljer"
    QPushButton *btnAgro = nullptr;
    QToolButton *btnHjelpAgro = nullptr;
    QPushButton *btnDuett = nullptr;
    QToolButton *btnHjelpDuett = nullptr;
    QLabel *lblInstruks = nullptr;
    QLabel *lblMerknad = nullptr;
    QListWidget *lstVerdier = nullptr;
    QTableWidget *grdDetaljer = nullptr;
    QListWidget *lstAgro = nullptr;  // raw lines, hidden
    QListWidget *lstDuett = nullptr; // raw lines, hidden

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void SettVerdier(const QStringList &verdilinjer);
    void SettPoster(const QList<tb::Hovedbokpost> &poster);
    void LesRadata();
    void OppdaterSynlighet();
    void Utfor(const std::function<void()> &action);

    tb::RegnskapImport FImport;
    QStringList FVerdier; // lines of Import.csv
    QList<tb::Hovedbokpost> FPoster;
    bool FImportertNaa = false; // a file was imported in this showing
    bool FVisDetaljer = false;
};
