#pragma once

// The page "Eiendommer - oversikt": the properties of the transfer (property
// records "300" ... "349" of the central data file, at most 50), typed in or
// downloaded as the seller's property overview from the land-register search.

#include "SentralData.h"
#include "CasePage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;

using tb::EiendomRecord;

// One property of the seller's overview from the land-register search.
struct GrunnbokEiendom {
    QString kommune; // municipality name
    QString gnr, bnr, fnr, snr;
    QString andel; // share as a fraction
    int knr = 0;   // municipality number
};

// What the download asks for: the seller, and the folder the search keeps
// its files in.
struct GrunnbokSok {
    QString etternavn, fornavn, fodselsnr;
    QString katalog;
};

// The property list, without a window.
class EiendomListe {
public:
    explicit EiendomListe(const QString &katalog = QString());

    // Reads "Sentral.txt" when it exists.
    void Les();
    const QStringList &Rader() const { return FRader; }
    EiendomRecord Eiendom(int i) const { return EiendomRecord::fromRecord(FRader.at(i)); }
    bool Full() const { return FRader.size() >= tb::SentralKey::MaxEiendommer; }

    // Appends an empty property and returns its row; -1 when the list is full.
    int LeggTil();
    // Stores the fields of row i; a record that reads the same as the row
    // keeps the row's text as it is.
    void Lagre(int i, const EiendomRecord &e);
    void Fjern(int i);
    // Appends downloaded properties while there is room; returns how many
    // were left out.
    int LeggTilNedlastede(const QList<GrunnbokEiendom> &eiendommer);

    // The seller as loaded.
    QString SelgerVerdi(QLatin1StringView key) const { return FSi.value(QString(key)); }
    // The fields "Hent selgers adresse" gives a property.
    static void SettAdresse(EiendomRecord &e, const QString &adresse, const QString &postnr);
    // The tax office of the municipality number.
    static void UtledSkattekontor(EiendomRecord &e);

    // Writes the property rows and the whole "Sentral.txt".
    void LagreAlt();
    const tb::SentralData &Sentral() const { return FSi; }

private:
    tb::SentralData FSi;
    QStringList FRader;
};

class EiendommerSide : public CasePage {
    Q_OBJECT
public:
    // The download of the seller's property overview: true when properties
    // were fetched into the list.
    using Nedlasting = std::function<bool(const GrunnbokSok &sok, QList<GrunnbokEiendom> &eiendommer)>;
    // Plugs the land-register search in; until then "Hent med Ravnlys" is
    // disabled. An empty function removes it.
    static void SettNedlasting(Nedlasting nedlasting);

    explicit EiendommerSide(const CaseContext &context);
    explicit EiendommerSide(TunbytteVindu *aParentForm = nullptr)
        : EiendommerSide(CaseContext::active(aParentForm))
    {}

    void FormClose() override;

    void btnLeggTilClick();
    void btnSlettClick();
    void btnSelgersAdresseClick();
    void btnNedlastingClick();
    int Valgt() const { return FValgt; }
    void VelgRad(int i);
    const EiendomListe &Liste() const { return FListe; }
    QList<QWidget *> Felter() const;

    static constexpr QLatin1StringView PrefHoyde{"TUN_frmSentralEiendommer_Str"};

    QSplitter *splitter = nullptr;
    QWidget *panListe = nullptr;
    QListWidget *lstEiendommer = nullptr;
    QPushButton *btnNedlasting = nullptr;
    QPushButton *btnLeggTil = nullptr;
    QPushButton *btnSlett = nullptr;
    QLabel *lblMelding = nullptr;
    QGroupBox *grpDetaljer = nullptr;
    QLineEdit *edtNavn = nullptr, *edtGnr = nullptr, *edtBnr = nullptr, *edtFnr = nullptr, *edtSnr = nullptr;
    QLineEdit *edtAndel = nullptr, *edtAdresse = nullptr, *edtPostnr = nullptr, *edtPoststed = nullptr;
    QLineEdit *edtKommunenr = nullptr, *edtKommune = nullptr, *edtSkattekontor = nullptr;
    QLineEdit *edtSkattekontorKode = nullptr;
    QPushButton *btnSelgersAdresse = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QString Katalog() const { return FContext.caseFolder; }
    EiendomRecord FraFelter() const;
    void TilFelter(const EiendomRecord &e);
    void LagreRad();
    void Las(bool last);
    void PostnrEndret();
    void KommunenrEndret();
    void Utfor(const std::function<void()> &action);

    EiendomListe FListe;
    int FValgt = -1;
    bool FLukker = false;
    bool FFyller = false;
};
