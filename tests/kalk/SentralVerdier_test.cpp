// The taxable-gain form's exchange of property value objects with the case's
// file, without a window: loading, sorting, improvement costs both ways, the
// older post texts, escaping, and when the file is written or loaded again.

#include "FilVakt.h"
#include "Optimalisering2020Kontroller.h"
#include "SentralVerdier.h"
#include "TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tb::kalk;
using tb::Verdier2020;

namespace {

// Reads up to the terminating zero, so a literal with an embedded zero would be cut there.
QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

const QString Jord = u(u"1a) Jord, gr\u00f8fter mv");

class SentralVerdierTest : public ::testing::Test {
protected:
    // The controls must be registered before settPak or pak looks one up by name. The temporary
    // folder is new for each test, so no property file exists until skriv makes one.
    void SetUp() override
    {
        leggTilOptimalisering2020Kontroller(k);
        v.settMappe(tmp.path());
    }
    QString fil() const { return tmp.filePath(QStringLiteral("SentralVerdierEiendom.csv")); }
    // A failed ASSERT in this helper ends the helper only, not the calling test, which would then
    // go on with the old file or none.
    void skriv(const QStringList &linjer) { ASSERT_TRUE(tb::TextFile::writeLines(fil(), linjer)); }
    QStringList les() const { return tb::TextFile::readLines(fil()); }
    // One line in the main program's format.
    static QString linje(int id, int type, const QString &post, const QString &beskr, int full, int pak = 0)
    {
        // Gives 15 fields: the full value is the 5th and the improvement cost the 14th. Post and
        // description go in through one arg call, so a "%" followed by a digit in the post is not
        // taken for a placeholder. A ";" is put in raw, which the test of shifted lines relies on.
        return QStringLiteral("%1;%2;%3;%4;%5;100;;1990;;False;False;False;;%6;0")
            .arg(id)
            .arg(type)
            .arg(post, beskr)
            .arg(full)
            .arg(pak);
    }
    int pak(const char *rad) const { return k[QStringLiteral("edtPakostninger") + QLatin1String(rad)].I(); }
    void settPak(const char *rad, int verdi)
    {
        k[QStringLiteral("edtPakostninger") + QLatin1String(rad)].SetVerdi(verdi);
    }
    // A load as the form does it: load, lines, write.
    void last()
    {
        // Les comes first because it settles which side supplies the improvement costs, the file's
        // objects or the form. The lines must then be built before Lagre can write them. Results
        // are ignored here, so tests that care about a refusal call the steps themselves.
        v.Les(k);
        v.ByggSentralVerdiListe(k);
        v.Lagre(k);
    }

    QTemporaryDir tmp;
    KontrollRegister k;
    SentralVerdier v;
};

} // namespace

TEST(SentralVerdierSortering, KindThenPostThenLargerValueFirst)
{
    QList<Verdier2020> l;
    auto obj = [&](int id, int type, const QString &post, int full) {
        Verdier2020 o;
        o.ID = id;
        o.NARINGSTYPE = type;
        o.KOSTPRISOPPGAVE = post;
        o.FULLVERDI = full;
        l << o;
    };
    obj(1, 2, QStringLiteral("1) Annen fast eiendom (ikke jord/skog) 1"), 5);
    obj(2, 0, QStringLiteral("2b) K\u00e5rbolig"), 10);
    obj(3, 0, Jord, 100);
    obj(4, 1, QStringLiteral("1) Skog og grunn"), 7);
    obj(5, 0, Jord, 300);
    obj(6, 0, QStringLiteral("1b) Melkekvote"), 1);
    SorterVerdier(l);
    QList<int> ids;
    for (const auto &o : l)
        ids << o.ID;
    // Kind 0 comes first: the two Jord objects by value (300 before 100, so 5, 3), then 1b (6) and
    // 2b (2). Kinds 1 and 2 follow with 4 and 1, although object 4 has the larger value of those
    // two only by chance.
    EXPECT_EQ(ids, (QList<int>{5, 3, 6, 2, 4, 1}));
}

TEST(SentralVerdierPoster, OlderPostTextsMeetTheirCurrentPost)
{
    // The kind is part of the lookup, since one text can mean different posts: "3) Annet" becomes
    // a forestry post for kind 1 and the third other property for kind 2. A text with no match for
    // its kind comes back unchanged.
    struct Fall {
        int type;
        const char16_t *tekst;
        const char16_t *post;
    } fall[] = {
        {0, u"4a) Husdyrbygg", u"4a) Husdyrbygg (over 20 \u00e5r)"},
        {0, u"3a) Vannledning", u"3a) Fast vannledning til driftsbygninger"},
        {0, u"4b) Annet", u"4b) Driftsbygning 1"},
        {1, u"6) Driftsbygning", u"6) Driftsbygning 1"},
        {1, u"4) Hytter mv.", u"4) Utleiehytter mv."},
        {1, u"3) Annet", u"3) Annet anlegg ifm skogbruk"},
        {2, u"1) Annet", u"1) Annen fast eiendom (ikke jord/skog) 1"},
        {2, u"3) Annet", u"3) Annen fast eiendom (ikke jord/skog) 3"},
        {0, u"2a) V\u00e5ningshus", u"2a) V\u00e5ningshus"},
        {0, u"9z) Ukjent", u"9z) Ukjent"},
        {1, u"4a) Husdyrbygg", u"4a) Husdyrbygg"}, // another kind's older text stays
    };
    for (const Fall &f : fall) {
        Verdier2020 o;
        o.NARINGSTYPE = f.type;
        o.KOSTPRISOPPGAVE = u(f.tekst);
        EXPECT_EQ(postAv(o), u(f.post)) << o.KOSTPRISOPPGAVE.toStdString();
    }
}

TEST_F(SentralVerdierTest, ObjectsImprovementCostsFillTheRowsThirdRowCollects)
{
    // Four Jord objects compete for three rows, and the last three objects use older post texts,
    // so a row is filled only if the text is translated first.
    skriv({linje(1, 0, Jord, "a", 400, 10), linje(2, 0, Jord, "b", 300, 20), linje(3, 0, Jord, "c", 200, 30),
           linje(4, 0, Jord, "d", 100, 40), linje(5, 1, "4) Hytter mv.", "hytte", 50, 7),
           linje(6, 2, "1) Annet", "verksted", 50, 8), linje(7, 0, "4a) Husdyrbygg", "fjos", 60, 9)});
    settPak("Skog1", 999); // replaced: the objects hold improvement costs
    ASSERT_TRUE(v.Les(k));
    EXPECT_EQ(v.FAntEiendommer, 7);
    EXPECT_EQ(pak("Jord1"), 10);
    EXPECT_EQ(pak("Jord2"), 20);
    // The objects worth 400 and 300 take rows 1 and 2. Those worth 200 and 100 share row 3, which
    // shows 30 + 40 = 70.
    EXPECT_EQ(pak("Jord3"), 70);
    EXPECT_EQ(pak("EgenHytte1"), 7);
    EXPECT_EQ(pak("AnnenSkattepliktigEiend1"), 8);
    EXPECT_EQ(pak("Driftsbygninger"), 9);
    EXPECT_EQ(pak("Skog1"), 0);
}

TEST_F(SentralVerdierTest, FormsImprovementCostsGoIntoObjectsThatHaveNone)
{
    // Neither object holds an improvement cost, and this is what makes Les take the amounts from
    // the form instead of clearing them.
    skriv({linje(1, 0, Jord, "a", 400), linje(2, 0, Jord, "b", 300)});
    settPak("Jord2", 5000);
    last();
    // Row 2 belongs to the second largest Jord object, index 1 in the sorted list. The file's
    // lines follow the same order, so its second line must hold the amount too.
    EXPECT_EQ(v.FVerdierList[1].PAAKAASTNING, 5000);
    EXPECT_EQ(tb::VerdierEiendom::fraLinje(les().value(1)).PAAKAASTNING, 5000);
    EXPECT_EQ(les().size(), 2);
}

TEST_F(SentralVerdierTest, ClearingAnImprovementCostReachesTheFile)
{
    // The forest object's 800 matters: after Jord1 is cleared, one object still holds a cost. The
    // file therefore remains the source at the next load, and the 123 typed below is replaced by 0
    // rather than copied into the object.
    skriv({linje(1, 0, Jord, "a", 400, 5000), linje(2, 1, "1) Skog og grunn", "teig", 300, 800)});
    last();
    ASSERT_EQ(pak("Jord1"), 5000);
    settPak("Jord1", 0);
    // Moves the form's amounts into the objects. Without it the lines would be built from the old
    // 5000 and the clearing would be lost.
    v.OverforPakostninger(k);
    v.ByggSentralVerdiListe(k);
    ASSERT_TRUE(v.Lagre(k));
    EXPECT_EQ(tb::VerdierEiendom::fraLinje(les().value(0)).PAAKAASTNING, 0);
    // A reload shows 0, and the other row kept its amount.
    settPak("Jord1", 123);
    last();
    EXPECT_EQ(pak("Jord1"), 0);
    EXPECT_EQ(pak("Skog1"), 800);
}

TEST_F(SentralVerdierTest, TypingIntoTheThirdRowComesBackAsTyped)
{
    skriv({linje(1, 0, Jord, "a", 400, 10), linje(2, 0, Jord, "b", 300, 20), linje(3, 0, Jord, "c", 200, 30),
           linje(4, 0, Jord, "d", 100, 40)});
    last();
    ASSERT_EQ(pak("Jord3"), 70);
    settPak("Jord3", 100);
    // Row 3 stands for two objects holding 30 and 40. The new 100 has to replace their sum; adding
    // it to one of them would show more than was typed after the reload.
    v.OverforPakostninger(k);
    v.ByggSentralVerdiListe(k);
    v.Lagre(k);
    last();
    EXPECT_EQ(pak("Jord1"), 10);
    EXPECT_EQ(pak("Jord2"), 20);
    EXPECT_EQ(pak("Jord3"), 100);
    // Entering it twice leaves the last amount, not the sum.
    settPak("Jord3", 60);
    v.OverforPakostninger(k);
    settPak("Jord3", 50);
    // This second transfer runs with no load in between, so it meets objects already changed by
    // the 60 and must still end at 50.
    v.OverforPakostninger(k);
    v.ByggSentralVerdiListe(k);
    v.Lagre(k);
    last();
    EXPECT_EQ(pak("Jord3"), 50);
    // A change to another row leaves the third row's objects as they are.
    settPak("Jord1", 11);
    v.OverforPakostninger(k);
    // The split shows where a typed total goes: the first object of the row takes all 50 and the
    // next gets 0. Since the row's total still matches its objects, changing Jord1 to 11 moves
    // nothing here.
    EXPECT_EQ(v.FVerdierList[2].PAAKAASTNING, 50);
    EXPECT_EQ(v.FVerdierList[3].PAAKAASTNING, 0);
}

TEST_F(SentralVerdierTest, ASemicolonInATextSurvivesAWriteBack)
{
    Verdier2020 o;
    o.ID = 3;
    o.KOSTPRISOPPGAVE = Jord;
    o.BESKRIVELSE = QStringLiteral("Teig 4; nord for tunet");
    o.FULLVERDI = 250000;
    o.SALDOVERDI = 40000;
    o.BYGGEAAR = QStringLiteral("1987");
    o.PAAKAASTNING = 1500;
    // tilLinje has to write the description so that fraLinje can read its ";" back as text. The
    // helper linje would instead produce a shifted line.
    skriv({tb::VerdierEiendom::tilLinje(o)});
    last();
    ASSERT_EQ(v.FVerdierList.size(), 1);
    EXPECT_EQ(v.FVerdierList[0].BESKRIVELSE, o.BESKRIVELSE);
    EXPECT_EQ(v.FVerdierList[0].FULLVERDI, 250000);
    EXPECT_EQ(v.FVerdierList[0].PAAKAASTNING, 1500);
    // A changed gain makes the new line differ from the file; with equal data Lagre would return
    // false and the write would not be tested.
    v.FVerdierList[0].GEVINST = 12345;
    v.ByggSentralVerdiListe(k);
    ASSERT_TRUE(v.Lagre(k));
    const Verdier2020 tilbake = tb::VerdierEiendom::fraLinje(les().value(0));
    EXPECT_EQ(tilbake.BESKRIVELSE, o.BESKRIVELSE);
    EXPECT_EQ(tilbake.SALDOVERDI, 40000);
    EXPECT_EQ(tilbake.GEVINST, 12345);
}

// A line an older version wrote with a ";" in its description: its shifted
// values never reach the calculation, the user is told once, and the file
// is not written over.
TEST_F(SentralVerdierTest, AShiftedLineIsToldAndNeverComputedWith)
{
    // The extra ";" turns 15 fields into 16. " tilbygg" lands where the full value belongs, and
    // 1500000 and 7000 each move one place to the right.
    const QString skadet = linje(2, 0, u(u"2a) V\u00e5ningshus"), QStringLiteral("Hus; tilbygg"), 1500000, 7000);
    skriv({linje(1, 0, Jord, QStringLiteral("Innmark"), 850000), skadet});
    const QStringList for_ = les();
    v.Les(k);
    // Only the intact line becomes an object, so the housing row below stays at 0.
    ASSERT_EQ(v.FVerdierList.size(), 1);
    EXPECT_EQ(v.FVerdierList[0].ID, 1);
    EXPECT_EQ(pak("EgenBolig"), 0);
    const QString melding = v.NySkadeMelding();
    // The line number counts from 1, and the message quotes the raw line so that the user can find
    // and correct it.
    EXPECT_TRUE(melding.contains(QStringLiteral("Linje 2: ") + skadet)) << melding.toStdString();
    EXPECT_TRUE(v.NySkadeMelding().isEmpty()); // told once
    v.FVerdierList[0].GEVINST = 123;
    v.ByggSentralVerdiListe(k);
    // The gain was changed, so there is something to write, but a file built from the list would
    // lose the damaged line. Having shown the message does not lift this block.
    EXPECT_FALSE(v.Lagre(k));
    EXPECT_EQ(les(), for_);
}

TEST_F(SentralVerdierTest, ShortLinesAndBooleansAreWrittenWhole)
{
    // Only 10 fields are given. The missing ones are filled out to 15, with False for booleans, 0
    // for numbers and empty text, and TRUE is rewritten as True.
    skriv({QStringLiteral("7;0;2b) K\u00e5rbolig;Kårbolig;900000;200000;Saldo H;1975;;TRUE")});
    last();
    EXPECT_EQ(les(),
              QStringList{u(u"7;0;2b) K\u00e5rbolig;K\u00e5rbolig;900000;200000;Saldo H;1975;;True;False;False;;0;0")});
}

TEST_F(SentralVerdierTest, AMissingOrEmptyFileIsNeverWritten)
{
    EXPECT_FALSE(v.Les(k));
    // -1 means no file was found, while an existing file without lines gives 0 and a successful
    // load.
    EXPECT_EQ(v.FAntEiendommer, -1);
    v.ByggSentralVerdiListe(k);
    EXPECT_FALSE(v.Lagre(k));
    EXPECT_FALSE(QFile::exists(fil()));
    EXPECT_FALSE(v.MaLesesPaNytt());

    skriv({});
    EXPECT_TRUE(v.Les(k));
    EXPECT_EQ(v.FAntEiendommer, 0);
    EXPECT_TRUE(v.FVerdierList.isEmpty());
    // Adds an object so that there is content to write; the empty file must still be left at 0
    // bytes.
    v.FVerdierList << Verdier2020{};
    v.ByggSentralVerdiListe(k);
    EXPECT_FALSE(v.Lagre(k));
    EXPECT_EQ(QFile(fil()).size(), 0);
}

TEST_F(SentralVerdierTest, UnchangedDataIsNotWrittenBack)
{
    skriv({linje(1, 0, Jord, "a", 400, 10)});
    last(); // normalised once
    const QDateTime etter = QFileInfo(fil()).lastModified();
    QFile f(fil());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime gammel = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // With the date set an hour back, even a rewrite of identical content would show as a new
    // date. The comparison below uses whole seconds, as file systems differ in how finely they
    // store times.
    ASSERT_TRUE(f.setFileTime(gammel, QFileDevice::FileModificationTime));
    f.close();
    Q_UNUSED(etter);
    last();
    v.ByggSentralVerdiListe(k);
    EXPECT_FALSE(v.Lagre(k));
    EXPECT_EQ(QFileInfo(fil()).lastModified().toSecsSinceEpoch(), gammel.toSecsSinceEpoch());
}

TEST_F(SentralVerdierTest, AChangeInTheSameTwoSecondsIsLoadedNotOverwritten)
{
    skriv({linje(1, 0, Jord, "a", 400, 10), linje(2, 0, Jord, "b", 300, 0)});
    last();
    // Kalk's own write: no reload.
    EXPECT_FALSE(v.MaLesesPaNytt());
    const QDateTime vaar = QFileInfo(fil()).lastModified().toUTC();

    // The main program writes within the same 2-second step: a new value.
    skriv({linje(1, 0, Jord, "a", 555, 10), linje(2, 0, Jord, "b", 300, 0)});
    QFile f(fil());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 s = vaar.toSecsSinceEpoch();
    // Rounds down to the even second and adds 1.5 s, which stays within the same step. For s =
    // 1000 or 1001 the result is 1001.5, inside the step from 1000 to 1002.
    const QDateTime sammeSteg = QDateTime::fromMSecsSinceEpoch((s - s % 2) * 1000 + 1500, Qt::UTC);
    ASSERT_TRUE(f.setFileTime(sammeSteg, QFileDevice::FileModificationTime));
    f.close();
    // Confirms the setup: the date equals the remembered one, so the change must be noticed by
    // something other than the date.
    ASSERT_EQ(FilDato(fil()), v.FLastFileDateSentraleData);

    // A pass with its own gains does not write over it, and the check sees it.
    v.FVerdierList[0].GEVINST = 777;
    v.ByggSentralVerdiListe(k);
    // The refused write keeps the main program's 555 at the price of this pass's gain of 777. The
    // need to reload then stands until the next load.
    EXPECT_FALSE(v.Lagre(k));
    EXPECT_EQ(tb::VerdierEiendom::fraLinje(les().value(0)).FULLVERDI, 555);
    EXPECT_TRUE(v.MaLesesPaNytt());
    last();
    EXPECT_EQ(v.FVerdierList[0].FULLVERDI, 555);
    EXPECT_FALSE(v.MaLesesPaNytt());

    // A later date is loaded as always.
    skriv({linje(1, 0, Jord, "a", 600, 10), linje(2, 0, Jord, "b", 300, 0)});
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Ten seconds ahead is sure to fall in a later step, without the test having to wait.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(10), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_TRUE(v.MaLesesPaNytt());
}
