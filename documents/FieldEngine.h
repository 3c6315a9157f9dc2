#pragma once

// The bookmark field engine: turns a case's central data into the texts of a
// Word document's bookmarks or form fields.
//
// A document's fillable places are bookmarks "SI" + a field code; the line
// of the document in Bokmerker.txt lists its codes, and the code says how
// its text is made (a central key, a template of Koblinger.txt, a fixed rule
// over several keys, or a part of a list record). Codes are gathered into
// groups named after central keys, which the user may leave out of a
// transfer. The Word document page owns one engine per page: it builds the
// groups when the page is made and runs the transfer when it opens a
// document that is not marked done.

#include "KeyValueList.h"
#include "SentralData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Erklaeringer;
class MyWordInterface;
class KopiereDataDialog;

class FieldEngine {
public:
    // The mapping files of {program folder}/Dokumenter, read once per page
    // (Alias.txt is read again at every transfer).
    struct Mapping {
        tb::KeyValueList Bokmerker;    // document id = code line
        tb::KeyValueList BokmerkeNavn; // key = group name
        tb::KeyValueList Koblinger;    // template name = template
        tb::KeyValueList NKoblinger;   // the same, where the nynorsk text differs
        QString AliasFil;              // path of Alias.txt (may not exist)

        // Reads the files of folder; a missing file gives an empty list.
        static Mapping Les(const QString &folder);
    };

    // The text written with every filled bookmark of a document.
    static inline const QString Kommentar = QStringLiteral("Denne informasjonen hentes fra sentrale data i Tunbytte");

    // sentral: the snapshot of the case's central data; dokumentId: the
    // document's id, for a per-person copy with "_" and the person's number
    // ("DOK22_2": the record of person 2 takes the place of "400");
    // brukerNavn: the active user's "Navn";
    // nynorsk: the document is a nynorsk one, and the engine's own texts,
    // amounts in words and stored choices are written in nynorsk.
    FieldEngine(tb::SentralData sentral, Mapping mapping, const QString &dokumentId, const QString &brukerNavn,
                bool nynorsk = false);

    // Builds the groups from the document's code line, all ticked.
    void LagBokmerkeListe();
    void LeggIListe(const QString &Kode3, const QString &HeleKode);
    // The codes to transfer, sorted without regard to case, each followed by ";".
    QString GenererValgteBokMerker() const;
    // The document's renames as name=value lines.
    QString LagAlias() const;
    // A template of Koblinger.txt (in a nynorsk document the one of
    // NKoblinger.txt when it has one) expanded.
    QString VanligKobling(const QString &Bokmerke) const;
    static QString EiendomDel(const QString &Tekst, const QString &Eiendom, int Del);
    // The text of a code of five or more characters, given without its
    // first character.
    QString LagBokmerkeInnhold(const QString &Doknavn, const QString &Bokmerke) const;
    // The text of a whole code as the transfer writes it (special sums, the
    // value form, the rules, and the rounding in Word forms).
    QString TekstForKode(const QString &Doknavn, const QString &Kode) const;

    // Why the document cannot be made from this case (a Norwegian message for
    // the user), or empty: a mortgage for the seller's claim when the case
    // holds no debt to the seller.
    QString Hindring(const QString &Doknavn) const;

    // The transfer into the open document of word; Doknavn is the working
    // file's name without folder. progress may be null.
    void ImporterSentraleData(const QString &Doknavn, MyWordInterface &word, KopiereDataDialog *progress);
    // The log line(s) of a field the document lacks.
    void LeggTilFeltILogg(const QString &Bokmerke);

    // The document's code line, and whether it is a Word form.
    const QString &Bokmerker() const { return FBokmerker; }
    bool DokErSkjema() const { return FDokErSkjema; }
    // False when the document takes no data ("0"): the page hides its groups.
    bool VisFelter() const { return FVisFelter; }

    // One entry per group: key;name;code;code...
    const QStringList &ListeMulige() const { return FListeMulige; }
    const QStringList &ListeMedUansett() const { return FListeMedUansett; }
    // The check list of groups: display names and ticks, parallel to ListeMulige.
    const QStringList &Gruppenavn() const { return FGruppenavn; }
    bool Valgt(int i) const { return FValgt.value(i); }
    void SettValgt(int i, bool valgt);

    // The transfer log, newest line first; logChanged is called with each
    // new line.
    QStringList Logg;
    std::function<void(const QString &)> logChanged;

    // A stored value as documents print it: a date field left empty, kept as
    // its input mask ("  .  .    "), prints nothing; a date in the stored
    // long form ("05.mars 2025") prints as Norwegian writes it ("5. mars 2025").
    static QString Utskrift(const QString &verdi);
    // A date "dd.mm.yyyy" or "05.mars 2025" as Norwegian writes it; any other
    // text unchanged.
    static QString Dato(const QString &verdi);
    // Whether a central key holds an amount, which documents print grouped.
    static bool ErBelop(const QString &key);
    // A stored choice (a civil status, who pays) as a nynorsk document prints
    // it; any other value unchanged.
    static QString Nynorsk(const QString &key, const QString &verdi);

    bool ErNynorsk() const { return FNynorsk; }
    // The person number of a per-person copy; empty for any other document.
    const QString &PersonNr() const { return FPersonNr; }

private:
    QString V(const QString &key) const;
    // V as printed: a stored choice in the document's language.
    QString U(const QString &key) const { return FNynorsk ? Nynorsk(key, V(key)) : V(key); }
    // A fixed text in the document's language.
    QString M(const char *bokmaal, const char *nynorsk) const
    {
        return QString::fromUtf8(FNynorsk ? nynorsk : bokmaal);
    }
    QString mal(const QString &navn) const;
    int N(const QString &key) const;
    bool selgerGift() const;
    bool kjoperGift() const;
    QString status(const QString &key) const;
    QString ektefelle(bool selger) const;
    QStringList eiendommer() const;
    // One owner before or after the transfer.
    struct Part {
        QString navn, fnr, andel;
    };
    QList<Part> selgere() const;
    QList<Part> kjopere() const;
    bool flereKjopere() const { return kjopere().size() > 1; }
    bool ektefelleSelger() const;
    bool samtykkeKreves() const;
    Erklaeringer erklaeringer() const;
    // alene: the only owner on its side.
    QString partLinje(const Part &p, bool alene) const;
    QString parter(const QList<Part> &liste, const QString &adresse, const QString &postnr,
                   const QString &poststed) const;
    QString underskrifter(const QList<Part> &liste) const;
    QString eiendomLinje(const QString &p) const;
    QString stedOgDato() const;
    QString brukerNavn() const;
    QString tabellD(const QString &kode) const;
    QString tabellB(const QString &kode, bool &funnet) const;
    QString tabellP(const QString &Doknavn, const QString &kkk, const QString &pp) const;
    QString spesialSum(const QString &kode) const;
    // An amount in thousands form, 0 printed as 0; empty when none of the
    // keys it is made of holds a value (never entered).
    QString belop(long double v, const QStringList &keys) const;
    // The buyer in the document's language, singular or plural: the
    // definite form ("kjøperen"), the genitive, the label.
    QString kjoperOrd(const QString &kode) const;
    QString betaler() const;
    // The person of a waiver with the address the person record holds.
    QString frafallPerson() const;
    // The inheritance and the gift per receiver, split by the buyers' shares.
    QString arvOgGavePerMottaker() const;
    QString kontorVerdi(const QString &key) const;
    void loggLinje(const QString &tekst);

    tb::SentralData FSentral;
    Mapping FMapping;
    QString FDokumentId;
    QString FPersonNr;
    QString FBrukerNavn;
    bool FNynorsk = false;
    QString FBokmerker;
    bool FDokErSkjema = false;
    bool FVisFelter = true;
    QStringList FListeMulige;
    QStringList FListeMedUansett;
    QStringList FGruppenavn;
    QList<bool> FValgt;
};
