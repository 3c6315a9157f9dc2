#pragma once

// The page "Innhenting av data": the case's journal (key "001" of the central
// data file), the office's forms for gathering the data, and the e-mail with
// the guides to the seller.

#include "SentralData.h"
#include "TextPrinter.h"
#include "CasePage.h"

#include <QString>
#include <QUrl>

#include <memory>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class MyWordInterface;

class JournalSide : public CasePage {
    Q_OBJECT
public:
    // Loads the case's central data and shows the journal.
    explicit JournalSide(const CaseContext &context);
    explicit JournalSide(TunbytteVindu *aParentForm = nullptr);
    ~JournalSide() override;

    // Saves the journal as "001" and writes the central data file.
    void FormClose() override;

    virtual MyWordInterface &GetmyWordInterface();

    // Opens the office form of a form button (DOK40, DOK49, DOK3, DOK2): a
    // fresh copy into the case's Dokumenter folder, opened in Word. A missing
    // form is told (ManglerSkjema) and nothing is opened.
    void ApneSkjema(const QString &navn, const QString &tittel);
    // The form's source: the office's version in the template case, else the
    // shipped one (bokmål or nynorsk).
    static QString SkjemaKilde(const QString &navn);
    // The message when neither the office's nor the shipped form exists: the
    // shipped file and the office's place for its own version.
    static QString ManglerSkjema(const QString &navn, const QString &tittel);
    // The order confirmation's client line: the sellers and the buyers who
    // take over, each with their role; and its property line: every property
    // with gnr./bnr. and municipality. Dots when the case holds nothing.
    static QString OrdreOppdragsgiver(const tb::SentralData &s, bool bokmaal);
    static QString OrdreEiendom(const tb::SentralData &s);
    // "Kvalitetssikring".
    void btnKvalitetssikringClick();
    // "Send dokumentasjon pr. e-post".
    void btnEpostClick();
    // The mail link, from the keys as they were when the page opened.
    QUrl EpostLenke() const;
    // "[Skriv ut]"; false when cancelled.
    bool SkrivUt();
    tb::TextPrinter Utskrift() const;

    // The maker's web site: host name and address (settings).
    static QString WebVert();
    static QString WebAdresse();

    const tb::SentralData &Sentral() const { return FSentral; }

    QPlainTextEdit *memSentraleData = nullptr;
    QPushButton *btnKvalitetssikring = nullptr;
    QPushButton *btnOrdrebekreftelse = nullptr;
    QPushButton *btnTunbytteveiledning = nullptr;
    QPushButton *btnSporreskjema = nullptr;
    QPushButton *btnRegistreringsskjema = nullptr;
    QPushButton *btnEpost = nullptr;
    QLabel *lblJournal = nullptr;
    QLabel *lnkSkrivUt = nullptr;
    QPlainTextEdit *SI001 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void FormCreate();
    // The form buttons in as many columns as the page's width holds.
    void OrdneKnapper();
    QPushButton *skjemaKnapp(QWidget *parent, const QString &caption, const QString &navn, const QString &tittel);

    QGridLayout *FKnapper = nullptr;
    int FKolonner = 0;
    tb::SentralData FSentral;
    std::unique_ptr<MyWordInterface> FmyWordInterface;
};
