/*
 * Fixes the exact behaviour of the helpers that turn numbers, dates, booleans, memos and delimited
 * records into text and back. Most tests run a local table of inputs and expected results and name
 * the row in the trace, so one failing row does not hide the others. Routines that belong
 * together, such as escaping and unescaping or building a record and reading its fields, are also
 * checked by round trip. The date tests run under a set clock because some results depend on the
 * current year, and one test changes the process-wide default locale for a while.
 */
#include "Konvertering.h"

#include "TestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

const QString nbsp = QString(QChar(0x00A0));

// A non-breaking space looks like an ordinary one in source, and the number routines treat the two
// differently. "1_234" here becomes 1, U+00A0, 234.
QString withNbsp(const char *s)
{
    // Test texts write the thousands separator as '_'.
    QString r = QString::fromUtf8(s);
    r.replace(u'_', QChar(0x00A0));
    return r;
}

} // namespace

// --- 1-based positions -----------------------------------------------------

TEST(Positions, Copy1CountsFromOne)
{
    // A start below 1 counts as 1 and the count is not shortened for it, so position -3 with count
    // 2 still gives "05". A count past the end is cut, and a start past the end, such as 11 in a
    // text of ten, gives an empty text.
    struct Case {
        const char *s;
        int pos, count;
        const char *expected;
    } cases[] = {
        {"05.03.2024", 1, 2, "05"},    {"05.03.2024", 4, 2, "03"}, {"05.03.2024", 7, 4, "2024"},
        {"05.03.2024", 7, 99, "2024"}, {"05.03.2024", 11, 1, ""},  {"05.03.2024", 0, 2, "05"},
        {"05.03.2024", -3, 2, "05"},   {"05.03.2024", 3, 0, ""},   {"", 1, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.s) + " pos " + std::to_string(c.pos));
        EXPECT_EQ(Copy1(QString::fromUtf8(c.s), c.pos, c.count), QString::fromUtf8(c.expected));
    }
    // "<Fil>" is five characters long, so position 6 is the first one after the tag.
    EXPECT_EQ(CopyFrom1(QStringLiteral("<Fil>/a/b"), 6), QStringLiteral("/a/b"));
}

TEST(Positions, CharPosAndDelete)
{
    EXPECT_EQ(CharAt1(QStringLiteral("abc"), 1), QChar(u'a'));
    EXPECT_EQ(CharAt1(QStringLiteral("abc"), 3), QChar(u'c'));
    // Positions outside the text give a null character instead of an invalid read, so callers can
    // test for the end with isNull.
    EXPECT_TRUE(CharAt1(QStringLiteral("abc"), 0).isNull());
    EXPECT_TRUE(CharAt1(QStringLiteral("abc"), 4).isNull());

    // The text sought comes first and the text searched second. "<Fil>x" takes six places, which
    // makes the answer 7.
    EXPECT_EQ(Pos1(QStringLiteral("<Navn>"), QStringLiteral("<Fil>x<Navn>y")), 7);
    // 0 means not found, which is free for that use because real positions start at 1.
    EXPECT_EQ(Pos1(QStringLiteral("q"), QStringLiteral("abc")), 0);
    // An empty search text counts as not found, unlike QString::indexOf, which finds it at index
    // 0.
    EXPECT_EQ(Pos1(QString(), QStringLiteral("abc")), 0);

    QString s = QStringLiteral("123456789X");
    Delete1(s, 9, 1); // "delete the 9th character"
    EXPECT_EQ(s, QStringLiteral("12345678X"));
    // A count past the end removes what there is: from position 8 of "12345678X" that is "8X".
    Delete1(s, 8, 50);
    EXPECT_EQ(s, QStringLiteral("1234567"));
    // Starts outside the text change nothing: 0 lies before it and 8 just after its seven
    // characters. Copy1, by contrast, moves a start of 0 up to 1.
    Delete1(s, 0, 2);
    Delete1(s, 8, 1);
    EXPECT_EQ(s, QStringLiteral("1234567"));
}

// --- Strict number reading -------------------------------------------------

TEST(NumberReading, WholeNumbersAreStrictDecimal)
{
    // The limits of int are read exactly, and one step beyond them gives the default instead of
    // wrapping around. Text is accepted as a whole or not at all, so "5 " and "5,0" do not become
    // 5.
    struct Case {
        const char *s;
        int expected; // -999 stands for the default
    } cases[] = {
        {"5", 5},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -999},
        {"-2147483649", -999},
        {"99999999999999999999", -999},
        {"", -999},
        {"-", -999},
        {"+", -999},
        {" 5", -999},
        {"5 ", -999},
        {"$1F", -999},
        {"0x1F", -999},
        {"1e3", -999},
        {"5,0", -999},
        {"abc", -999},
        {"\u0661\u0662", -999}, // Arabic-Indic digits are not decimal digits here
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(myStrToInt(QString::fromUtf8(c.s), -999), c.expected);
    }
}

TEST(NumberReading, DecimalNumbersUseTheNorwegianComma)
{
    // The comma is the decimal mark and a non-breaking space may group thousands, while a point or
    // an ordinary space makes the text unreadable. Digits may be missing on one side of the comma
    // but not on both. "1e400" is too large for a double and gives the default, not infinity.
    struct Case {
        const char *s;
        double expected; // -999 stands for the default
    } cases[] = {
        {"12,5", 12.5},  {"-0,25", -0.25}, {",5", 0.5},     {"5,", 5.0},   {"+3", 3.0},  {"1_234_567,5", 1234567.5},
        {"1E3", 1000.0}, {"12.5", -999},   {"1,2,3", -999}, {"abc", -999}, {"", -999},   {",", -999},
        {"1e400", -999}, {" 1,5", -999},   {"1 000", -999}, {"$1F", -999}, {"1e", -999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_DOUBLE_EQ(myStrToFloat(withNbsp(c.s), -999), c.expected);
    }
}

TEST(NumberReading, TekstToFloatTakesEitherMark)
{
    // Here a point or a comma may be the decimal mark, but only one mark in all: "1.234,5" has two
    // and gives 0. Unreadable text also gives 0, so the result alone cannot tell it from a real
    // zero.
    struct Case {
        const char *s;
        double expected;
    } cases[] = {
        {"12.5", 12.5}, {"12,5", 12.5}, {"abc", 0},  {"", 0},    {"1.234.567", 0},
        {"1.234,5", 0}, {"42", 42},     {"+42", 42}, {"$1F", 0}, {"-7,25", -7.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_DOUBLE_EQ(TekstToFloat(QString::fromUtf8(c.s)), c.expected);
    }
}

// --- Field access ----------------------------------------------------------

TEST(ItemPart, FieldsAndCommaFallback)
{
    // Fields count from 0, unlike the positions above. A column below 0 or past the last field
    // gives an empty text, so "a;b" and "a;b;" both answer "" for field 2 and a missing field
    // looks like an empty one.
    struct Case {
        const char *s;
        int kol;
        char delimiter;
        const char *expected;
    } cases[] = {
        {"a,b,c", 1, ';', "b"},   // no ";": read at ","
        {"a;b,c", 1, ';', "b,c"}, // both: ";" wins
        {"a;b", 2, ';', ""},      {"abc", 0, ';', "abc"}, {"a;b;", 2, ';', ""},   {"a;b;c", 0, ';', "a"},
        {"a;b;c", 2, ';', "c"},   {";b", 0, ';', ""},     {"a;b;c", -1, ';', ""}, {"", 0, ';', ""},
        {"", 1, ';', ""},         {"x|y|z", 1, '|', "y"}, {"x|y|z", 3, '|', ""},  {"a,b", 1, ',', "b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.s) + " field " + std::to_string(c.kol));
        EXPECT_EQ(ItemPart(QString::fromUtf8(c.s), c.kol, QChar(c.delimiter)), QString::fromUtf8(c.expected));
    }
}

TEST(ItemPart, TypedReads)
{
    EXPECT_EQ(ItemPartInt(QStringLiteral("7;12;x"), 1), 12);
    EXPECT_EQ(ItemPartInt(QStringLiteral("7;x"), 1), 0);
    EXPECT_EQ(ItemPartInt(QStringLiteral("7;$1F"), 1), 0);
    // With no ";" in the text the comma separates fields, so this is field 1 of "3" and "4" and
    // not the decimal number 3,4.
    EXPECT_EQ(ItemPartInt(QStringLiteral("3,4"), 1), 4);

    // The ";x" keeps the comma as a decimal mark; without it the text would be split at the comma.
    // The fraction is dropped towards zero, so -12,9 gives -12 and not -13.
    EXPECT_EQ(ItemPartFloat(QStringLiteral("12,9;x"), 0), 12);
    EXPECT_EQ(ItemPartFloat(QStringLiteral("-12,9;x"), 0), -12);
    EXPECT_EQ(ItemPartFloat(QStringLiteral("12.9;x"), 0), 0);
    // The text is a readable number, but it is too large for an integer and gives 0.
    EXPECT_EQ(ItemPartFloat(QStringLiteral("1e20;x"), 0), 0);

    EXPECT_TRUE(ItemPartBool(QStringLiteral("x;TRUE"), 1));
    EXPECT_FALSE(ItemPartBool(QStringLiteral("x;yes"), 1));
    // A missing field reads as false.
    EXPECT_FALSE(ItemPartBool(QStringLiteral("x"), 1));
}

TEST(SetItemPart, ReplacesOneField)
{
    // Writing splits at the given delimiter only, while reading may fall back to the comma.
    // Setting field 1 of "a,b" therefore gives "a,b;X", and ItemPart then reads field 0 as "a,b"
    // where it read "a" before.
    struct Case {
        const char *s;
        int kol;
        const char *expected;
    } cases[] = {
        {"a;bb;c", 0, "X;bb;c"}, {"a;bb;c", 1, "a;X;c"}, {"a;bb;c", 2, "a;bb;X"},
        {"a;;c", 1, "a;X;c"},    {"", 0, "X"},           {"a", 2, "a;;X"}, // missing fields added empty
        {"a,b;c", 0, "X;c"},     {"a,b", 1, "a,b;X"},                      // no "," fallback
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.s) + " field " + std::to_string(c.kol));
        QString s = QString::fromUtf8(c.s);
        SetItemPart(s, QStringLiteral("X"), c.kol);
        EXPECT_EQ(s, QString::fromUtf8(c.expected));
    }
    QString s = QStringLiteral("1|2|3");
    SetItemPart(s, QStringLiteral("X"), 1, u'|');
    EXPECT_EQ(s, QStringLiteral("1|X|3"));
    s = QStringLiteral("a;b");
    SetItemPartEx(s, QStringLiteral("Z"), 1);
    EXPECT_EQ(s, QStringLiteral("a;Z"));
    // A negative column leaves the record as it was.
    SetItemPart(s, QStringLiteral("Z"), -1);
    EXPECT_EQ(s, QStringLiteral("a;Z"));
}

TEST(ListRecordEscape, RoundTripAndFieldsStayInPlace)
{
    // The awkward values are those with a caret: "^#note" looks like an escape already, and in
    // "a^,b" the caret stands right before a character that must be escaped.
    const QStringList values = {
        QStringLiteral("Hansen, Ola"), QStringLiteral("Gnr 12; Bnr 3"), QString(),
        QStringLiteral("1 200,50"),    QStringLiteral("^#note"),        QStringLiteral("plain"),
        QStringLiteral("a^,b"),        QStringLiteral(",;,"),
    };
    for (const QString &v : values) {
        SCOPED_TRACE(v.toStdString());
        const QString escaped = EscapeListField(v);
        // Neither separator may remain, because the reader chooses between them by looking for ";"
        // in the whole record.
        EXPECT_FALSE(escaped.contains(u';'));
        EXPECT_FALSE(escaped.contains(u','));
        EXPECT_EQ(UnescapeListField(escaped), v);
    }
    // A memo in the older stored form still reads as the memo; a text that
    // merely looks escaped comes back as typed.
    EXPECT_EQ(UnescapeListField(QStringLiteral("a^#b^:c")), StrToMemo(QStringLiteral("a^#b^:c")));
    EXPECT_EQ(UnescapeListField(EscapeListField(QStringLiteral("a^#b^:c"))), QStringLiteral("a^#b^:c"));

    // The fields are joined with commas. Since no ";" is left anywhere, ItemPart with its default
    // delimiter falls back to the comma and undoes the escaping.
    const QString record = BuildListRecord(values);
    EXPECT_FALSE(record.contains(u';'));
    for (int k = 0; k < values.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ItemPart(record, k), values.at(k)); // default ";" falls back to ","
        EXPECT_EQ(ItemPart(record, k, u','), values.at(k));
    }
    // One past the last field is empty, which shows that no value was split into two.
    EXPECT_EQ(ItemPart(record, int(values.size())), QString());
}

// The record codec: whatever a field holds (separators, line breaks, carets,
// texts that look like escapes) comes back, the line stays one line, and
// every field stays in its place, with "," and ";" as delimiter.
TEST(RecordCodec, AnyTextRoundTripsInOneFieldOfOneLine)
{
    // Includes text that would add lines to a file if its breaks were stored raw, and runs of
    // carets that a careless decoder would pair up wrongly.
    const QStringList texts = {
        QString(), QStringLiteral("Røros"), QStringLiteral("Røros\r\n999=injisert\r\n103=99999999999"),
        QStringLiteral("a\nb\rc\r\n"), QStringLiteral("^"), QStringLiteral("^^"), QStringLiteral("^:"),
        QStringLiteral("^."), QStringLiteral("^#"), QStringLiteral("^^:"), QStringLiteral("x^;y^,z^\r\n"),
        QStringLiteral("a;b,c^d"), QStringLiteral(";,;"), QStringLiteral("^^^#^"),
    };
    for (const QChar d : {QChar(u','), QChar(u';')}) {
        QStringList felt;
        for (const QString &t : texts) {
            SCOPED_TRACE(t.toStdString());
            // The semicolon is escaped for both delimiters, but a comma has to be escaped only
            // when it is the delimiter itself.
            const QString e = EncodeRecordField(t, d);
            EXPECT_FALSE(e.contains(u'\r') || e.contains(u'\n') || e.contains(u';'));
            if (d == u',')
                EXPECT_FALSE(e.contains(u','));
            // Line breaks of any kind come back as CR LF.
            QString forventet = t;
            // CR LF must be reduced first; if a lone CR were replaced before it, one break would
            // turn into two. The next line then expands each single break to CR LF.
            forventet.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            forventet.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            EXPECT_EQ(DecodeRecordField(e), forventet);
            felt << e;
        }
        // The closing word works as a marker: had any field let a delimiter through, it would no
        // longer sit at the index equal to the number of texts.
        const QString linje = felt.join(d) + d + QStringLiteral("slutt");
        // Splits with plain section, as a reader unaware of the escapes would, and decodes each
        // piece only afterwards.
        for (int k = 0; k < texts.size(); ++k)
            EXPECT_EQ(DecodeRecordField(linje.section(d, k, k)), DecodeRecordField(felt.at(k)));
        EXPECT_EQ(linje.section(d, int(texts.size()), int(texts.size())), QStringLiteral("slutt"));
    }
    // Fields older versions wrote read as they did.
    const struct {
        // "^." stands for a comma, "^:" for a semicolon and "^#" for a line break. A caret that
        // starts none of these, as in "x^y" or at the end, is kept as it is.
        const char *lagret, *tekst;
    } eldre[] = {
        {"Hansen^. Per^: jr.", "Hansen, Per; jr."},
        {"Linje 1^#Linje 2^#", "Linje 1\r\nLinje 2\r\n"},
        {"x^y ^ 5^", "x^y ^ 5^"},
        {"", ""},
    };
    for (const auto &c : eldre)
        EXPECT_EQ(DecodeRecordField(QString::fromUtf8(c.lagret)), QString::fromUtf8(c.tekst)) << c.lagret;
}

TEST(ListRecordEscape, RecordsWithoutEscapesReadAsBefore)
{
    EXPECT_EQ(EscapeListField(QStringLiteral("Ola Hansen 12.5")), QStringLiteral("Ola Hansen 12.5"));
    // The final caret has nothing after it that could make it look like an escape, so it is left
    // alone.
    EXPECT_EQ(EscapeListField(QStringLiteral("a,b;c^")), QStringLiteral("a^.b^:c^"));
    EXPECT_EQ(UnescapeListField(QStringLiteral("x^y^")), QStringLiteral("x^y^"));
    // A multi-line field: MemoToStr first, StrToMemo after reading.
    const QString memo = QStringLiteral("Merk: a, b;\r\nc");
    // The memo has a comma, a semicolon and a line break. MemoToStr handles the last two and
    // BuildListRecord then protects the comma, so reading must undo the steps in reverse: ItemPart
    // first, StrToMemo second.
    const QString record = BuildListRecord({QStringLiteral("3"), MemoToStr(memo), QStringLiteral("slutt")});
    // Two commas are the joints between three fields; the memo's own comma is no longer among
    // them.
    EXPECT_EQ(TellForekomster(record, u','), 2);
    EXPECT_EQ(StrToMemo(ItemPart(record, 1)), memo);
    EXPECT_EQ(ItemPart(record, 2), QStringLiteral("slutt"));
    // ";"-separated records are never unescaped.
    EXPECT_EQ(ItemPart(QStringLiteral("x^:y;z"), 0), QStringLiteral("x^:y"));
    // A name stored with an unescaped comma takes up two fields and pushes the rest along, which
    // is what EscapeListField prevents.
    EXPECT_EQ(ItemPart(QStringLiteral("1,Hansen,Ola"), 2), QStringLiteral("Ola"));
}

TEST(Records, SmallTextRoutines)
{
    // Unreadable fields do not disturb the search. The result never goes below 0, so a list
    // holding only -3 gives the same answer as an empty list.
    EXPECT_EQ(FinnMaxVerdi({QStringLiteral("3;a"), QStringLiteral("11;b"), QStringLiteral("x;c")}, 0), 11);
    EXPECT_EQ(FinnMaxVerdi({QStringLiteral("-3;a")}, 0), 0);
    EXPECT_EQ(FinnMaxVerdi({}, 0), 0);
    EXPECT_EQ(FinnMaxVerdi({QStringLiteral("a,4"), QStringLiteral("b,9")}, 1), 9);

    EXPECT_EQ(TellForekomster(QStringLiteral("a;b;;c"), u';'), 3);
    EXPECT_EQ(TellForekomster(QString(), u';'), 0);

    // Both routines cut at the first sign: one keeps "navn" and the other "verdi=x" with its later
    // "=" intact. Without the sign each returns the whole text.
    EXPECT_EQ(TaVekkEtter(QStringLiteral("navn=verdi=x"), u'='), QStringLiteral("navn"));
    EXPECT_EQ(TaVekkEtter(QStringLiteral("navn"), u'='), QStringLiteral("navn"));
    EXPECT_EQ(TaVekkFor(QStringLiteral("navn=verdi=x"), u'='), QStringLiteral("verdi=x"));
    EXPECT_EQ(TaVekkFor(QStringLiteral("navn"), u'='), QStringLiteral("navn"));

    // Each call takes one element off the front of s, together with its delimiter. The returned
    // element is trimmed but the rest is not, hence the space left before "03". The last element
    // empties s, which is how a loop can tell that it is done.
    QString s = QStringLiteral(" 05 . 03.2024");
    EXPECT_EQ(NesteTekstElement(QStringLiteral("."), s), QStringLiteral("05"));
    EXPECT_EQ(s, QStringLiteral(" 03.2024"));
    EXPECT_EQ(NesteTekstElement(QStringLiteral("."), s), QStringLiteral("03"));
    EXPECT_EQ(NesteTekstElement(QStringLiteral("."), s), QStringLiteral("2024"));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(NesteTekstElement(QStringLiteral("."), s), QString());

    EXPECT_EQ(KortNed(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // Only spaces are trimmed; tabs and line breaks stay.
    EXPECT_EQ(KortNed(QStringLiteral("\ta\r\n")), QStringLiteral("\ta\r\n"));
    EXPECT_EQ(KortNed(QStringLiteral("   ")), QString());

    const QStringList items = {QStringLiteral("Ja"), QStringLiteral("Nei"), QStringLiteral("Ja")};
    // The last match wins, so "Ja" at 0 and 2 gives 2. Letter case matters, and the third argument
    // is the answer when nothing matches.
    EXPECT_EQ(rgData(items, QStringLiteral("Ja"), -1), 2);
    EXPECT_EQ(rgData(items, QStringLiteral("Nei"), -1), 1);
    EXPECT_EQ(rgData(items, QStringLiteral("ja"), -1), -1);
}

// --- Norwegian order -------------------------------------------------------

TEST(NorwegianOrder, LettersAfterZAndCaseIgnored)
{
    // Accented letters sort with their base letter or Norwegian counterpart: "écu" falls among the
    // e words and "Öst" among those on ø. Plain code point order would place both wrongly.
    QStringList words = {QStringLiteral("Ål"),    QStringLiteral("øy"),   QStringLiteral("Ære"),
                         QStringLiteral("zebra"), QStringLiteral("Aker"), QStringLiteral("ærlig"),
                         QStringLiteral("Ås"),    QStringLiteral("écu"),  QStringLiteral("10"),
                         QStringLiteral("Berg"),  QStringLiteral("Öst")};
    // std::sort does not keep equal items in order, but no two of these words compare equal, so
    // there is only one possible result.
    std::sort(words.begin(), words.end(), NorwegianLess);
    const QStringList expected = {QStringLiteral("10"),    QStringLiteral("Aker"),  QStringLiteral("Berg"),
                                  QStringLiteral("écu"),   QStringLiteral("zebra"), QStringLiteral("Ære"),
                                  QStringLiteral("ærlig"), QStringLiteral("Öst"),   QStringLiteral("øy"),
                                  QStringLiteral("Ål"),    QStringLiteral("Ås")};
    EXPECT_EQ(words, expected);

    EXPECT_EQ(NorwegianCompare(QStringLiteral("Øl"), QStringLiteral("øl")), 0);
    // With letter case counted, case only breaks a tie, and the lower-case form comes first.
    EXPECT_LT(NorwegianCompare(QStringLiteral("øl"), QStringLiteral("Øl"), Qt::CaseSensitive), 0);
    EXPECT_GT(NorwegianCompare(QStringLiteral("å"), QStringLiteral("z")), 0);
    EXPECT_LT(NorwegianCompare(QStringLiteral("Ab"), QStringLiteral("abc")), 0);
    // Names sharing a beginning are decided by what follows, at every level.
    EXPECT_LT(NorwegianCompare(QStringLiteral("Gård 10"), QStringLiteral("Gård 9")), 0);
    EXPECT_GT(NorwegianCompare(QStringLiteral("Gård Åsen"), QStringLiteral("Gård Øvre")), 0);
    EXPECT_EQ(NorwegianCompare(QStringLiteral("Gård Øst"), QStringLiteral("Gård øst")), 0);
    EXPECT_GT(NorwegianCompare(QStringLiteral("Gård Øst"), QStringLiteral("Gård øst"), Qt::CaseSensitive), 0);
    // "ö" stays a letter of its own after "o" and is not treated as an accented "o".
    EXPECT_LT(NorwegianCompare(QStringLiteral("Gård ost"), QStringLiteral("Gård öst"), Qt::CaseSensitive), 0);
}

TEST(NorwegianOrder, FjernDuplikat)
{
    // The result is sorted, and every line ends in CR LF, the last one too. An empty list gives an
    // empty text and no lone line break.
    EXPECT_EQ(FjernDuplikat({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("a\r\nb\r\n"));
    // Exact duplicates go even when a case variant lies between them.
    EXPECT_EQ(FjernDuplikat({QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("a"),
                             QStringLiteral("Åsnes;0425"), QStringLiteral("Oslo;0301")}),
              QStringLiteral("a\r\nA\r\nOslo;0301\r\nÅsnes;0425\r\n"));
    EXPECT_EQ(FjernDuplikat({}), QString());
}

// --- Memo escaping and booleans ----------------------------------------------

TEST(Memo, EscapesLineBreaksAndSemicolons)
{
    const QString memo = QStringLiteral("x;y\r\nz");
    EXPECT_EQ(MemoToStr(memo), QStringLiteral("x^:y^#z"));
    EXPECT_EQ(StrToMemo(MemoToStr(memo)), memo);
    // Only the pair CR LF is escaped. A lone LF or CR passes through, so text with such breaks
    // still spans several lines after MemoToStr.
    EXPECT_EQ(MemoToStr(QStringLiteral("a\nb\rc")), QStringLiteral("a\nb\rc"));
    EXPECT_EQ(StrToMemo(QStringLiteral("^#^#^:")), QStringLiteral("\r\n\r\n;"));
    // A memo stored as one field keeps the record's fields in place.
    QString record = QStringLiteral("1;;end");
    // Without the escaping, the memo's semicolon would add a field and "end" would move from field
    // 2 to 3.
    SetItemPart(record, MemoToStr(memo), 1);
    EXPECT_EQ(ItemPart(record, 2), QStringLiteral("end"));
    EXPECT_EQ(StrToMemo(ItemPart(record, 1)), memo);
}

TEST(Booleans, TextForms)
{
    // The two readings differ exactly for text that is neither word, such as "", "yes", "1" or "
    // True" with its space: the strict one says false, the other true. Only "False", in any letter
    // case, is false for both.
    struct Case {
        const char *s;
        bool strict, defTrue;
    } cases[] = {
        {"True", true, true}, {"TRUE", true, true},    {"true", true, true},
        {"", false, true},    {"False", false, false}, {"FALSE", false, false},
        {"yes", false, true}, {" True", false, true},  {"1", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(StrToBool(QString::fromUtf8(c.s)), c.strict);
        EXPECT_EQ(StrToBoolDefTrue(QString::fromUtf8(c.s)), c.defTrue);
    }
    EXPECT_EQ(BoolToStr(true), QStringLiteral("True"));
    EXPECT_EQ(BoolToStr(false), QStringLiteral("False"));
    EXPECT_EQ(BoolToStr(false, QStringLiteral("Ja"), QStringLiteral("Nei")), QStringLiteral("Nei"));
}

// --- Numbers to text -------------------------------------------------------

TEST(NumbersToText, Padding)
{
    // The width is a minimum of two or four digits and longer numbers are never cut. Negative
    // numbers are not padded at all: -3 stays "-3" in both forms.
    struct Case {
        int i;
        const char *toSiffer, *fireSiffer;
    } cases[] = {
        {0, "00", "0000"},      {5, "05", "0005"},      {7, "07", "0007"},    {9, "09", "0009"},
        {10, "10", "0010"},     {301, "301", "0301"},   {950, "950", "0950"}, {999, "999", "0999"},
        {1000, "1000", "1000"}, {1234, "1234", "1234"}, {-3, "-3", "-3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(ToSiffer(c.i), QString::fromUtf8(c.toSiffer));
        EXPECT_EQ(FireSiffer(c.i), QString::fromUtf8(c.fireSiffer));
    }
    EXPECT_EQ(SifferTilString(12, 4), QStringLiteral("0012"));
    EXPECT_EQ(SifferTilString(12345, 4), QStringLiteral("12345"));
    EXPECT_EQ(SifferTilString(QStringLiteral("7"), 3), QStringLiteral("007"));
    // A width of 0 means no padding, not an empty text.
    EXPECT_EQ(SifferTilString(7, 0), QStringLiteral("7"));
    EXPECT_EQ(myIntToStr(-42), QStringLiteral("-42"));
}

TEST(NumbersToText, NorwegianFormatting)
{
    // Grouping has to follow rounding, since 999.999 becomes 1000,00 and only then needs a
    // separator. A value that rounds to zero loses its minus sign, as -0.001 does. 1e20 exceeds
    // 64-bit integers, so the digits cannot be taken by way of one.
    struct Case {
        double value;
        int decimals;
        bool thousands;
        const char *expected;
    } cases[] = {
        {0, 2, false, "0,00"},
        {1234567.891, 2, false, "1234567,89"},
        {1234567.891, 2, true, "1_234_567,89"},
        {-0.001, 2, false, "0,00"},
        {0.005, 2, false, "0,01"}, // half away from zero
        {-0.005, 2, false, "-0,01"},
        {2.5, 0, false, "3"},
        {-2.5, 0, false, "-3"},
        {999.999, 2, true, "1_000,00"},
        {12.5, 1, false, "12,5"},
        {0.1 + 0.2, 17, false, "0,30000000000000000"}, // 15 significant digits
        {1e20, 0, true, "100_000_000_000_000_000_000"},
        {123, 0, true, "123"},
        {-1234, 0, true, "-1_234"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " / " + std::to_string(c.decimals));
        EXPECT_EQ(FormatNorsk(c.value, c.decimals, c.thousands), withNbsp(c.expected));
    }
    EXPECT_EQ(ToDesimalerVisNull(0), QStringLiteral("0,00"));
    EXPECT_EQ(ToDesimalerVisNull(33.333333), QStringLiteral("33,33"));
    EXPECT_EQ(myFloatToStr(2.5, 1), QStringLiteral("2,5"));
    // A negative number of decimals acts as 0, and 2.5 is then rounded away from zero to 3.
    EXPECT_EQ(myFloatToStr(2.5, -1), QStringLiteral("3"));
}

TEST(NumbersToText, TusenskilleAndStrToTall)
{
    // The flag decides whether zero is shown or left blank, and it applies after rounding: 0.4
    // becomes 0 and is blank without the flag, while -0.4 with it shows "0" and no sign.
    struct Case {
        double value;
        bool med0;
        const char *expected;
    } cases[] = {
        {0, false, ""},
        {0, true, "0"},
        {0.4, false, ""},
        {-0.4, true, "0"},
        {999, false, "999"},
        {1000, false, "1_000"},
        {1234567.5, false, "1_234_568"},
        {-1234.5, false, "-1_235"},
        {2147483647.0, true, "2_147_483_647"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Tusenskille(c.value, c.med0), withNbsp(c.expected));
    }
    // Unreadable text counts as zero, which is left blank and then filled with spaces to the
    // width.
    EXPECT_EQ(StrToTall(QStringLiteral("abc"), 5), QStringLiteral("     "));
    // "1 234 567" is nine characters, so three ordinary spaces are added in front to reach 12. The
    // separators inside stay non-breaking.
    EXPECT_EQ(StrToTall(QStringLiteral("1234567"), 12), withNbsp("   1_234_567"));
    // Widths of 0 or less add nothing and cut nothing.
    EXPECT_EQ(StrToTall(QStringLiteral("1234"), 0), withNbsp("1_234"));
    EXPECT_EQ(StrToTall(QStringLiteral("0"), -1), QString());
}

TEST(NumbersToText, RoundingDownAndSign)
{
    // Rounding goes towards zero and not downwards: -129 gives -120, and -1500 gives -1000.
    EXPECT_EQ(RundNedTilNesteTi(129), 120);
    EXPECT_EQ(RundNedTilNesteTi(-129), -120);
    EXPECT_EQ(RundNedTilNesteTusen(812500), 812000);
    EXPECT_EQ(RundNedTilNesteTusen(-1500), -1000);
    // Passing a double drops the fraction along with the hundreds, tens and units.
    EXPECT_DOUBLE_EQ(RundNedTilNesteTusen(2000000.5), 2000000.0);
    EXPECT_DOUBLE_EQ(RundNedTilNesteTusen(-999.9), 0.0);
    EXPECT_EQ(IfPositive(5), 5);
    EXPECT_EQ(IfPositive(0), 0);
    EXPECT_EQ(IfPositive(-5), 0);
}

TEST(NumbersToText, IndependentOfTheDefaultLocale)
{
    // American format swaps the roles of point and comma, so a routine that leaned on the default
    // locale would fail at once. The setting holds for the whole process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Tusenskille(1234567, true), withNbsp("1_234_567"));
    EXPECT_EQ(ToDesimalerVisNull(1.5), QStringLiteral("1,50"));
    EXPECT_DOUBLE_EQ(myStrToFloat(QStringLiteral("1,5"), 0), 1.5);
    EXPECT_EQ(KortTilLangDato(QStringLiteral("05.03.2024")), QStringLiteral("05.mars 2024"));
    // Leaves the C locale for the tests that follow. The checks above do not stop the test when
    // they fail, so this line is reached even then.
    QLocale::setDefault(QLocale::c());
}

// --- Dates -----------------------------------------------------------------

class Dates : public ::testing::Test {
protected:
    // As a member it is made anew for each test. The year 2026 is what the two-digit years in the
    // birth date test are measured against.
    tb::test::ScopedClock clock{QDateTime(QDate(2026, 6, 15), QTime(12, 0))};
};

TEST_F(Dates, CurrentYear)
{
    EXPECT_EQ(Aar(), 2026);
}

TEST_F(Dates, ReadDayMonthYear)
{
    // The first of January in year 1 stands for unreadable. It is a valid QDate, so callers must
    // compare with it and cannot rely on isValid. Impossible days such as 29.02.23 give it too,
    // and are not moved on to March.
    struct Case {
        const char *s;
        QDate expected;
    } cases[] = {
        {"15.12.26", QDate(2026, 12, 15)},
        {"15.12.2026", QDate(2026, 12, 15)},
        {"5.3.1956", QDate(1956, 3, 5)},
        {"31.02.2026", QDate(1, 1, 1)},
        {"", QDate(1, 1, 1)},
        {"aa.bb.cc", QDate(1, 1, 1)},
        {"29.02.24", QDate(2024, 2, 29)},
        {"29.02.23", QDate(1, 1, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(myStrToDateTime(QString::fromUtf8(c.s)), c.expected);
    }
}

TEST_F(Dates, ValidityByLength)
{
    // The length must fit the text exactly: 29.02.2024 is a real date but fails when 8 characters
    // are asked for. The separator need not be a point. A sign in place of a digit fails, and so
    // does an input mask that has not been filled in.
    struct Case {
        const char *s;
        int length;
        bool expected;
    } cases[] = {
        {"29.02.23", 8, false},    {"29.02.24", 8, true},     {"29.02.2024", 8, false},
        {"29.02.2024", 10, true},  {"31.04.2024", 10, false}, {"01-01-2024", 10, true},
        {"  .  .    ", 10, false}, {"+1.01.2024", 10, false}, {"", 0, false},
        {"00.01.24", 8, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(SjekkDatoGyldighet(QString::fromUtf8(c.s), c.length), c.expected);
    }
}

TEST_F(Dates, LongAndShortForms)
{
    // Each pair is run in both directions. An unknown month such as 13 keeps its number in the
    // long form, so even that row can be turned back.
    struct Case {
        const char *shortForm, *longForm;
    } pairs[] = {
        {"05.01.2024", "05.januar 2024"},  {"05.02.2024", "05.februar 2024"},  {"05.03.2024", "05.mars 2024"},
        {"05.04.2024", "05.april 2024"},   {"05.05.2024", "05.mai 2024"},      {"05.06.2024", "05.juni 2024"},
        {"05.07.2024", "05.juli 2024"},    {"05.08.2024", "05.august 2024"},   {"05.09.2024", "05.september 2024"},
        {"05.10.2024", "05.oktober 2024"}, {"05.11.2024", "05.november 2024"}, {"31.12.1999", "31.desember 1999"},
        {"05.13.2024", "05.13 2024"},
    };
    for (const Case &c : pairs) {
        SCOPED_TRACE(c.shortForm);
        EXPECT_EQ(KortTilLangDato(QString::fromUtf8(c.shortForm)), QString::fromUtf8(c.longForm));
        EXPECT_EQ(LangTilKortDato(QString::fromUtf8(c.longForm)), QString::fromUtf8(c.shortForm));
    }
    // This is an empty date field as the input mask leaves it; it must pass through unchanged and
    // not become a partly filled date.
    const QString emptyMask = QStringLiteral("  .  .    ");
    EXPECT_EQ(KortTilLangDato(emptyMask), emptyMask);
    EXPECT_EQ(LangTilKortDato(emptyMask), emptyMask);
    EXPECT_EQ(KortTilLangDato(QString()), QString());
    EXPECT_EQ(LangTilKortDato(QString()), QString());
    // Month names are matched with letter case. "Mars" is not recognised and stays as text; only
    // the space before the year becomes a point.
    EXPECT_EQ(LangTilKortDato(QStringLiteral("05.Mars 2024")), QStringLiteral("05.Mars.2024"));
    // The short form needs two-digit day and month; anything else is returned as it came.
    EXPECT_EQ(KortTilLangDato(QStringLiteral("5.3.2024")), QStringLiteral("5.3.2024"));
    EXPECT_EQ(NorskMaanedNavn(0), QString());
    EXPECT_EQ(NorskMaanedNavn(13), QString());
}

TEST_F(Dates, BirthDatePartOfIdentityNumber)
{
    // Two-digit years up to the current one belong to this century and later ones to the last:
    // with 2026 on the clock, 26 gives 2026 and 27 gives 1927. Only the year counts, so 311226 is
    // 2026 although that day is still to come. Anything but six digits is returned unchanged.
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"010126", "01.01.2026"}, {"010127", "01.01.1927"}, {"311299", "31.12.1999"}, {"311226", "31.12.2026"},
        {"1.1.24", "1.1.24"},     {"01012", "01012"},       {"0101ab", "0101ab"},     {"0101-1", "0101-1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DDMMYY2DDMMYYYY(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST_F(Dates, Age)
{
    // The date to measure at comes first and the birth date second. One day before the birthday
    // the answer is still 69.
    EXPECT_EQ(BerAlder(QStringLiteral("04.03.2026"), QStringLiteral("05.03.1956")), 69);
    EXPECT_EQ(BerAlder(QStringLiteral("05.03.2026"), QStringLiteral("05.03.1956")), 70);
    // A new calendar year is not enough: this person is one day old.
    EXPECT_EQ(BerAlder(QStringLiteral("01.01.2027"), QStringLiteral("31.12.2026")), 0);
    // Someone born on 29 February turns a year older on 1 March when the year has no such day.
    EXPECT_EQ(BerAlder(QStringLiteral("28.02.2025"), QStringLiteral("29.02.2024")), 0);
    EXPECT_EQ(BerAlder(QStringLiteral("01.03.2025"), QStringLiteral("29.02.2024")), 1);
}

// --- Amounts in words ------------------------------------------------------

TEST(IntegerToTekst, NorwegianWords)
{
    // "og" goes before the part below one hundred when something precedes it, so 1001 has it and
    // 1100 does not; each group of thousands or millions follows the same rule, as in 121000. One
    // is "ett" before hundre and tusen but "en" before million, and 21000 keeps "tjueen". Nynorsk
    // changes the forms of one, seven and the plural endings. Negative numbers give an empty text,
    // zero gives "null".
    struct Case {
        bool nynorsk;
        int i;
        const char *expected;
    } cases[] = {
        {false, 0, "null"},
        {false, -5, ""},
        {false, 1, "en"},
        {false, 10, "ti"},
        {false, 15, "femten"},
        {false, 19, "nitten"},
        {false, 20, "tjue"},
        {false, 21, "tjueen"},
        {false, 47, "førtisyv"},
        {false, 88, "åttiåtte"},
        {false, 100, "ett-hundre"},
        {false, 101, "ett-hundre-og-en"},
        {false, 121, "ett-hundre-og-tjueen"},
        {false, 1000, "ett-tusen"},
        {false, 1001, "ett-tusen-og-en"},
        {false, 1100, "ett-tusen-ett-hundre"},
        {false, 2500, "to-tusen-fem-hundre"},
        {false, 21000, "tjueen-tusen"},
        {false, 121000, "ett-hundre-og-tjueen-tusen"},
        {false, 1000000, "en-million"},
        {false, 1000001, "en-million-og-en"},
        {false, 3250000, "tre-millioner-to-hundre-og-femti-tusen"},
        {false, 1000000000, "en-milliard"},
        {false, INT_MAX,
         "to-milliarder-ett-hundre-og-førtisyv-millioner-fire-hundre-og-åttitre-tusen-seks-hundre-og-førtisyv"},
        // nynorsk
        {true, 0, "null"},
        {true, -5, ""},
        {true, 1, "ein"},
        {true, 7, "sju"},
        {true, 17, "sytten"},
        {true, 21, "tjueein"},
        {true, 47, "førtisju"},
        {true, 100, "eitt-hundre"},
        {true, 701, "sju-hundre-og-ein"},
        {true, 1000, "eitt-tusen"},
        {true, 760000, "sju-hundre-og-seksti-tusen"},
        {true, 1000000, "ein-million"},
        {true, 3250000, "tre-millionar-to-hundre-og-femti-tusen"},
        {true, 1000000000, "ein-milliard"},
        {true, INT_MAX,
         "to-milliardar-eitt-hundre-og-førtisju-millionar-fire-hundre-og-åttitre-tusen-seks-hundre-og-førtisju"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(IntegerToTekst(c.i, c.nynorsk), QString::fromUtf8(c.expected));
    }
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
