#pragma once

// The accounting import of a case: trial balances exported from Agro Økonomi
// or Duett are read, their balance accounts (1000-2999) kept as the case's
// ledger files, and each relevant balance mapped through the account table to
// a post of the cost-price statement, written as Import.csv. No window and no
// message box in here; bad input raises RegnskapImportFeil before anything is
// written.
//
// Case files, in the case's Import folder:
//   RegnskapAgro.csv, RegnskapDuett.csv  the balance lines of the last file
//                                        imported from each program, unchanged
//   Import.csv                           "post=amount" lines, sorted

#include "TextFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <stdexcept>

namespace tb {

enum class Regnskapsprogram { Agro, Duett };

// "Agro Økonomi" or "Duett".
QString programNavn(Regnskapsprogram program);

// One row of the account table: the post of an account range within a
// department range (both inclusive).
struct KontoIntervall {
    const char *Post;
    int FraKonto;
    int TilKonto;
    int FraAvd;
    int TilAvd;
};

// The account table; rows are tried in order and the first that holds both
// the account and the department gives the post.
extern const std::span<const KontoIntervall> cntAktuelleKonti;

// The post of an account in a department; empty when no row holds it.
QString postFor(int konto, int avdeling);

// The departments of the import: 20-28, 30-38, ..., 80-88.
bool erImportAvdeling(int avdeling);

// A ledger record as the details grid shows it.
struct Hovedbokpost {
    QString Konto;       // at most 4 characters
    QString Avd;         // at most 2 characters
    QString Beskrivelse; // at most 50 characters
    int Utg = 0;

    Hovedbokpost() = default;
    Hovedbokpost(const QString &konto, const QString &avd, const QString &beskrivelse, int utg);
    bool operator==(const Hovedbokpost &) const = default;
};

// Bad input or a file that cannot be read or written. The text is the
// Norwegian message for the user; linje is the 1-based line of the file it
// is about (0 when it is about the whole file).
class RegnskapImportFeil : public std::runtime_error {
public:
    RegnskapImportFeil(const QString &melding, int linje = 0);
    const QString &melding() const { return FMelding; }
    int linje() const { return FLinje; }

private:
    QString FMelding;
    int FLinje;
};

// An amount as the programs write it: optional sign, digits grouped in
// threes by a blank, a no-break space or "." (or not grouped), and a decimal
// comma. The fraction is cut off (toward zero). An empty field is 0. False
// when the text is no such number or the whole kroner do not fit in 32 bits.
bool lesBelop(const QString &text, int &belop);

// The lines whose first four characters are an account from 1000 to 2999.
bool erBalanselinje(const QString &linje);
QStringList balanselinjer(const QStringList &linjer);

// Ledger records of Agro Økonomi balance lines: balance not 0 and the
// department in the import's set.
QList<Hovedbokpost> agroPoster(const QStringList &balanselinjer);
// The year of a Duett file: the highest year (field 2) of the lines. The
// import and the saved ledger both pass the balance lines, so the details
// grid shows the records of the year imported.
int duettAar(const QStringList &linjer);
// Ledger records of Duett balance lines for the year: the finance ledger's
// lines of the year, of adjacent lines for the same account and department
// only the last.
QList<Hovedbokpost> duettPoster(const QStringList &balanselinjer, int aar);
// Records of the balance lines of a program's file.
QList<Hovedbokpost> poster(Regnskapsprogram program, const QStringList &balanselinjer);

// "post=amount" for each record that has a post, sorted alphabetically
// without regard to case.
QStringList verdilinjer(const QList<Hovedbokpost> &poster);
// How a value line is shown: "POST5-SaldoA=100000" gives
// "Post 5-SaldoA: 100 000" (no-break space between thousands).
QString visningAvVerdi(const QString &verdilinje);

// A trial balance read and checked.
struct Saldobalanse {
    Regnskapsprogram program = Regnskapsprogram::Agro;
    QStringList balanselinjer; // unchanged, for the program's ledger file
    QList<Hovedbokpost> poster;
    QStringList verdier; // the lines of Import.csv
    TextEncoding koding = TextEncoding::Windows1252;
};

// Checks the balance lines of a program's file: the program's form, enough
// fields, numbers where numbers belong. linjenr gives each line's 1-based
// number in its file. Raises RegnskapImportFeil at the first bad line.
void kontrollerLinjer(Regnskapsprogram program, const QStringList &linjer, const QList<int> &linjenr);

// Reads and checks a trial balance of the program (Windows-1252 unless it
// begins with a byte-order mark). Writes nothing.
Saldobalanse lesSaldobalanse(Regnskapsprogram program, const QString &path);

class RegnskapImport {
public:
    explicit RegnskapImport(const QString &caseFolder);

    QString importMappe() const;
    QString hovedbokFil(Regnskapsprogram program) const; // RegnskapAgro.csv, RegnskapDuett.csv
    QString importFil() const;                           // Import.csv

    // The result of an import.
    struct Resultat {
        Saldobalanse saldobalanse;
        bool tidligereVerdierFjernet = false; // Import.csv held values and was emptied
    };

    // Imports the file: writes the program's ledger file and Import.csv
    // (empty when no line gives a value). Bad input raises before anything
    // is written; a failed write raises too.
    Resultat importer(Regnskapsprogram program, const QString &path);

    // The lines of Import.csv (empty when it is missing).
    QStringList lagredeVerdier() const;
    bool harImportFil() const;
    // The saved balance lines of a program (empty when its file is missing).
    QStringList lagredeBalanselinjer(Regnskapsprogram program) const;
    bool harHovedbokFil(Regnskapsprogram program) const;
    // Which program's ledger gave Import.csv: the one whose values are the
    // file's lines; otherwise the ledger file written last (Duett on a tie).
    // Agro when neither file exists.
    Regnskapsprogram programIBruk() const;
    // The ledger records of the import in use. Raises on a ledger file that
    // no longer reads.
    QList<Hovedbokpost> lagredePoster() const;

private:
    QString FKatalog;
};

} // namespace tb
