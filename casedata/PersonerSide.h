#pragma once

// The page "Andre personer": the other people with an interest in the
// transfer (person records "400", "401", ... of the central data file), and
// their own documents (the waivers, an heir's consent), listed in the case's
// "DokAndre.txt" for the case window's document menu.

#include "FilLaas.h"
#include "KeyValueList.h"
#include "SentralData.h"
#include "CasePage.h"

#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

using tb::PersonRecord;

// The person list and the per-person document entries, without a window.
class AndrePersoner {
public:
    static constexpr QLatin1StringView DokAndreFil{"DokAndre.txt"};
    // Document ids of the two waiver boxes and of the heir's consent to a
    // gift from undivided estate.
    static constexpr QLatin1StringView FrafallOdelsrett{"DOK22"};
    static constexpr QLatin1StringView FrafallOdelslosningsrett{"DOK11"};
    static constexpr QLatin1StringView SamtykkeUskifte{"DOK45"};
    // The three, in the order of the boxes.
    static QStringList DokumentIder();

    explicit AndrePersoner(const QString &katalog = QString());

    // Reads "Sentral.txt" (when it exists), the person rows, the case's
    // "DokAndre.txt" and the document titles of titlerFil.
    void Les(const QString &titlerFil);

    const QStringList &Rader() const { return FRader; }
    PersonRecord Person(int i) const { return PersonRecord::fromRecord(FRader.at(i)); }
    // The person number of a record: 0 for none or not a number.
    static int Nummer(const PersonRecord &p);

    // Appends a new person (empty fields, the next number, no waivers, in
    // the form the list adds rows) and returns its row.
    int LeggTil();
    // Stores the fields of row i. A person number of 0 or none becomes 1 +
    // the highest of the list. A record that reads the same as the row keeps
    // the row's text as it is. Returns the record as stored.
    PersonRecord Lagre(int i, PersonRecord p);
    void Fjern(int i);

    // Document entries: "DOK22_3" = "<title> - <first name> <surname>".
    static QString OppforingNavn(const QString &dokId, int nr);
    QString OppforingTittel(const QString &dokId, const PersonRecord &p) const;
    const tb::KeyValueList &DokMeny() const { return FDokMeny; }
    // Adds (valgt) or removes the person's entry for dokId; a person without
    // a number has no entries. True when the list changed; the file is then
    // written.
    bool SettDokument(const QString &dokId, const PersonRecord &p, bool valgt);
    // Gives the person's entries the person's current name; true when the
    // list changed.
    bool OppdaterTitler(const PersonRecord &p);
    // Removes every entry of person nr; true when the list changed.
    bool FjernDokumenter(int nr);
    void SkrivDokMeny() const;

    // The person's files: a name holding "_", the number and then a
    // character that is not a digit.
    static bool ErPersonensFil(const QString &filnavn, int nr);
    // Paths of the person's files in the case's "Dokumenter" tree, sorted.
    QStringList PersonensFiler(int nr) const;
    // Those of them that an editor of this machine holds open.
    QStringList ApneFiler(int nr) const;
    // The locks another machine holds on them; whether its program still
    // runs cannot be told from here.
    QList<tb::FilLaas::Eier> LaastAndreSteder(int nr) const;
    // Deletes the person's files; a sub-folder left empty goes too. Raises
    // when a file cannot be deleted.
    void SlettFiler(int nr);

    // Writes the person rows and the whole "Sentral.txt", then
    // "DokAndre.txt". Raises when a file cannot be written.
    void LagreAlt();

    const tb::SentralData &Sentral() const { return FSi; }

private:
    QString FKatalog;
    tb::SentralData FSi;
    QStringList FRader;
    tb::KeyValueList FDokNavn;
    tb::KeyValueList FDokMeny;
};

class PersonerSide : public CasePage {
    Q_OBJECT
public:
    explicit PersonerSide(const CaseContext &context);
    explicit PersonerSide(TunbytteVindu *aParentForm = nullptr)
        : PersonerSide(CaseContext::active(aParentForm))
    {}

    // Stores the shown person, writes the person rows, "Sentral.txt" and
    // "DokAndre.txt".
    void FormClose() override;

    // "Legg til ny", "Slett".
    void btnLeggTilClick();
    void btnSlettClick();
    // The row shown in the detail fields, -1 for none.
    int Valgt() const { return FValgt; }
    void VelgRad(int i);

    const AndrePersoner &Personer() const { return FPersoner; }
    // The fields in screen order (the tab order).
    QList<QWidget *> Felter() const;

    QListWidget *lstPersoner = nullptr;
    QPushButton *btnLeggTil = nullptr;
    QPushButton *btnSlett = nullptr;
    QLabel *lblMelding = nullptr;
    QGroupBox *grpDetaljer = nullptr;
    QLineEdit *edtEtternavn = nullptr, *edtFornavn = nullptr, *edtAdresse = nullptr, *edtPostnr = nullptr;
    QLineEdit *edtPoststed = nullptr, *edtTlf = nullptr, *edtEpost = nullptr, *edtFamiliestatus = nullptr;
    QPlainTextEdit *memMerknad = nullptr;
    QLineEdit *edtPersonNr = nullptr;
    QCheckBox *cbFrafallOdelsrett = nullptr;
    QCheckBox *cbFrafallOdelslosningsrett = nullptr;
    QCheckBox *cbSamtykkeUskifte = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    QString Katalog() const { return FContext.caseFolder; }
    static QString TitlerFil();
    PersonRecord FraFelter() const;
    void TilFelter(const PersonRecord &p);
    void TomFelter();
    void LagreRad();
    void VisPerson();
    void Las(bool last);
    void DokumentBoks(const QString &dokId, bool valgt);
    void ByggMeny();
    void Utfor(const std::function<void()> &action);

    AndrePersoner FPersoner;
    int FValgt = -1;
    bool FOppdaterDok = false;
    bool FFyller = false;
    QString FKontrollNavn;
};
