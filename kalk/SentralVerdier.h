#pragma once

// The taxable-gain form's copy of the case's property value objects and its
// exchange with their file "SentralVerdierEiendom.csv": loading and sorting,
// the improvement costs carried between the objects and the form's asset
// rows, the lines to write back, when they may be written, and when the file
// must be loaded again. No window: the form rebuilds its grid and
// recalculates around these steps. Lines go through the shared codec of the
// property value objects, so a ";" inside a text survives a write back.

#include "KalkKontroller.h"
#include "TextFile.h"
#include "VerdierEiendom.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tb::kalk {

// The post an object stands for: its cost-price post, an older text mapped
// to the current one.
QString postAv(const Verdier2020 &v);

// Sorts by kind, then post text (ordinal), then the larger value first, by
// exchanges as the form always did.
void SorterVerdier(QList<Verdier2020> &liste);

class SentralVerdier {
public:
    // The case folder that holds the file.
    void settMappe(const QString &caseFolder) { FMappe = caseFolder; }
    QString mappe() const { return FMappe; }
    QString fil() const;

    // Loads the file into the objects (sorted) and ListBox1 (the lines as
    // read), and carries the improvement costs: with none in the objects the
    // form's go into them, otherwise the objects' replace the form's. A
    // missing file sets FAntEiendommer to -1 and changes nothing else; false
    // then. The caller rebuilds the grid, then the lines, then writes.
    bool Les(KontrollRegister &k);
    // The message about the shifted lines of the last load (left out of the
    // objects), once for each set of them; empty otherwise.
    QString NySkadeMelding();
    // ListBox1 := one line per object, in list order.
    void ByggSentralVerdiListe(KontrollRegister &k) const;
    // Writes the lines of ListBox1 over the file when it was loaded with at
    // least one line, ListBox1 holds as many, the lines differ from the file
    // as this form last loaded or wrote it, and no other program has written
    // the file since (that file is loaded again instead). True when written.
    bool Lagre(const KontrollRegister &k);
    // The 2-second check: the file exists and is later than at the last load
    // or write (2-second file dates), or another program has written it
    // since, whatever its date says (full-resolution time and content).
    bool MaLesesPaNytt() const;

    // The improvement-cost edits whose value differs from what the objects
    // hold for their row are written into the objects, 0 included.
    void OverforPakostninger(const KontrollRegister &k);
    // The form's non-zero improvement costs into the objects, as a load does
    // when the objects hold none.
    void PakostningerTilObjekter(const KontrollRegister &k);
    // Gives the matching object (by post; occurrence 1-3 counts the post's
    // objects, 0 takes the first) the amount. Occurrence 3 stands for the
    // third and every later object of the post, so the later ones get 0.
    void SettPakostning(const QString &post, int forekomst, int belop);
    // The objects' improvement costs per row suffix, as a load puts them
    // into the form: the third row of a post collects every later object.
    QHash<QString, long double> pakostningPerRad() const;

    QList<Verdier2020> FVerdierList;
    int FAntEiendommer = -1;
    // The file's 2-second date at the last load or write.
    QDateTime FLastFileDateSentraleData;

private:
    bool erSomSist(const QString &path) const;
    void merkSett(const QString &path, const QStringList &linjer);

    QString FMappe;
    QList<VerdierEiendom::SkadetLinje> FSkadde, FFortaltSkadde;
    TextEncoding FEncoding = TextEncoding::Windows1252;
    // The file as this form last loaded or wrote it.
    QDateTime FSistTid; // full resolution
    QStringList FSistLinjer;
    bool FSett = false;
};

} // namespace tb::kalk
