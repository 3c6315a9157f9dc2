/*
 * Keeps the property values of a case as one semicolon-separated line per object, and converts
 * them to the older fixed set of slots. VerdierEiendomFil::load turns lines into Verdier2020
 * through fraLinje and sets aside lines with too many separators; save writes the objects through
 * tilLinje and puts those lines back unchanged. Both mark the file's state, which endretSiden
 * compares with the disk. The category number and the post text together identify an object's
 * kind: the lists in grupper number the posts, and the table rader maps current and older texts to
 * slots for fraObjekter.
 */
#include "VerdierEiendom.h"

#include "CheckedMath.h"
#include "FileSystem.h"
#include "Paths.h"
#include "Konvertering.h"

#include <QFileInfo>

namespace tb {

// An empty group counts as not depreciable too, so an object without a group is treated like one
// set to IkkeAvskrivbar.
bool Verdier2020::IKKEAVSKRIVBAR() const
{
    return SALDOGRUPPE.isEmpty() || SALDOGRUPPE == VerdierEiendom::IkkeAvskrivbar;
}

namespace VerdierEiendom {

QString kortnavn(int naringstype)
{
    switch (naringstype) {
    case Jordbruk:
        return QStringLiteral("Jord");
    case Skogbruk:
        return QStringLiteral("Skog");
    case Annet:
        return QStringLiteral("Annet");
    }
    return QString();
}

QString overskrift(int naringstype)
{
    switch (naringstype) {
    case Jordbruk:
        return QStringLiteral("Jordbruk");
    case Skogbruk:
        return QStringLiteral("Skogbruk");
    case Annet:
        return QStringLiteral("Annet");
    }
    return QString();
}

// The position of a text is part of its number: postnummer adds it to 100 times the category, and
// saldogrupper tests the result. The ___ headings take positions as well (4, 12 and 16 in the
// first list), so inserting, removing or moving an entry renumbers those after it. The selectable
// texts must also stay equal to tekst1 in rader, or their objects find no slot.
const QStringList &grupper(int naringstype)
{
    static const QStringList jord{
        QStringLiteral("1a) Jord, gr\u00f8fter mv"),
        QStringLiteral("1b) Melkekvote"),
        QStringLiteral("1c) Veier, steingjerder mv"),
        QStringLiteral("1d) Festeavgifter, tomter o.l."),
        QStringLiteral("___ IKKE-AVSKRIVBARE BYGNINGER/ANLEGG: ___"),
        QStringLiteral("2a) V\u00e5ningshus"),
        QStringLiteral("2b) K\u00e5rbolig"),
        QStringLiteral("2c) Ikke avskrivbare arb.boliger og utleiehytter"),
        QStringLiteral("2d) Stabbur, seterhus mv"),
        QStringLiteral("2e) Bygninger ute av bruk"),
        QStringLiteral("2f) Faste vannledninger (hovedbruk i boliger)"),
        QStringLiteral("2g) Andre ikke-avskrivbare bygninger"),
        QStringLiteral("___ AVSKRIVBARE BYGNINGER/ANLEGG: ___"),
        QStringLiteral("3a) Fast vannledning til driftsbygninger"),
        QStringLiteral("3b) Nedgravd del av vanningsanlegg"),
        QStringLiteral("3c) Annet avskrivbart anlegg"),
        QStringLiteral("___ DRIFTSBYGNINGER: ___"),
        QStringLiteral("4a) Husdyrbygg (over 20 \u00e5r)"),
        QStringLiteral("4b) Driftsbygning 1"),
        QStringLiteral("4c) Fast teknisk utstyr i driftsbygning 1"),
        QStringLiteral("4d) Driftsbygning 2"),
        QStringLiteral("4e) Fast teknisk utstyr i driftsbygning 2"),
    };
    static const QStringList skog{
        QStringLiteral("1) Skog og grunn"),
        QStringLiteral("2) Festegrunn"),
        QStringLiteral("3) Annet anlegg ifm skogbruk"),
        QStringLiteral("4) Utleiehytter mv."),
        QStringLiteral("5) Skoghusv\u00e6re"),
        QStringLiteral("6) Driftsbygning 1"),
        QStringLiteral("7) Driftsbygning 2"),
        QStringLiteral("8) Fast teknisk utstyr i driftsbygning"),
    };
    static const QStringList annet{
        QStringLiteral("1) Annen fast eiendom (ikke jord/skog) 1"),
        QStringLiteral("2) Annen fast eiendom (ikke jord/skog) 2"),
        QStringLiteral("3) Annen fast eiendom (ikke jord/skog) 3"),
    };
    // Static because a reference to it is returned and must outlive the call.
    static const QStringList ingen;
    switch (naringstype) {
    case Jordbruk:
        return jord;
    case Skogbruk:
        return skog;
    case Annet:
        return annet;
    }
    return ingen;
}

// The match is exact: "7) Driftsbygning 2" at position 6 in category 1 gives 106, while the older
// "7) Annet" gives -1 unless gjeldendePost has translated it first.
int postnummer(int naringstype, const QString &gruppe)
{
    const qsizetype i = grupper(naringstype).indexOf(gruppe);
    return i < 0 ? -1 : int(i) + 100 * naringstype;
}

// Gives the balance groups to choose from for a number from postnummer, and in valgt (may be null)
// the index of the preselected one. Post 13 gives two groups with index 1, the one over 20 years.
// A post without a choice, headings included, gives an empty list and -1.
QStringList saldogrupper(int post, int *valgt)
{
    const QString ikke = IkkeAvskrivbar;
    const QString hOver = QStringLiteral("Saldo H (>20 \u00e5r)");
    const QString hUnder = QStringLiteral("Saldo H (<20 \u00e5r)");
    const QString j = QStringLiteral("Saldo J");
    const QString d = QStringLiteral("Saldo D");
    QStringList r;
    int v = -1;
    if (post == 13 || post == 14) {
        r = {ikke, hOver};
        v = 1;
    } else if (post == 15) {
        r = {ikke, hOver, hUnder, j};
        v = 1;
    } else if (post == 17) {
        r = {ikke, hOver, j, d};
        v = 1;
    } else if ((post >= 18 && post <= 21) || (post >= 105 && post <= 107)) {
        // 18 to 21 are the posts 4b to 4e of the first list, 105 to 107 the posts 6 to 8 of the
        // forestry list.
        r = {ikke, hOver, hUnder, j, d};
        v = 1;
    } else if (post >= 200 && post <= 202) {
        r = {ikke, hOver, hUnder, j, d};
        v = 0;
    }
    if (valgt)
        *valgt = v;
    return r;
}

namespace {

QString tekst(const QString &s)
{
    return EncodeRecordField(s, u';');
}

QString bool_(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Counterpart of tekst. Only a line with semicolons is in the form tilLinje writes, so the part of
// any other line is returned without decoding.
QString lesTekst(const QString &linje, int kol)
{
    const QString r = ItemPart(linje, kol);
    return linje.contains(u';') ? DecodeRecordField(r) : r;
}

} // namespace

// The order here is the file format: fraLinje reads the same 15 fields by position, 0 to 14, so a
// change must be made in both. Free texts go through tekst because a bare semicolon in one would
// shift the fields after it.
QString tilLinje(const Verdier2020 &v)
{
    const QStringList felt{
        QString::number(v.ID),
        QString::number(v.NARINGSTYPE),
        tekst(v.KOSTPRISOPPGAVE),
        tekst(v.BESKRIVELSE),
        QString::number(v.FULLVERDI),
        QString::number(v.SALDOVERDI),
        tekst(v.SALDOGRUPPE),
        tekst(v.BYGGEAAR),
        tekst(v.AREAL),
        bool_(v.IKKENARING),
        bool_(v.IKKEAASETE),
        bool_(v.IMPORTERT),
        tekst(v.REGNSKAPSKONTO),
        QString::number(v.PAAKAASTNING),
        QString::number(v.GEVINST),
    };
    return felt.join(u';');
}

Verdier2020 fraLinje(const QString &linje)
{
    Verdier2020 v;
    v.ID = ItemPartInt(linje, 0);
    v.NARINGSTYPE = ItemPartInt(linje, 1);
    v.KOSTPRISOPPGAVE = lesTekst(linje, 2);
    v.BESKRIVELSE = lesTekst(linje, 3);
    v.FULLVERDI = ItemPartInt(linje, 4);
    v.SALDOVERDI = ItemPartInt(linje, 5);
    v.SALDOGRUPPE = lesTekst(linje, 6);
    v.BYGGEAAR = lesTekst(linje, 7);
    v.AREAL = lesTekst(linje, 8);
    v.IKKENARING = ItemPartBool(linje, 9);
    v.IKKEAASETE = ItemPartBool(linje, 10);
    v.IMPORTERT = ItemPartBool(linje, 11);
    v.REGNSKAPSKONTO = lesTekst(linje, 12);
    v.PAAKAASTNING = ItemPartInt(linje, 13);
    v.GEVINST = ItemPartInt(linje, 14);
    return v;
}

// Tells a line with surplus separators: 15 fields are joined by 14 semicolons, so one unencoded
// semicolon in a text makes 15. A line with fewer separators is not caught here and goes on to
// fraLinje.
bool forskjovet(const QString &linje)
{
    return linje.count(u';') > AntallFelt - 1;
}

QString skadeMelding(const QList<SkadetLinje> &linjer)
{
    if (linjer.isEmpty())
        return QString();
    QString liste;
    // The line's own text is inserted last, so a "%1" inside it is not taken for a placeholder.
    for (const SkadetLinje &l : linjer)
        liste += QStringLiteral("Linje %1: %2\n").arg(l.linjeNr).arg(l.tekst);
    const bool en = linjer.size() == 1;
    // One arg call with all five texts replaces the placeholders in a single pass, which leaves
    // percent signs in the quoted lines alone.
    return QStringLiteral("Eiendomsverdiene (%1) har %2 som ikke kan leses sikkert: en eldre versjon skrev et "
                          "semikolon i en tekst uten \u00e5 merke det, s\u00e5 feltene er forskj\u00f8vet. %3 "
                          "holdt utenfor og regnes ikke med:\n\n%4\nLegg %5 inn p\u00e5 nytt i eiendomsverdiene i "
                          "Kvernlo.")
        .arg(Paths::PropertyValuesFile, en ? QStringLiteral("en linje") : QStringLiteral("%1 linjer").arg(linjer.size()),
             en ? QStringLiteral("Objektet p\u00e5 linjen er") : QStringLiteral("Objektene p\u00e5 linjene er"), liste,
             en ? QStringLiteral("det") : QStringLiteral("dem"));
}

} // namespace VerdierEiendom

// The message is stored as UTF-8, so what() must be read back as UTF-8 to keep the Norwegian
// letters.
EVerdierEiendom::EVerdierEiendom(const QString &melding)
    : std::runtime_error(melding.toStdString())
{}

VerdierEiendomFil::VerdierEiendomFil(const QString &caseFolder)
    : m_caseFolder(caseFolder)
{}

QString VerdierEiendomFil::path() const
{
    return Paths::in(m_caseFolder, Paths::PropertyValuesFile);
}

QList<Verdier2020> VerdierEiendomFil::load()
{
    QList<Verdier2020> r;
    const QString p = path();
    // A missing file is an empty list, not an error. It is marked as missing, so endretSiden
    // notices if another program creates it later.
    if (!QFileInfo(p).isFile()) {
        m_sett.mark(p, {}, false);
        return r;
    }
    TextFile f;
    // An existing file that cannot be read must not look like an empty one, since a later save
    // would then replace its contents.
    if (!f.load(p))
        throw EVerdierEiendom(QStringLiteral("Kan ikke lese filen %1.").arg(p));
    m_encoding = f.encoding;
    m_skadde.clear();
    // Marks all lines as read, the set-aside ones included, because changes are judged on the
    // whole file.
    m_sett.mark(p, f.lines);
    r.reserve(f.lines.size());
    int nr = 0;
    for (const QString &l : std::as_const(f.lines)) {
        // Counts every line from 1, so the number in the message matches what a text editor shows.
        ++nr;
        if (VerdierEiendom::forskjovet(l))
            m_skadde << VerdierEiendom::SkadetLinje{nr, l};
        else
            r << VerdierEiendom::fraLinje(l);
    }
    return r;
}

// Replaces the whole file in the encoding load found. It does not ask endretSiden itself; a caller
// that must not overwrite another program's changes has to ask first.
void VerdierEiendomFil::save(const QList<Verdier2020> &liste)
{
    TextFile f;
    f.encoding = m_encoding;
    f.lines.reserve(liste.size());
    for (const Verdier2020 &v : liste)
        f.lines << VerdierEiendom::tilLinje(v);
    // Lines that could not be split reliably are written back as they were, after the objects, so
    // that saving does not lose them.
    for (const VerdierEiendom::SkadetLinje &l : m_skadde)
        f.lines << l.tekst;
    if (!f.save(path()))
        throw EVerdierEiendom(QStringLiteral("Kan ikke skrive filen %1.").arg(path()));
    // Reached only after a successful write, so the program's own save does not count as a change,
    // and a failed one leaves the earlier mark in place.
    m_sett.mark(path(), f.lines);
}

bool VerdierEiendomFil::endretSiden() const
{
    return m_sett.changedSince(path());
}

QString VerdierFastEiendomOld::navn(Slot s)
{
    // Indexed by Slot, so the names must stand in the order of that enum.
    static const char *const navn[SlotCount] = {
        "Jord1",
        "Jord2",
        "Jord3",
        "Melkekvote",
        "AnnetP1c",
        "Festeavgift",
        "EgenBolig",
        "KarBolig",
        "IkkeAvskivbar",
        "AndreBoliger1",
        "AndreBoliger2",
        "AndreBoliger3",
        "BygningIkkeIBruk",
        "VannBolig",
        "AnnetP2g",
        "VannDrift",
        "NedgravdVanningsanlegg",
        "FasteTeknInst",
        "Driftsbygninger",
        "AnnetP4b",
        "AnnetP4c",
        "AnnetP4d",
        "AnnetP4e",
        "Skog1",
        "Skog2",
        "Skog3",
        "FestegrunnSkog",
        "SkogAnnetP3",
        "EgenHytte1",
        "EgenHytte2",
        "EgenHytte3",
        "Skoghusvar",
        "DriftsbygnSkog",
        "SkogAnnetP7",
        "SkogAnnetP8",
        "AnnenSkattepliktigEiend1",
        "AnnenSkattepliktigEiend2",
        "AnnenSkattepliktigEiend3",
    };
    return s >= 0 && s < SlotCount ? QString::fromLatin1(navn[s]) : QString();
}

namespace {

using S = VerdierFastEiendomOld;

// Slot rows: the texts of one category that select a slot; a counted row
// gives the first of three consecutive plasser and the counter it shares.
struct Rad {
    int naringstype;
    const char16_t *tekst1;
    const char16_t *tekst2; // nullptr when only one
    S::Slot slot;
    // Index into tellere in fraObjekter; rows with the same index would share one count.
    int teller; // -1 when not counted
};

// Four rows are counted, each with its own counter: Jord1, AndreBoliger1, Skog1 and EgenHytte1.
// tekst2 holds the other wording accepted for the same post.
const Rad rader[] = {
    {0, u"1a) Jord, gr\u00f8fter mv", nullptr, S::Jord1, 0},
    {0, u"1b) Melkekvote", nullptr, S::Melkekvote, -1},
    {0, u"1c) Veier, steingjerder mv", u"1c) [Annet]", S::AnnetP1c, -1},
    {0, u"1d) Festeavgifter, tomter o.l.", nullptr, S::Festeavgift, -1},
    {0, u"2a) V\u00e5ningshus", nullptr, S::EgenBolig, -1},
    {0, u"2b) K\u00e5rbolig", nullptr, S::KarBolig, -1},
    {0, u"2c) Ikke avskrivbare arb.boliger og utleiehytter", nullptr, S::IkkeAvskivbar, -1},
    {0, u"2d) Stabbur, seterhus mv", nullptr, S::AndreBoliger1, 3},
    {0, u"2e) Bygninger ute av bruk", nullptr, S::BygningIkkeIBruk, -1},
    {0, u"2f) Faste vannledninger (hovedbruk i boliger)", nullptr, S::VannBolig, -1},
    {0, u"2g) Andre ikke-avskrivbare bygninger", u"2g) [Annet]", S::AnnetP2g, -1},
    {0, u"3a) Fast vannledning til driftsbygninger", u"3a) Vannledning", S::VannDrift, -1},
    {0, u"3b) Nedgravd del av vanningsanlegg", u"3b) Nedgravd vannledning", S::NedgravdVanningsanlegg, -1},
    {0, u"3c) Annet avskrivbart anlegg", u"3c) Annet", S::FasteTeknInst, -1},
    {0, u"4a) Husdyrbygg (over 20 \u00e5r)", u"4a) Husdyrbygg", S::Driftsbygninger, -1},
    {0, u"4b) Driftsbygning 1", u"4b) Annet", S::AnnetP4b, -1},
    {0, u"4c) Fast teknisk utstyr i driftsbygning 1", u"4c) Annet", S::AnnetP4c, -1},
    {0, u"4d) Driftsbygning 2", u"4d) Annet", S::AnnetP4d, -1},
    {0, u"4e) Fast teknisk utstyr i driftsbygning 2", u"4e) Annet", S::AnnetP4e, -1},
    {1, u"1) Skog og grunn", nullptr, S::Skog1, 1},
    {1, u"2) Festegrunn", nullptr, S::FestegrunnSkog, -1},
    {1, u"3) Annet anlegg ifm skogbruk", u"3) Annet", S::SkogAnnetP3, -1},
    {1, u"4) Utleiehytter mv.", u"4) Hytter mv.", S::EgenHytte1, 2},
    {1, u"5) Skoghusv\u00e6re", nullptr, S::Skoghusvar, -1},
    {1, u"6) Driftsbygning 1", u"6) Driftsbygning", S::DriftsbygnSkog, -1},
    {1, u"7) Driftsbygning 2", u"7) Annet", S::SkogAnnetP7, -1},
    {1, u"8) Fast teknisk utstyr i driftsbygning", u"8) Annet", S::SkogAnnetP8, -1},
    {2, u"1) Annen fast eiendom (ikke jord/skog) 1", u"1) Annet", S::AnnenSkattepliktigEiend1, -1},
    {2, u"2) Annen fast eiendom (ikke jord/skog) 2", u"2) Annet", S::AnnenSkattepliktigEiend2, -1},
    {2, u"3) Annen fast eiendom (ikke jord/skog) 3", u"3) Annet", S::AnnenSkattepliktigEiend3, -1},
};

const Rad *radFor(const Verdier2020 &v)
{
    for (const Rad &r : rader) {
        // The text alone is not enough: "3) Annet" occurs in both category 1 and category 2, with
        // different slots.
        if (r.naringstype != v.NARINGSTYPE)
            continue;
        if (v.KOSTPRISOPPGAVE == QStringView(r.tekst1) || (r.tekst2 && v.KOSTPRISOPPGAVE == QStringView(r.tekst2)))
            return &r;
    }
    return nullptr;
}

} // namespace

// Translates an accepted older wording to the one grupper lists: "1c) [Annet]" in category 0
// becomes "1c) Veier, steingjerder mv". A text that no row knows comes back unchanged.
QString VerdierEiendom::gjeldendePost(int naringstype, const QString &tekst)
{
    Verdier2020 v;
    v.NARINGSTYPE = naringstype;
    v.KOSTPRISOPPGAVE = tekst;
    const Rad *rad = radFor(v);
    return rad ? QString::fromUtf16(rad->tekst1) : tekst;
}

// Objects are placed in list order, so the order decides which of the three numbered slots a
// counted object gets. Those whose category and text match no row are left out of the result.
VerdierFastEiendomOld VerdierFastEiendomOld::fraObjekter(const QList<Verdier2020> &liste)
{
    VerdierFastEiendomOld r;
    int tellere[4] = {1, 1, 1, 1};
    for (const Verdier2020 &v : liste) {
        const Rad *rad = radFor(v);
        if (!rad)
            continue;
        int slot = rad->slot;
        if (rad->teller >= 0) {
            int &t = tellere[rad->teller];
            // The first three objects get slots of their own and later ones share the third: for
            // Jord1 a fourth object has t = 4, min gives 3, and the offset 2 leads to Jord3. This
            // relies on the three slots following each other in the enum.
            slot += std::min(t, 3) - 1;
            ++t;
        }
        VerdierOld &s = r.plasser[slot];
        // Several objects can end in one slot, so the amounts are summed, while the fields below
        // are overwritten and come from the last object placed there.
        s.FULLVERDI = checkedAdd(s.FULLVERDI, v.FULLVERDI);
        s.SALDOVERDI = checkedAdd(s.SALDOVERDI, v.SALDOVERDI);
        s.BYGGEAAR = v.BYGGEAAR;
        s.AREAL = v.AREAL;
        s.IKKENARING = v.IKKENARING;
        s.IKKEAASETE = v.IKKEAASETE;
        s.IKKEAVSKRIVBAR = v.IKKEAVSKRIVBAR();
    }
    return r;
}

} // namespace tb
