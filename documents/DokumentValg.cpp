/*
 * Brings together the data behind a choice of documents for a case and carries that choice out.
 * The constructor reads the titles, the open case's Doknavn.txt and Linker.txt and the other case
 * folders, and flattens the type files into m_rader, which the types refer to by index. settValgt
 * and settMal change the rows in memory only; the deleting and writing wait for utfor, which
 * compares the rows with what was read at the start and asks before it deletes. Document ids are
 * compared in upper case, so the maps and sets of ids are keyed that way.
 */
#include "DokumentValg.h"

#include "FileError.h"
#include "FilLaas.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "LaasSporsmal.h"
#include "TextFile.h"
#include "Datamappe.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "TunbytteOversikt.h"
#include "FilOperasjoner.h"
#include "Konvertering.h"

#include <QSet>

// Besides being shown as a source name, this stands in for "no link" when utfor compares the old
// and the new template.
const QString DokumentValg::StandardMal = QStringLiteral("Tunbytte AS");

namespace {

const QString kBokmaal = QStringLiteral("Bokm\u00e5l");
const QString kLFCR = QStringLiteral("\n\r");

// Keys are put in upper case to match the lookups in tittel and startTittel. Lines without a name
// are skipped, and the first of several lines with the same name wins.
QMap<QString, QString> lesTitler(const QString &fil)
{
    QMap<QString, QString> m;
    for (const QString &l : tb::TextFile::readLines(fil)) {
        const QString navn = tb::KeyValueList::nameOf(l);
        if (!navn.isEmpty() && !m.contains(navn.toUpper()))
            m.insert(navn.toUpper(), tb::KeyValueList::valueOf(l));
    }
    return m;
}

// One pass over the case root: folder name, number, display name and the
// document names (upper case, ".doc" cut) of every case folder.
struct SakMedDok {
    QString katalog, nr, navn;
    QSet<QString> dok;
};

// The folders are read once here, so that the constructor can test each row against a set in
// memory instead of going to the disk for every row and case.
QList<SakMedDok> lesSaker()
{
    QList<SakMedDok> out;
    const QString rot = TunbytteRot();
    for (const QString &name : tb::fs::list(rot, QStringLiteral("*"), tb::fs::Entries::Dirs)) {
        if (!name.startsWith(QLatin1String("Tunbytte"), Qt::CaseInsensitive))
            continue;
        SakMedDok s;
        s.katalog = rot + QLatin1Char('/') + name;
        // The prefix "Tunbytte" takes positions 0 to 7, so the number starts at 8: "Tunbytte0012"
        // gives "0012".
        s.nr = name.mid(8, 4);
        tb::KeyValueList info;
        if (info.load(s.katalog + QStringLiteral("/Info.txt")))
            s.navn = info.value(QStringLiteral("Navn"));
        if (s.navn.isEmpty())
            s.navn = QStringLiteral("Tunbytte ") + s.nr; // a folder without Info.txt
        const QString dok = tb::fs::resolve(s.katalog + QStringLiteral("/Dokumenter"));
        // The size test leaves out a file named just ".doc", which would give an empty document
        // name.
        for (const QString &f : tb::fs::list(dok, QStringLiteral("*.doc"), tb::fs::Entries::Files))
            if (f.size() > 4)
                s.dok.insert(f.left(f.size() - 4).toUpper());
        out.append(s);
    }
    return out;
}

} // namespace

// The order matters: the open case's links must be in m_lenker, and the open case itself taken out
// of the scan, before the rows are built, since a row turns its link into a position among the
// cases found for it.
DokumentValg::DokumentValg(bool nyttTunbytte)
    : m_ny(nyttTunbytte)
{
    m_maalformSynlig = StrToBool(AktivBruker->BrukerAttributter.value(QStringLiteral("M\u00e5lform")));
    const QString bokmaal =
        m_ny ? AktivBruker->BrukerAttributter.value(kBokmaal) : AktivtTunbytte->TunbytteAttributter.value(kBokmaal);
    // The attribute states bokmål, hence the negation. m_nynorskStart keeps this value, while
    // m_nynorsk follows settNynorsk.
    m_nynorskStart = m_nynorsk = !StrToBoolDefTrue(bokmaal);

    const QString dokDir = KvernloKonstanter->ProgPath(QStringLiteral("\\Dokumenter\\"));
    m_bokmaal = lesTitler(dokDir + QStringLiteral("Navn.txt"));
    m_nynorskNavn = lesTitler(dokDir + QStringLiteral("NNavn.txt"));

    // For a new case this stays empty and neither list is read, so its rows start unticked and
    // with the standard template.
    const QString egen = m_ny ? QString() : KvernloKonstanter->GetCurrTunbytteDir();
    if (!m_ny) {
        for (const QString &l : tb::TextFile::readLines(egen + QStringLiteral("/Doknavn.txt")))
            m_meny.append(tb::KeyValueList::nameOf(l).toUpper());
        for (const QString &l : tb::TextFile::readLines(egen + QStringLiteral("/Linker.txt"))) {
            const QString navn = tb::KeyValueList::nameOf(l).toUpper();
            if (!navn.isEmpty() && !m_lenker.contains(navn))
                m_lenker.insert(navn, tb::KeyValueList::valueOf(l));
        }
    }

    QList<SakMedDok> saker = lesSaker();
    // The open case must not be offered as a template source for its own documents. Both paths go
    // through resolve so that they are compared in the same form.
    if (!m_ny)
        saker.removeIf([&](const SakMedDok &s) { return tb::fs::resolve(s.katalog) == tb::fs::resolve(egen); });

    const QString typeDir = Sti(QStringLiteral("Type"));
    const int antall = TellTyper();
    // Links whose case was not found among a row's cases. Once they are removed, utfor sees the
    // old template as the standard one, equal to the row's mal of 0, and does not ask about a
    // change the user never made.
    QSet<QString> ugyldigeLenker;
    for (int i = 1; i <= antall; ++i) {
        const QStringList linjer =
            tb::TextFile::readLines(typeDir + QStringLiteral("Type") + QString::number(i) + QStringLiteral(".txt"));
        Type t;
        // value(0) gives an empty title when the file has no lines. The type is still appended, so
        // type i stays at index i - 1 of m_typer.
        t.tittel = linjer.value(0);
        t.infoFil = typeDir + QStringLiteral("Info/Type") + QString::number(i) + QStringLiteral(".txt");
        for (int j = 1; j < linjer.size(); ++j) {
            Rad r;
            r.type = i;
            r.rad = j;
            r.id = linjer[j].trimmed();
            const QString key = r.id.toUpper();
            for (const SakMedDok &s : saker) {
                if (!s.dok.contains(key))
                    continue;
                r.saker.append(s.nr);
                if (!m_idNavn.contains(s.nr))
                    m_idNavn.insert(s.nr, s.navn);
            }
            if (!m_ny) {
                auto it = m_lenker.constFind(key);
                if (it != m_lenker.constEnd()) {
                    // With saker {"0003", "0012"} a link to "0012" has index 1 and gives k = 2. A
                    // number that is not there has index -1 and gives k = 0, which is the standard
                    // template.
                    const int k = int(r.saker.indexOf(it.value())) + 1;
                    if (k > 0)
                        r.mal = k;
                    else
                        ugyldigeLenker.insert(key);
                }
                // stempel keeps the state at opening, while valgt follows the user's ticks. utfor
                // needs both to tell a document that was already in the case from one just ticked.
                r.stempel = r.valgt = m_meny.contains(key);
            }
            // The size before the append is the index the row is about to get.
            t.rader.append(int(m_rader.size()));
            m_rader.append(r);
        }
        m_typer.append(t);
    }
    // A link to a case that no longer holds the document is gone at OK.
    for (const QString &key : ugyldigeLenker)
        m_lenker.remove(key);
}

int DokumentValg::maksRader() const
{
    int n = 0;
    for (const Type &t : m_typer)
        n = std::max(n, int(t.rader.size()));
    return n;
}

// Gives an empty string for an id that the title file does not list.
QString DokumentValg::tittel(const QString &id) const
{
    return (m_nynorsk ? m_nynorskNavn : m_bokmaal).value(id.toUpper());
}

QString DokumentValg::startTittel(const QString &id) const
{
    return (m_nynorskStart ? m_nynorskNavn : m_bokmaal).value(id.toUpper());
}

// rad is an index into m_rader, not the row number within a type, and must be in range. A mal
// outside saker falls back to the standard template.
QString DokumentValg::kilde(int rad) const
{
    const Rad &r = m_rader.at(rad);
    if (r.mal <= 0 || r.mal > r.saker.size())
        return StandardMal;
    return m_idNavn.value(r.saker.at(r.mal - 1));
}

void DokumentValg::settValgt(int rad, bool valgt)
{
    const QString id = m_rader.at(rad).id.toUpper();
    for (Rad &r : m_rader)
        if (r.id.toUpper() == id)
            r.valgt = valgt;
}

// The same number can be copied to the other rows because rows with the same id were matched
// against the same scan and so have equal saker lists.
void DokumentValg::settMal(int rad, int mal)
{
    const QString id = m_rader.at(rad).id.toUpper();
    for (Rad &r : m_rader)
        if (r.id.toUpper() == id)
            r.mal = mal;
}

// The reverse of reading saker by mal: an empty number, or one that is not in the list, gives 0,
// the standard template.
int DokumentValg::posisjon(const Rad &r, const QString &nr) const
{
    return nr.isEmpty() ? 0 : int(r.saker.indexOf(nr)) + 1;
}

// Works in a fixed order: make the case if it is new, settle each document with its questions and
// deletions, then write the two lists, and save the attributes last. A refused or failed change is
// undone in the row itself, so the lists are written from what was actually carried out. The
// result is true also when the user answered no to the questions.
bool DokumentValg::utfor(const Sporsmal &sporsmal, const Melding &melding)
{
    QString katalog;
    if (m_ny) {
        katalog = LagNyttTunbytte(QString());
        if (katalog.isEmpty())
            return false;
        // The switch comes before the attribute is set, because the attributes below are written
        // through AktivtTunbytte.
        TunbytteOversikt::ByttAktivtTunbytte(KatalogTilID(katalog));
        // The new case takes the user's written standard, so that a nynorsk
        // user keeps nynorsk titles also without the switch.
        if (!m_maalformSynlig)
            AktivtTunbytte->TunbytteAttributter.setValue(kBokmaal, m_nynorskStart ? QStringLiteral("False")
                                                                                  : QStringLiteral("True"));
    } else {
        katalog = KvernloKonstanter->GetCurrTunbytteDir();
    }
    m_katalog = katalog;

    // Of the rows of one document only the last stays.
    QList<int> behold;
    QSet<QString> sett;
    // Runs from the end and prepends, which keeps the last row of each document and still leaves
    // the indices ascending. Ids A, B, a give {1, 2}: row 0 is dropped because "A" has been seen.
    for (int i = int(m_rader.size()) - 1; i >= 0; --i)
        if (!sett.contains(m_rader[i].id.toUpper())) {
            sett.insert(m_rader[i].id.toUpper());
            behold.prepend(i);
        }

    const QString dokDir = katalog + QStringLiteral("/Dokumenter/");
    QStringList meny;
    tb::KeyValueList lenker;
    // Links of documents that no type lists stay as they were.
    for (auto it = m_lenker.constBegin(); it != m_lenker.constEnd(); ++it)
        if (!sett.contains(it.key()))
            lenker.lines().append(it.key() + QLatin1Char('=') + it.value());

    for (int i : behold) {
        // A reference, since the branches below may put valgt and mal back, and the writing at the
        // end of the loop must see that.
        Rad &r = m_rader[i];
        const QString tittel = startTittel(r.id);
        const QString arbeidsfil = dokDir + r.id + QStringLiteral(".doc");
        const QString maske = r.id + QStringLiteral("_v*.doc");
        const QString gammel = m_lenker.value(r.id.toUpper());
        // Only a document that was in the case at opening and has a working file needs a question.
        // For the others, and for ids containing "PDF", the choice takes effect directly.
        if (!m_ny && r.stempel && !r.id.contains(QLatin1String("PDF"), Qt::CaseInsensitive) &&
            tb::fs::isFile(arbeidsfil)) {
            // A document the editor holds (or one of its versions) is not
            // deleted at all, as a failed deletion.
            auto iBruk = [&] {
                if (tb::fs::isOpenByEditor(arbeidsfil))
                    return true;
                for (const QString &v : tb::fs::list(tb::fs::resolve(dokDir), maske, tb::fs::Entries::Files))
                    if (tb::fs::isOpenByEditor(dokDir + v))
                        return true;
                return false;
            };
            // Locks of other machines cannot be checked from here: the user
            // may take them over.
            auto taOverAndre = [&] {
                QList<tb::FilLaas::Eier> laaser{tb::FilLaas::eier(arbeidsfil)};
                for (const QString &v : tb::fs::list(tb::fs::resolve(dokDir), maske, tb::fs::Entries::Files))
                    laaser << tb::FilLaas::eier(dokDir + v);
                // Only locks held by other machines are put to the user; with none left there is
                // nothing to ask and the deletion may go on.
                laaser.removeIf([](const tb::FilLaas::Eier &e) { return !e.annenMaskin(); });
                if (laaser.isEmpty())
                    return true;
                if (!sporsmal(tb::LaasSporsmal::sporsmal(laaser, dokDir,
                                                          QStringLiteral("Vil du slette dokumentet likevel?"))))
                    return false;
                tb::LaasSporsmal::taOver(laaser);
                return true;
            };
            if (r.valgt) {
                const QString valgt = r.mal > 0 ? r.saker.value(r.mal - 1) : StandardMal;
                const QString hadde = gammel.isEmpty() ? StandardMal : gammel;
                // Compared by case number, not by position. A document linked to "0012" and now
                // set to mal 0 gives StandardMal against "0012", so the user is asked.
                if (valgt != hadde) {
                    const QString q =
                        QStringLiteral("Du har endret mal for dokumentet <") + tittel + QStringLiteral(">. ") + kLFCR +
                        QStringLiteral("Du har allerede aktivisert dette dokumentet i tekstbehandleren. Vil du "
                                       "slette dette dokumentet? V\u00e6r sikker p\u00e5 at dokumentet "
                                       "ikke st\u00e5r \u00e5pent i tekstbehandleren.") +
                        kLFCR + QStringLiteral("Dersom du svarer nei vil endringen av mal ikke gjenomf\u00f8res.");
                    bool ok = sporsmal(q) && taOverAndre();
                    // The test for open files runs first, so that SlettFil is not even tried while
                    // the editor holds the document or a version of it. Only the working file is
                    // deleted here; the versions stay.
                    if (ok && (iBruk() || !SlettFil(arbeidsfil))) {
                        melding(QStringLiteral("Klarte ikke \u00e5 slette filen <") + arbeidsfil +
                                QStringLiteral(
                                    ">. Det er mulig filen er \u00e5pen i tekstbehandleren. Endring av mal vil ikke "
                                    "gjennomf\u00f8res n\u00e5. ") +
                                kLFCR +
                                QStringLiteral("Fors\u00f8k \u00e5 slett denne filen manuelt i Windows Utforsker og "
                                               "fors\u00f8k \u00e5 endre profil p\u00e5 dette dokumentet senere."));
                        ok = false;
                    }
                    // The document stays ticked but gets its old template back, so the link
                    // written below is the one it had.
                    if (!ok)
                        r.mal = posisjon(r, gammel);
                }
            } else {
                const QString q =
                    QStringLiteral("Du har valgt \u00e5 slette dokumentet <") + tittel +
                    QStringLiteral("> fra dette tunbyttet. ") + kLFCR +
                    QStringLiteral("Du har allerede \u00e5pnet dette dokumentet p\u00e5 dette tunbyttet. Vil du slette "
                                   "dette dokumentet og alle versjoner som er opprettet av dokumetet? V\u00e6r sikker "
                                   "p\u00e5 at dokumentet ikke st\u00e5r \u00e5pent i tekstbehandleren.") +
                    kLFCR + QStringLiteral("Dersom du svarer nei vil sletting ikke gjennomf\u00f8res.");
                // Short-circuits: the question about locks comes only after a yes to the deletion
                // itself.
                bool ok = sporsmal(q) && taOverAndre();
                if (ok && (iBruk() || !SlettFil(arbeidsfil))) {
                    melding(QStringLiteral("Klarte ikke \u00e5 slette filen <") + arbeidsfil +
                            QStringLiteral(
                                ">. Det er mulig filen er \u00e5pen i tekstbehandleren. Sletting av dokumentet vil "
                                "ikke gjennomf\u00f8res n\u00e5.") +
                            kLFCR +
                            QStringLiteral("Fors\u00f8k \u00e5 slett denne filen manuelt i Windows Utforsker og "
                                           "fors\u00f8k \u00e5 endre profil p\u00e5 dette dokumentet senere."));
                    ok = false;
                } else if (ok && !SlettFilMaske(dokDir, maske)) {
                    melding(QStringLiteral("Klarte ikke \u00e5 slette <") + dokDir + maske +
                            QStringLiteral(
                                ">. Det er mulig noen av filene er \u00e5pne i tekstbehandleren. Endring av mal vil "
                                "ikke gjennomf\u00f8res n\u00e5. ") +
                            kLFCR +
                            QStringLiteral("Fors\u00f8k \u00e5 slette disse filene manuelt i Windows Utforsker og "
                                           "fors\u00f8k \u00e5 endre profil p\u00e5 dette dokumentet senere."));
                }
                // Ticking the row again makes the code below write the document and its old link
                // back into the lists.
                if (!ok) {
                    r.mal = posisjon(r, gammel);
                    r.valgt = true;
                }
            }
        }
        // An unticked row adds nothing to either list, and since both are written anew, its name
        // and its link disappear together.
        if (r.valgt) {
            meny.append(r.id + QLatin1Char('=') + tittel);
            if (r.mal > 0)
                lenker.lines().append(r.id + QLatin1Char('=') + r.saker.value(r.mal - 1));
        }
    }

    const QString doknavn = katalog + QStringLiteral("/Doknavn.txt");
    // Doknavn.txt goes first; if it fails, the exception leaves Linker.txt and the attributes
    // unwritten.
    if (!tb::TextFile::writeLines(doknavn, meny))
        throw tb::EFileError(doknavn);
    const QString linker = katalog + QStringLiteral("/Linker.txt");
    if (!tb::TextFile::writeLines(linker, lenker.lines()))
        throw tb::EFileError(linker);

    if (m_maalformSynlig)
        AktivtTunbytte->TunbytteAttributter.setValue(kBokmaal,
                                                     m_nynorsk ? QStringLiteral("False") : QStringLiteral("True"));
    // An existing case without the switch has had no attribute changed here, so there is nothing
    // to save.
    if (m_maalformSynlig || m_ny)
        AktivtTunbytte->LagreTunbytteAttributter();
    return true;
}
