/*
 * These tests fix the format of a case's central text file and of the records kept in it. The
 * class under test reads a folder's file into an ordered list of key=value lines, changes that
 * list in memory and writes it back on save(), so most tests set values, save, and then compare
 * raw bytes or load a second object. Properties and persons are stored as numbered rows, one key
 * to a row, whose comma-separated fields the record types parse and build. Encoding, line order,
 * escapes and old spellings are compared exactly, because existing files must survive a load and
 * save.
 */
#include "SentralData.h"

#include "TestSupport.h"
#include "Konvertering.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// The bars show where one item ends and the next begins, as in {101=c|102=b}.
void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join("|").toStdString() << '}';
}

using namespace tb;
using tb::test::readBytes;
using tb::test::writeBytes;
namespace K = tb::SentralKey;

namespace {

// For text in this source, which is UTF-8. The old office sample is Windows-1252 bytes and must
// not pass through here.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Each test gets its own temporary folder, removed with the fixture. file() only names the path;
// nothing exists there until a test writes or saves it.
class SentralDataTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString file() const { return dir.filePath("Sentral.txt"); }
};

// A case file as an older office wrote it: Windows-1252, CR LF, property rows
// in both forms, a person row with a two-line note, a typed ";" in an address.
const QByteArray kOldOffice1252(
    "001=Ringte selger^#Avtalt m\xF8te^: tirsdag^#\r\n"
    "101=\xD8"
    "deg\xE5rd\r\n"
    "102=\xC6sa\r\n"
    "103=12.03.45 12345\r\n"
    "104=Registert partner\r\n"
    "300=Nordg\xE5rd,12,3,,,1/1,Storg. 1; inng. B,7500,STJ\xD8RDAL,5035,Stj\xF8rdal,,,50,Skatteetaten\r\n"
    "301=,,,,,,,,,,,,,,,\r\n"
    "358=05.januar 2024\r\n"
    "400=Berg,\xC5se,Fjellv. 2,7500,12345678,ase@example.no,Datter,Bor i utlandet^#Ring f\xF8r kl 9^#,1,True,False\r\n"
    "401=,,,,,,,,2,False,False,False,False,\r\n"
    "SI.Selger.EidI10Ar=True\r\n");

} // namespace

// Loading and saving without a change must give the same bytes, including the misspelt status and
// the rows with a trailing comma: corrections are made when a value is read through its helper,
// not in the stored lines.
TEST_F(SentralDataTest, LoadSaveRoundTripIsByteExactInBothEncodings)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray utf8 =
        bom + u("001=Første linje^#\r\n"
                "101=Ødegård\r\n"
                "300=Østre Å,1,2,,,1/2,Ærfuglv. 3,9990,BÅTSFJORD,5628,Båtsfjord,,,56,Skatteetaten\r\n"
                "SI.Selger.EidI10Ar=True\r\n")
                  .toUtf8();
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *property;
    } cases[] = {{"windows-1252", kOldOffice1252, "Nordgård"}, {"utf-8 bom", utf8, "Østre Å"}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), c.bytes);
        SentralData sd(folder());
        ASSERT_TRUE(sd.load());
        EXPECT_EQ(sd.value(K::SelgerEtternavn), u("Ødegård"));
        // value(0) yields an empty string if no row was read, so a failure shows up as a wrong
        // name and not as an access outside the list.
        EXPECT_EQ(EiendomRecord::fromRecord(sd.readEiendommer().value(0)).navn, u(c.property));
        sd.save();
        EXPECT_EQ(readBytes(file()), c.bytes);
    }

    // A value set in a file with a byte-order mark is written in its encoding.
    writeBytes(file(), utf8);
    SentralData sd(folder());
    ASSERT_TRUE(sd.load());
    sd.setValue(K::SelgerFornavn, u("Bjørn"));
    sd.save();
    // The mark stays at the front and the new key is appended after the last line, in UTF-8.
    EXPECT_EQ(readBytes(file()), utf8 + u("102=Bjørn\r\n").toUtf8());
}

TEST_F(SentralDataTest, NewFileIsWindows1252AndExistingSpellingIsReused)
{
    SentralData sd(folder());
    // A missing file is not an error: load() returns false and leaves an empty list, ready for the
    // first values.
    EXPECT_FALSE(sd.fileExists());
    EXPECT_FALSE(sd.load());
    EXPECT_TRUE(sd.lines().isEmpty());
    sd.setValue(K::SelgerEtternavn, u("Ødegård"));
    sd.setValue(K::BetalerOmkostninger, u("Kjøper"));
    sd.save();
    // The literal is split after \xD8 because the letters "de" would otherwise be taken as further
    // hex digits of the escape.
    EXPECT_EQ(readBytes(file()), QByteArray("101=\xD8"
                                            "deg\xE5rd\r\n356=Kj\xF8per\r\n"));

    // A file spelt differently on disk is the case's file; no second file.
    QTemporaryDir other;
    writeBytes(other.filePath("SENTRAL.TXT"), QByteArray("101=A\r\n"));
    SentralData old(other.path());
    ASSERT_TRUE(old.load());
    EXPECT_EQ(old.value("101"), "A");
    old.setValue("102", "B");
    old.save();
    // On a file system that tells letter case apart, saving under the usual spelling would leave
    // two files; the list must hold the old one alone.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{"SENTRAL.TXT"});
    EXPECT_EQ(readBytes(other.filePath("SENTRAL.TXT")), QByteArray("101=A\r\n102=B\r\n"));
}

TEST_F(SentralDataTest, FileErrorsRaise)
{
    SentralData missingFolder(dir.filePath("finnes-ikke"));
    // Loading from a folder that does not exist is treated like a missing file, but saving there
    // has to raise, or the values would be lost unnoticed.
    EXPECT_FALSE(missingFolder.load());
    missingFolder.setValue("101", "x");
    EXPECT_THROW(missingFolder.save(), ESentralData);

    // Without a folder there is no path to work on, so here loading raises too.
    SentralData unbound;
    EXPECT_THROW(unbound.load(), ESentralData);
    EXPECT_THROW(unbound.save(), ESentralData);

    // A folder in the file's place is neither read nor overwritten.
    ASSERT_TRUE(QDir(folder()).mkdir("Sentral.txt"));
    SentralData sd(folder());
    EXPECT_FALSE(sd.load());
    EXPECT_THROW(sd.save(), ESentralData);
}

TEST_F(SentralDataTest, RefusedFileIsNotOverwritten)
{
    // A load that refuses the file leaves the list empty: a save after it
    // must not replace the file by the keys set since.
    QByteArray utf16;
    // Puts a zero byte after each ASCII character, which is UTF-16 with the low byte first: "1"
    // becomes 31 00. No byte-order mark announces it.
    for (const char c : QByteArray("101=Hansen\r\n102=Kari\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    // 9 << 20 is 9,437,184, so the second file holds that many letters in one line after "001=".
    // The last column is a piece of text that the error must contain.
    const struct {
        const char *what;
        QByteArray bytes;
        const char *why;
    } cases[] = {
        {"UTF-16 without a mark", utf16, "UTF-16"},
        {"one line of 9 MB", "001=" + QByteArray(9 << 20, 'x'), "for stor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(file(), c.bytes);
        SentralData sd(folder());
        EXPECT_THROW(sd.load(), ESentralData);
        sd.setValue("999", "ny");
        // Written out instead of EXPECT_THROW because the message matters as well: the failed save
        // has to repeat why the file was refused at loading.
        try {
            sd.save();
            ADD_FAILURE() << "saved";
        } catch (const ESentralData &e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(c.why)) << e.what();
        }
        EXPECT_EQ(readBytes(file()), c.bytes);

        // Once the file is readable again, the same object loads and saves.
        writeBytes(file(), "101=Hansen\r\n");
        // A successful load lifts the refusal and replaces the list. The key 999 set in between is
        // gone, as the bytes below show.
        ASSERT_TRUE(sd.load());
        sd.setValue("102", "Kari");
        sd.save();
        EXPECT_EQ(readBytes(file()), QByteArray("101=Hansen\r\n102=Kari\r\n"));
    }
}

TEST_F(SentralDataTest, KeyOrderOnSetNewAndRemove)
{
    SentralData sd(folder());
    sd.setValue("101", "a");
    sd.setValue("SI.Selger.EidI10Ar", "True");
    sd.setValue("102", "b");
    sd.setValue("101", "c");                    // set again: stays in place
    sd.setValue("si.selger.eidi10ar", "False"); // any letter case, same line
    sd.setValue("103", "");                     // empty and missing: no line
    // Three keys were set for the first time in this order, and setting them again moved none. The
    // second line has taken the spelling of the latest call, while the empty 103 added nothing.
    EXPECT_EQ(sd.lines(), (QStringList{"101=c", "si.selger.eidi10ar=False", "102=b"}));
    // The lookup ignores letter case too, so the constant still finds the line under its new
    // spelling.
    EXPECT_EQ(sd.value(K::SelgerEidI10Ar), "False");

    // Setting an empty value deletes the line, and with it the key's place in the order.
    sd.setValue("101", "");
    sd.setValue("101", "d"); // removed then set: appended
    sd.remove("102");
    // A line is split at its first "=", so the rest of "360=a=b=c" is the value.
    sd.setValue("360", "a=b=c"); // value may hold "="
    EXPECT_EQ(sd.lines(), (QStringList{"si.selger.eidi10ar=False", "101=d", "360=a=b=c"}));
    EXPECT_EQ(sd.value("360"), "a=b=c");
    EXPECT_EQ(sd.value("102"), QString());
    EXPECT_FALSE(sd.contains("102"));

    sd.setBool(K::SelgerOnskerSkattefritt, true);
    EXPECT_EQ(sd.value("SI.Selger.OnskerSkattefritt"), "True");
}

TEST_F(SentralDataTest, OlderOfficeFileReadsUnchanged)
{
    writeBytes(file(), kOldOffice1252);
    SentralData sd(folder());
    ASSERT_TRUE(sd.load());

    // In a memo "^#" ends a line and "^:" stands for ";". The last "^#" closes the last line and
    // adds no empty one.
    EXPECT_EQ(sd.memoValue(K::Journal), u("Ringte selger\nAvtalt møte; tirsdag"));
    // The 14-character form loses its 3rd, 6th and 9th characters, which leaves the 11 digits.
    EXPECT_EQ(sd.identityNumber(K::SelgerFodselsnr), "12034512345");
    EXPECT_EQ(normalizedSivilstatus(sd.value(K::SelgerSivilstatus)), "Registrert partner");
    EXPECT_EQ(sd.longDateAsShort(K::Overdragelsestidspunkt), "05.01.2024");

    const QStringList props = sd.readEiendommer();
    // Row 301 consists of commas alone, yet it counts as a row; the user may have added it without
    // filling it in.
    ASSERT_EQ(props.size(), 2);
    // Fields go by position, counted from 0: "1/1" is field 5, the address field 6 and the tax
    // office's name field 14. The empty places between them must be kept or the later fields would
    // move.
    const EiendomRecord p = EiendomRecord::fromRecord(props[0]);
    EXPECT_EQ(p.navn, u("Nordgård"));
    EXPECT_EQ(p.gnr, "12");
    EXPECT_EQ(p.bnr, "3");
    EXPECT_EQ(p.ideellAndel, "1/1");
    EXPECT_EQ(p.adresse, "Storg. 1; inng. B"); // the typed ";" stays in its field
    EXPECT_EQ(p.postNr, "7500");
    EXPECT_EQ(p.postSted, u("STJØRDAL"));
    EXPECT_EQ(p.kommuneNr, "5035");
    EXPECT_EQ(p.kommuneNavn, u("Stjørdal"));
    EXPECT_EQ(p.skattekontorKode, "50");
    EXPECT_EQ(p.skattekontorNavn, "Skatteetaten");
    EXPECT_EQ(EiendomRecord::fromRecord(props[1]), EiendomRecord{});

    const QStringList persons = sd.readPersoner();
    ASSERT_EQ(persons.size(), 2);
    const PersonRecord a = PersonRecord::fromRecord(persons[0]);
    EXPECT_EQ(a.etternavn, "Berg");
    EXPECT_EQ(a.fornavn, u("Åse"));
    EXPECT_EQ(a.epost, "ase@example.no");
    EXPECT_EQ(a.familiestatus, "Datter");
    EXPECT_EQ(a.merknad, u("Bor i utlandet\nRing før kl 9"));
    EXPECT_EQ(a.personNr, "1");
    EXPECT_TRUE(a.frafallOdelsrett);
    EXPECT_FALSE(a.frafallOdelslosningsrett);
    // This row has 13 fields and a trailing comma, the one before it 11 and none. The number is
    // field 8 in both.
    const PersonRecord b = PersonRecord::fromRecord(persons[1]);
    EXPECT_EQ(b.personNr, "2");
    EXPECT_FALSE(b.frafallOdelsrett);
    EXPECT_FALSE(b.frafallOdelslosningsrett);

    // Rewritten, a record keeps its fields; one without separators keeps
    // its text.
    EXPECT_EQ(EiendomRecord::fromRecord(p.toRecord()), p);
    // The note gets its closing "^#" back, so an unchanged person gives the same text as before.
    EXPECT_EQ(a.toRecord(), persons[0]); // note with line breaks, as written before
    PersonRecord plain = b;
    plain.etternavn = "Dahl";
    // Written back, a person has 11 fields: the two extra False values and the trailing comma of
    // the longer form are dropped.
    EXPECT_EQ(plain.toRecord(), "Dahl,,,,,,,,2,False,False");
}

TEST(SentralRecords, BothRowFormsReadAlike)
{
    // Property: the list's new row, and data rows with and without the
    // trailing ",".
    EXPECT_EQ(EiendomRecord::newRow(), QString(15, u','));
    // Fifteen commas are 15 empty fields, each followed by a comma, and read as a default record.
    EXPECT_EQ(EiendomRecord::fromRecord(EiendomRecord::newRow()), EiendomRecord{});
    const QString exact = "Haug,1,2,3,4,1/2,Vei 1,7000,TRONDHEIM,5001,Trondheim,,,50,Skatteetaten";
    // Without the trailing comma the text already holds 15 fields, so a 16th empty part must not
    // change the result.
    EXPECT_EQ(EiendomRecord::fromRecord(exact), EiendomRecord::fromRecord(exact + ","));
    EXPECT_EQ(EiendomRecord::fromRecord(exact).toRecord(), exact);

    // Person: the new row carries 13 fields and a trailing ",".
    const QString fresh = PersonRecord::newRow(7);
    EXPECT_EQ(fresh, ",,,,,,,,7,False,False,False,False,");
    const PersonRecord p = PersonRecord::fromRecord(fresh);
    EXPECT_EQ(p.personNr, "7");
    EXPECT_FALSE(p.frafallOdelsrett);
    EXPECT_FALSE(p.frafallOdelslosningsrett);
    // The new row has 13 fields but is written back with 11, since the consent in the twelfth is
    // not ticked.
    EXPECT_EQ(p.toRecord(), ",,,,,,,,7,False,False");
    // The heir's consent to a gift from undivided estate is a twelfth field,
    // written only when ticked, so that other records keep their form.
    EXPECT_FALSE(p.samtykkeUskifte);
    PersonRecord arving = p;
    arving.samtykkeUskifte = true;
    EXPECT_EQ(arving.toRecord(), ",,,,,,,,7,False,False,True");
    EXPECT_EQ(PersonRecord::fromRecord(arving.toRecord()), arving);
    const QString person = "Berg,Kari,Vei 1,7000,99,k@x.no,Søster,Linje^#,3,True,true";
    EXPECT_EQ(PersonRecord::fromRecord(person), PersonRecord::fromRecord(person + ","));
    EXPECT_TRUE(PersonRecord::fromRecord(person).frafallOdelslosningsrett); // any letter case

    EXPECT_EQ(PersonRecord::nextPersonNr({}), 1);
    // The next number is the highest one found plus one, not the count of rows. Of 3, x, 12 and
    // -4, the x is no number and -4 is below the others, so 12 gives 13.
    EXPECT_EQ(PersonRecord::nextPersonNr({",,,,,,,,3,False,False", ",,,,,,,,x,False,False",
                                          ",,,,,,,,12,False,False,False,False,", ",,,,,,,,-4,False,False"}),
              13);
}

TEST(SentralRecords, TypedSeparatorsNeverShiftFields)
{
    // A typed "^." or "^:" is the one text that reads back as "," or ";".
    const QStringList tricky = {"a,b", "a;b", ",",  ";",    ",;,",    "x^", "^",
                                "^,",  "^;",  "^#", "end,", ";start", "",   u("Ærfugl, gnr. 5; bnr. 2")};
    for (const QString &t : tricky) {
        SCOPED_TRACE(t.toStdString());
        // The escape has to cover "^" itself where it would otherwise read back as an escape,
        // which is why "x^", "^," and "^;" are among the samples.
        EXPECT_EQ(UnescapeListField(EscapeListField(t)), t);

        // The number 7 sits between fields that hold the sample text. If a typed comma counted as
        // a separator, it would no longer be found in its own place.
        EiendomRecord e;
        e.navn = t;
        e.adresse = t;
        e.skattekontorNavn = t;
        e.gnr = "7";
        const QString rec = e.toRecord();
        EXPECT_EQ(EiendomRecord::fromRecord(rec), e);
        // Readers that ask for ";"-separated parts (documents, forms) get
        // the same fields.
        EXPECT_EQ(ItemPart(rec, EiendomRecord::Navn), t);
        EXPECT_EQ(ItemPart(rec, EiendomRecord::Gnr), "7");
        EXPECT_EQ(ItemPart(rec, EiendomRecord::Adresse), t);
        EXPECT_EQ(ItemPart(rec, EiendomRecord::SkattekontorNavn), t);

        // A typed "^#" or "^:" in a note reads back as a line break or ";"
        // (the memo form has no escape for them).
        const bool memoSafe = !t.isEmpty() && !t.contains("^#") && !t.contains("^:");
        PersonRecord p;
        p.adresse = t;
        // Two lines with the same text test the line break and the separators together; samples
        // that the memo form would change are replaced by a plain letter.
        p.merknad = memoSafe ? t + "\n" + t : "n";
        p.personNr = "4";
        // This flag is the last field written here, after the address and the note, so a stray
        // separator in either would move it.
        p.frafallOdelslosningsrett = true;
        const QString prec = p.toRecord();
        EXPECT_EQ(PersonRecord::fromRecord(prec), p);
        EXPECT_EQ(ItemPart(prec, PersonRecord::PersonNr), "4");
        if (memoSafe) {
            // StrToMemo gives CR LF after each line, including the last, whereas fromRecord gives
            // bare line feeds without a final one.
            EXPECT_EQ(StrToMemo(ItemPart(prec, PersonRecord::Merknad)), t + "\r\n" + t + "\r\n");
        }
        EXPECT_EQ(ItemPart(prec, PersonRecord::FrafallOdelslosningsrett), "True");
    }
}

TEST_F(SentralDataTest, ListFamiliesFollowTheReadingAndWritingWalks)
{
    // The key is the prefix and the row number with at least two digits: row 9 gives "309", and
    // row 100 needs three, so it gives "4100".
    struct KeyCase {
        QChar prefix;
        int row;
        const char *key;
    } keys[] = {{u'3', 0, "300"},  {u'3', 9, "309"},  {u'3', 10, "310"},  {u'3', 49, "349"},
                {u'4', 11, "411"}, {u'4', 99, "499"}, {u'4', 100, "4100"}};
    for (const auto &k : keys)
        EXPECT_EQ(SentralData::listKey(k.prefix, k.row), k.key);

    // A gap ends the family; what lies beyond it stays untouched.
    SentralData sd(folder());
    sd.setValue("300", "A,");
    sd.setValue("301", "B,");
    sd.setValue("303", "D,");
    sd.setValue("101", "x");
    // Reading counts up from row 0 and stops at the first missing key, here 302, so "D," is not
    // reached.
    EXPECT_EQ(sd.readEiendommer(), (QStringList{"A,", "B,"}));
    sd.writeEiendommer({"A2", "B2"});
    // Writing first removes the family it can reach, 300 and 301, and then appends the new rows.
    // They therefore end up last, while 303 and 101 keep their order.
    EXPECT_EQ(sd.lines(), (QStringList{"303=D,", "101=x", "300=A2", "301=B2"}));

    // Twelve persons, one deleted: "411" goes, "410" holds the former twelfth.
    QStringList persons;
    for (int i = 0; i < 12; ++i)
        persons << PersonRecord::newRow(i + 1);
    sd.writePersoner(persons);
    EXPECT_EQ(sd.value("411"), persons[11]);
    persons.removeAt(3);
    sd.writePersoner(persons);
    // Eleven rows now take 400 to 410. The old 411 must go, or reading would carry on into it and
    // bring back a twelfth person.
    EXPECT_FALSE(sd.contains("411"));
    EXPECT_EQ(sd.value("410"), persons[10]);
    EXPECT_EQ(sd.readPersoner(), persons);

    // Saving no persons removes every person key; empty rows leave no gap.
    sd.writePersoner({});
    EXPECT_TRUE(sd.readPersoner().isEmpty());
    EXPECT_FALSE(sd.contains("400"));
    sd.writePersoner({"a,", "", "c,"});
    // The empty row is skipped and "c," moves up to 401; a gap there would have hidden it from
    // reading.
    EXPECT_EQ(sd.readPersoner(), (QStringList{"a,", "c,"}));
}

TEST_F(SentralDataTest, PropertyFamilyNeverReachesThePropertyQuestions)
{
    SentralData sd(folder());
    sd.setBool(K::KjoperOdelsrett, false);
    sd.setBool(K::KjoperAaseterett, true);
    QStringList rows;
    // Fifty rows fill 300 to 349, the whole range. The next keys hold other answers: 351 and 352
    // are the two flags set above.
    for (int i = 0; i < 50; ++i)
        rows << EiendomRecord::newRow();
    sd.writeEiendommer(rows);
    sd.setValue("350", "stray");
    // The stray 350 follows directly after 349, but reading stops at 50 rows and does not take it
    // in.
    EXPECT_EQ(sd.readEiendommer().size(), 50);
    // Going from 50 rows to 2 clears the old tail up to 349 and must not run on into 350, 351 or
    // 352.
    sd.writeEiendommer(rows.mid(0, 2));
    EXPECT_EQ(sd.value("351"), "False");
    EXPECT_EQ(sd.value("352"), "True");
    EXPECT_EQ(sd.value("350"), "stray");
    // A 51st row would need key 350. The call raises, and the two rows stored before it are still
    // there.
    EXPECT_THROW(sd.writeEiendommer(rows + QStringList{EiendomRecord::newRow()}), std::invalid_argument);
    EXPECT_EQ(sd.readEiendommer().size(), 2);
}

TEST_F(SentralDataTest, JournalIsOneEscapedLine)
{
    SentralData sd(folder());
    sd.setMemoValue(K::Journal, u("Møte med selger\nTlf; 12345678\nSiste linje"));
    // Each line is closed by "^#", also the last, and the typed ";" becomes "^:", so the whole
    // journal fits in one line of the file.
    EXPECT_EQ(sd.value("001"), u("Møte med selger^#Tlf^: 12345678^#Siste linje^#"));
    sd.save();
    EXPECT_EQ(readBytes(file()), QByteArray("001=M\xF8te med selger^#Tlf^: 12345678^#Siste linje^#\r\n"));

    SentralData again(folder());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.memoValue(K::Journal), u("Møte med selger\nTlf; 12345678\nSiste linje"));

    // A trailing line break of the widget text and CR LF breaks read the same.
    again.setMemoValue(K::Journal, "a\r\nb\n");
    EXPECT_EQ(again.value("001"), "a^#b^#");
    // An empty journal removes the key.
    again.setMemoValue(K::Journal, QString());
    EXPECT_FALSE(again.contains("001"));
}

// A line break inside any value stays inside its line: the file gets no key
// it did not have.
TEST_F(SentralDataTest, ALineBreakInAValueNeverStartsAKey)
{
    SentralData sd(folder());
    // Holds the three kinds of line break, CR LF, LF and CR, with text after them that looks like
    // keys of its own.
    sd.setValue(K::SelgerAdresse, u("Storg. 1\r\n103=99999999999\n999=injisert\rslutt"));
    sd.setValue(K::SelgerPostSted, u("STJØRDAL"));
    sd.save();
    EXPECT_EQ(readBytes(file()), QByteArray("121=Storg. 1^#103=99999999999^#999=injisert^#slutt\r\n"
                                            "123=STJ\xD8RDAL\r\n"));
    SentralData again(folder());
    ASSERT_TRUE(again.load());
    // Loaded again, the typed "103=" and "999=" are still part of the address and are not found as
    // keys.
    EXPECT_FALSE(again.contains("103"));
    EXPECT_FALSE(again.contains("999"));
}

TEST_F(SentralDataTest, MaskedDatesAndTheLongTransferDate)
{
    // The masked field gives its dots and blanks even when nothing is typed. Such text is stored
    // as empty, but a date with a single digit in it is kept exactly as entered.
    struct Case {
        const char *field;
        const char *stored;
    } cases[] = {{"", ""}, {"  .  .    ", ""}, {"..", ""}, {"05.01.2024", "05.01.2024"}, {"1 .  .    ", "1 .  .    "}};
    for (const auto &c : cases)
        EXPECT_EQ(storedDateText(c.field), c.stored) << c.field;

    SentralData sd(folder());
    sd.setValue("360", "01.01.2020");
    // The key had a date, so this checks that clearing the field removes the old line and does not
    // leave it standing.
    sd.setDate(K::UnderskrevetDato, "  .  .    ");
    EXPECT_FALSE(sd.contains("360")); // an empty date leaves no line

    const char *months[] = {"januar", "februar", "mars",      "april",   "mai",      "juni",
                            "juli",   "august",  "september", "oktober", "november", "desember"};
    for (int m = 1; m <= 12; ++m) {
        // The month is padded to two digits with a zero, so m = 3 gives "05.03.2024".
        const QString shortForm = QStringLiteral("05.%1.2024").arg(m, 2, 10, QLatin1Char('0'));
        sd.setLongDate(K::Overdragelsestidspunkt, shortForm);
        // The transfer date is stored with the month's name and no dot before the year, as in
        // "05.mars 2024"; the next check turns it back into the short form.
        EXPECT_EQ(sd.value("358"), QStringLiteral("05.%1 2024").arg(months[m - 1]));
        EXPECT_EQ(sd.longDateAsShort(K::Overdragelsestidspunkt), shortForm);
    }
    sd.setLongDate(K::Overdragelsestidspunkt, "  .  .    ");
    EXPECT_FALSE(sd.contains("358"));
    EXPECT_EQ(sd.longDateAsShort(K::Overdragelsestidspunkt), QString());
}

TEST_F(SentralDataTest, AnOlderFilesDateMaskReadsAsEmpty)
{
    // Mixes bare masks, masks after a place and ", den", and text that must stay: a real date, a
    // year and a note with full stops in it.
    writeBytes(file(), "101=Lien\r\n114=  .  .    \r\n214=  .  .    \r\n358=  .  .    \r\n359=R\xF8ros\r\n"
                       "360=  .  .    \r\n361=R\xF8ros, den   .  .    \r\n362=, den   .  .    \r\n"
                       "400=Lie,Per,,,,,,Gift. Bor i Oslo.,1,False,False,\r\n"
                       "624=15.06.1969\r\n370=2024\r\n");
    SentralData sd(folder());
    ASSERT_TRUE(sd.load());
    EXPECT_EQ(sd.lines(), QStringList({"101=Lien", u("359=Røros"), u("361=Røros"),
                                       "400=Lie,Per,,,,,,Gift. Bor i Oslo.,1,False,False,", "624=15.06.1969",
                                       "370=2024"}));
    // The cleaned list is what gets written, so the masks also disappear from the file at the next
    // save.
    sd.save();
    EXPECT_FALSE(readBytes(file()).contains("  .  .    "));
}

TEST(SentralValues, IdentityNumbersAndStatus)
{
    // The length decides, not the content. Text of 14 characters loses its 3rd, 6th and 9th, so
    // "abcdefghijklmn" becomes "abdeghjklmn", while the 13 characters of "12.03.4512345" are left
    // alone, dots included.
    struct Case {
        const char *stored;
        const char *shown;
    } cases[] = {{"12.03.45 12345", "12034512345"},
                 {"12034512345", "12034512345"},
                 {"12.03.4512345", "12.03.4512345"},
                 {"", ""},
                 {"abcdefghijklmn", "abdeghjklmn"}};
    for (const auto &c : cases)
        EXPECT_EQ(identityNumberForDisplay(c.stored), c.shown) << c.stored;

    // The one known misspelling is replaced; a status already spelt correctly passes through
    // unchanged.
    EXPECT_EQ(normalizedSivilstatus("Registert partner"), "Registrert partner");
    EXPECT_EQ(normalizedSivilstatus("Gift"), "Gift");
}
