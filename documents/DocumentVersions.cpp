/*
 * Keeps the files of one document in a case: a working file copied from a template, numbered
 * copies beside it, and the list of those copies in FilListe. HentHistorikk fills the list from
 * the history file and has to come first, since the next version number is taken from it.
 * LagVersjon, TaInnKonfliktkopier and SlettVersjon change files and the list in memory;
 * LagreHistorikk alone writes the list to disk, so it must follow them. File names read from the
 * history pass through VersjonsFil before a file is used.
 */
#include "DocumentVersions.h"

#include "Clock.h"
#include "FileError.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "Paths.h"
#include "TextFile.h"
#include "FilOperasjoner.h"
#include "Konvertering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The extension with its dot, counted from the last dot: "DOK12.doc" gives ".doc", a name without
// a dot gives the empty text. Together with utenSuffiks it makes up the whole file name again,
// which versjonsSti relies on.
QString suffiks(const QString &fil)
{
    const QString navn = tb::fs::fileName(fil);
    const qsizetype dot = navn.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : navn.mid(dot);
}

QString utenSuffiks(const QString &fil)
{
    const QString navn = tb::fs::fileName(fil);
    const qsizetype dot = navn.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? navn : navn.left(dot);
}

} // namespace

// An empty historyFile or folder selects the Word document defaults. The folder must be the one
// that holds workingFile: versjonsSti writes versions beside the working file, while VersjonsFil
// looks for them in caseFolder under this folder.
DocumentVersions::DocumentVersions(const QString &caseFolder, const QString &workingFile, const QString &knappValgt,
                                   const QString &historyFile, const QString &folder)
    : FKatalog(caseFolder)
    , FArbeidsfil(tb::fs::resolve(workingFile))
    , FKnappValgt(knappValgt)
    , FHistorikkfil(historyFile.isEmpty() ? tb::Paths::DocumentHistoryFile : historyFile)
    , FMappe(folder.isEmpty() ? tb::Paths::DocumentsFolder : folder)
{}

// The key of the document's lines in the history file. HentHistorikk and LagreHistorikk put the
// stored name in upper case too before they compare, so the case of letters on disk does not
// matter.
QString DocumentVersions::DokumentNavn() const
{
    return utenSuffiks(FArbeidsfil).toUpper();
}

bool DocumentVersions::ArbeidsfilFinnes() const
{
    return tb::fs::isFile(FArbeidsfil);
}

QString DocumentVersions::dokumentMappe() const
{
    return tb::Paths::in(FKatalog, FMappe);
}

QString DocumentVersions::StatusTekst() const
{
    if (!ArbeidsfilFinnes())
        return QStringLiteral("Ikke opprettet på dette tunbyttet");
    const QDateTime endret = QFileInfo(FArbeidsfil).lastModified();
    return QStringLiteral("Endret sist  %1  %2")
        .arg(endret.toString(QStringLiteral("dd.MM.yyyy")), endret.toString(QStringLiteral("hh:mm")));
}

// ---------------------------------------------------------------------------
// History

void DocumentVersions::HentHistorikk()
{
    // Cleared before the file is looked for, so a case without a history file ends with an empty
    // list and a second call does not double the items.
    FilListe.clear();
    const QString fil = tb::Paths::in(FKatalog, FHistorikkfil);
    if (!tb::fs::isFile(fil))
        return;
    const QString navn = DokumentNavn();
    for (const QString &linje : tb::TextFile::readLines(fil)) {
        if (tb::KeyValueList::nameOf(linje).toUpper() == navn)
            FilListe << tb::KeyValueList::valueOf(linje);
    }
    // Items whose file is gone, or that name no version file of this
    // document, drop out.
    for (qsizetype i = FilListe.size() - 1; i >= 0; --i) {
        QString feil;
        const QString versjon = VersjonsFil(int(i), feil);
        if (versjon.isEmpty() || !tb::fs::isFile(versjon))
            FilListe.removeAt(i);
    }
}

// The history file is shared by the documents of the case. Lines under other names are read and
// written back unchanged, in the encoding the file had; this document's old lines are taken out
// and the current list is put at the end.
void DocumentVersions::LagreHistorikk() const
{
    const QString fil = tb::Paths::in(FKatalog, FHistorikkfil);
    QStringList linjer;
    tb::TextEncoding enc = tb::TextEncoding::Windows1252;
    if (tb::fs::isFile(fil)) {
        tb::TextFile t;
        // A file that exists but cannot be read stops the save here. Going on with empty linjer
        // would write the file without the other documents' history.
        if (!t.load(fil))
            throw tb::EFileError(fil);
        linjer = t.lines;
        enc = t.encoding;
    }
    const QString navn = DokumentNavn();
    linjer.removeIf([&navn](const QString &l) { return tb::KeyValueList::nameOf(l).toUpper() == navn; });
    for (const QString &item : FilListe)
        linjer << navn + QLatin1Char('=') + item;
    if (!tb::TextFile::writeLines(fil, linjer, enc))
        throw tb::EFileError(fil);
}

// ---------------------------------------------------------------------------
// Versions

int DocumentVersions::NesteVersjon() const
{
    // A damaged or older history may hold its items out of order or an
    // item number that is no number: the highest number counts.
    constexpr int Storst = 999999;
    int hoyest = 0;
    for (const QString &item : FilListe) {
        int nr = 0;
        // Items 1, 7 and "x" give 8, since "x" is passed over. Numbers from 999999 up do not count
        // either, so one damaged item cannot push the numbering there or make the + 1 overflow.
        // When the highest item is deleted, its number is free again.
        if (TryStrToInt(ItemPart(item, 0).trimmed(), nr) && nr > hoyest && nr < Storst)
            hoyest = nr;
    }
    return hoyest + 1;
}

// DOK12.doc with n = 3 gives DOK12_v3.doc in the same folder. VersjonsFil takes this pattern apart
// again, so the two have to be changed together.
QString DocumentVersions::versjonsSti(int n) const
{
    return tb::fs::join(tb::fs::parentPath(FArbeidsfil),
                        utenSuffiks(FArbeidsfil) + QStringLiteral("_v") + QString::number(n) + suffiks(FArbeidsfil));
}

QString DocumentVersions::kopier(const QString &fra, const QString &til) const
{
    if (FileCopy(fra, til))
        return QString();
    // Asked only after the copy has failed, to choose the message: a target held open is something
    // the user can put right, other failures just name both paths.
    if (tb::fs::isOpenByEditor(til))
        return QStringLiteral("Filen er åpen i et annet program og kan ikke erstattes:\r\n%1\r\n\r\nLukk filen og "
                              "prøv igjen.")
            .arg(QDir::toNativeSeparators(til));
    return QStringLiteral("Kunne ikke kopiere filen:\r\n%1\r\ntil\r\n%2").arg(fra, til);
}

QString DocumentVersions::LagVersjon(const QString &beskrivelse)
{
    if (!ArbeidsfilFinnes())
        return QStringLiteral("Dokumentet er ikke opprettet.\r\nDu må opprette dokumentet før du kan opprette en "
                              "versjon av dokumentet.");
    // An existing version file is never written over, whatever the history says.
    int n = NesteVersjon();
    while (tb::fs::isFile(versjonsSti(n)))
        ++n;
    const QString versjon = versjonsSti(n);
    const QString feil = kopier(FArbeidsfil, versjon);
    // The item is added only once the copy exists, so a failed copy leaves the list as it was.
    if (!feil.isEmpty())
        return feil;
    // A ";" would shift the file-name part of the item.
    QString tekst = beskrivelse;
    tekst.replace(QLatin1Char(';'), QLatin1Char(','));
    FilListe << QString::number(n) + QLatin1Char(';') +
                    tb::Clock::instance().now().date().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(';') +
                    tekst + QLatin1Char(';') + tb::fs::fileName(versjon);
    return QString();
}

int DocumentVersions::TaInnKonfliktkopier()
{
    const QString mappe = tb::fs::parentPath(FArbeidsfil);
    // The name and extension are escaped so that their dots and other special characters match
    // literally. For DOK12.doc, "DOK12_konflikt2.doc" matches and "DOK123_konflikt2.doc" does not.
    const QRegularExpression kopinavn(
        QStringLiteral("^") + QRegularExpression::escape(utenSuffiks(FArbeidsfil)) + QStringLiteral("_konflikt([0-9]+)") +
            QRegularExpression::escape(suffiks(FArbeidsfil)) + QStringLiteral("$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList kopier;
    for (const QString &navn : tb::fs::list(mappe, QStringLiteral("*"), tb::fs::Entries::Files)) {
        if (kopinavn.match(navn).hasMatch())
            kopier << navn;
    }
    // In the order they were written.
    std::sort(kopier.begin(), kopier.end(), [&kopinavn](const QString &a, const QString &b) {
        // Compared as numbers: as text, _konflikt10 would come before _konflikt2.
        return kopinavn.match(a).captured(1).toLongLong() < kopinavn.match(b).captured(1).toLongLong();
    });
    int tatt = 0;
    for (const QString &navn : std::as_const(kopier)) {
        const QString kopi = tb::fs::join(mappe, navn);
        // Worked out anew for each copy, because the item added in the round before counts: with 4
        // as the highest number and no stray files, two copies become _v5 and _v6.
        int n = NesteVersjon();
        while (tb::fs::exists(versjonsSti(n)))
            ++n;
        const QString versjon = versjonsSti(n);
        // Read before the rename, while kopi still names the file.
        const QDate dato = QFileInfo(kopi).lastModified().date();
        // A copy that cannot be moved keeps its name and gets no item, so a later call finds it
        // again.
        if (!QFile::rename(kopi, versjon))
            continue;
        FilListe << QString::number(n) + QLatin1Char(';') + dato.toString(QStringLiteral("dd.MM.yyyy")) +
                        QStringLiteral(";Konfliktkopi lagret av kalkyleprogrammet (") + navn + QStringLiteral(");") +
                        tb::fs::fileName(versjon);
        ++tatt;
    }
    return tatt;
}

QString DocumentVersions::VersjonsFil(int index, QString &feil) const
{
    feil.clear();
    if (index < 0 || index >= FilListe.size()) {
        feil = QStringLiteral("Ingen versjon er valgt.");
        return QString();
    }
    // The fourth field of "2;01.02.2024;Utkast;DOK12_v2.doc". The text comes from a file on disk,
    // so it is checked before it becomes a path that may be deleted or copied.
    const QString navn = FilListe.at(index).section(QLatin1Char(';'), 3, 3);
    // The first group is greedy and splits at the last "_v" followed by digits: "A_v2_v3.doc"
    // belongs to document "A_v2", not to "A".
    static const QRegularExpression versjonsnavn(QStringLiteral("^(.+)_v[0-9]+(\\.[A-Za-z0-9]+)?$"));
    const QRegularExpressionMatch m = versjonsnavn.match(navn);
    if (!m.hasMatch() || navn.contains(QLatin1Char('/')) || navn.contains(QLatin1Char('\\')) ||
        m.captured(1).compare(utenSuffiks(FArbeidsfil), Qt::CaseInsensitive) != 0 ||
        m.captured(2).compare(suffiks(FArbeidsfil), Qt::CaseInsensitive) != 0) {
        feil = QStringLiteral("Historikken peker på en fil som ikke er en versjon av dette dokumentet:\r\n%1\r\n\r\n"
                              "Filen blir ikke brukt.")
                   .arg(navn);
        return QString();
    }
    return tb::fs::join(dokumentMappe(), navn);
}

QString DocumentVersions::SlettVersjon(int index)
{
    QString feil;
    const QString fil = VersjonsFil(index, feil);
    if (fil.isEmpty())
        return feil;
    if (!tb::fs::isFile(fil))
        return QString();
    // The item goes only after the file is gone; when the deletion fails, the user still sees the
    // version in the list. After a removal the indexes of later items drop by one.
    if (tb::fs::isOpenByEditor(fil) || !SlettFil(fil))
        return QStringLiteral("Versjonen kan ikke slettes. Filen er åpen i et annet program:\r\n%1")
            .arg(QDir::toNativeSeparators(fil));
    FilListe.removeAt(index);
    return QString();
}

QString DocumentVersions::Eksporter(int index, const QString &til)
{
    QString feil;
    const QString fil = VersjonsFil(index, feil);
    if (fil.isEmpty())
        return feil;
    if (!tb::fs::isFile(fil))
        return QStringLiteral("Finner ikke fil:\r\n") + fil;
    return kopier(fil, til);
}

// ---------------------------------------------------------------------------
// The working file

QString DocumentVersions::MalKilde(bool bokmaal, QString &feil) const
{
    feil.clear();
    // Copies of a document with a suffix share one template: DOK12_3.doc looks for DOK12.doc. The
    // link below is still looked up under the full FKnappValgt, so each copy can have its own.
    const QString mal =
        tb::fs::fileName(utenSuffiks(FArbeidsfil).section(QLatin1Char('_'), 0, 0) + suffiks(FArbeidsfil));
    QString kilde = tb::Paths::programTemplate(bokmaal, mal);
    const QString linker = tb::Paths::in(FKatalog, tb::Paths::CaseLinksFile);
    if (tb::fs::isFile(linker)) {
        tb::KeyValueList l;
        l.load(linker);
        const QString v = l.value(FKnappValgt);
        if (!v.isEmpty()) {
            static const QRegularExpression fireSiffer(QStringLiteral("^[0-9]{4}$"));
            // The value becomes part of a folder name, so anything but four digits ends the search
            // with a message instead of falling back to the shipped template.
            if (!fireSiffer.match(v).hasMatch()) {
                feil = QStringLiteral("Malkoblingen til dokumentet er ikke et tunbyttenummer: %1\r\n\r\nDokumentet "
                                      "blir ikke opprettet.")
                           .arg(v);
                return QString();
            }
            const QString lenket =
                tb::fs::join(tb::Paths::caseRoot(), tb::Paths::CasePrefix + v, tb::Paths::DocumentsFolder);
            const QString fil = tb::fs::join(lenket, mal);
            // A linked case without this document leaves kilde at the shipped template.
            if (tb::fs::isFile(fil))
                kilde = fil;
        }
    }
    return kilde;
}

QString DocumentVersions::OpprettArbeidsfil(bool bokmaal)
{
    // An existing working file may hold the user's text, so it is kept and counts as success.
    if (ArbeidsfilFinnes())
        return QString();
    QString feil;
    const QString kilde = MalKilde(bokmaal, feil);
    if (kilde.isEmpty())
        return feil;
    // A missing template copies nothing; opening then says which file is missing.
    if (!tb::fs::isFile(kilde))
        return QString();
    return kopier(kilde, FArbeidsfil);
}

QString DocumentVersions::Importer(const QString &fil)
{
    if (!tb::fs::isFile(fil))
        return QStringLiteral("Finner ikke fil:\r\n") + fil;
    return kopier(fil, FArbeidsfil);
}

// False has two meanings: with feil empty there was nothing to delete, with feil set the file
// could not be deleted. Versions and history are left alone, and the next OpprettArbeidsfil copies
// the template afresh.
bool DocumentVersions::Tilbakestill(QString &feil)
{
    feil.clear();
    if (!ArbeidsfilFinnes())
        return false;
    if (tb::fs::isOpenByEditor(FArbeidsfil) || !SlettFil(FArbeidsfil)) {
        feil = QStringLiteral("Dokumentet kan ikke tilbakestilles. Filen er åpen i et annet program:\r\n%1")
                   .arg(QDir::toNativeSeparators(FArbeidsfil));
        return false;
    }
    return true;
}
