#pragma once

// What the two life-annuity dialogs share: two help pages, the age groups of
// the holder and the spouse, the calculation rows, the final values, the
// report, the buttons and the run that hands the final values back. The
// dialogs differ in where the persons' data come from and under which keys
// they are kept.

#include "Kaarberegning.h"
#include "SentralData.h"

#include <QDate>
#include <QDialog>
#include <QLatin1StringView>

#include <cstdint>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextBrowser;
class QVBoxLayout;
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
    // The keys under which a dialog keeps the persons' sex and its amounts.
    struct Nokler {
        QLatin1StringView kjonnInnehaver;
        QLatin1StringView kjonnEktefelle;
        QLatin1StringView aarligBo;
        QLatin1StringView aarligAnnet;
        QLatin1StringView endeligBo;
        QLatin1StringView endeligAnnet;
    };

    KaarDialog(const QString &caseFolder, bool datofelt, const QString &innehaverTittel, const QString &ektefelleTittel,
               const Nokler &nokler, QWidget *parent);

    // Reads the central data and tables and shows the transfer-date message;
    // the subclass then fills its persons' fields and calls Start(), which
    // shows the stored sexes and amounts and runs the first calculation.
    void Les();
    void Start();
    // Shows the dialog modally; when OK saved it, hands back the final values
    // and their total (true). Any other close hands back nothing.
    bool Kjor(std::int32_t &endeligBo, std::int32_t &endeligAnnet, std::int32_t &endeligTotal);
    // The persons' ages into the model (from the birth dates).
    void OppdaterAlder();
    // Runs before every calculation (the second dialog reads its dates).
    virtual void FoerBeregning() {}
    // Runs before OK saves; false keeps the dialog open.
    virtual bool FoerLagring() { return true; }
    // The birth date shown, from the label or the field the person has.
    static QString Fodselsdato(const PersonFelt &p);
    // The person's identity number where the dialog knows one (the sex it
    // gives is the default when none is stored); empty otherwise.
    virtual QString Fodselsnr(bool ektefelle) const
    {
        (void)ektefelle;
        return QString();
    }
    // Writes the dialog's keys into FSentral (without saving).
    virtual void SkrivNokler() = 0;
    // The annual and the final amounts under the dialog's keys.
    void SkrivAarlige();
    void SkrivEndelige();
    void VisEktefelle(bool vis);
    // The stored sex; without one the sex the identity number gives, else
    // the man when mannVedUkjent.
    static void VelgKjonn(PersonFelt &p, const QString &lagret, const QString &fodselsnr, bool mannVedUkjent);
    static QString Kjonn(const PersonFelt &p);

    void accept() override;
    // Before OK saves: the computed totals go into empty final fields; final
    // values set before the totals last changed are kept only when the user
    // says so. False keeps the dialog open.
    bool BekreftEndelige();
    // The final values were typed or taken over: the totals they were set
    // against.
    void EndeligeSatt();

    const Nokler FNokler;
    // The right-hand column: the persons, the calculation, the final values
    // and the buttons.
    QVBoxLayout *FKolonne = nullptr;
    tb::SentralData FSentral;
    tb::KaarTabeller FTabeller;
    tb::Kaarberegning FModell;
    QString FOverdragelse;
    bool FLagret = false;
    // The computed totals when the final values were last set.
    std::int32_t FBoVedEndelige = 0, FAnnetVedEndelige = 0;

private:
    void ByggPerson(PersonFelt &p, const QString &tittel, bool datofelt);
    void VisPerson(PersonFelt &p, const tb::Kaarberegning::Person &m, bool brukt);
    void VisResultat();
};
