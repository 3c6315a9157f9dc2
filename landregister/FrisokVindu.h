#pragma once

// The free land-register search: a title holder's properties as a PDF
// overview, or a printout of one property unit, shown, printed and saved;
// opened for a case, every result is also saved into the case's folder.

#include "GrunnbokProxy.h"

#include <QDialog>
#include <QMap>

#include <memory>
#include <stdexcept>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tb {
class PdfVisning;
}

class FrisokVindu : public QDialog {
    Q_OBJECT
public:
    // CaseNumber: the case the searches are made for; empty for "Felles".
    explicit FrisokVindu(QWidget *parent = nullptr, const QString &CaseNumber = QString());
    ~FrisokVindu() override;

    // Log-on, then the window; true when closed with "Avslutt".
    bool VisModal(const QString &DefaultPath);

    void ActionSokEiendomsoversikt();
    void ActionSokElektroniskUtskrift();
    void ActionLagreInternt();
    void ActionLagre();
    void ActionSkrivUt();

    const QString &GeneratedFileName() const { return FGeneratedFileName; }
    GrunnbokProxy &Grunnbok() { return *FGrunnbok; }

    QTabWidget *cxPageControl1 = nullptr;
    QLabel *lbSok = nullptr;
    QLineEdit *cxTextEditOffNr = nullptr;
    QPushButton *btnHentOversikt = nullptr;
    QLineEdit *cxTextEditKnr = nullptr, *cxTextEditGnr = nullptr, *cxTextEditBnr = nullptr;
    QLineEdit *cxTextEditFnr = nullptr, *cxTextEditSnr = nullptr;
    QComboBox *RadioGroup1 = nullptr;
    QPushButton *btnHentUtskrift = nullptr;
    tb::PdfVisning *gtDocumentViewer1 = nullptr;
    QLabel *lbAutomatiskLagring = nullptr;
    QPushButton *btnSkrivUt = nullptr;
    QPushButton *btnLagre = nullptr;
    QPushButton *btnAvslutt = nullptr;

private:
    void sok(const std::function<void()> &hent);
    void visDokument();

    QString FDefaultPath;
    QString FGeneratedFileName;
    std::unique_ptr<GrunnbokProxy> FGrunnbok;
    QMap<int, QString> SelectedTypes;
};

// The message of a failed log-on or search start. A fault in the web
// service's set-up says who puts it right; trying again cannot help there.
QString RavnlysInitFeil(const std::exception &e);
// Where the web service is set up and whom to ask.
QString RavnlysOppsettHjelp();
