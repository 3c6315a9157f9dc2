/*
 * Checks how balance files from two accounting programs, Agro and Duett, become post values and
 * saved files in a case folder. The tests follow the data upwards: first the table that maps
 * account and department to a post, then the parsing and display of amounts, then whole files read
 * into balance lines, records and sorted values, and last the import that writes to disk. The
 * first layers need only strings and the fixture files. The import tests each get their own
 * temporary case folder, and compare what was written both as raw bytes and as read back through
 * the import class.
 */
#include "RegnskapImport.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tb;

// GoogleTest finds this overload through the namespace of QString, so it has to stay in the global
// namespace. Moved into the unnamed namespace below, it would no longer be picked up and failed
// comparisons would print strings in a less readable form.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString fixture(const QString &name)
{
    return test::sourceDir() + QStringLiteral("/tests/casedata/fixtures/regnskap/") + name;
}

// A Windows-1252 file as UTF-16 (little-endian) without a byte-order mark.
QByteArray utf16UtenMerke(const QByteArray &ansi)
{
    // Latin-1 turns each byte into exactly one UTF-16 unit, which is why the size in bytes below
    // is twice the length. It agrees with Windows-1252 for the letters and no-break spaces from
    // 0xA0 upwards, but not for 0x80 to 0x9F.
    const QString tekst = QString::fromLatin1(ansi);
    // utf16() gives the units in the byte order of the host, so the result is little-endian only
    // on a little-endian machine. The length is passed explicitly because every ASCII character
    // contributes a NUL byte.
    return QByteArray(reinterpret_cast<const char *>(tekst.utf16()), tekst.size() * 2);
}

const QString kAgro = QStringLiteral("agro_saldobalanse.csv");
const QString kDuett = QStringLiteral("duett_saldobalanse.csv");

// Expected values in the order the reader must return them: sorted as text, so POST5-C-10 comes
// before POST5-SaldoA. List comparison is sensitive to order, and the import test expects the same
// sequence as the lines of Import.csv.
const QStringList kAgroVerdier = {"POST3-A1a=1183510", "POST3-A1b=350000",    "POST3-A2c=-12500",    "POST3-B4=79800",
                                  "POST5-C-10=60300",  "POST5-SaldoA=100000", "POST5-SaldoC1=330000"};
const QStringList kDuettVerdier = {"POST3-A1a=1183510", "POST3-A2c=-12500", "POST3-B4=79800", "POST5-C-10=60300",
                                   "POST5-SaldoA=99999"};

} // namespace

// ---------------------------------------------------------------------------
// The account table

struct PostCase {
    int konto;
    int avd;
    // An empty string means that no row matches. Qt treats null and empty strings as equal, so the
    // test accepts either from postFor.
    const char *post;
};

class KontoTabell : public ::testing::TestWithParam<PostCase> {};

TEST_P(KontoTabell, FirstMatchingRowGivesThePost)
{
    const PostCase c = GetParam();
    EXPECT_EQ(postFor(c.konto, c.avd), QString::fromUtf8(c.post)) << c.konto << "/" << c.avd;
}

// Account 1190 shows that the department can decide alone: 25 gives POST3-A4b, 33 gives POST3-B8
// and 84 gives POST3-C3. Account 1355 has a post in department 20 but none in department 10, and
// 1394 is still inside the table while 1395 is outside.
INSTANTIATE_TEST_SUITE_P(
    Rader, KontoTabell,
    ::testing::Values(
        // Where rows overlap, the earlier one wins.
        PostCase{1239, 20, "POST5-SaldoC1"}, PostCase{1239, 28, "POST5-SaldoC1"}, PostCase{1444, 22, "POST5-C-10"},
        PostCase{1168, 31, "POST3-B4"}, PostCase{1169, 38, "POST3-B4"}, PostCase{1190, 25, "POST3-A4b"},
        PostCase{1190, 33, "POST3-B8"}, PostCase{1190, 84, "POST3-C3"}, PostCase{1441, 30, "POST6-B2a"},
        PostCase{1441, 21, "POST5-C-Korn"},
        // Both ends of ranges, single accounts.
        PostCase{1191, 20, "POST3-A1a"}, PostCase{1010, 28, "POST3-A1b"}, PostCase{1020, 20, "POST3-A1b"},
        PostCase{1233, 24, "POST5-SaldoC2"}, PostCase{1294, 20, "POST5-SaldoD"}, PostCase{1459, 27, "POST5-Buskap"},
        PostCase{1195, 30, "POST3-B8"}, PostCase{1100, 40, "POST3-C1"}, PostCase{1189, 88, "POST3-C1"},
        PostCase{1068, 60, "POST3-C3"}, PostCase{1400, 35, "POST6-B2b"}, PostCase{1499, 38, "POST6-B2b"},
        PostCase{1000, 40, "POST7"}, PostCase{1355, 20, "POST7"}, PostCase{1394, 88, "POST7"},
        PostCase{1299, 80, "POST7"}, PostCase{1499, 48, "POST7"},
        // No row: departments ending in 9, accounts outside the table.
        PostCase{1239, 29, ""}, PostCase{1145, 39, ""}, PostCase{1050, 20, ""}, PostCase{1500, 20, ""},
        PostCase{1920, 20, ""}, PostCase{1355, 10, ""}, PostCase{1395, 20, ""}, PostCase{1440, 20, ""}));

// Sharing the name KontoTabell with the parameterised suite does not clash, because that one is
// registered with its prefix, as Rader/KontoTabell.
TEST(KontoTabell, Has123WellFormedRows)
{
    ASSERT_EQ(cntAktuelleKonti.size(), 123u);
    int post7 = 0;
    for (const KontoIntervall &k : cntAktuelleKonti) {
        EXPECT_LE(k.FraKonto, k.TilKonto) << k.Post;
        EXPECT_LE(k.FraAvd, k.TilAvd) << k.Post;
        // Only the two ends of each department range are tested against the set, not the
        // departments between them.
        EXPECT_TRUE(erImportAvdeling(k.FraAvd) && erImportAvdeling(k.TilAvd)) << k.Post;
        // The comparison adds 1 or 0, so post7 counts the rows for POST7. Adding or removing a row
        // in the table means updating this count or the total of 123.
        post7 += QString::fromLatin1(k.Post) == QLatin1String("POST7");
    }
    EXPECT_EQ(post7, 36);
}

TEST(KontoTabell, DepartmentSetSkipsDepartmentsEndingInNine)
{
    QList<int> inn;
    for (int a = 0; a <= 100; ++a)
        if (erImportAvdeling(a))
            inn << a;
    // From 20 to 88 there are 69 numbers. Taking out the six that end in 9 (29, 39, 49, 59, 69 and
    // 79) leaves 63.
    EXPECT_EQ(inn.size(), 63);
    EXPECT_EQ(inn.first(), 20);
    EXPECT_EQ(inn.last(), 88);
    EXPECT_FALSE(inn.contains(29));
    EXPECT_FALSE(inn.contains(39));
    EXPECT_FALSE(inn.contains(90));
}

// ---------------------------------------------------------------------------
// Amounts

struct BelopCase {
    const char16_t *text;
    bool ok;
    // Compared only when ok is true; in the refused cases the 0 is just a filler.
    int belop;
};

class Belop : public ::testing::TestWithParam<BelopCase> {};

TEST_P(Belop, ReadsWholeKronerWithPinnedDecimalComma)
{
    const BelopCase c = GetParam();
    // A start value other than 0 reveals a lesBelop that returns true without writing the result.
    // With 0 here, the cases for the empty text and "0,00" would pass anyway.
    int v = 4711;
    const QString t = QString::fromUtf16(c.text);
    EXPECT_EQ(lesBelop(t, v), c.ok) << t.toStdString();
    if (c.ok)
        EXPECT_EQ(v, c.belop) << t.toStdString();
}

// Decimals are cut towards zero, not rounded: 100000,75 gives 100000, -100000,75 gives -100000 and
// -0,50 gives 0. Empty text counts as 0, but a lone minus sign is refused. The limits are those of
// a 32-bit int, so 2147483647 is read and 2147483648 is refused. The lowest value is written as
// -2147483647 - 1 because 2147483648 does not fit in an int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(
    Tekster, Belop,
    ::testing::Values(BelopCase{u"100000,75", true, 100000}, BelopCase{u"-100000,75", true, -100000},
                      BelopCase{u"1\u00a0183\u00a0510,00", true, 1183510}, BelopCase{u"-2 345 678,50", true, -2345678},
                      BelopCase{u"1.234.567,89", true, 1234567}, BelopCase{u" 350 000,00 ", true, 350000},
                      BelopCase{u"+12", true, 12}, BelopCase{u"-0,50", true, 0}, BelopCase{u"0,00", true, 0},
                      BelopCase{u"", true, 0}, BelopCase{u"12,", true, 12}, BelopCase{u"2147483647", true, 2147483647},
                      BelopCase{u"-2147483648", true, -2147483647 - 1},
                      // Not amounts: a decimal point, broken groups, mixed separators, letters, overflow.
                      BelopCase{u"1234.56", false, 0}, BelopCase{u"12 34,00", false, 0},
                      BelopCase{u"1 234.567,00", false, 0}, BelopCase{u"1234 567", false, 0},
                      BelopCase{u"12a,00", false, 0}, BelopCase{u"kr 100", false, 0}, BelopCase{u"--5", false, 0},
                      BelopCase{u"1,2,3", false, 0}, BelopCase{u"2147483648", false, 0}, BelopCase{u"-", false, 0},
                      BelopCase{u"1e5", false, 0}));

// The input has the same form as the entries in kAgroVerdier. Thousands are separated by a
// no-break space, and the minus sign stays directly in front of the first group, as in -12 500.
TEST(Verdier, DisplayFormHasPostNumberAndThousands)
{
    EXPECT_EQ(visningAvVerdi("POST5-SaldoA=100000"), QStringLiteral("Post 5-SaldoA: 100\u00a0000"));
    EXPECT_EQ(visningAvVerdi("POST3-A2c=-12500"), QStringLiteral("Post 3-A2c: -12\u00a0500"));
    EXPECT_EQ(visningAvVerdi("POST7=1183510"), QStringLiteral("Post 7: 1\u00a0183\u00a0510"));
}

// ---------------------------------------------------------------------------
// Reading the two programs' files

TEST(Saldobalanse, AgroFileGivesRecordsAndSortedValues)
{
    const Saldobalanse s = lesSaldobalanse(Regnskapsprogram::Agro, fixture(kAgro));
    // The amounts tie back to single accounts: 1145 in department 21 supplies the 1183510 of
    // POST3-A1a.
    EXPECT_EQ(s.verdier, kAgroVerdier);
    // Every balance line is kept, also department 29 and zero balances.
    EXPECT_EQ(s.balanselinjer.size(), 13);
    EXPECT_TRUE(s.balanselinjer.at(7).startsWith(QStringLiteral("1290;29;Gj\u00f8dselkjeller")));
    // Records: balance not 0 and department in the set; accounts without a
    // post (bank, equity, debt) are records too.
    QStringList kontoer;
    for (const Hovedbokpost &p : s.poster)
        kontoer << p.Konto + "/" + p.Avd;
    // Of the 13 balance lines, 11 become records. The last four accounts have no post, which
    // leaves seven accounts for the seven values in kAgroVerdier.
    EXPECT_EQ(kontoer, QStringList({"1020/21", "1145/21", "1167/21", "1168/31", "1239/21", "1285/21", "1444/22",
                                    "1500/20", "1920/20", "2050/20", "2400/20"}));
    EXPECT_EQ(s.poster.at(1), Hovedbokpost("1145", "21", QStringLiteral("Driftsbygning fj\u00f8s 2009"), 1183510));
    // Index 9 is account 2050. Its balance is kept in the record with its sign although it
    // contributes to no value.
    EXPECT_EQ(s.poster.at(9).Utg, -2345678);
}

// The 12 balance lines kept as text shrink to 7 records once the rules for year, ledger, line type
// and repeated lines are applied. Accounts 1920 and 2400 have no post, so 5 values remain.
TEST(Saldobalanse, DuettFileUsesTheLatestYearTheFinanceLedgerAndTheLastOfAdjacentLines)
{
    const Saldobalanse s = lesSaldobalanse(Regnskapsprogram::Duett, fixture(kDuett));
    EXPECT_EQ(s.verdier, kDuettVerdier);
    EXPECT_EQ(s.balanselinjer.size(), 12);
    QStringList poster;
    // The three texts go in with one arg call, which does not search inserted text for new
    // markers. The amount then fills the marker that is left.
    for (const Hovedbokpost &p : s.poster)
        poster << QStringLiteral("%1/%2 %3 %4").arg(p.Konto, p.Avd, p.Beskrivelse).arg(p.Utg);
    EXPECT_EQ(poster, QStringList({QStringLiteral("1145/20 Driftsbygning fj\u00f8s 2009 1183510"),
                                   QStringLiteral("1167/20 Gr\u00f8fter, nedskrevet -12500"),
                                   QStringLiteral("1168/30 Skogsvei \u00c5sen 79800"),
                                   QStringLiteral("1285/20 Melkerobot og f\u00f4ringsanlegg 99999"),
                                   QStringLiteral("1444/20 Kraftf\u00f4r og h\u00f8y, etter telling 60300"),
                                   QStringLiteral("1920/20 Bankinnskudd driftskonto 312343"),
                                   QStringLiteral("2400/20 Leverand\u00f8rgjeld Felleskj\u00f8pet -187450")}));
}

TEST(Saldobalanse, DuettRules)
{
    // Builds a line with the nine fields a Duett line must at least have: account, name, year,
    // period, ledger, line type, two amounts that are 0 here, and the closing balance that becomes
    // Utg.
    auto linje = [](const char *konto, int aar, const char *regnskap, int type, const char *belop) {
        return QStringLiteral("%1;Konto;%2;12;%3;%4;0;0;%5")
            .arg(QLatin1String(konto))
            .arg(aar)
            .arg(QLatin1String(regnskap))
            .arg(type)
            .arg(QLatin1String(belop));
    };
    // Each case isolates one rule. Only neighbouring lines for the same account replace each
    // other, so 10, 20, 30 on accounts 1145, 1150, 1145 gives three records. The first digit after
    // the first dot becomes the tens of the department: 1145.4.1 gives 40, and an account without
    // a dot gives 0. Line types 2, 3 and 8 get through, while 1 and 9 do not.
    struct Case {
        const char *name;
        QStringList linjer;
        QStringList poster; // konto/avd=utg
    } cases[] = {
        {"two years: only the later",
         {linje("1145.2", 2023, "Finansregnskap", 3, "10"), linje("1150.2", 2024, "Finansregnskap", 3, "20")},
         {"1150/20=20"}},
        {"adjacent same account: the later",
         {linje("1145.2", 2024, "Finansregnskap", 3, "10"), linje("1145.2", 2024, "Finansregnskap", 3, "30")},
         {"1145/20=30"}},
        {"same account not adjacent: both",
         {linje("1145.2", 2024, "Finansregnskap", 3, "10"), linje("1150.2", 2024, "Finansregnskap", 3, "20"),
          linje("1145.2", 2024, "Finansregnskap", 3, "30")},
         {"1145/20=10", "1150/20=20", "1145/20=30"}},
        {"tax ledger, types 1 and 9, zero amounts",
         {linje("1145.2", 2024, "Skatteregnskap", 3, "10"), linje("1146.2", 2024, "Finansregnskap", 1, "10"),
          linje("1147.2", 2024, "Finansregnskap", 9, "10"), linje("1148.2", 2024, "Finansregnskap", 3, "0,00")},
         {}},
        {"department of one digit, more dots",
         {linje("1145.4.1", 2024, "Finansregnskap", 8, "10"), linje("1146", 2024, "Finansregnskap", 2, "5")},
         {"1145/40=10", "1146/0=5"}},
    };
    for (const Case &c : cases) {
        QStringList got;
        // The year is found first, from the whole list, and then passed in as the filter. That is
        // how a line from 2023 falls out as soon as one from 2024 is present.
        for (const Hovedbokpost &p : duettPoster(c.linjer, duettAar(c.linjer)))
            got << QStringLiteral("%1/%2=%3").arg(p.Konto, p.Avd).arg(p.Utg);
        EXPECT_EQ(got, c.poster) << c.name;
    }
}

TEST(Saldobalanse, LongTextsAreCut)
{
    const QString lang = QString(60, u'\u00e6');
    // The department is checked at full length. If 215 were shortened to 21 before the check, the
    // line would pass as department 21.
    const QList<Hovedbokpost> p = agroPoster({QStringLiteral("11450;215;%1;0;0;0;5").arg(lang)});
    ASSERT_EQ(p.size(), 0); // department 215 is not in the set
    // The constructor does the cutting: 4 characters for the account, 2 for the department and 50
    // for the description. The text uses a letter that takes two bytes in UTF-8, so the limit is
    // shown to count characters and not bytes.
    const Hovedbokpost h(QStringLiteral("11450"), QStringLiteral("215"), lang, 5);
    EXPECT_EQ(h.Konto, QStringLiteral("1145"));
    EXPECT_EQ(h.Avd, QStringLiteral("21"));
    EXPECT_EQ(h.Beskrivelse.size(), 50);
}

// ---------------------------------------------------------------------------
// Importing into a case

class Import : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so no test sees files from another.
    // Only the case folder is created here; the Import folder below it is left to the code under
    // test.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        sak = tmp.path() + QStringLiteral("/Tunbytte0001");
        QDir().mkpath(sak);
    }
    QString importDir() const { return sak + QStringLiteral("/Import"); }
    QByteArray les(const QString &name) const { return test::readBytes(importDir() + "/" + name); }
    // Writes an input file beside the case folder, not inside it, so the source never lies among
    // the files the import itself writes. Returns the path to hand to importer.
    QString skriv(const QString &name, const QByteArray &bytes) const
    {
        const QString path = tmp.path() + QStringLiteral("/inn/") + name;
        test::writeBytes(path, bytes);
        return path;
    }

    QTemporaryDir tmp;
    QString sak;
};

TEST_F(Import, WritesLedgerFileAndImportCsvByteForByte)
{
    RegnskapImport imp(sak);
    const RegnskapImport::Resultat r = imp.importer(Regnskapsprogram::Agro, fixture(kAgro));
    EXPECT_FALSE(r.tidligereVerdierFjernet);
    EXPECT_EQ(les("Import.csv"), QByteArray("POST3-A1a=1183510\r\nPOST3-A1b=350000\r\nPOST3-A2c=-12500\r\n"
                                            "POST3-B4=79800\r\nPOST5-C-10=60300\r\nPOST5-SaldoA=100000\r\n"
                                            "POST5-SaldoC1=330000\r\n"));
    // The balance lines of the file, unchanged (Windows-1252, no-break spaces).
    QByteArray forventet;
    // Splitting at the line feed leaves the carriage return at the end of each piece, so adding
    // the line feed back restores the original bytes. The size test comes first because at(0)
    // needs a non-empty line. The first digit 1 or 2 picks out the balance accounts and drops
    // headings and result accounts.
    for (const QByteArray &l : test::readBytes(fixture(kAgro)).split('\n'))
        if (l.size() >= 4 && l.at(0) >= '1' && l.at(0) <= '2')
            forventet += l + '\n';
    EXPECT_EQ(les("RegnskapAgro.csv"), forventet);
    // Guards the expected value itself: if the fixture were saved again as UTF-8, both sides above
    // could still agree, but these Windows-1252 bytes would be gone.
    EXPECT_TRUE(forventet.contains("1285;21;Melkerobot og f\xF4ringsanlegg;125\xA0"));
    EXPECT_EQ(imp.lagredeVerdier(), kAgroVerdier);
    EXPECT_EQ(imp.lagredePoster().size(), 11);
}

TEST_F(Import, KeepsTheEncodingOfAFileWithByteOrderMark)
{
    const QString fil =
        skriv("bom.csv", QByteArray("\xEF\xBB\xBF") +
                             QStringLiteral("1285;21;Melkerobot og f\u00f4ringsanlegg;0;0;0;1 000,00\r\n").toUtf8());
    RegnskapImport imp(sak);
    imp.importer(Regnskapsprogram::Agro, fil);
    // The only line is a balance line, so the saved copy must equal the whole input, including the
    // mark at the start. The mark has to follow along, since UTF-8 without it is refused and the
    // saved file is decoded again by lagredePoster.
    EXPECT_EQ(les("RegnskapAgro.csv"), test::readBytes(fil));
    EXPECT_EQ(imp.lagredePoster().at(0).Beskrivelse, QStringLiteral("Melkerobot og f\u00f4ringsanlegg"));
}

TEST_F(Import, BadInputIsRefusedWithTheLineAndTouchesNoFile)
{
    struct Case {
        const char *name;
        Regnskapsprogram program;
        QByteArray bytes;
        int linje;
        const char *tekst; // part of the message (UTF-8)
    } cases[] = {
        {"Duett file as Agro", Regnskapsprogram::Agro, test::readBytes(fixture(kDuett)), 3, "fra Duett"},
        {"Agro file as Duett", Regnskapsprogram::Duett, test::readBytes(fixture(kAgro)), 4, "fra Agro Økonomi"},
        {"empty file", Regnskapsprogram::Agro, QByteArray(""), 0, "er tom"},
        {"only blank lines", Regnskapsprogram::Duett, QByteArray("\r\n  \r\n"), 0, "er tom"},
        {"too few fields", Regnskapsprogram::Agro,
         QByteArray("Konto;Avd;Kontonavn\r\n1145;21;Fj\xF8s;100,00;0;0;100,00\r\n1150;21;Silo;100,00\r\n"), 3,
         "har 4 felt"},
        {"too few fields, Duett", Regnskapsprogram::Duett, QByteArray("1145.2;Fj\xF8s;2024;12;Finansregnskap;3;0\r\n"),
         1, "minst 9 felt"},
        {"amount not a number", Regnskapsprogram::Agro,
         QByteArray("1145;21;Fj\xF8s;0;0;0;1\xA0"
                    "183,5O\r\n"),
         1,
         "Utgående saldo «1\xC2\xA0"
         "183,5O»"},
        {"decimal point", Regnskapsprogram::Duett,
         QByteArray("1145.2;Fj\xF8s;2024;12;Finansregnskap;3;0;0;1183510.00\r\n"), 1, "Beløpet «1183510.00»"},
        {"year not a number", Regnskapsprogram::Duett, QByteArray("1145.2;Fj\xF8s;24/25;12;Finansregnskap;3;0;0;5\r\n"),
         1, "Året «24/25»"},
        {"UTF-8 without mark", Regnskapsprogram::Agro,
         QByteArray("Konto;Avd;Kontonavn;IB;D;K;UB\r\n1020;21;Jord;0;0;0;5\r\n1145;21;Fj\xC3\xB8s;0;0;0;5\r\n"), 3,
         "UTF-8 (se linje 3)"},
        {"UTF-16 without mark", Regnskapsprogram::Agro, utf16UtenMerke(test::readBytes(fixture(kAgro))), 0,
         "er ikke en saldobalanse i tekstform"},
        {"UTF-16 without mark, Duett", Regnskapsprogram::Duett, utf16UtenMerke(test::readBytes(fixture(kDuett))), 0,
         "UTF-16 uten byte-rekkef\u00f8lgemerke"},
        {"a picture", Regnskapsprogram::Agro,
         QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1f\xf3\xff" "a", 33), 0,
         "er en bin\u00e6rfil"},
        {"control characters, no NUL", Regnskapsprogram::Duett,
         QByteArray("1145\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0e\x0f\x10\x11\x12;\r\n"), 0, "bin\u00e6rfil"},
    };
    for (const Case &c : cases) {
        // A good import first: its files must survive the bad one.
        QDir(importDir()).removeRecursively();
        RegnskapImport imp(sak);
        // Importing from both programs makes sure that all three files exist before the bad
        // import, so each has contents that could be lost.
        imp.importer(Regnskapsprogram::Agro, fixture(kAgro));
        imp.importer(Regnskapsprogram::Duett, fixture(kDuett));
        const QByteArray agro = les("RegnskapAgro.csv"), duett = les("RegnskapDuett.csv"), verdier = les("Import.csv");

        const QString fil = skriv(QStringLiteral("feil.csv"), c.bytes);
        try {
            // Reaching the next line means that nothing was thrown, which is a failure in itself.
            // An exception of another type is not caught here and makes GoogleTest fail the whole
            // test.
            imp.importer(c.program, fil);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const RegnskapImportFeil &e) {
            EXPECT_EQ(e.linje(), c.linje) << c.name;
            EXPECT_TRUE(e.melding().contains(QString::fromUtf8(c.tekst)))
                << c.name << ": " << e.melding().toStdString();
            // Both spellings are accepted because the line number can open a sentence or stand
            // inside one, as in "se linje 3".
            if (c.linje > 0)
                EXPECT_TRUE(e.melding().contains(QStringLiteral("Linje %1").arg(c.linje)) ||
                            e.melding().contains(QStringLiteral("linje %1").arg(c.linje)))
                    << c.name << ": " << e.melding().toStdString();
            EXPECT_TRUE(e.melding().contains(QStringLiteral("feil.csv"))) << c.name;
            EXPECT_TRUE(e.melding().contains(QStringLiteral("tidligere importerte verdier er beholdt"))) << c.name;
        }
        // These comparisons stand after the try block so that they run whether or not the import
        // threw.
        EXPECT_EQ(les("RegnskapAgro.csv"), agro) << c.name;
        EXPECT_EQ(les("RegnskapDuett.csv"), duett) << c.name;
        EXPECT_EQ(les("Import.csv"), verdier) << c.name;
    }
}

TEST_F(Import, NothingFoundEmptiesImportCsvAndSaysSo)
{
    RegnskapImport imp(sak);
    imp.importer(Regnskapsprogram::Agro, fixture(kAgro));
    // Without values from the first import, the flag for removed values further down would have
    // nothing to report and the test would prove nothing.
    ASSERT_FALSE(imp.lagredeVerdier().isEmpty());

    // Only result accounts and a balance account without a post.
    const QString fil = skriv("drift.csv", "Konto;Avd;Kontonavn;IB;D;K;UB\r\n1920;20;Bank;0;0;0;5\r\n"
                                           "3000;20;Salg melk;0;0;0;-1 204 330,00\r\n");
    const RegnskapImport::Resultat r = imp.importer(Regnskapsprogram::Agro, fil);
    EXPECT_TRUE(r.saldobalanse.verdier.isEmpty());
    EXPECT_TRUE(r.tidligereVerdierFjernet);
    // An empty Import.csv and a missing one could look alike when only the bytes are compared, so
    // the existence of the file is checked separately.
    EXPECT_TRUE(imp.harImportFil());
    EXPECT_EQ(les("Import.csv"), QByteArray());
    // The heading and account 3000 are left out, but account 1920 is saved even though it gives no
    // value.
    EXPECT_EQ(les("RegnskapAgro.csv"), QByteArray("1920;20;Bank;0;0;0;5\r\n"));

    // A second empty import has nothing more to remove.
    EXPECT_FALSE(imp.importer(Regnskapsprogram::Agro, fil).tidligereVerdierFjernet);
}

TEST_F(Import, SavedRecordsAreThoseOfTheImportInUse)
{
    // Running both orders rules out a fixed preference for one program, since that would fail in
    // one of the rounds.
    for (bool agroForst : {true, false}) {
        // Clears the files of the previous round, so that the first import starts without a ledger
        // from either program.
        QDir(importDir()).removeRecursively();
        RegnskapImport imp(sak);
        const Regnskapsprogram forst = agroForst ? Regnskapsprogram::Agro : Regnskapsprogram::Duett;
        const Regnskapsprogram sist = agroForst ? Regnskapsprogram::Duett : Regnskapsprogram::Agro;
        imp.importer(forst, fixture(agroForst ? kAgro : kDuett));
        const RegnskapImport::Resultat r = imp.importer(sist, fixture(agroForst ? kDuett : kAgro));

        // Both within the same second: the values decide, not the file times.
        RegnskapImport igjen(sak);
        // A new object has to find the program from the files alone. This works because the two
        // fixtures give different values, so Import.csv fits only one of the saved ledgers.
        EXPECT_EQ(igjen.programIBruk(), sist) << agroForst;
        EXPECT_EQ(igjen.lagredePoster(), r.saldobalanse.poster) << agroForst;
        EXPECT_EQ(igjen.lagredeVerdier(), agroForst ? kDuettVerdier : kAgroVerdier);
    }
}

// Saved ledgers hold balance lines only, so the line for account 3000 with 2025 is gone when the
// file is read again. If that line counted during the import, the year would be 2025, both balance
// lines from 2024 would drop out and the values would be empty, while a later reading of the saved
// ledger would choose 2024.
TEST_F(Import, ADuettFilesYearIsTheSameForTheImportAndTheSavedLedger)
{
    // The result account carries a later year than every balance line.
    const QString fil = skriv("duett.csv", "Konto;Beskrivelse;\xC5r;Periode;Regnskap;Linjetype;IB;Bev;UB\r\n"
                                           "1145.2;Fj\xF8s;2024;12;Finansregnskap;3;0;0;1 245 800,00\r\n"
                                           "1444.2;Kraftf\xF4r;2024;12;Finansregnskap;3;0;0;58 000,00\r\n"
                                           "3000.2;Salg melk;2025;1;Finansregnskap;3;0;0;-100 000,00\r\n");
    RegnskapImport imp(sak);
    const RegnskapImport::Resultat r = imp.importer(Regnskapsprogram::Duett, fil);
    EXPECT_EQ(r.saldobalanse.verdier, QStringList({"POST3-A1a=1245800", "POST5-C-10=58000"}));
    EXPECT_EQ(imp.lagredeVerdier(), r.saldobalanse.verdier);
    // Reads through a new object, so the records must come from the saved ledger and not from
    // anything kept in imp.
    EXPECT_EQ(RegnskapImport(sak).lagredePoster(), r.saldobalanse.poster);
}
