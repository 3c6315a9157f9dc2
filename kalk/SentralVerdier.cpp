/*
 * Keeps a sorted list of property objects in step with a text file on one side and a form's
 * improvement-cost edits on the other. Les fills the list and ListBox1 from the file, the cost
 * routines move amounts between edits and objects, ByggSentralVerdiListe turns the objects back
 * into lines, and Lagre writes those lines. Lagre and MaLesesPaNytt both judge the file against
 * the snapshot of time and lines that merkSett takes at a load and at a write. A Les that found
 * lines must come before Lagre, because the line count from the load guards the write.
 */
#include "SentralVerdier.h"

#include "FilVakt.h"
#include "FileError.h"
#include "FileSystem.h"
#include "Optimalisering2020Kontroller.h"
#include "Paths.h"

#include <QFileInfo>

namespace tb::kalk {

namespace {

QDateTime fullTid(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isFile() ? fi.lastModified().toUTC() : QDateTime();
}

// The rows of a post within a kind (one, or the three rows of a counted
// post); empty when no row has it.
std::vector<const GevinstRad *> raderFor(int naringstype, const QString &post)
{
    // The rows keep the order of the table, so the front element is the post's first occurrence;
    // pakostningPerRad relies on that.
    std::vector<const GevinstRad *> r;
    for (const GevinstRad &rad : gevinstRader())
        if (rad.gruppe == naringstype && rad.post == post)
            r.push_back(&rad);
    return r;
}

} // namespace

QString postAv(const Verdier2020 &v)
{
    return VerdierEiendom::gjeldendePost(v.NARINGSTYPE, v.KOSTPRISOPPGAVE);
}

void SorterVerdier(QList<Verdier2020> &liste)
{
    // Exchange sort on three keys. A swap for one key makes the later tests for the same pair
    // false, so a pair is exchanged at most once. Objects equal on all three keys may change
    // places.
    for (qsizetype i = 0; i + 1 < liste.size(); ++i) {
        for (qsizetype j = i + 1; j < liste.size(); ++j) {
            if (liste[j].NARINGSTYPE < liste[i].NARINGSTYPE)
                liste.swapItemsAt(i, j);
            if (liste[j].NARINGSTYPE == liste[i].NARINGSTYPE && postAv(liste[j]) < postAv(liste[i]))
                liste.swapItemsAt(i, j);
            if (liste[j].NARINGSTYPE == liste[i].NARINGSTYPE && postAv(liste[j]) == postAv(liste[i]) &&
                liste[i].FULLVERDI < liste[j].FULLVERDI)
                liste.swapItemsAt(i, j);
        }
    }
}

QString SentralVerdier::fil() const
{
    return Paths::in(FMappe, Paths::PropertyValuesFile);
}

bool SentralVerdier::Les(KontrollRegister &k)
{
    const QString path = fil();
    if (!tb::fs::isFile(path)) {
        // With -1 here Lagre refuses to write until a load has found the file.
        FAntEiendommer = -1;
        return false;
    }
    TextFile f;
    if (!f.load(path))
        throw EVerdierEiendom(QStringLiteral("Kan ikke lese filen %1.").arg(path));
    FEncoding = f.encoding;
    merkSett(path, f.lines);
    // The raw lines are counted, shifted ones included. A file of 5 lines with 1 shifted gives 4
    // objects, so a rebuilt ListBox1 holds 4 lines and Lagre stops at 4 != 5.
    k[QStringLiteral("ListBox1")].Items = f.lines;
    FAntEiendommer = int(f.lines.size());
    FVerdierList.clear();
    FSkadde.clear();
    qint64 sum = 0;
    int nr = 0;
    for (const QString &l : std::as_const(f.lines)) {
        ++nr;
        // A shifted line is never computed with; as the lines written back
        // then count fewer than the file's, the file is never written over.
        if (VerdierEiendom::forskjovet(l)) {
            FSkadde << VerdierEiendom::SkadetLinje{nr, l};
            continue;
        }
        FVerdierList << VerdierEiendom::fraLinje(l);
        sum += FVerdierList.back().PAAKAASTNING;
    }
    // Sorted before any cost is moved, since the occurrence numbers of the rows count objects in
    // list order.
    SorterVerdier(FVerdierList);
    // A negative sum takes neither branch and leaves both sides as they are.
    if (sum == 0) {
        PakostningerTilObjekter(k);
    } else if (sum > 0) {
        const QHash<QString, long double> perRad = pakostningPerRad();
        for (const GevinstRad &rad : gevinstRader())
            k[QStringLiteral("edtPakostninger") + rad.suffix].SetVerdi(perRad.value(rad.suffix, 0));
    }
    FLastFileDateSentraleData = FilDato(path);
    return true;
}

void SentralVerdier::ByggSentralVerdiListe(KontrollRegister &k) const
{
    QStringList linjer;
    linjer.reserve(FVerdierList.size());
    for (const Verdier2020 &v : FVerdierList)
        linjer << VerdierEiendom::tilLinje(v);
    k[QStringLiteral("ListBox1")].Items = linjer;
}

bool SentralVerdier::Lagre(const KontrollRegister &k)
{
    const QStringList &linjer = k[QStringLiteral("ListBox1")].Items;
    if (FAntEiendommer <= 0 || linjer.size() != FAntEiendommer)
        return false;
    const QString path = fil();
    // Unchanged lines are never written; a file another program has written
    // since is loaded again rather than overwritten.
    if (linjer == FSistLinjer || !tb::fs::isFile(path) || !erSomSist(path))
        return false;
    TextFile f;
    f.lines = linjer;
    f.encoding = FEncoding;
    if (!f.save(path))
        throw EVerdierEiendom(QStringLiteral("Eiendomsverdiene ble ikke lagret.\r\n") + fileErrorText(path));
    // The new snapshot keeps this write from looking like another program's at the next check.
    merkSett(path, linjer);
    FLastFileDateSentraleData = FilDato(path);
    return true;
}

QString SentralVerdier::NySkadeMelding()
{
    if (FSkadde == FFortaltSkadde)
        return QString();
    // An empty set is remembered too, so the same damage is told again if it returns after a load
    // without shifted lines.
    FFortaltSkadde = FSkadde;
    return VerdierEiendom::skadeMelding(FSkadde);
}

bool SentralVerdier::MaLesesPaNytt() const
{
    const QString path = fil();
    if (!tb::fs::isFile(path))
        return false;
    const QDateTime d = FilDato(path);
    if (!FLastFileDateSentraleData.isValid() || d > FLastFileDateSentraleData)
        return true;
    // Catches a file whose coarse date is equal or older, for instance an older copy put in its
    // place.
    return FSett && !erSomSist(path);
}

bool SentralVerdier::erSomSist(const QString &path) const
{
    if (!FSett)
        return false;
    // An equal time settles it without reading the file; the contents are compared when the times
    // differ.
    if (fullTid(tb::fs::resolve(path)) == FSistTid)
        return true;
    return TextFile::readLines(path) == FSistLinjer;
}

void SentralVerdier::merkSett(const QString &path, const QStringList &linjer)
{
    FSistTid = fullTid(tb::fs::resolve(path));
    FSistLinjer = linjer;
    FSett = true;
}

void SentralVerdier::PakostningerTilObjekter(const KontrollRegister &k)
{
    for (const GevinstRad &rad : gevinstRader()) {
        const int v = k[QStringLiteral("edtPakostninger") + rad.suffix].I();
        if (v != 0)
            SettPakostning(rad.post, rad.forekomst, v);
    }
}

void SentralVerdier::OverforPakostninger(const KontrollRegister &k)
{
    const QHash<QString, long double> perRad = pakostningPerRad();
    for (const GevinstRad &rad : gevinstRader()) {
        const int v = k[QStringLiteral("edtPakostninger") + rad.suffix].I();
        if (v != perRad.value(rad.suffix, 0))
            SettPakostning(rad.post, rad.forekomst, v);
    }
}

void SentralVerdier::SettPakostning(const QString &post, int forekomst, int belop)
{
    const int nr = forekomst < 1 ? 1 : forekomst;
    int funnet = 0;
    for (Verdier2020 &v : FVerdierList) {
        if (postAv(v) != post)
            continue;
        ++funnet;
        // With occurrence 3 and five objects, the third gets the amount and the fourth and fifth
        // get 0, because pakostningPerRad adds all three into the same row.
        if (funnet == nr)
            v.PAAKAASTNING = belop;
        else if (funnet > nr && forekomst == 3)
            v.PAAKAASTNING = 0;
        else if (funnet > nr)
            break;
    }
}

QHash<QString, long double> SentralVerdier::pakostningPerRad() const
{
    QHash<QString, long double> r;
    QHash<const GevinstRad *, int> tellere;
    for (const Verdier2020 &v : FVerdierList) {
        if (v.NARINGSTYPE < 0 || v.NARINGSTYPE > 2)
            continue;
        const auto rader = raderFor(v.NARINGSTYPE, postAv(v));
        if (rader.empty())
            continue;
        const GevinstRad *rad = rader.front();
        if (rader.size() > 1) {
            int &t = tellere[rader.front()];
            ++t;
            // With three rows, objects 1 to 5 of a post go to rows 1, 2, 3, 3 and 3.
            rad = rader[std::min<size_t>(size_t(t), rader.size()) - 1];
        }
        r[rad->suffix] += v.PAAKAASTNING;
    }
    return r;
}

} // namespace tb::kalk
