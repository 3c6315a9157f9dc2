#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The in-memory list of active cases that the register shows, with each
// case's checklist progress. It has a current row, as the register and the
// active case work on "the current row". Views use it as a table model whose
// columns are the fields in order.
class TunbytteOversikt : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Felt {
        SelgersNavn,
        TunbytteNavn,
        TunbytteID,
        TunbytteKatalog,
        OpprettetAv,
        OpprettetDato,
        StatusAntall,
        StatusTekst,
        AntallFelt
    };

    struct Rad {
        QString SelgersNavn;     // "Selgers navn"
        QString TunbytteNavn;    // "Tunbytte navn"
        QString TunbytteID;      // "Tunbytte ID"
        QString TunbytteKatalog; // "Tunbytte katalog"
        QString OpprettetAv;     // "Opprettet av"
        QDate OpprettetDato;     // "Opprettet dato"
        QString StatusAntall;    // "%d av %d"
        QString StatusTekst;     // empty
    };

    explicit TunbytteOversikt(QObject *parent = nullptr);
    ~TunbytteOversikt() override;

    // Refills the list with the active cases of the data folder and moves to
    // the first row.
    void HentTunbytteOversikt();
    // The row of one active case's fields (HentTunbytterFelt), without its
    // checklist count.
    static Rad RadFra(const QStringList &felt);
    // Refills the list with rows and their ticked checklist points (one a
    // row) of total, as HentTunbytteOversikt does.
    void SettRader(std::vector<Rad> rows, const std::vector<int> &avkrysset, int total);
    // Number of checklist points: lines of Bruker0/Sjekkliste_mal.txt, 15 without it.
    int HentCheckListeTotalt() const;
    // Points ticked "True" (exactly) in the current row's Sjekkliste.txt.
    int HentCheckStatus() const;
    static int HentCheckStatus(const QString &katalog);
    // Sets the current row's "StatusAntall" to "<ticked> av <total>".
    void SetCheckStatus();

    // The field names, in order.
    static QStringList FeltNavn();

    // Rows and the current row (-1 when the list is empty).
    int RecordCount() const { return int(m_rows.size()); }
    int CurrentRow() const { return m_current; }
    void SetCurrentRow(int row);
    const Rad &Row(int row) const { return m_rows.at(size_t(row)); }
    // The current row; a default row when there is none.
    Rad Current() const;
    // The current row's seller's name and case name, as the case's
    // attributes now hold them.
    void SettNavn(const QString &selgersNavn, const QString &tunbytteNavn);
    // Removes the current row; the next row (or the new last) becomes current.
    void DeleteCurrent();
    // Moves to the row whose "Tunbytte katalog" equals katalog exactly;
    // false (position unchanged) when there is none.
    bool LocateKatalog(const QString &katalog);
    // Appends a row and makes it current.
    void Append(const Rad &rad);
    void Clear();

    // Searches from the first row for "Tunbytte ID" (as an integer) == id and
    // stays on it; false when there is none.
    bool FinnTunbytteID(int id);

    // Makes NyID the active case (AktivtTunbytteInfo::ByttAktivtTunbytte) and
    // keeps DM_TunbytteOversikt in step: the case's row becomes current, and
    // a case the list lacks is added from its attributes. Opening a case the
    // list holds is logged.
    static void ByttAktivtTunbytte(int NyID);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a field of a row (dates as dd.mm.yyyy).
    static QString FeltTekst(const Rad &rad, int felt);

signals:
    void currentRowChanged(int row);

private:
    static QString Status(int ticked, int total);

    std::vector<Rad> m_rows;
    int m_current = -1;
};

// The instance the container creates and frees; nullptr outside its lifetime.
extern TunbytteOversikt *DM_TunbytteOversikt;
