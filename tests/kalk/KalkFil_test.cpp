// The calculation file, the command line, the form-field map and the file
// watcher, without a window.

#include "FilVakt.h"
#include "KalkFil.h"
#include "KalkFormat.h"
#include "KalkKommandolinje.h"
#include "KalkRapport.h"
#include "Skjemafelter1013.h"
#include "TestSupport.h"
#include "TextFile.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tb::kalk;

namespace {

// A register like a small calculation form, in component order.
struct Skjema {
    KontrollRegister k;
    // Counts runs of the cbNarstaende click handler, so a test can tell whether ticking the box by
    // a load also fires its click.
    int klikk = 0;
    // The order of the add calls matters: the test that compares the whole saved file expects the
    // memos in this order and the other controls in reverse. A control added here can change those
    // expected lists.
    Skjema()
    {
        k.add(Kontrolltype::Memo, QStringLiteral("Memo")).MaxLength = 225;
        k.add(Kontrolltype::NumberEdit, QStringLiteral("edtVerdi"));
        k.add(Kontrolltype::Edit, QStringLiteral("Navn"));
        k.add(Kontrolltype::MaskEdit, QStringLiteral("edtDato"));
        // The reference matters: Items must be set on the control inside the register, and a copy
        // would leave that one without items.
        auto &rg = k.add(Kontrolltype::RadioGroup, QStringLiteral("rgValg"));
        rg.Items = {QStringLiteral("Jord"), QStringLiteral("Skog")};
        auto &cb = k.add(Kontrolltype::ComboBox, QStringLiteral("cmbAar"));
        cb.Items = {QStringLiteral("2024"), QStringLiteral("2025")};
        // The handler holds a pointer to this Skjema, so the struct must not be copied or moved; a
        // copy's click would still count in the original.
        k.add(Kontrolltype::CheckBox, QStringLiteral("cbNarstaende")).OnClick = [this] { ++klikk; };
        k.add(Kontrolltype::SpeedButton, QStringLiteral("sbVis")).Tag = 1;
        k.add(Kontrolltype::SpeedButton, QStringLiteral("sbUtenTag"));
        k.add(Kontrolltype::Memo, QStringLiteral("Merknad"));
        // The label is in the register but gets no line in the saved lists expected below.
        k.add(Kontrolltype::NumberLabel, QStringLiteral("lbSum"));
    }
    // Reads lines as if they had come from a file, without touching the disk. Nothing is reset
    // first, so a test can set values beforehand and see which ones the lines replace.
    void les(const QStringList &lines)
    {
        KalkFil f;
        f.file.lines = lines;
        LesKomponentverdier(k, f.linjer(k));
    }
};

} // namespace

TEST(KalkFil, ValuesAreWrittenAsTheirClassSaysAndReadBack)
{
    Skjema s;
    // The middle line looks like a key on purpose. Memo blocks come first in the file and the
    // first line of a key wins, so a reader that did not skip the block would take 99 instead of
    // 1234.
    s.k[QStringLiteral("Memo")].Lines = {QStringLiteral("Linje en"), QStringLiteral("edtVerdi=99"),
                                         QStringLiteral("Tre")};
    s.k[QStringLiteral("Merknad")].Lines = {QStringLiteral("Merknad")};
    // A value exactly halfway: half to even gives 1234, while rounding halves up would give 1235.
    s.k[QStringLiteral("edtVerdi")].SetVerdi(1234.5L);
    s.k[QStringLiteral("Navn")].SetText(QStringLiteral("Ola Nordmann"));
    s.k[QStringLiteral("rgValg")].ItemIndex = 1;
    s.k[QStringLiteral("cbNarstaende")].SetChecked(true);
    s.k[QStringLiteral("sbVis")].SetChecked(true);
    // Ticked, but without Tag 1 the state is not written, so it reads back as unticked at the end
    // of the test.
    s.k[QStringLiteral("sbUtenTag")].SetChecked(true);

    KalkFil f;
    // The number after a memo's name tells how many lines of text follow: Memo=3 owns the next
    // three, then Merknad=1 owns one. The radio group is saved as the text of its item, the combo
    // box as its index, where -1 means no choice.
    f.fill(s.k, 6);
    // Memo blocks on top (the first memo of the form first), then the
    // controls from the last to the first, KalkyleNr last; an empty edit, a
    // mask edit without text and the speed button without Tag 1 get no line.
    const QStringList expected = {
        QStringLiteral("Memo=3"),      QStringLiteral("Linje en"),          QStringLiteral("edtVerdi=99"),
        QStringLiteral("Tre"),         QStringLiteral("Merknad=1"),         QStringLiteral("Merknad"),
        QStringLiteral("sbVis=True"),  QStringLiteral("cbNarstaende=True"), QStringLiteral("cmbAar=-1"),
        QStringLiteral("rgValg=Skog"), QStringLiteral("Navn=Ola Nordmann"), QStringLiteral("edtVerdi=1234"),
        QStringLiteral("KalkyleNr=6")};
    EXPECT_EQ(f.file.lines, expected);

    // Read back: the memo line "edtVerdi=99" stays memo text, not a key.
    Skjema t;
    // Read into a fresh form, so the values checked below come from the lines and are not left
    // over from s.
    t.les(f.file.lines);
    EXPECT_EQ(t.k[QStringLiteral("edtVerdi")].I(), 1234);
    EXPECT_EQ(t.k[QStringLiteral("Memo")].Lines, s.k[QStringLiteral("Memo")].Lines);
    EXPECT_EQ(t.k[QStringLiteral("Merknad")].Lines, QStringList{QStringLiteral("Merknad")});
    EXPECT_EQ(t.k[QStringLiteral("rgValg")].ItemIndex, 1);
    EXPECT_EQ(t.k[QStringLiteral("cmbAar")].ItemIndex, -1);
    EXPECT_TRUE(t.k[QStringLiteral("cbNarstaende")].Checked());
    EXPECT_EQ(t.klikk, 1); // checked by the load: its click ran
    EXPECT_TRUE(t.k[QStringLiteral("sbVis")].Checked());
    EXPECT_FALSE(t.k[QStringLiteral("sbUtenTag")].Checked());
}

TEST(KalkFil, NumberEditsRoundHalfToEvenAndRefuseOtherTexts)
{
    struct Case {
        long double verdi;
        const char *linje;
    } cases[] = {{2.5L, "2"}, {3.5L, "4"}, {-2.5L, "-2"}, {1234.49L, "1234"}, {-7, "-7"}};
    for (const Case &c : cases) {
        Skjema s;
        s.k[QStringLiteral("edtVerdi")].SetVerdi(c.verdi);
        // The list's contains compares whole lines, so "edtVerdi=2" is not satisfied by a line
        // such as "edtVerdi=24".
        EXPECT_TRUE(SkrivKomponentverdier(s.k).contains(QStringLiteral("edtVerdi=") + QLatin1String(c.linje)))
            << double(c.verdi);
    }
    struct Read {
        const char *linje;
        int verdi;
    } reads[] = {{"edtVerdi=1234", 1234}, {"edtVerdi=1 500 000", 0}, {"edtVerdi=12,5", 0},
                 {"EDTVERDI=-3", -3},     {"edtVerdi=+3", 0},        {"edtVerdi=", 77}};
    for (const Read &r : reads) {
        Skjema s;
        // The 77 set beforehand separates two outcomes: a text that is not a plain whole number,
        // such as "12,5" or "+3", gives 0, while an empty value leaves 77 in place.
        s.k[QStringLiteral("edtVerdi")].SetVerdi(77);
        s.les({QLatin1String(r.linje)});
        EXPECT_EQ(s.k[QStringLiteral("edtVerdi")].I(), r.verdi) << r.linje;
    }
}

TEST(KalkFil, ReadingFollowsTheRulesOfEachClass)
{
    Skjema s;
    s.k[QStringLiteral("Navn")].SetText(QStringLiteral("Designet"));
    s.k[QStringLiteral("cbNarstaende")].SetChecked(true);
    // Both the key "navn" and the item "skog" differ in case from the form. rgValg comes twice:
    // skog gives index 1, and the later Jord would have given 0.
    s.les({QStringLiteral("navn="), QStringLiteral("rgValg=skog"), QStringLiteral("cmbAar=x"),
           QStringLiteral("cbNarstaende=Ja"), QStringLiteral("rgValg=Jord")});
    EXPECT_EQ(s.k[QStringLiteral("Navn")].Text(), QStringLiteral("Designet")); // empty value: unchanged
    EXPECT_EQ(s.k[QStringLiteral("rgValg")].ItemIndex, 1);                     // first line wins, any case
    // A combo value that is no number reads as index 0, not as -1.
    EXPECT_EQ(s.k[QStringLiteral("cmbAar")].ItemIndex, 0);
    // The box was ticked before the read, so this shows that "Ja" was applied as false and not
    // just skipped.
    EXPECT_FALSE(s.k[QStringLiteral("cbNarstaende")].Checked());

    Skjema t;
    t.les({QStringLiteral("cbNarstaende=true"), QStringLiteral("rgValg=Fjell")});
    EXPECT_TRUE(t.k[QStringLiteral("cbNarstaende")].Checked());
    EXPECT_EQ(t.k[QStringLiteral("rgValg")].ItemIndex, -1);
}

TEST(KalkFil, ARadioGroupValueThatIsNoItemIsKeptUntilAnItemIsChosen)
{
    Skjema s;
    // Fjell is not among the items, so no button is selected, but the text is remembered and
    // written again as long as ItemIndex stays -1.
    s.les({QStringLiteral("rgValg=Fjell")});
    ASSERT_EQ(s.k[QStringLiteral("rgValg")].ItemIndex, -1);
    // Saved and read twice without a touch: the file's value each time.
    for (int gang = 0; gang < 2; ++gang) {
        const QStringList lagret = SkrivKomponentverdier(s.k);
        EXPECT_TRUE(lagret.contains(QStringLiteral("rgValg=Fjell"))) << gang;
        Skjema t;
        t.k[QStringLiteral("rgValg")].ItemIndex = 0; // the design's default
        // The unknown value must also clear a preselected item. If index 0 stayed, the next save
        // would write Jord over Fjell.
        t.les(lagret);
        EXPECT_EQ(t.k[QStringLiteral("rgValg")].ItemIndex, -1);
        s.les(lagret);
    }
    s.k[QStringLiteral("rgValg")].ItemIndex = 0; // the user chooses
    EXPECT_TRUE(SkrivKomponentverdier(s.k).contains(QStringLiteral("rgValg=Jord")));
    // A value that is an item must drop the remembered text. With the choice then cleared, no
    // rgValg line may be written; if Fjell were still remembered, it would come back here.
    s.les({QStringLiteral("rgValg=Skog")});
    s.k[QStringLiteral("rgValg")].ItemIndex = -1;
    // Joined to one string so that contains looks for a part of the text. On the list it would
    // look for a line that is exactly "rgValg" and never find one.
    EXPECT_FALSE(SkrivKomponentverdier(s.k).join(QLatin1Char(' ')).contains(QStringLiteral("rgValg")));
}

TEST(KalkFil, DamagedMemoBlocksLeaveTheMemoAndTheKeysAlone)
{
    Skjema s;
    // Text put in beforehand tells an untouched memo from one that was emptied.
    s.k[QStringLiteral("Memo")].Lines = {QStringLiteral("uendret")};
    // A count beyond the end, then a count that is no number.
    s.les({QStringLiteral("Memo=5"), QStringLiteral("Navn=Kari")});
    EXPECT_EQ(s.k[QStringLiteral("Memo")].Lines, QStringList{QStringLiteral("uendret")});
    EXPECT_EQ(s.k[QStringLiteral("Navn")].Text(), QStringLiteral("Kari"));
    // Merknad=0 is a valid block with no text lines, so the Navn line right after it is a key
    // again.
    s.les({QStringLiteral("Memo=tre"), QStringLiteral("Merknad=0"), QStringLiteral("Navn=Per")});
    EXPECT_EQ(s.k[QStringLiteral("Memo")].Lines, QStringList{QStringLiteral("uendret")});
    EXPECT_TRUE(s.k[QStringLiteral("Merknad")].Lines.isEmpty());
    EXPECT_EQ(s.k[QStringLiteral("Navn")].Text(), QStringLiteral("Per"));
}

TEST(KalkFil, FileRoundTripIsByteForByteAndKeepsTheCaseName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kalk7.txt"));
    // As the main program writes it: its keys and the case name, Windows-1252.
    QByteArray main = "Tunbytte=S\xf8ren \xc5sen\r\nNavn=Bj\xf8rn\r\nUkjent=1\r\nKalkyleNr=7\r\n";
    ASSERT_TRUE(tb::saveBytes(path, main));
    EXPECT_EQ(HentKalkyleNr(path), 7);

    Skjema s;
    KalkFil f;
    ASSERT_TRUE(f.load(path));
    LesKomponentverdier(s.k, f.linjer(s.k));
    EXPECT_EQ(s.k[QStringLiteral("Navn")].Text(), QStringLiteral("Bj\u00f8rn"));
    // The same KalkFil must go through load, linjer, fill and save: fill builds the lines anew
    // from the controls, but the case name and the encoding come from what was loaded.
    f.fill(s.k, 7);
    ASSERT_TRUE(f.save(path));
    const QByteArray first = tb::test::readBytes(path);
    // The first save is not the same as the input: Ukjent is gone because no control has that
    // name, while Tunbytte is kept and placed just above KalkyleNr. Untouched controls such as
    // edtVerdi get their lines too. From here on a load and save changes nothing.
    EXPECT_EQ(first, QByteArray("Memo=0\r\nMerknad=0\r\nsbVis=False\r\ncbNarstaende=False\r\ncmbAar=-1\r\n"
                                "Navn=Bj\xf8rn\r\nedtVerdi=0\r\nTunbytte=S\xf8ren \xc5sen\r\nKalkyleNr=7\r\n"));

    // Loaded and saved untouched: the same bytes.
    Skjema t;
    KalkFil g;
    ASSERT_TRUE(g.load(path));
    LesKomponentverdier(t.k, g.linjer(t.k));
    g.fill(t.k, 7);
    ASSERT_TRUE(g.save(path));
    EXPECT_EQ(tb::test::readBytes(path), first);

    // A file read with a byte-order mark is written back with it.
    ASSERT_TRUE(tb::saveBytes(path, "\xef\xbb\xbfNavn=\xc3\x98ystein\r\nKalkyleNr=7\r\n"));
    KalkFil h;
    ASSERT_TRUE(h.load(path));
    // t still holds Bjørn from the read above, so the name checked below must come from this file.
    LesKomponentverdier(t.k, h.linjer(t.k));
    h.fill(t.k, 7);
    ASSERT_TRUE(h.save(path));
    EXPECT_TRUE(tb::test::readBytes(path).startsWith("\xef\xbb\xbf"));
    // \xc3\x98 is Ø as two bytes in UTF-8. In Windows-1252 it would be the single byte \xd8, so
    // the text must keep the encoding that the mark announces.
    EXPECT_TRUE(tb::test::readBytes(path).contains("Navn=\xc3\x98ystein\r\n"));
}

TEST(KalkFil, NumberAndFolders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kalk6.txt"));
    // 0 stands for no number: a missing file, a missing key and a value that is not plain digits,
    // even one with a leading blank, all give it.
    EXPECT_EQ(HentKalkyleNr(path), 0);
    for (const char *body : {"Navn=x\r\n", "KalkyleNr=sju\r\n", "KalkyleNr= 7\r\n"}) {
        ASSERT_TRUE(tb::saveBytes(path, body));
        EXPECT_EQ(HentKalkyleNr(path), 0) << body;
    }
    ASSERT_TRUE(tb::saveBytes(path, "kalkylenr=11\r\n"));
    EXPECT_EQ(HentKalkyleNr(path), 11);
    // Goes up two levels, dropping the file name and the Kalkyler folder, and keeps the closing
    // slash. Backslashes come back as slashes, as the next check shows.
    EXPECT_EQ(OverordnetKatalog(QStringLiteral("/data/Tunbytte0007/Kalkyler/Kalk7.txt")),
              QStringLiteral("/data/Tunbytte0007/"));
    EXPECT_EQ(OverordnetKatalog(QStringLiteral("C:\\Data\\Tunbytte0007\\Kalkyler\\Kalk7.txt")),
              QStringLiteral("C:/Data/Tunbytte0007/"));
}

TEST(KalkKommandolinje, ArgumentsAreJoinedAndSplitAtTheNameMark)
{
    struct Case {
        QStringList args;
        bool standalone;
        QString fil, navn;
        int nr;
    } cases[] = {
        {{}, true, {}, {}, 0},
        {{QStringLiteral("<Fil>/data/Tunbytte0012/Kalkyler/Kalk7.txt<Navn>Ola")},
         false,
         QStringLiteral("/data/Tunbytte0012/Kalkyler/Kalk7.txt"),
         QStringLiteral("Ola"),
         7},
        // The system splits the unquoted text at blanks; runs of blanks become one.
        {{QStringLiteral("<Fil>/mine"), QStringLiteral("data/Tunbytte0012/Kalkyler/Kalk11.txt<Navn>Ola"),
          QStringLiteral("Nordmann")},
         false,
         QStringLiteral("/mine data/Tunbytte0012/Kalkyler/Kalk11.txt"),
         QStringLiteral("Ola Nordmann"),
         11},
        {{QStringLiteral("<Fil>/d/Kalkyler/Kalk6.txt<Navn>")}, false, QStringLiteral("/d/Kalkyler/Kalk6.txt"), {}, 6},
        {{QStringLiteral("<Fil>/d/Kalkyler/Kalk7_v2.txt<Navn>Gard")},
         false,
         QStringLiteral("/d/Kalkyler/Kalk7_v2.txt"),
         QStringLiteral("Gard"),
         7},
        {{QStringLiteral("<Fil>/d/Kalkyler/Kalk10.txt<Navn>Gard")},
         false,
         QStringLiteral("/d/Kalkyler/Kalk10.txt"),
         QStringLiteral("Gard"),
         10},
        {{QStringLiteral("/d/Kalkyler/Kalk7.txt")}, false, {}, {}, 0},
        {{QStringLiteral("<F><Navn>Gard")}, false, {}, QStringLiteral("Gard"), 0},
    };
    // A first argument without the file mark still means not standalone, but gives no file and no
    // name. The file number is read from the name after the last folder, so Tunbytte0012 does not
    // disturb it, and it stops at the first character that is no digit: Kalk7_v2 gives 7.
    for (const Case &c : cases) {
        const KalkKommandolinje k = lesKommandolinje(c.args);
        EXPECT_EQ(k.standalone, c.standalone) << c.args.join('|').toStdString();
        EXPECT_EQ(k.fil, c.fil) << c.args.join('|').toStdString();
        EXPECT_EQ(k.navn, c.navn) << c.args.join('|').toStdString();
        EXPECT_EQ(kalkNrFraFilnavn(k.fil), c.nr) << c.args.join('|').toStdString();
    }
    EXPECT_EQ(kalkNrFraFilnavn(QStringLiteral("C:\\T\\Kalkyler\\Kalk9.TXT")), 9);
    // Only the file name is removed here and the backslashes stay, unlike in OverordnetKatalog.
    EXPECT_EQ(filKatalog(QStringLiteral("C:\\T\\Kalkyler\\Kalk9.txt")), QStringLiteral("C:\\T\\Kalkyler\\"));
    // Gives the size of a negative number and 0 for the rest.
    EXPECT_EQ(IfNegative(-5), 5);
    EXPECT_EQ(IfNegative(0), 0);
    EXPECT_EQ(IfNegative(3), 0);
    EXPECT_EQ(IntToDouble(2147483647), 2147483647.0);
}

TEST(KalkRapportTekst, AlignmentAndLength)
{
    // A lone zero is shown as an empty column of full width.
    EXPECT_EQ(HoyrejusterTekst(QStringLiteral("0"), 5), QStringLiteral("     "));
    EXPECT_EQ(HoyrejusterTekst(QStringLiteral("12"), 5), QStringLiteral("   12"));
    // Old leading blanks are removed before aligning: the number has nine characters with its
    // no-break spaces, so width 10 leaves one blank.
    EXPECT_EQ(HoyrejusterTekst(QStringLiteral("    1\u00a0234\u00a0567"), 10), QStringLiteral(" 1\u00a0234\u00a0567"));
    // A text that is too long loses its front, so a column too narrow for its number shows only
    // the last digits.
    EXPECT_EQ(HoyrejusterTekst(QStringLiteral("123456"), 3), QStringLiteral("456"));
    // Length 0 means no fitting at all, not an empty text.
    EXPECT_EQ(TilpassLengde(QStringLiteral("abc"), 0), QStringLiteral("abc"));
    EXPECT_EQ(TilpassLengde(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(TilpassLengde(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
}

TEST(Skjemafelter1013, TheMapHasItsPairsAndComparesExactly)
{
    const auto par = Skjemafelter1013Par();
    const auto &map = Dictionary1013();
    EXPECT_EQ(par.size(), 480);
    // Equal sizes of list and map show that no control name occurs twice, since the map would
    // merge them. The set below shows the same for the field names. A new pair changes all three
    // counts.
    EXPECT_EQ(map.size(), 480);
    QSet<QString> felt;
    for (const auto &p : par)
        felt.insert(p.second);
    EXPECT_EQ(felt.size(), 480);
    struct Case {
        const char *kontroll, *felt;
    } cases[] = {{"IIIA10", "orid_13403_1"},       {"IIIA15", "orid_13418_1"},
                 {"Va9", "orid_13459_1"},          {"Va32", "orid_13459_24"},
                 {"orid_35586_1", "orid_35586_1"}, {"Memo", "orid_13535_1"},
                 {"cbNarstaende", "orid_35584_1"}, {"IIIA44_VerdiFordeltUten", "orid_13417_1"},
                 {"IV4", "orid_30787_0"},          {"Vb11", "orid_15887_1"},
                 {"VIIIB05", "orid_13527_5"}};
    for (const Case &c : cases)
        EXPECT_EQ(map.value(QLatin1String(c.kontroll)), QLatin1String(c.felt)) << c.kontroll;
    // Control names must match in case here, unlike the keys in the calculation file.
    EXPECT_FALSE(map.contains(QStringLiteral("memo")));
    EXPECT_FALSE(map.contains(QStringLiteral("iiia10")));
}

TEST(FilVakt, DatesHaveTwoSecondsAndOnlyALaterDateCounts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kalk7.txt"));
    EXPECT_FALSE(FilDato(path).isValid());
    int endret = 0;
    FilVakt vakt(path, [&] { ++endret; });
    // The timer is only checked for its interval; the test calls sjekk itself and needs no event
    // loop or waiting.
    EXPECT_EQ(vakt.timer().interval(), 2000);
    EXPECT_FALSE(vakt.sjekk()); // missing

    // Sets the file's modification time to s seconds plus ms. It must run after saveBytes, since
    // writing the file sets the time to now.
    auto settTid = [&](qint64 s, int ms) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::fromMSecsSinceEpoch(s * 1000 + ms, Qt::UTC), QFileDevice::FileModificationTime));
    };
    ASSERT_TRUE(tb::saveBytes(path, "KalkyleNr=7\r\n"));
    settTid(1741180050, 0);
    EXPECT_EQ(FilDato(path).toSecsSinceEpoch(), 1741180050);
    // Takes the file's present date as already read, so the sjekk below does not report it.
    vakt.merkLest();
    EXPECT_FALSE(vakt.sjekk());
    // Within the same two seconds: no change seen.
    settTid(1741180051, 900);
    EXPECT_EQ(FilDato(path).toSecsSinceEpoch(), 1741180050);
    EXPECT_FALSE(vakt.sjekk());
    settTid(1741180052, 0);
    EXPECT_TRUE(vakt.sjekk());
    EXPECT_EQ(endret, 1);
    // sjekk notes the date it reports, so one change calls the handler once.
    EXPECT_FALSE(vakt.sjekk());
    // An older date (a file put back) is no change either.
    settTid(1741180040, 0);
    EXPECT_FALSE(vakt.sjekk());
}

TEST(KalkFormat, FixedAndThousandsFormats)
{
    struct Case {
        double v;
        const char16_t *f, *n0;
    } cases[] = {{0, u"0,00", u"0"},
                 {1234567.5, u"1234567,50", u"1\u00a0234\u00a0568"},
                 {-1234.125, u"-1234,13", u"-1\u00a0234"},
                 {0.005, u"0,01", u"0"},
                 {2.5, u"2,50", u"3"},
                 {IntToDouble(-2147483647), u"-2147483647,00", u"-2\u00a0147\u00a0483\u00a0647"}};
    // Halves go away from zero: -1234.125 becomes -1234,13 and 2.5 becomes 3, while a NumberEdit
    // saves 2.5 as 2. Only FormatN0 groups the thousands, with no-break spaces.
    for (const Case &c : cases) {
        EXPECT_EQ(FormatF(c.v), QString::fromUtf16(c.f)) << c.v;
        EXPECT_EQ(FormatN0(c.v), QString::fromUtf16(c.n0)) << c.v;
    }
}
