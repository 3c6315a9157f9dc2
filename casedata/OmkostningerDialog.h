#pragma once

// The transfer-cost dialog "Beregning av omkostninger ved tunbyttet": the
// document duty, the land-registry fees and the adviser's and lawyer's fees
// of the transfer, kept in the case's central data file when confirmed, and
// printed as a report from an HTML template.

#include "Omkostningsberegning.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QToolButton;
class NumberEdit;

class OmkostningerDialog : public QDialog {
    Q_OBJECT

public:
    // Loads the dialog's keys and the rates and calculates.
    OmkostningerDialog(const QString &caseFolder, bool iAasete, int iAntKjopereIndex, int iFullVerdi,
                               QWidget *parent = nullptr);
    ~OmkostningerDialog() override;

    // The values page's entry. On OK the keys are written, iAntKjopereIndex
    // takes the chosen number of buyers and the result is the sum of costs;
    // otherwise the result is -1 and iAntKjopereIndex is left alone.
    static int VisModalTun(const QString &caseFolder, bool iAasete, int &iAntKjopereIndex, int iFullVerdi,
                           QWidget *parent = nullptr);

    // Reads the fields into a copy of the model and calculates; on an
    // overflow shows a message and puts the last good figures back.
    bool Beregn();
    // Writes the keys into a fresh copy of the central data file.
    void SaveData();
    // The report as HTML; empty when the template is missing.
    QString Rapport() const;
    // Prints the report (to pdfFil without a dialog when given).
    bool SkrivUt(const QString &pdfFil = QString());
    static QString Malfil();

    const tb::Omkostningsberegning &Modell() const { return FModell; }

    QButtonGroup *rgFullverdi = nullptr;
    QRadioButton *rbFullverdiSentral = nullptr, *rbFullverdiAnnen = nullptr;
    NumberEdit *edtFullVerdiEiendom = nullptr;
    QButtonGroup *rgAntKjopere = nullptr;
    QRadioButton *rbKjopere1 = nullptr, *rbKjopere2 = nullptr;
    QButtonGroup *rgType = nullptr;
    QRadioButton *rbType[3] = {};
    QGroupBox *gbTillegg = nullptr;
    QCheckBox *cbUtarving = nullptr;
    QCheckBox *cbLivsarving = nullptr;
    NumberEdit *edtAntArvinger = nullptr;
    NumberEdit *edtAntPant = nullptr;
    NumberEdit *edtAntKjop = nullptr;
    QCheckBox *SI561 = nullptr;
    NumberEdit *edtKostnaderRadgiver = nullptr;
    NumberEdit *edtKostnaderAdvokat = nullptr;

    QLabel *lbAvgTekst = nullptr; // "Dokumentavgift (avgiftsgrunnlag kr ... )"
    QLabel *lbAvg = nullptr;
    NumberEdit *lbDokumentavgift = nullptr;
    NumberEdit *lbTinglysningsgebyrSkjote = nullptr;
    QLabel *lbAntPant = nullptr;
    NumberEdit *lbPant = nullptr;
    QLabel *lbAntKjop = nullptr;
    NumberEdit *lbKjop = nullptr;
    NumberEdit *lbSumAvg = nullptr;
    NumberEdit *Sum = nullptr;
    QLabel *lbOmkUtenDokavg = nullptr;
    QLabel *lbOmkUtenDokavgKr = nullptr;
    NumberEdit *edtOmkUtenDokavg = nullptr;

    QToolButton *btnAntallKjopere = nullptr;
    QToolButton *btnDokumentavgift = nullptr;
    QToolButton *btnFeilVedDokumentavgift = nullptr;
    QToolButton *btnHjelpTilDokumentavgift = nullptr;
    QToolButton *btnInfoTinglys = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAvbryt = nullptr;
    QPushButton *btnSkrivUt = nullptr;
    QTextBrowser *PRINT_WebBrowser = nullptr; // hidden

    void accept() override;

private:
    tb::Omkostningsberegning LesFelter() const;
    void Vis();
    QString SelgerNavn() const;

    QString FKatalog;
    tb::Omkostningsberegning FModell;
    bool FGyldig = false; // the figures shown belong to the inputs shown
};
