#pragma once

// The case's central data file "Sentral.txt": ordered key=value lines that
// the central-data pages, the document filler, the PDF filler and the
// calculation export share. Keys are matched without regard to letter case;
// a new key goes at the end, a key set again keeps its line, an empty value
// removes the line. The file keeps the encoding it was read with
// (Windows-1252 without a byte-order mark) and is written with CR LF.

#include "KeyValueList.h"
#include "Paths.h"
#include "SentralFil.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tb {

// Reading an existing file or writing the file failed.
class ESentralData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------
// Key catalogue

namespace SentralKey {

using K = QLatin1StringView;

inline constexpr K Journal{"001"};

// Seller page
inline constexpr K SelgerEtternavn{"101"};
inline constexpr K SelgerFornavn{"102"};
inline constexpr K SelgerFodselsnr{"103"};
inline constexpr K SelgerSivilstatus{"104"};
inline constexpr K SelgerSamboerNavn{"109"};
inline constexpr K SelgerEktefelleEtternavn{"110"};
inline constexpr K SelgerEktefelleFornavn{"111"};
inline constexpr K SelgerEktefelleFodselsnr{"112"};
inline constexpr K SelgerEktefelleDodsdato{"114"};
inline constexpr K SelgerHjemmelsinnehaver{"115"};
inline constexpr K SelgerEktefelleHjemmelsinnehaver{"116"};
inline constexpr K SelgerIdeellAndel{"117"};
inline constexpr K SelgerEktefelleIdeellAndel{"118"};
inline constexpr K BeggeEktefellerSelgere{"119"};
inline constexpr K SelgerFormuesforhold{"120"};
inline constexpr K SelgerAdresse{"121"};
inline constexpr K SelgerPostNr{"122"};
inline constexpr K SelgerPostSted{"123"};
inline constexpr K SelgerTlfMob{"124"};
inline constexpr K SelgerEpost{"127"};
inline constexpr K FellesBolig{"140"};
inline constexpr K SelgerEktefelleEpost{"SI.SelgerEF.Epost"};
inline constexpr K SelgerEktefelleTlfMob{"SI.SelgerEF.TlfMob"};
inline constexpr K SelgerEidI10Ar{"SI.Selger.EidI10Ar"};
inline constexpr K SelgerOnskerSkattefritt{"SI.Selger.OnskerSkattefritt"};

// Buyer page
inline constexpr K KjoperEtternavn{"201"};
inline constexpr K KjoperFornavn{"202"};
inline constexpr K KjoperFodselsnr{"203"};
inline constexpr K KjoperSivilstatus{"204"};
inline constexpr K KjoperSamboerNavn{"209"};
inline constexpr K KjoperEktefelleEtternavn{"210"};
inline constexpr K KjoperEktefelleFornavn{"211"};
inline constexpr K KjoperEktefelleFodselsnr{"212"};
inline constexpr K KjoperEktefelleDodsdato{"214"};
inline constexpr K KjoperEktefelleMedeier{"216"};
inline constexpr K KjoperIdeellAndel{"217"};
inline constexpr K KjoperEktefelleIdeellAndel{"218"};
inline constexpr K KjoperFormuesforhold{"220"};
inline constexpr K KjoperAdresse{"221"};
inline constexpr K KjoperPostNr{"222"};
inline constexpr K KjoperPostSted{"223"};
inline constexpr K KjoperTlfMob{"224"};
inline constexpr K KjoperEpost{"227"};
inline constexpr K KjoperEktefelleEpost{"SI.KjoperEF.Epost"};
inline constexpr K KjoperEktefelleTlfMob{"SI.KjoperEF.TlfMob"};
inline constexpr K KjoperArveberettiget{"SI.Kjoper.Arveberettiget"};
// The buyer's own status while "204" names a sibling or cohabitant as co-buyer.
inline constexpr K KjoperEgenSivilstatus{"SI.Kjoper.Sivilstatus"};
inline constexpr K AntallKjopere{"557"};

// Property questions page
inline constexpr K KjoperOdelsrett{"351"};            // missing reads as "True"
inline constexpr K KjoperAaseterett{"352"};           // missing reads as "True"
inline constexpr K StandardAaseteavslag{"525"};       // missing reads as "True"
inline constexpr K SelgerBeholderAnnenEiendom{"353"}; // missing reads as "False"
inline constexpr K BetalerOmkostninger{"356"};        // "Selger" or "Kjøper"
inline constexpr K Overdragelsestidspunkt{"358"};     // long date form
inline constexpr K UnderskrevetSted{"359"};
inline constexpr K UnderskrevetDato{"360"};
inline constexpr K UnderskrevetStedOgDato{"361"};
inline constexpr K OverdragelsesAar{"370"};

// Values page and its dialogs (key families by prefix)
inline constexpr K PrefixVerdi{"SI.Verdi."};
inline constexpr K PrefixSaldoVerdi{"SI.SaldoVerdi."};
inline constexpr K PrefixKjopsar{"SI.Kjopsar."};
inline constexpr K PrefixIkkeAvskrivbar{"SI.IkkeAvskrivbar."};
inline constexpr K PrefixIkkeNaring{"SI.IkkeNaring."};
inline constexpr K PrefixIkkeAasete{"SI.IkkeAasete."};
inline constexpr K PrefixSpesifikasjonFastEiendom{"SI.SpesifikasjonFastEiendom."};
inline constexpr K PrefixVurderingArvGave{"SI.VurderingArvGave."};
inline constexpr K PrefixVerdierLatentSkatt{"SI.VerdierLatentSkatt."};
inline constexpr K SaldoVerdiFastEiendom{"SI.SaldoVerdi.FastEiendom"};
inline constexpr K SaldoVerdiMaskiner{"SI.SaldoVerdi.Maskiner"};
inline constexpr K SaldoVerdiBuskap{"SI.SaldoVerdi.Buskap"};
inline constexpr K SaldoVerdiVarelager{"SI.SaldoVerdi.Varelager"};
inline constexpr K SaldoVerdiAndreVerdier{"SI.SaldoVerdi.AndreVerdier"};
inline constexpr K VurderingArv{"SI.VurderingArvGave.Arv"};
inline constexpr K VurderingGave{"SI.VurderingArvGave.Gave"};
inline constexpr K NyVerdiregistrering{"SI.NyVerdiregistrering"};
inline constexpr K OmkostningerGrunnlagFullverdi{"SI.VerdierOmkostninger.GrunnlagFullverdi"};

// List families: row i has the key prefix + two-digit i ("300", "301", ...
// "349"; "400" ... "499", "4100", ...).
inline constexpr QChar EiendomPrefix{u'3'};
inline constexpr QChar PersonPrefix{u'4'};
inline constexpr int MaxEiendommer = 50;

} // namespace SentralKey

// ---------------------------------------------------------------------------
// Value forms

// The blank text of an empty date field with the mask "!99.99.9999"; older
// files hold it for an empty date, and load() reads it as empty.
inline constexpr QLatin1StringView BlankDato{"  .  .    "};

// What a date field stores: its displayed text, or "" when it holds only
// blanks and points.
QString storedDateText(const QString &fieldText);

// An identity number as shown: a stored value of exactly 14 characters (the
// old form "dd.mm.yy nnnnn") loses its 9th, 6th and 3rd characters; any other
// value is shown as stored.
QString identityNumberForDisplay(const QString &stored);

// The marital-status text as readers take it: the misspelt "Registert
// partner" counts as "Registrert partner".
QString normalizedSivilstatus(const QString &stored);

// Multi-line text of a widget ("\n" line breaks) in the stored one-line form:
// every line followed by "^#", ";" as "^:". An empty text gives "".
QString memoTextToField(const QString &text);
// The stored one-line form back to widget text ("\n" between lines, the
// trailing line break dropped).
QString fieldToMemoText(const QString &field);

// ---------------------------------------------------------------------------
// List records (fields separated by ",")

// One property of the property list ("300" ... "349"), 15 fields.
struct EiendomRecord {
    enum Field {
        Navn = 0,
        Gnr,
        Bnr,
        Fnr,
        Snr,
        IdeellAndel,
        Adresse,
        PostNr,
        PostSted,
        KommuneNr,
        KommuneNavn,
        Tom11,
        Tom12,
        SkattekontorKode,
        SkattekontorNavn,
        FieldCount
    };

    QString navn, gnr, bnr, fnr, snr, ideellAndel, adresse, postNr, postSted;
    QString kommuneNr, kommuneNavn, skattekontorKode, skattekontorNavn;

    // Reads either row form (with or without the trailing ",").
    static EiendomRecord fromRecord(const QString &record);
    // The 15 fields joined by "," (fields 11 and 12 empty), each escaped so
    // that a typed "," or ";" stays inside its field.
    QString toRecord() const;
    // The row the list adds for a new property: 15 empty fields, each
    // followed by ",".
    static QString newRow();
    // A stored row as the property list shows it: the texts as typed,
    // without the record's escapes.
    static QString visning(const QString &record);

    bool operator==(const EiendomRecord &) const = default;
};

// One person of the other-persons list ("400", "401", ...), 11 fields, and a
// twelfth when the heir's consent is ticked.
struct PersonRecord {
    enum Field {
        Etternavn = 0,
        Fornavn,
        Adresse,
        PostNr,
        Tlf,
        Epost,
        Familiestatus,
        Merknad,
        PersonNr,
        FrafallOdelsrett,
        FrafallOdelslosningsrett,
        SamtykkeUskifte,
        FieldCount
    };

    QString etternavn, fornavn, adresse, postNr, tlf, epost, familiestatus;
    QString merknad;  // widget text, "\n" between lines
    QString personNr; // as stored; a positive number once the row is stored
    bool frafallOdelsrett = false;
    bool frafallOdelslosningsrett = false;
    bool samtykkeUskifte = false; // the heir consents to a gift from undivided estate

    // Reads either row form; the note comes back as widget text.
    static PersonRecord fromRecord(const QString &record);
    // The 11 fields joined by "," (note in the memo form, booleans as
    // "True"/"False"), each escaped; the twelfth, "True", only when the
    // consent is ticked, so that a record without it keeps its form.
    QString toRecord() const;
    // The row the list adds for a new person: 8 empty fields, personNr,
    // "False" four times, each followed by ",".
    static QString newRow(int personNr);
    // 1 + the highest person number (field 8) of rows, never below 1.
    static int nextPersonNr(const QStringList &rows);
    // A stored row as the list of other persons shows it: the texts as
    // typed (the note on one line), the two waivers as "Ja" or "Nei", and
    // the heir's consent when ticked.
    static QString visning(const QString &record);

    // The buyer's spouse or partner, as the buyer page records one it moves
    // here ("Kjøpers ektefelle", "Kjøpers partner"; nynorsk too).
    bool erKjopersEktefelle() const;
    // The birth number the note holds as "Fødselsnr: …"; empty without one.
    QString fodselsnr() const;
    // The note that holds only a birth number in that form.
    static QString fodselsnrMerknad(const QString &fnr);

    bool operator==(const PersonRecord &) const = default;
};

// ---------------------------------------------------------------------------
// The file

class SentralData {
public:
    static inline const QString &FileName = Paths::SentralFile;
    static constexpr qint64 MaxFileBytes = SentralFil::MaxBytes;

    // An empty list bound to no folder (load and save are not possible).
    SentralData() = default;
    // An empty list bound to caseFolder; call load() to read the file.
    explicit SentralData(const QString &caseFolder);
    // Bound to the current case folder of the settings object (empty when
    // no case is current or the settings object does not exist).
    static SentralData forCurrentCase();

    // The file's path in the case folder, in the spelling found on disk.
    QString path() const;
    const QString &caseFolder() const { return m_caseFolder; }
    bool fileExists() const;

    // Load whole: replaces the list with the file's lines; the blank date
    // mask an older version stored for an empty date is read as empty. A
    // missing file gives an empty list and false. Raises ESentralData when
    // the file is there but cannot be read, or is larger than MaxFileBytes.
    bool load();
    // Save whole: writes the list over the file, creating it when needed.
    // Raises ESentralData when it cannot be written, or when the last load
    // found the file but refused it.
    void save() const;

    QString value(const QString &key) const { return m_list.value(key); }
    // An empty text removes the key's line. A line break inside the value is
    // kept as the multi-line form's "^#", so that it can never end the line
    // early and start a key of its own.
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key) { m_list.remove(key); }
    bool contains(const QString &key) const { return m_list.contains(key); }

    // "True"/"False".
    void setBool(const QString &key, bool value);

    // Multi-line text (the journal "001").
    QString memoValue(const QString &key) const { return fieldToMemoText(value(key)); }
    void setMemoValue(const QString &key, const QString &text) { setValue(key, memoTextToField(text)); }

    // Date fields: the field's displayed text; an empty date removes the key.
    void setDate(const QString &key, const QString &fieldText) { setValue(key, storedDateText(fieldText)); }
    // Long date form ("05.januar 2024", key "358"): stored from the field's
    // text, and read back in the field's short form.
    void setLongDate(const QString &key, const QString &fieldText);
    QString longDateAsShort(const QString &key) const;

    // An identity number ("103", "112", "203", "212") as the field shows it.
    QString identityNumber(const QString &key) const { return identityNumberForDisplay(value(key)); }

    // Key of row i of a list family.
    static QString listKey(QChar prefix, int row);
    // Reading walk: rows 0, 1, ... up to the first missing key (and never
    // beyond 50 rows of the property family).
    QStringList readList(QChar prefix) const;
    // Writing walk: removes the family's rows up to the first missing key,
    // then sets row i for every row in order (new keys at the end). Empty
    // rows are left out so that they leave no gap. Raises
    // std::invalid_argument for more than 50 properties, whose keys would
    // overwrite the property questions. Does not save.
    void writeList(QChar prefix, const QStringList &rows);

    QStringList readEiendommer() const { return readList(SentralKey::EiendomPrefix); }
    void writeEiendommer(const QStringList &rows) { writeList(SentralKey::EiendomPrefix, rows); }
    QStringList readPersoner() const { return readList(SentralKey::PersonPrefix); }
    void writePersoner(const QStringList &rows) { writeList(SentralKey::PersonPrefix, rows); }

    const KeyValueList &list() const { return m_list; }
    KeyValueList &list() { return m_list; }
    const QStringList &lines() const { return m_list.lines(); }

private:
    QString m_caseFolder;
    KeyValueList m_list;
    // Why the last load refused an existing file; empty after a good load.
    QString m_refused;
};

} // namespace tb
