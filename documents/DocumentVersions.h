#pragma once

// The files of one Word document of a case: the working file, its template,
// and its numbered versions with their history in the case's
// DokHistorikk.txt. No window and no message box: failures come back as
// Norwegian message texts (empty when all went well).

#include <QString>
#include <QStringList>

class DocumentVersions {
public:
    // workingFile: the case's working file (…/Dokumenter/DOK12.doc);
    // knappValgt: the menu name (the document id, with a suffix for a
    // per-person copy). A calculation keeps its versions in the case's
    // Kalkyler folder and its history in KalkHistorikk.txt.
    DocumentVersions(const QString &caseFolder, const QString &workingFile, const QString &knappValgt,
                     const QString &historyFile = QString(), const QString &folder = QString());

    // The document name of the history: the working file's name without
    // folder and extension, in upper case.
    QString DokumentNavn() const;
    const QString &Arbeidsfil() const { return FArbeidsfil; }
    bool ArbeidsfilFinnes() const;

    // "Endret sist  dd.mm.yyyy  hh:mm" or "Ikke opprettet på dette tunbyttet".
    QString StatusTekst() const;

    // The version list: items "n;dd.mm.yyyy;description;file name".
    QStringList FilListe;
    void HentHistorikk();
    // Writes the document's lines of DokHistorikk.txt; throws tb::EFileError
    // when the file cannot be written.
    void LagreHistorikk() const;

    // One above the highest item number of the list (1 for none).
    int NesteVersjon() const;
    // Copies the working file to the next version whose file does not exist
    // yet and adds its item.
    QString LagVersjon(const QString &beskrivelse);
    // The version file of item index, checked: a plain file name
    // <name>_v<digits><ext> of this document in the case's document folder.
    // Empty with feil set when the item does not name one.
    QString VersjonsFil(int index, QString &feil) const;
    // Takes the conflict copies the calculations program writes beside the
    // working file ("<name>_konflikt<n><ext>") in as versions: each is moved
    // to the next free version file and gets an item with its own date.
    // Returns how many were taken in.
    int TaInnKonfliktkopier();
    // Deletes the version file (when it exists) and the item.
    QString SlettVersjon(int index);
    QString Eksporter(int index, const QString &til);

    // Where the template comes from: the case linked in Linker.txt, else the
    // shipped template folder of the written standard. Empty with feil set
    // when the link is not a case number.
    QString MalKilde(bool bokmaal, QString &feil) const;
    // Copies the template over the working file when the file does not
    // exist yet.
    QString OpprettArbeidsfil(bool bokmaal);
    QString Importer(const QString &fil);
    // Deletes the working file; false when there was none.
    bool Tilbakestill(QString &feil);

private:
    QString kopier(const QString &fra, const QString &til) const;
    QString versjonsSti(int n) const;
    QString dokumentMappe() const;

    QString FKatalog;
    QString FArbeidsfil;
    QString FKnappValgt;
    QString FHistorikkfil;
    QString FMappe;
};
