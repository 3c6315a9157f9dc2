/*
 * Checks the look-ups in the semicolon-separated tables of the program folder: post codes,
 * municipalities, counties, district courts and tax offices. One fixture writes small tables with
 * deliberate duplicates and uneven codes, and another uses the tables in the source tree to check
 * that they fit together. Both create the global settings first, since the look-ups find their
 * tables through them. A post code leads to a municipality number, whose first two digits give the
 * county and which a link table ties to one or more courts.
 */
#include "TestSupport.h"
#include "ReferenceTables.h"
#include "Konstanter.h"

#include "FileError.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tb::test::writeText1252;

namespace {

// Program folder in a temporary folder with small tables of our own.
class ReferenceTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.path() + QStringLiteral("/Tabeller"));
        KvernloKonstanter = new KvernloInnstillinger(dir.path());
        // The fields are post code, place, municipality number and municipality name. The lines
        // cover special cases: a repeated code 1640, two codes for one municipality, an old county
        // number, a county number without a name, and a municipality number that is too short.
        writeText1252(t("Post.txt"), {
                                         "7340;OPPDAL;5021;Oppdal",
                                         "7341;OPPDAL;5021;Oppdal",
                                         "7374;RØROS;5025;Røros",
                                         "1640;RÅDE;3112;Råde",
                                         "1640;FEIL;9999;Duplikat",
                                         "1718;GRESLI;0105;Sarpsborg",
                                         "8001;BODØ;1804;Bodø",
                                         "2000;LILLESTRØM;3205;Lillestrøm",
                                         "9999;UKJENT;1601;Gammel kommune",
                                         "9998;KORT;501;For kort",
                                         "5003;BERGEN;4601;Bergen",
                                     });
        // Links municipalities to courts. Råde stands twice because it belongs to two courts, 02
        // and 03.
        writeText1252(t("Kom_soren.txt"), {"Kommune;KommuneNr;Soren_ID", "Oppdal;5021;15", "Røros;5025;15",
                                           "Råde;3112;02", "Råde;3112;03", "Bergen;4601;12"});
        writeText1252(t("Sorenskrivere.txt"),
                      {"Navn;ID;Kontaktperson;Adresse;Postnr;Telefon;Faks;Epost;Malform;Soren_ID",
                       "Trøndelag tingrett;15;;Postboks 2315;7004;;;t@domstol.no;Bokmål;15",
                       "Søndre Østfold tingrett;2;;Postboks 93;1601;;;s@domstol.no;Bokmål;02",
                       "Follo og Nordre Østfold tingrett;03;;Postboks 183;1401;;;f@domstol.no;Bokmål;03",
                       "Hordaland tingrett;12;;Postboks 7500;5020;;;h@domstol.no;Nynorsk;12"});
        // The ids are stored as 7, 08 and 07 on purpose, to show that one-digit and two-digit
        // forms are compared as the same code.
        writeText1252(t("Skattefogder.txt"),
                      {"Navn;ID;Adresse;Postnr;Telefon;Faks", "Skattefogden i Vestfold;7;Postboks 1;3101;;",
                       "Skattefogden i Telemark;08;Postboks 2;3701;;", "Skatteetaten, Vestfold;07;Postboks 3;3103;;"});
    }
    void TearDown() override
    {
        delete KvernloKonstanter;
        KvernloKonstanter = nullptr;
    }
    // Gives the full path of a table, which lets a test rewrite or remove it after SetUp.
    QString t(const QString &name) const { return dir.path() + QStringLiteral("/Tabeller/") + name; }

    QTemporaryDir dir;
};

TEST_F(ReferenceTables, PostCodeLookUps)
{
    EXPECT_EQ(HentPoststed("7374"), QStringLiteral("RØROS"));
    EXPECT_EQ(HentKommunenr("7374"), QStringLiteral("5025"));
    EXPECT_EQ(HentKommune("7374"), QStringLiteral("Røros"));
    // The first line of a code wins.
    EXPECT_EQ(HentPoststed("1640"), QStringLiteral("RÅDE"));
    EXPECT_EQ(HentKommuneMedKNr("5021"), QStringLiteral("Oppdal"));
    // Not in the table, or not exactly equal.
    for (const char *code : {"0000", "737", "7374 ", ""}) {
        // Post codes are compared as whole texts: a shorter code, a blank at the end or an empty
        // text finds nothing, and gives an empty result rather than an error.
        EXPECT_EQ(HentPoststed(code), QString()) << code;
        EXPECT_EQ(HentKommune(code), QString()) << code;
    }
    // The beginning of 5021 is not enough here, unlike in the county list, which does go by the
    // first digits.
    EXPECT_EQ(HentKommuneMedKNr("502"), QString());
}

TEST_F(ReferenceTables, CountyOfAPostCode)
{
    // For 7374 the table gives municipality 5025, whose first two digits, 50, name Trøndelag.
    // "Ukjent" means that a county number was found but has no name. An empty result means that
    // there was no usable municipality number to take it from.
    const struct {
        const char *postnr;
        const char *fylke;
    } cases[] = {
        {"7374", "Trøndelag"}, // 50
        {"1640", "Østfold"},   // 31, the 2024 number
        {"1718", "Østfold"},   // 01, the old number
        {"8001", "Nordland"},  // 18
        {"2000", "Akershus"},  // 32
        {"5003", "Vestland"},  // 46
        {"9999", "Ukjent"},    // 16 has no county
        {"9998", ""},          // municipality number of three characters
        {"0000", ""},          // unknown post code
    };
    for (const auto &c : cases)
        EXPECT_EQ(HentFylke(QString::fromUtf8(c.postnr)), QString::fromUtf8(c.fylke)) << c.postnr;
}

TEST(CountyTable, OldAndNewNumbers)
{
    // Old and new county numbers live in one table, so a county can have two: 1 and 31 are both
    // Østfold. Numbers in the gaps, such as 13 or 54, and those below 1 give "Ukjent" instead of
    // failing.
    const struct {
        int nr;
        const char *fylke;
    } cases[] = {
        {1, "Østfold"},
        {2, "Akershus"},
        {3, "Oslo"},
        {4, "Hedmark"},
        {5, "Oppland"},
        {6, "Buskerud"},
        {7, "Vestfold"},
        {8, "Telemark"},
        {9, "Aust-Agder"},
        {10, "Vest-Agder"},
        {11, "Rogaland"},
        {12, "Hordaland"},
        {14, "Sogn og Fjordane"},
        {15, "Møre og Romsdal"},
        {18, "Nordland"},
        {19, "Troms"},
        {20, "Finnmark"},
        {50, "Trøndelag"},
        {31, "Østfold"},
        {32, "Akershus"},
        {33, "Buskerud"},
        {34, "Innlandet"},
        {39, "Vestfold"},
        {40, "Telemark"},
        {42, "Agder"},
        {46, "Vestland"},
        {55, "Troms"},
        {56, "Finnmark"},
        {13, "Ukjent"},
        {16, "Ukjent"},
        {17, "Ukjent"},
        {30, "Ukjent"},
        {38, "Ukjent"},
        {54, "Ukjent"},
        {-1, "Ukjent"},
        {0, "Ukjent"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FylkeNavn(c.nr), QString::fromUtf8(c.fylke)) << c.nr;
}

// Each entry is name and number joined by a semicolon. A municipality is listed once however many
// post codes it has: Oppdal has two lines in the table and one here.
TEST_F(ReferenceTables, MunicipalitiesOfACounty)
{
    // Sorted by name; a number that merely begins with the county number counts.
    EXPECT_EQ(HentKommuner("50"), (QStringList{"For kort;501", "Oppdal;5021", "Røros;5025"}));
    // The repeated line for 1640 names municipality 9999 and so does not appear under 31.
    EXPECT_EQ(HentKommuner("31"), (QStringList{"Råde;3112"}));
    EXPECT_EQ(HentKommuner("1"), (QStringList{"Sarpsborg;0105"})); // padded to 01
    EXPECT_TRUE(HentKommuner("13").isEmpty());
}

TEST_F(ReferenceTables, DistrictCourtsOfAMunicipality)
{
    // Municipality 3112 is linked to 02 and 03, and each link gives the full line of that court.
    const QStringList rade = HentSorenskrivere("3112");
    ASSERT_EQ(rade.size(), 2);
    EXPECT_TRUE(rade[0].startsWith(QStringLiteral("Søndre Østfold tingrett;")));
    EXPECT_TRUE(rade[1].startsWith(QStringLiteral("Follo og Nordre Østfold tingrett;")));
    EXPECT_EQ(HentSorenskrivere("5021"), QStringList{HentSorenskriver("15")});
    // No link line exists for this municipality, which gives an empty list.
    EXPECT_TRUE(HentSorenskrivere("0301").isEmpty());

    // Court ids compare in two-digit form.
    EXPECT_TRUE(HentSorenskriver("02").startsWith(QStringLiteral("Søndre Østfold tingrett;")));
    // The stored id is brought to two digits but the one asked for is not, so "2" does not find
    // the court that "02" finds. The tax office look-up differs: there "8" is accepted for 08.
    EXPECT_EQ(HentSorenskriver("2"), QString());
    EXPECT_EQ(HentSorenskriver("99"), QString());
}

TEST_F(ReferenceTables, TaxOffices)
{
    // "07" finds the stored 7 and 07; the last match wins.
    EXPECT_EQ(HentSkatteFogd("07"), QStringLiteral("Skatteetaten, Vestfold;07;Postboks 3;3103;;"));
    // Both 7 and 07 are stored, and the name comes from the later line, just as the full record
    // does.
    EXPECT_EQ(HentSkatteFogdNavn("07"), QStringLiteral("Skatteetaten, Vestfold"));
    EXPECT_EQ(HentSkatteFogdNavn("08"), QStringLiteral("Skattefogden i Telemark"));
    EXPECT_EQ(HentSkatteFogd("09"), QString());
    // The header takes part in the name look-up only.
    EXPECT_EQ(HentSkatteFogdNavn("ID"), QStringLiteral("Navn"));
    EXPECT_EQ(HentSkatteFogd("ID"), QString());
    // A one-digit code an older case holds counts as two digits.
    EXPECT_EQ(HentSkatteFogdNavn("8"), QStringLiteral("Skattefogden i Telemark"));
}

TEST_F(ReferenceTables, OlderTaxOfficeCodesLeadToTodaysOffice)
{
    // Replaces the fixture's table with one that holds only the newer codes 39 and 34, so an old
    // code can succeed only by way of the code table.
    writeText1252(t("Skattefogder.txt"),
                  {"Navn;ID;Adresse;Postnr;Telefon;Faks", "Skatteetaten, Vestfold;39;Postboks 3;3103;;",
                   "Skatteetaten, Innlandet;34;Postboks 4;2317;;"});
    EXPECT_EQ(HentSkatteFogdNavn("07"), QString()); // no code table: nothing
    // Each line leads from an old code to a present one. Codes are compared in two digits on both
    // sides: the stored "4" is found by "04", and "5" finds the stored "05", both ending at office
    // 34.
    writeText1252(t("Skattekontorkoder.txt"), {"Kode;ID", "07;39", "4;34", "05;34", "09;77"});
    EXPECT_EQ(HentSkatteFogd("07"), QStringLiteral("Skatteetaten, Vestfold;39;Postboks 3;3103;;"));
    EXPECT_EQ(HentSkatteFogdNavn("04"), QStringLiteral("Skatteetaten, Innlandet"));
    EXPECT_EQ(HentSkatteFogdNavn("5"), QStringLiteral("Skatteetaten, Innlandet"));
    EXPECT_EQ(HentSkatteFogdNavn("39"), QStringLiteral("Skatteetaten, Vestfold")); // today's code directly
    EXPECT_EQ(HentSkatteFogd("09"), QString());                                    // led to an office the table lacks
    // Code 10 is neither an office nor an old code, and like the dead end above it gives an empty
    // result.
    EXPECT_EQ(HentSkatteFogd("10"), QString());
}

TEST_F(ReferenceTables, SaveCourtReplacesItsRecords)
{
    const QString ny =
        QStringLiteral("Hordaland tingrett;12;Kari Nordmann;Postboks 7500;5020;55 69 97 00;;h@domstol.no;Nynorsk;12");
    // The second argument is the court id whose existing lines are to go; the first is the
    // complete new line.
    LagreSoren(ny, QStringLiteral("12"));
    const QStringList lines = tb::test::readText(t("Sorenskrivere.txt"));
    // The header and four courts, as before the save: the old line for court 12 must be gone, or
    // there would be six.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Navn;ID;")));
    EXPECT_EQ(lines[4], ny);
    // Goes from 4601 through the link table to court 12 and gets the new line, so the look-up must
    // see the file as just saved.
    EXPECT_EQ(HentSorenskrivere("4601"), QStringList{ny});
}

TEST_F(ReferenceTables, MissingTableRaises)
{
    QFile::remove(t("Post.txt"));
    // A missing table is an error, unlike an unknown code in a table that exists, which gives an
    // empty text.
    EXPECT_THROW(HentPoststed("7374"), tb::EFileError);
    QFile::remove(t("Skattefogder.txt"));
    EXPECT_THROW(HentSkatteFogd("07"), tb::EFileError);
}

TEST(HeaderColumns, LastMatchingField)
{
    const QString header = QStringLiteral("Navn;KommuneNr;Soren_ID");
    // The position counts from 0, so the third field gives 2; -1 means that no field matches.
    // Names must agree in case too, and of two equal names the last one counts.
    EXPECT_EQ(Tuppel(header, QStringLiteral("Soren_ID")), 2);
    EXPECT_EQ(Tuppel(header, QStringLiteral("Navn")), 0);
    EXPECT_EQ(Tuppel(header, QStringLiteral("Adresse")), -1);
    EXPECT_EQ(Tuppel(QStringLiteral("A;B;A"), QStringLiteral("A")), 2);
    EXPECT_EQ(Tuppel(header, QStringLiteral("soren_id")), -1);
}

TEST(SharePercentage, NorwegianThreeDecimals)
{
    // The share is the first number divided by the second, times 100, with a decimal comma and
    // rounded to three places, so 2/3 gives 66,667. Anything but two parts, or a divisor of zero,
    // gives an empty text. A first part that is no number counts as 0, and a second part that is
    // none counts as 1, so "1/x" is 100,000. Shares above the whole are not cut off.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"1/2", "50,000"}, {"1/3", "33,333"}, {"2/3", "66,667"},  {"3/0", ""}, {"1/2/3", ""},
        {"12", ""},        {"x/4", "0,000"},  {"1/x", "100,000"}, {"", ""},    {"5/4", "125,000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Andel2pst(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The tables installed with the system.
class InstalledTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are the real tables in the source tree, so the tests on this fixture only read
        // them.
        KvernloKonstanter = new KvernloInnstillinger(tb::test::sourceDir() + QStringLiteral("/programdir"));
    }
    void TearDown() override
    {
        delete KvernloKonstanter;
        KvernloKonstanter = nullptr;
    }
};

TEST_F(InstalledTables, EveryCountyAndCourtIsReachable)
{
    EXPECT_EQ(HentPoststed("7374"), QStringLiteral("RØROS"));
    EXPECT_EQ(HentFylke("7374"), QStringLiteral("Trøndelag"));
    EXPECT_EQ(HentFylke("0150"), QStringLiteral("Oslo"));
    EXPECT_EQ(HentFylke("3210"), QStringLiteral("Vestfold"));
    EXPECT_EQ(HentKommune("6002"), QStringLiteral("Ålesund"));

    const QStringList post = tb::test::readText(TabellKatalog() + QStringLiteral("/Post.txt"));
    EXPECT_GT(post.size(), 300);
    // The first line is the header and is skipped. From here the chain is followed downwards:
    // county, its municipalities, and the courts of each, so a gap in one of the tables shows up
    // with the number that failed.
    for (const QString &fylke : tb::test::readText(TabellKatalog() + QStringLiteral("/Fylke.txt")).mid(1)) {
        const QString nr = fylke.section(u';', 1, 1);
        const QStringList kommuner = HentKommuner(nr);
        EXPECT_FALSE(kommuner.isEmpty()) << nr.toStdString();
        for (const QString &k : kommuner) {
            const QString knr = k.section(u';', 1, 1);
            // The first two digits must name a county. A number with a leading zero works as well,
            // since "03" is read as 3.
            EXPECT_NE(FylkeNavn(knr.left(2).toInt()), QStringLiteral("Ukjent")) << knr.toStdString();
            EXPECT_FALSE(HentSorenskrivere(knr).isEmpty()) << knr.toStdString();
        }
    }
    // Every court and tax office has a post code of the table.
    for (const QString &line : tb::test::readText(TabellKatalog() + QStringLiteral("/Sorenskrivere.txt")).mid(1))
        EXPECT_FALSE(HentPoststed(line.section(u';', 4, 4)).isEmpty()) << line.toStdString();
    // The post code is field 3 here but field 4 in the court table, which has a contact person
    // before the address.
    for (const QString &line : tb::test::readText(TabellKatalog() + QStringLiteral("/Skattefogder.txt")).mid(1))
        EXPECT_FALSE(HentPoststed(line.section(u';', 3, 3)).isEmpty()) << line.toStdString();
    EXPECT_TRUE(HentSorenskriver("07").startsWith(QStringLiteral("Vestfold tingrett;")));
}

} // namespace
