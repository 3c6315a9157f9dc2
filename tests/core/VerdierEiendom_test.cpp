/*
 * Checks how property objects are stored in SentralVerdierEiendom.csv and how they are summed into
 * the slots of the older form. VerdierEiendomFil turns each line of 15 fields into a Verdier2020,
 * sets lines with too many fields aside, and puts them back when it saves. The free functions in
 * VE handle single lines, group texts and post numbers. VerdierFastEiendomOld::fraObjekter then
 * places each object by category and group text, adding up those that share a slot.
 */
#include "VerdierEiendom.h"

#include "CheckedMath.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tb;
namespace VE = tb::VerdierEiendom;
using tb::test::readBytes;
using tb::test::writeBytes;

namespace {

// Literals with Norwegian letters are decoded explicitly as UTF-8, to keep them apart from the
// Windows-1252 bytes written with \x escapes.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A file as an earlier version wrote it: Windows-1252, CR LF, no escapes,
// commas inside group texts, an older group text, an unknown category.
const QByteArray kOldFile("1;0;1a) Jord, gr\xF8"
                          "fter mv;Innmark ved tunet;850000;120000;;;12,5 daa;False;False;False;1010;0;0\r\n"
                          "2;0;4a) Husdyrbygg (over 20 \xE5r);Fj\xF8s;1200000;310000;Saldo H (>20 \xE5r);1978;;False;"
                          "True;True;1120;45000;-1500\r\n"
                          "3;2;1) Annet;Sandtak;90000;0;;    ;;True;False;False;;0;0\r\n"
                          "4;7;typed;;1;2;;;;False;False;False;;0;0\r\n");

} // namespace

TEST(VerdierEiendomFil, OldFileRoundTripsByteForByte)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("SentralVerdierEiendom.csv"), kOldFile);
    VerdierEiendomFil fil(dir.path());
    const QList<Verdier2020> liste = fil.load();
    ASSERT_EQ(liste.size(), 4);
    // The comma stays in the text, because a line that contains ";" is split only there.
    EXPECT_EQ(liste[0].KOSTPRISOPPGAVE, u("1a) Jord, grøfter mv"));
    EXPECT_EQ(liste[0].AREAL, u("12,5 daa"));
    EXPECT_EQ(liste[0].REGNSKAPSKONTO, u("1010"));
    EXPECT_EQ(liste[1].SALDOGRUPPE, u("Saldo H (>20 år)"));
    EXPECT_TRUE(liste[1].IKKEAASETE);
    EXPECT_TRUE(liste[1].IMPORTERT);
    EXPECT_EQ(liste[1].PAAKAASTNING, 45000);
    EXPECT_EQ(liste[1].GEVINST, -1500);
    EXPECT_TRUE(liste[2].IKKENARING);
    // Blanks aren't trimmed, or saving would change the bytes.
    EXPECT_EQ(liste[2].BYGGEAAR, u("    "));
    // An unknown category is kept as its number, not mapped to a known one.
    EXPECT_EQ(liste[3].NARINGSTYPE, 7);
    // Nothing was edited, so the file must come out identical, encoding included.
    fil.save(liste);
    EXPECT_EQ(readBytes(fil.path()), kOldFile);
}

TEST(VerdierEiendomFil, SemicolonInTextFieldsStaysInItsField)
{
    QTemporaryDir dir;
    Verdier2020 v;
    v.ID = 5;
    v.NARINGSTYPE = 1;
    v.KOSTPRISOPPGAVE = u("1) Skog og grunn");
    v.BESKRIVELSE = u("Teig 3; nord for elva");
    v.REGNSKAPSKONTO = u("1000;1");
    v.BYGGEAAR = u("19;8");
    v.SALDOGRUPPE = u("Saldo;J");
    v.AREAL = u("a;b");
    v.FULLVERDI = 400000;
    v.GEVINST = 7;
    VerdierEiendomFil fil(dir.path());
    // A ";" inside a text is written as "^:", which leaves each real ";" in the line a field
    // separator.
    fil.save({v});
    EXPECT_EQ(readBytes(fil.path()), QByteArray("5;1;1) Skog og grunn;Teig 3^: nord for elva;400000;0;Saldo^:J;19^:8;"
                                                "a^:b;False;False;False;1000^:1;0;7\r\n"));
    // Read through a new object, so the comparison goes by way of the disk.
    const QList<Verdier2020> back = VerdierEiendomFil(dir.path()).load();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0], v);
}

// Any description, account and group text comes back as it was written,
// those that look like escapes included, and the line stays one line of 15
// fields.
TEST(VerdierEiendomFil, AnyTextRoundTrips)
{
    QTemporaryDir dir;
    // The caret itself has to be escaped too. Otherwise "Teig ^: nord" would be written as it
    // stands and come back as "Teig ; nord". The other texts try a caret alone, doubled, at the
    // end and before "#", and a line break inside a field.
    const QStringList tekster = {u("Teig ^: nord"), u("^"),        u("a^^:b"),  u("slutt^"),     u("^#ikke linjeskift"),
                                 u("to\r\nlinjer"), u("x;y^;z"), u("Låve, 1978"), u("^^"),      u("€ ^.")};
    QList<Verdier2020> liste;
    for (const QString &t : tekster) {
        Verdier2020 v;
        // Taken from the size before the object is added, so the numbers run from 1 to 10.
        v.ID = int(liste.size()) + 1;
        v.KOSTPRISOPPGAVE = u("1a) Jord, grøfter mv");
        v.BESKRIVELSE = t;
        v.REGNSKAPSKONTO = t;
        v.AREAL = t;
        v.FULLVERDI = 1000 * v.ID;
        liste << v;
    }
    VerdierEiendomFil fil(dir.path());
    fil.save(liste);
    const QList<QByteArray> linjer = readBytes(fil.path()).split('\n');
    // One piece more than there are objects: the empty one after the last line end. An unescaped
    // line break in a text would add another.
    ASSERT_EQ(linjer.size(), liste.size() + 1);
    for (const QByteArray &l : linjer.mid(0, liste.size()))
        EXPECT_EQ(l.count(';'), 14) << l.constData();
    EXPECT_EQ(VerdierEiendomFil(dir.path()).load(), liste);
}

// A line an older version wrote with a ";" in its description has more than
// 15 fields: it is recognised, left out of the objects, told of, and kept in
// the file as it was.
TEST(VerdierEiendomFil, AShiftedLineIsRecognisedAndKept)
{
    QTemporaryDir dir;
    // The ";" after "Hus" pushes the later fields one place to the right and makes 16 of them.
    // Read as it stands, " tilbygg 1998" would become the full value.
    const QByteArray forskjovet = "2;0;2a) V\xE5ningshus;Hus; tilbygg 1998;1500000;200000;;1975;;False;False;False;"
                                  "1010;0;0";
    // The literal is broken after \xF8 because the "f" that follows is a hex digit and would be
    // taken into the escape.
    writeBytes(dir.filePath("SentralVerdierEiendom.csv"),
               "1;0;1a) Jord, gr\xF8" "fter mv;Innmark;850000;0;;;;False;False;False;;0;0\r\n" + forskjovet +
                   "\r\n3;1;1) Skog og grunn;Teig 3^: nord;400000;0;;;;False;False;False;;0;0\r\n");
    VerdierEiendomFil fil(dir.path());
    const QList<Verdier2020> liste = fil.load();
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].ID, 1);
    EXPECT_EQ(liste[1].BESKRIVELSE, u("Teig 3; nord"));
    ASSERT_EQ(fil.skadde().size(), 1);
    // Counted from 1 over the lines of the file, good ones included, so the user can find it in an
    // editor.
    EXPECT_EQ(fil.skadde()[0].linjeNr, 2);
    const QString melding = VE::skadeMelding(fil.skadde());
    EXPECT_TRUE(melding.contains(u("Linje 2: 2;0;2a) Våningshus;Hus; tilbygg 1998;1500000"))) << melding.toStdString();
    EXPECT_TRUE(melding.contains(u("holdt utenfor"))) << melding.toStdString();
    // No damaged lines give an empty text, so there is nothing to show.
    EXPECT_TRUE(VE::skadeMelding({}).isEmpty());

    // Saving keeps the line as it was; once let go, it is gone.
    fil.save(liste);
    // The damaged line isn't in liste; the file object held it from the load and writes it back
    // unchanged.
    EXPECT_TRUE(readBytes(fil.path()).contains(forskjovet + "\r\n"));
    // This drops the held lines in memory only; the file changes at the next save.
    fil.forkastSkadde();
    fil.save(liste);
    EXPECT_FALSE(readBytes(fil.path()).contains("tilbygg"));
    EXPECT_EQ(VerdierEiendomFil(dir.path()).load(), liste);
}

TEST(VerdierEiendomFil, MissingFileIsEmptyAndBomFileKeepsItsEncoding)
{
    QTemporaryDir dir;
    VerdierEiendomFil fil(dir.path());
    // A missing file is a normal start and loads as an empty list.
    EXPECT_TRUE(fil.load().isEmpty());

    const QByteArray utf8 =
        QByteArray("\xEF\xBB\xBF") + u("1;0;2a) Våningshus;;1;2;;;;False;False;False;;0;0\r\n").toUtf8();
    // The name differs in letter case from the usual one. Saving must reuse this file and keep its
    // UTF-8 mark, not create a second file or switch to Windows-1252.
    writeBytes(dir.filePath("sentralverdiereiendom.CSV"), utf8);
    const auto liste = fil.load();
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0].KOSTPRISOPPGAVE, u("2a) Våningshus"));
    fil.save(liste);
    EXPECT_EQ(readBytes(dir.filePath("sentralverdiereiendom.CSV")), utf8);
}

TEST(VerdierEiendomLinje, ShortBlankAndCommaLines)
{
    // Missing fields at the end take their defaults. A line without ";" is split at commas, so
    // "4,1,Skog,,77" puts 77 in the fifth field, the full value. Text that isn't a number gives 0,
    // and only the word true, in any letter case, sets a flag.
    const struct {
        const char *linje;
        int id, type;
        const char *gruppe;
        int full;
        bool ikkeNaring;
    } cases[] = {
        {"9;2", 9, 2, "", 0, false},
        {"", 0, 0, "", 0, false},
        {"4,1,Skog,,77", 4, 1, "Skog", 77, false},
        {"1;0;x;;abc;;;;;1;;", 1, 0, "x", 0, false},           // not numeric, "1" is no Boolean
        {"1;0;x;;5;;;;;tRuE;;", 1, 0, "x", 5, true},           // any letter case
        {"-3;0;x;;-2147483648", -3, 0, "x", INT32_MIN, false}, // 32-bit edge
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.linje);
        const Verdier2020 v = VE::fraLinje(QString::fromUtf8(c.linje));
        EXPECT_EQ(v.ID, c.id);
        EXPECT_EQ(v.NARINGSTYPE, c.type);
        EXPECT_EQ(v.KOSTPRISOPPGAVE, QString::fromUtf8(c.gruppe));
        EXPECT_EQ(v.FULLVERDI, c.full);
        EXPECT_EQ(v.IKKENARING, c.ikkeNaring);
        // PRINT_SALDO has no field of its own among the 15, so reading a line leaves it at 0.
        EXPECT_EQ(v.PRINT_SALDO, 0);
    }
}

TEST(VerdierEiendomLinje, EmptyObjectHasFourteenSeparators)
{
    // Empty fields at the end are still written, since a reader counts positions: 14 separators
    // make 15 fields.
    EXPECT_EQ(VE::tilLinje(Verdier2020{}), u("0;0;;;0;0;;;;False;False;False;;0;0"));
}

TEST(VerdierEiendom, IkkeAvskrivbarAndVocabulary)
{
    Verdier2020 v;
    // An object without a depreciation group counts as not depreciable; apart from that only the
    // exact text does, with its capital I.
    EXPECT_TRUE(v.IKKEAVSKRIVBAR());
    v.SALDOGRUPPE = u("Ikke avskrivbar");
    EXPECT_TRUE(v.IKKEAVSKRIVBAR());
    v.SALDOGRUPPE = u("ikke avskrivbar");
    EXPECT_FALSE(v.IKKEAVSKRIVBAR());
    v.SALDOGRUPPE = u("Saldo J");
    EXPECT_FALSE(v.IKKEAVSKRIVBAR());

    EXPECT_EQ(VE::grupper(0).size(), 22);
    // In these samples the numbers keep the categories apart: 15 in category 0, 107 in category 1,
    // 200 in category 2. The whole group text has to match, so "3c) Annet" alone gives -1.
    EXPECT_EQ(VE::postnummer(0, u("3c) Annet avskrivbart anlegg")), 15);
    EXPECT_EQ(VE::postnummer(1, u("8) Fast teknisk utstyr i driftsbygning")), 107);
    EXPECT_EQ(VE::postnummer(2, u("1) Annen fast eiendom (ikke jord/skog) 1")), 200);
    EXPECT_EQ(VE::postnummer(0, u("3c) Annet")), -1);
    // Starts at a value that none of the calls should leave, so the 1 below proves that the call
    // wrote it.
    int valgt = -2;
    EXPECT_EQ(VE::saldogrupper(15, &valgt).size(), 4);
    EXPECT_EQ(valgt, 1);
    EXPECT_EQ(VE::saldogrupper(17, &valgt).at(3), u("Saldo D"));
    EXPECT_EQ(VE::saldogrupper(200, &valgt).size(), 5);
    EXPECT_EQ(valgt, 0);
    // A post without depreciation groups gives an empty list and -1 as the selection, where 0
    // would point at a first entry that doesn't exist.
    EXPECT_TRUE(VE::saldogrupper(16, &valgt).isEmpty());
    EXPECT_EQ(valgt, -1);
}

namespace {

Verdier2020 obj(int type, const char *gruppe, int full, int saldo = 0)
{
    Verdier2020 v;
    v.NARINGSTYPE = type;
    v.KOSTPRISOPPGAVE = QString::fromUtf8(gruppe);
    v.FULLVERDI = full;
    v.SALDOVERDI = saldo;
    return v;
}

using S = VerdierFastEiendomOld;

} // namespace

TEST(VerdierFastEiendomOLD, CountedSlotsOlderTextsAndUnmappedObjects)
{
    // Four objects share the Jord text but there are three slots: the first three get one each and
    // the fourth is added to the last, 100 + 50 = 150. Older wordings land with the newer ones, so
    // both cabins fill the EgenHytte slots and the two water pipes add up to 7 + 8 = 15. The
    // objects worth 999 match no slot: a heading, a typed text and a group from another category.
    QList<Verdier2020> l{
        obj(0, "1a) Jord, grøfter mv", 300, 30),
        obj(0, "1a) Jord, grøfter mv", 200),
        obj(0, "1a) Jord, grøfter mv", 100),
        obj(0, "1a) Jord, grøfter mv", 50, 5),
        obj(1, "4) Hytter mv.", 10),
        obj(1, "4) Utleiehytter mv.", 20),
        obj(0, "3a) Vannledning", 7),
        obj(0, "3a) Fast vannledning til driftsbygninger", 8),
        obj(0, "___ DRIFTSBYGNINGER: ___", 999),
        obj(0, "typed", 999),
        obj(1, "1a) Jord, grøfter mv", 999), // wrong category
    };
    // Only the second water pipe gets a year and a group, to show that adding to a slot already in
    // use still brings these along.
    l[7].BYGGEAAR = u("1995");
    l[7].SALDOGRUPPE = u("Saldo H (>20 år)");
    const S s = S::fraObjekter(l);
    EXPECT_EQ(s[S::Jord1].FULLVERDI, 300);
    EXPECT_EQ(s[S::Jord1].SALDOVERDI, 30);
    EXPECT_EQ(s[S::Jord2].FULLVERDI, 200);
    EXPECT_EQ(s[S::Jord3].FULLVERDI, 150);
    EXPECT_EQ(s[S::Jord3].SALDOVERDI, 5);
    EXPECT_EQ(s[S::EgenHytte1].FULLVERDI, 10);
    EXPECT_EQ(s[S::EgenHytte2].FULLVERDI, 20);
    EXPECT_EQ(s[S::VannDrift].FULLVERDI, 15);
    EXPECT_EQ(s[S::VannDrift].BYGGEAAR, u("1995"));
    // The first pipe has no group and would count as not depreciable alone; the second, with Saldo
    // H, makes the slot depreciable.
    EXPECT_FALSE(s[S::VannDrift].IKKEAVSKRIVBAR);
    EXPECT_TRUE(s[S::Jord1].IKKEAVSKRIVBAR);
    // 64 bits wide, so the sum over the slots can't overflow.
    std::int64_t total = 0;
    for (const auto &slot : s.plasser)
        total += slot.FULLVERDI;
    // The sum over every slot, 695, proves that none of the 999 objects slipped into a slot that
    // isn't checked above.
    EXPECT_EQ(total, 300 + 200 + 150 + 30 + 15);
    EXPECT_EQ(S::navn(S::AnnenSkattepliktigEiend3), u("AnnenSkattepliktigEiend3"));
    EXPECT_EQ(S::navn(S::IkkeAvskivbar), u("IkkeAvskivbar"));
}

TEST(VerdierFastEiendomOLD, SlotNamesAreTheStoredKeys)
{
    // The names are parts of the keys in the central data ("SI.Verdi.Jord1"):
    // stored files depend on every one of them.
    const struct {
        S::Slot slot;
        const char *navn;
    } tabell[] = {
        {S::Jord1, "Jord1"},
        {S::Jord2, "Jord2"},
        {S::Jord3, "Jord3"},
        {S::Melkekvote, "Melkekvote"},
        {S::AnnetP1c, "AnnetP1c"},
        {S::Festeavgift, "Festeavgift"},
        {S::EgenBolig, "EgenBolig"},
        {S::KarBolig, "KarBolig"},
        {S::IkkeAvskivbar, "IkkeAvskivbar"},
        {S::AndreBoliger1, "AndreBoliger1"},
        {S::AndreBoliger2, "AndreBoliger2"},
        {S::AndreBoliger3, "AndreBoliger3"},
        {S::BygningIkkeIBruk, "BygningIkkeIBruk"},
        {S::VannBolig, "VannBolig"},
        {S::AnnetP2g, "AnnetP2g"},
        {S::VannDrift, "VannDrift"},
        {S::NedgravdVanningsanlegg, "NedgravdVanningsanlegg"},
        {S::FasteTeknInst, "FasteTeknInst"},
        {S::Driftsbygninger, "Driftsbygninger"},
        {S::AnnetP4b, "AnnetP4b"},
        {S::AnnetP4c, "AnnetP4c"},
        {S::AnnetP4d, "AnnetP4d"},
        {S::AnnetP4e, "AnnetP4e"},
        {S::Skog1, "Skog1"},
        {S::Skog2, "Skog2"},
        {S::Skog3, "Skog3"},
        {S::FestegrunnSkog, "FestegrunnSkog"},
        {S::SkogAnnetP3, "SkogAnnetP3"},
        {S::EgenHytte1, "EgenHytte1"},
        {S::EgenHytte2, "EgenHytte2"},
        {S::EgenHytte3, "EgenHytte3"},
        {S::Skoghusvar, "Skoghusvar"},
        {S::DriftsbygnSkog, "DriftsbygnSkog"},
        {S::SkogAnnetP7, "SkogAnnetP7"},
        {S::SkogAnnetP8, "SkogAnnetP8"},
        {S::AnnenSkattepliktigEiend1, "AnnenSkattepliktigEiend1"},
        {S::AnnenSkattepliktigEiend2, "AnnenSkattepliktigEiend2"},
        {S::AnnenSkattepliktigEiend3, "AnnenSkattepliktigEiend3"},
    };
    // Ties the table to the enum: a slot added without its name here fails the test.
    ASSERT_EQ(std::size(tabell), size_t(S::SlotCount));
    for (const auto &r : tabell)
        EXPECT_EQ(S::navn(r.slot), QString::fromLatin1(r.navn)) << r.navn;
    // SlotCount is one past the last slot and has no name, so it gives an empty text.
    EXPECT_EQ(S::navn(S::SlotCount), QString());
}

TEST(VerdierFastEiendomOLD, OverflowingSlotRaises)
{
    // Both objects go to the same slot, and 2147483647 + 1 doesn't fit in 32 bits. The sum must
    // raise, since a wrapped value would appear as a large negative amount.
    const QList<Verdier2020> l{obj(0, "2a) Våningshus", INT32_MAX), obj(0, "2a) Våningshus", 1)};
    EXPECT_THROW(S::fraObjekter(l), EIntOverflow);
}
