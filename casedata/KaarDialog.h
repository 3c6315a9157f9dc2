#pragma once

// What the two life-annuity dialogs share: two help pages, the age groups of
// the holder and the spouse, the calculation rows, the final values, the
// report and the buttons. The dialogs differ in where the persons' data
// come from and under which keys they are kept.

#include "Kaarberegning.h"
#include "SentralData.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextBrowser;
class NumberEdit;

class KaarDialog : public QDialog {
    Q_OBJECT

public:
    ~KaarDialog() override;

    struct PersonFelt {
        QGroupBox *gb = nullptr;
        QLabel *lbOverdragelse = nullptr;
        QLabel *lbFodselsdato = nullptr;    // first dialog
        QLineEdit *edFodselsdato = nullptr; // second dialog
        QLabel *lbAlder = nullptr;
        QRadioButton *rbMann = nullptr;
        QRadioButton *rbKvinne = nullptr;
        QCheckBox *cbSaerlig = nullptr; // hidden
        QLabel *lbBasisAlder = nullptr;
        QLabel *lbAarIgjen = nullptr;
        QLabel *lbFaktor = nullptr;
    };

    QTabWidget *pcInfo = nullptr;
    QTextBrowser *wbOmKaar = nullptr;
    QTextBrowser *wbFaktorer = nullptr;
    QTextBrowser *wbUtskrift = nullptr; // hidden
    PersonFelt innehaver;
    PersonFelt ektefelle;
    NumberEdit *edAarligBo = nullptr;
    NumberEdit *edAarligAnnet = nullptr;
    QLabel *lbFaktorBo = nullptr;
    QLabel *lbFaktorAnnet = nullptr;
    NumberEdit *edTotalBo = nullptr;
    NumberEdit *edTotalAnnet = nullptr;
    NumberEdit *edEndeligBo = nullptr;
    NumberEdit *edEndeligAnnet = nullptr;
    NumberEdit *edEndeligTotal = nullptr;
    QPushButton *btnBruk = nullptr;
    QPushButton *btnSkrivUt = nullptr;
    QPushButton *btnAvbryt = nullptr;
    QPushButton *btnOK = nullptr;

    const tb::Kaarberegning &Modell() const { return FModell; }
    const QString &Overdragelsesdato() const { return FOverdragelse; }
    bool EktefelleVist() const;

    // Runs the calculation from the fields; a Norwegian message when a table
    // is missing or short or a product overflows (the shown values stay).
    bool Beregn();
    void BeregnTotal();
    void BrukBeregnede();
    // A birth date as typed: "dd.mm.yyyy", or "dd.mm.yy" read as the latest
    // such day not after referanse (the person's birth year). Empty text gives
    // the empty text; a text that is no date, or a date after referanse, gives
    // nothing and the refusing message in *melding.
    static std::optional<QString> LesFodselsdato(const QString &tekst, const QDate &referanse, QString *melding);
    // The date the ages are counted to: the transfer date, else today.
    QDate Referansedato() const;

    // Prints the report; pdfFil prints to that file without a dialog.
    bool SkrivUt(const QString &pdfFil = QString());
    // The report with its tags filled in; empty when the template is missing.
    QString Rapport() const;

protected:
    KaarDialog(const QString &caseFolder, bool datofelt, const QString &innehaverTittel,
                const QString &ektefelleTittel, QWidget *parent);

    // Reads the central data and tables and shows the transfer-date message;
    // the subclass then fills its fields and calls Start().
    void Les();
    void Start();
    // The persons' ages into the model (from the birth dates).
    void OppdaterAlder();
    // Runs before every calculation (the second dialog reads its dates).
    virtual void FoerBeregning() {}
    // Runs before OK saves; false keeps the dialog open.
    virtual bool FoerLagring() { return true; }
    virtual QString FodselsdatoInnehaver() const = 0;
    virtual QString FodselsdatoEktefelle() const = 0;
    // Writes the dialog's keys into FSentral (without saving).
    virtual void SkrivNokler() = 0;
    void VisEktefelle(bool vis);
    static void VelgKjonn(PersonFelt &p, const QString &lagret, bool mannVedUkjent);
    static QString Kjonn(const PersonFelt &p);

    void accept() override;

    tb::SentralData FSentral;
    tb::KaarTabeller FTabeller;
    tb::Kaarberegning FModell;
    QString FOverdragelse;
    bool FLagret = false;

private:
    void ByggPerson(PersonFelt &p, const QString &tittel, bool datofelt);
    void VisPerson(PersonFelt &p, const tb::Kaarberegning::Person &m, bool brukt);
    void VisResultat();
};
