/*
 * Holds the active cases as rows with one current row and serves them to Qt views as a table
 * model. A refill turns each case's fields into a row, counts ticked checklist points in parallel,
 * then cuts and swaps in the finished rows under a model reset. The row operations share m_rows
 * and m_current, where -1 stands for an empty list, and they announce changes through the model's
 * signals and currentRowChanged. Switching the active case ends here too, so that the list follows
 * it.
 */
#include "TunbytteOversikt.h"
#include "AktivTilstand.h"
#include "Paths.h"

#include "FileSystem.h"
#include "KeyValueList.h"
#include "ParallelFor.h"
#include "TextFile.h"
#include "Datamappe.h"
#include "Konstanter.h"
#include "Konvertering.h"

#include <QDir>
#include <QFileInfo>

#include <charconv>

TunbytteOversikt *DM_TunbytteOversikt = nullptr;

namespace {

// The date 1 January of year 1 counts as no date and becomes a null QDate, which datoTekst then
// shows as empty text.
QDate lesDato(const QString &s)
{
    const QDate d = myStrToDateTime(s);
    return d == QDate(1, 1, 1) ? QDate() : d;
}

// Texts are cut to their field's size; the case folder is kept whole, as
// every row action works on it.
void kuttFelt(TunbytteOversikt::Rad &r)
{
    r.SelgersNavn.truncate(100);
    r.TunbytteNavn.truncate(100);
    r.TunbytteID.truncate(4);
    r.OpprettetAv.truncate(100);
}

// dd.mm.yyyy; the list shows and measures every row's date, so the usual
// four-digit years are written here rather than through the locale.
QString datoTekst(const QDate &d)
{
    if (!d.isValid())
        return QString();
    const int y = d.year();
    if (y < 1 || y > 9999)
        return d.toString(QStringLiteral("dd.MM.yyyy"));
    // Each -1 marks a dot. 7 March 2024 gives 0 7 -1 0 3 -1 2 0 2 4, written as "07.03.2024".
    const int felt[] = {d.day() / 10, d.day() % 10, -1, d.month() / 10, d.month() % 10, -1,
                        y / 1000,     y / 100 % 10, y / 10 % 10,        y % 10};
    // The text starts uninitialized, so the loop must write exactly as many characters as the text
    // is long: ten entries in felt, ten characters here.
    QString s(10, Qt::Uninitialized);
    QChar *c = s.data();
    for (const int f : felt)
        *c++ = f < 0 ? QLatin1Char('.') : QLatin1Char(char('0' + f));
    return s;
}

} // namespace

TunbytteOversikt::TunbytteOversikt(QObject *parent)
    : QAbstractTableModel(parent)
{
}

TunbytteOversikt::~TunbytteOversikt()
{
    // Only the instance the global points to clears it; destroying another list leaves the global
    // alone.
    if (DM_TunbytteOversikt == this)
        DM_TunbytteOversikt = nullptr;
}

QStringList TunbytteOversikt::FeltNavn()
{
    // The order must follow enum Felt, as headerData looks a name up by its column number.
    return {QStringLiteral("Selgers navn"),     QStringLiteral("Tunbytte navn"), QStringLiteral("Tunbytte ID"),
            QStringLiteral("Tunbytte katalog"), QStringLiteral("Opprettet av"),  QStringLiteral("Opprettet dato"),
            QStringLiteral("StatusAntall"),     QStringLiteral("StatusTekst")};
}

QString TunbytteOversikt::Status(int ticked, int total)
{
    // "<ticked> av <total>", one for every row: written in one go.
    char tekst[32];
    // Eleven characters hold the longest int, "-2147483648", so two numbers and " av " take at
    // most 26 of the 32. to_chars writes no closing zero, which is why the length is passed on
    // below.
    char *slutt = std::to_chars(tekst, tekst + 11, ticked).ptr;
    for (const char c : {' ', 'a', 'v', ' '})
        *slutt++ = c;
    slutt = std::to_chars(slutt, tekst + sizeof tekst, total).ptr;
    return QString::fromLatin1(tekst, slutt - tekst);
}

void TunbytteOversikt::HentTunbytteOversikt()
{
    // Without the settings object the list keeps the rows it has.
    if (!KvernloKonstanter)
        return;
    const int total = HentCheckListeTotalt();
    const QList<QStringList> cases = HentTunbytterFelt(false, false, true);
    std::vector<Rad> rows;
    rows.reserve(size_t(cases.size()));
    for (const QStringList &felt : cases)
        rows.push_back(RadFra(felt));
    // The checklists are counted side by side; the texts are made here.
    std::vector<int> avkrysset(rows.size());
    // Each call writes only its own element of avkrysset and just reads its row, so no lock is
    // needed. The vector has its full size beforehand and must not grow here.
    tb::parallelFor(qsizetype(rows.size()),
                    [&](qsizetype i) { avkrysset[size_t(i)] = HentCheckStatus(rows[size_t(i)].TunbytteKatalog); });
    SettRader(std::move(rows), avkrysset, total);
}

TunbytteOversikt::Rad TunbytteOversikt::RadFra(const QStringList &felt)
{
    // Each field as it comes back from a line of HentTunbytter.
    auto field = [&felt](int i) { return ListeFeltRundtur(felt.at(i)); };
    // The fields come in another order than the row's members, and felt needs at least six of
    // them, since at() does not accept an index past the end. StatusAntall stays empty until
    // SettRader fills it.
    Rad r;
    r.SelgersNavn = field(0);
    r.TunbytteNavn = field(5);
    r.TunbytteID = field(4);
    // The whole path: row actions work on this folder.
    r.TunbytteKatalog = field(3);
    r.OpprettetAv = field(2);
    r.OpprettetDato = lesDato(field(1));
    return r;
}

// avkrysset needs an entry for every row, in the same order. The rows are taken over by value, so
// a caller can move them in.
void TunbytteOversikt::SettRader(std::vector<Rad> rows, const std::vector<int> &avkrysset, int total)
{
    // Rows with as many points ticked share their text.
    std::vector<QString> status;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int ticked = avkrysset[i];
        // The count is the index into status, and the bound of 64 keeps that table to 65 entries
        // at most. With a total of 15, the first row with 3 ticked makes "3 av 15" and later ones
        // share that string; a count outside the range gets a text of its own.
        if (ticked >= 0 && ticked <= 64) {
            if (size_t(ticked) >= status.size())
                status.resize(size_t(ticked) + 1);
            // A null string means not made yet; Status never returns one, as its text holds at
            // least " av ".
            if (status[size_t(ticked)].isNull())
                status[size_t(ticked)] = Status(ticked, total);
            rows[i].StatusAntall = status[size_t(ticked)];
        } else {
            rows[i].StatusAntall = Status(ticked, total);
        }
        kuttFelt(rows[i]);
    }
    // The rows are finished before the reset starts, and m_current is set before it ends, so
    // whoever reacts to the reset finds rows and current row in agreement.
    beginResetModel();
    m_rows = std::move(rows);
    m_current = m_rows.empty() ? -1 : 0;
    endResetModel();
    // Sent even when the row number is the same as before, because the row behind it has been
    // replaced.
    emit currentRowChanged(m_current);
}

int TunbytteOversikt::HentCheckListeTotalt() const
{
    // The number is also 15 without the settings object, and then the template is not looked up.
    if (!KvernloKonstanter)
        return 15;
    const QString mal = tb::Paths::checklistTemplate();
    if (!tb::fs::isFile(mal))
        return 15;
    return int(tb::TextFile::readLines(mal).size());
}

int TunbytteOversikt::HentCheckStatus(const QString &katalog)
{
    if (katalog.isEmpty())
        return 0;
    // Most cases have no checklist file yet: one look at the folder tells,
    // without a lookup of the missing name.
    bool lest = false;
    // lest tells the two empty answers apart: the folder was read and has no checklist, or the
    // folder could not be read under this spelling.
    const QString navn = tb::fs::entryName(katalog, tb::Paths::ChecklistFile, &lest);
    if (navn.isEmpty()) {
        if (lest)
            return 0;
        // A folder spelled in other letters than on disk.
        const QString real = QFileInfo(katalog).isDir() ? katalog : tb::fs::resolve(katalog);
        // The second call gets a path that is a folder, so it cannot find yet another spelling and
        // the recursion stops after one step.
        return real != katalog && QFileInfo(real).isDir() ? HentCheckStatus(real) : 0;
    }
    const QString fil = katalog + QLatin1Char('/') + navn;
    int n = 0;
    for (const QString &line : tb::TextFile::readLines(fil)) {
        // The value is what follows the first '='. "A=True" counts, while "A=true", "A=B=True" and
        // a line without '=' do not.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.mid(eq + 1) == QLatin1String("True"))
            ++n;
    }
    return n;
}

int TunbytteOversikt::HentCheckStatus() const
{
    return m_current < 0 ? 0 : HentCheckStatus(m_rows[size_t(m_current)].TunbytteKatalog);
}

void TunbytteOversikt::SetCheckStatus()
{
    if (m_current < 0)
        return;
    // Both numbers are read from disk again, so this is the call to make after the checklist file
    // has changed.
    m_rows[size_t(m_current)].StatusAntall = Status(HentCheckStatus(), HentCheckListeTotalt());
    const QModelIndex i = index(m_current, StatusAntall);
    emit dataChanged(i, i);
}

void TunbytteOversikt::SetCurrentRow(int row)
{
    if (m_rows.empty())
        row = -1;
    else
        row = qBound(0, row, RecordCount() - 1);
    // Choosing the current row again sends no signal.
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(m_current);
}

TunbytteOversikt::Rad TunbytteOversikt::Current() const
{
    return m_current < 0 ? Rad{} : m_rows[size_t(m_current)];
}

void TunbytteOversikt::SettNavn(const QString &selgersNavn, const QString &tunbytteNavn)
{
    if (m_current < 0)
        return;
    Rad &r = m_rows[size_t(m_current)];
    r.SelgersNavn = selgersNavn;
    r.TunbytteNavn = tunbytteNavn;
    kuttFelt(r);
    // One range covers both names because their columns are neighbours in enum Felt.
    emit dataChanged(index(m_current, SelgersNavn), index(m_current, TunbytteNavn));
}

void TunbytteOversikt::DeleteCurrent()
{
    if (m_current < 0)
        return;
    const int row = m_current;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    // Of three rows, removing row 0 makes the former row 1 current as row 0, and removing row 2
    // gives row 1. The signal follows even for an unchanged number, as it now means another case.
    m_current = m_rows.empty() ? -1 : qMin(row, RecordCount() - 1);
    emit currentRowChanged(m_current);
}

bool TunbytteOversikt::LocateKatalog(const QString &katalog)
{
    for (int i = 0; i < RecordCount(); ++i) {
        if (m_rows[size_t(i)].TunbytteKatalog == katalog) {
            SetCurrentRow(i);
            return true;
        }
    }
    return false;
}

void TunbytteOversikt::Append(const Rad &rad)
{
    const int row = RecordCount();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(rad);
    endInsertRows();
    // This comes after the insertion is complete, since SetCurrentRow limits the number to the
    // rows present.
    SetCurrentRow(row);
}

void TunbytteOversikt::Clear()
{
    beginResetModel();
    m_rows.clear();
    m_current = -1;
    endResetModel();
    emit currentRowChanged(m_current);
}

bool TunbytteOversikt::FinnTunbytteID(int id)
{
    for (int i = 0; i < RecordCount(); ++i) {
        bool ok = false;
        const int rowId = m_rows[size_t(i)].TunbytteID.toInt(&ok);
        // IDs are compared as numbers, so "0012" matches 12. Without ok, a text that is no number
        // would read as 0 and match id 0.
        if (ok && rowId == id) {
            SetCurrentRow(i);
            return true;
        }
    }
    return false;
}

void TunbytteOversikt::ByttAktivtTunbytte(int NyID)
{
    // The switch comes first, since the folder, number and attributes used below are those of the
    // case that is active afterwards. Both AktivtTunbytte and KvernloKonstanter must exist.
    AktivtTunbytte->ByttAktivtTunbytte(NyID);
    const QString katalog = KvernloKonstanter->GetCurrTunbytteDir();
    TunbytteOversikt *liste = DM_TunbytteOversikt;
    if (katalog.isEmpty() || !liste)
        return;
    const tb::KeyValueList &attr = AktivtTunbytte->TunbytteAttributter;
    if (liste->FinnTunbytteID(NyID)) {
        LoggFoerBruker(QStringLiteral("\u00c5pnet tunbyttet ") + attr.value(QStringLiteral("Navn")));
        return;
    }
    Rad r;
    r.SelgersNavn = attr.value(QStringLiteral("Navn"));
    r.TunbytteNavn = attr.value(QStringLiteral("Tunbytte"));
    r.TunbytteID = KvernloKonstanter->GetCurrTunbytteNr();
    r.TunbytteKatalog = katalog;
    r.OpprettetAv = attr.value(QStringLiteral("Opprettet av"));
    r.OpprettetDato = myStrToDateTime(attr.value(QStringLiteral("CreationDate")));
    r.StatusAntall = Status(HentCheckStatus(katalog), liste->HentCheckListeTotalt());
    kuttFelt(r);
    liste->Append(r);
    // Append has already made the new row current; this moves on only when an earlier row holds
    // the same folder.
    liste->LocateKatalog(katalog);
}

int TunbytteOversikt::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in this flat table.
    return parent.isValid() ? 0 : RecordCount();
}

int TunbytteOversikt::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : AntallFelt;
}

QString TunbytteOversikt::FeltTekst(const Rad &rad, int felt)
{
    switch (felt) {
    case SelgersNavn:
        return rad.SelgersNavn;
    case TunbytteNavn:
        return rad.TunbytteNavn;
    case TunbytteID:
        return rad.TunbytteID;
    case TunbytteKatalog:
        return rad.TunbytteKatalog;
    case OpprettetAv:
        return rad.OpprettetAv;
    case OpprettetDato:
        return datoTekst(rad.OpprettetDato);
    case StatusAntall:
        return rad.StatusAntall;
    case StatusTekst:
        return rad.StatusTekst;
    default:
        return QString();
    }
}

QVariant TunbytteOversikt::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= RecordCount() || index.column() >= AntallFelt)
        return {};
    const Rad &r = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return FeltTekst(r, index.column());
    if (role == Qt::EditRole && index.column() == OpprettetDato)
        return r.OpprettetDato; // sorts as a date
    if (role == Qt::EditRole)
        return FeltTekst(r, index.column());
    return {};
}

QVariant TunbytteOversikt::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < AntallFelt)
        return FeltNavn().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
