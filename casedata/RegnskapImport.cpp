/*
 * Turns a semicolon-separated trial balance into sorted "post=amount" lines and keeps both the
 * balance lines and the result in the case's import folder. lesSaldobalanse decodes the file,
 * keeps the balance lines and has kontrollerLinjer check them; agroPoster or duettPoster then
 * makes records, and verdilinjer maps these through the account table. The check has to come
 * before the records are made, because the record makers read an unreadable number as 0 and drop
 * the line without a message. RegnskapImport::importer writes only after all of this has
 * succeeded. The reading side goes the other way: it rebuilds the records from a saved ledger file
 * and compares their values with Import.csv to tell which program is in use.
 */
#include "RegnskapImport.h"

#include "FileSystem.h"
#include "Paths.h"
#include "TextFile.h"
#include "Konvertering.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <limits>

namespace tb {

namespace {

// The order of the rows matters, because some ranges overlap and postFor takes the first hit.
// Account 1168 in department 30 lies in both the POST3-B4 row and a later POST3-B8 row, and gets
// POST3-B4. The department ranges run from a ten to its eight, so 29 or 39 is in no row. A new row
// also needs the array's count raised.
constexpr std::array<KontoIntervall, 123> kKonti = {{
    {"POST3-A1a", 1140, 1149, 20, 28},     {"POST3-A1a", 1191, 1191, 20, 28},     {"POST3-A1b", 1010, 1020, 20, 28},
    {"POST3-A1c", 1192, 1194, 20, 28},     {"POST3-A1c", 1196, 1199, 20, 28},     {"POST3-A1d", 1068, 1069, 20, 28},
    {"POST3-A1d", 1150, 1159, 20, 28},     {"POST3-A2a", 1160, 1164, 20, 28},     {"POST3-A2b", 1165, 1166, 20, 28},
    {"POST3-A2c", 1167, 1169, 20, 28},     {"POST3-A2g", 1130, 1139, 20, 28},     {"POST3-A2g", 1170, 1179, 20, 28},
    {"POST3-A3a", 1123, 1124, 20, 28},     {"POST3-A3c", 1129, 1129, 20, 28},     {"POST3-A4a", 1100, 1122, 20, 28},
    {"POST3-A4a", 1125, 1128, 20, 28},     {"POST3-A4b", 1180, 1190, 20, 28},     {"POST3-B1", 1140, 1149, 30, 38},
    {"POST3-B2", 1150, 1159, 30, 38},      {"POST3-B4", 1160, 1179, 30, 38},      {"POST3-B6", 1100, 1129, 30, 38},
    {"POST3-B6", 1180, 1189, 30, 38},      {"POST3-B8", 1168, 1169, 30, 38},      {"POST3-B8", 1130, 1139, 30, 38},
    {"POST3-B8", 1190, 1190, 30, 38},      {"POST3-B8", 1195, 1195, 30, 38},      {"POST3-C1", 1100, 1129, 40, 48},
    {"POST3-C1", 1100, 1129, 50, 58},      {"POST3-C1", 1100, 1129, 60, 68},      {"POST3-C1", 1100, 1129, 70, 78},
    {"POST3-C1", 1100, 1129, 80, 88},      {"POST3-C1", 1140, 1166, 40, 48},      {"POST3-C1", 1140, 1166, 50, 58},
    {"POST3-C1", 1140, 1166, 60, 68},      {"POST3-C1", 1140, 1166, 70, 78},      {"POST3-C1", 1140, 1166, 80, 88},
    {"POST3-C1", 1167, 1189, 40, 48},      {"POST3-C1", 1167, 1189, 50, 58},      {"POST3-C1", 1167, 1189, 60, 68},
    {"POST3-C1", 1167, 1189, 70, 78},      {"POST3-C1", 1167, 1189, 80, 88},      {"POST3-C3", 1068, 1069, 40, 48},
    {"POST3-C3", 1068, 1069, 50, 58},      {"POST3-C3", 1068, 1069, 60, 68},      {"POST3-C3", 1068, 1069, 70, 78},
    {"POST3-C3", 1068, 1069, 80, 88},      {"POST3-C3", 1130, 1139, 40, 48},      {"POST3-C3", 1130, 1139, 50, 58},
    {"POST3-C3", 1130, 1139, 60, 68},      {"POST3-C3", 1130, 1139, 70, 78},      {"POST3-C3", 1130, 1139, 80, 88},
    {"POST3-C3", 1190, 1190, 40, 48},      {"POST3-C3", 1190, 1190, 50, 58},      {"POST3-C3", 1190, 1190, 60, 68},
    {"POST3-C3", 1190, 1190, 70, 78},      {"POST3-C3", 1190, 1190, 80, 88},      {"POST5-SaldoA", 1280, 1289, 20, 28},
    {"POST5-SaldoB", 1080, 1099, 20, 28},  {"POST5-SaldoC1", 1230, 1232, 20, 28}, {"POST5-SaldoC1", 1235, 1239, 20, 28},
    {"POST5-SaldoC2", 1233, 1234, 20, 28}, {"POST5-SaldoC2", 1239, 1239, 20, 28}, {"POST5-SaldoD", 1200, 1219, 20, 28},
    {"POST5-SaldoD", 1240, 1279, 20, 28},  {"POST5-SaldoD", 1290, 1294, 20, 28},  {"POST5-Buskap", 1450, 1459, 20, 28},
    {"POST5-C-01", 1405, 1406, 20, 28},    {"POST5-C-02", 1413, 1414, 20, 28},    {"POST5-C-03", 1411, 1412, 20, 28},
    {"POST5-C-04", 1401, 1402, 20, 28},    {"POST5-C-04", 1415, 1416, 20, 28},    {"POST5-C-04", 1420, 1439, 20, 28},
    {"POST5-C-Korn", 1441, 1441, 20, 28},  {"POST5-C-09", 1403, 1403, 20, 28},    {"POST5-C-09", 1443, 1443, 20, 28},
    {"POST5-C-10", 1404, 1404, 20, 28},    {"POST5-C-10", 1444, 1444, 20, 28},    {"POST5-C-10", 1446, 1446, 20, 28},
    {"POST5-C-11", 1444, 1444, 20, 28},    {"POST5-C-13", 1407, 1407, 20, 28},    {"POST5-C-13", 1447, 1447, 20, 28},
    {"POST5-C-14", 1448, 1448, 20, 28},    {"POST6-A1", 1200, 1219, 30, 38},      {"POST6-A1", 1230, 1294, 30, 38},
    {"POST6-B2a", 1441, 1444, 30, 38},     {"POST6-B2b", 1400, 1400, 30, 38},     {"POST6-B2b", 1445, 1499, 30, 38},
    {"POST7", 1000, 1099, 40, 48},         {"POST7", 1000, 1099, 50, 58},         {"POST7", 1000, 1099, 60, 68},
    {"POST7", 1000, 1099, 70, 78},         {"POST7", 1000, 1099, 80, 88},         {"POST7", 1355, 1355, 20, 28},
    {"POST7", 1355, 1355, 30, 38},         {"POST7", 1355, 1355, 40, 48},         {"POST7", 1355, 1355, 50, 58},
    {"POST7", 1355, 1355, 60, 68},         {"POST7", 1355, 1355, 70, 78},         {"POST7", 1355, 1355, 80, 88},
    {"POST7", 1358, 1358, 20, 28},         {"POST7", 1358, 1358, 30, 38},         {"POST7", 1358, 1358, 40, 48},
    {"POST7", 1358, 1358, 50, 58},         {"POST7", 1358, 1358, 60, 68},         {"POST7", 1358, 1358, 70, 78},
    {"POST7", 1358, 1358, 80, 88},         {"POST7", 1391, 1394, 20, 28},         {"POST7", 1391, 1394, 30, 38},
    {"POST7", 1391, 1394, 40, 48},         {"POST7", 1391, 1394, 50, 58},         {"POST7", 1391, 1394, 60, 68},
    {"POST7", 1391, 1394, 70, 78},         {"POST7", 1391, 1394, 80, 88},         {"POST7", 1200, 1299, 40, 48},
    {"POST7", 1200, 1299, 50, 58},         {"POST7", 1200, 1299, 60, 68},         {"POST7", 1200, 1299, 70, 78},
    {"POST7", 1200, 1299, 80, 88},         {"POST7", 1400, 1499, 40, 48},         {"POST7", 1400, 1499, 50, 58},
    {"POST7", 1400, 1499, 60, 68},         {"POST7", 1400, 1499, 70, 78},         {"POST7", 1400, 1499, 80, 88},
}};

const QChar kSkille = u';';
const QString kSkatteregnskap = QStringLiteral("Skatteregnskap");

// Minimum fields of a balance line: up to the balance (Agro field 6) or the
// amount (Duett field 8).
int minsteFelt(Regnskapsprogram program)
{
    // One more than the highest zero-based index read (6 for Agro, 8 for Duett), so a line that
    // passes this count can be read with at().
    return program == Regnskapsprogram::Agro ? 7 : 9;
}

// A field past the end of a short line reads as empty, so the record makers never index outside
// the list.
QString felt(const QStringList &felter, int i)
{
    return i < felter.size() ? felter.at(i) : QString();
}

// A whole number in a field (blanks around it allowed).
bool lesHeltall(const QString &text, int &verdi)
{
    return TryStrToInt(text.trimmed(), verdi);
}

// An unreadable number cannot be told from a real 0 here. Callers that need the difference must
// have run kontrollerLinjer first.
int heltallEller0(const QString &text)
{
    int v = 0;
    return lesHeltall(text, v) ? v : 0;
}

// Both record makers drop lines with amount 0, so an unreadable amount that reached this point
// would disappear without a message.
int belopEller0(const QString &text)
{
    int v = 0;
    return lesBelop(text, v) ? v : 0;
}

// The line as the messages quote it.
QString sitat(const QString &linje)
{
    // A line of more than 80 characters is cut to 77 and three dots, so the quote is at most 80
    // characters inside the quotation marks.
    const QString t = linje.size() > 80 ? linje.left(77) + QStringLiteral("...") : linje;
    return QStringLiteral("\u00ab") + t + QStringLiteral("\u00bb");
}

// Ends the messages raised before the write of Import.csv. A failure of that last write has its
// own text, since the ledger file has been replaced by then.
const QString kIngentingEndret = QStringLiteral("Ingenting er importert, og tidligere importerte verdier er beholdt.");

// The line number goes both into the text and into the exception, so a caller can wrap the text
// and still pass the number on. The two strings are put in by one arg call; a "%3" inside the
// quoted line is therefore left alone and not taken for a place marker.
[[noreturn]] void feilILinje(int linjenr, const QString &linje, const QString &hva)
{
    throw RegnskapImportFeil(QStringLiteral("Linje %1: %2\n%3").arg(linjenr).arg(hva, sitat(linje)), linjenr);
}

// Duett's department of "1500.2": "20" (the text after the first "." up to
// any next ".", and "0").
QString duettAvdeling(const QString &felt0)
{
    // Without a point the department is "0", which no row of the account table holds, so such a
    // line gives a record but no value. "1500.20" gives "200" here, and the Hovedbokpost
    // constructor cuts that to "20".
    const qsizetype p = felt0.indexOf(u'.');
    if (p < 0)
        return QStringLiteral("0");
    return felt0.mid(p + 1).section(u'.', 0, 0) + QLatin1Char('0');
}

// Wider than the range 2 to 8 that duettPoster applies at the end: a line of type 0 or 10 passes
// here and takes part in the comparison of neighbours, but becomes no record.
bool erDuettLinjetype(int type)
{
    return type != 1 && type != 9;
}

// A Duett line parsed once, so that the passes of duettPoster need not split it again. The raw
// fields stay with it for the account and the description.
struct DuettLinje {
    QStringList felter;
    int aar = 0;
    int type = 0;
    int belop = 0;
    bool skatt = false;
};

// The indexes are zero-based: 2 year, 4 ledger name, 5 line type, 8 amount. Only the exact ledger
// name, apart from blanks around it, marks a tax line; any other text, an empty field included,
// counts as the finance ledger.
DuettLinje duettLinje(const QString &linje)
{
    DuettLinje d;
    d.felter = linje.split(kSkille);
    d.aar = heltallEller0(felt(d.felter, 2));
    d.type = heltallEller0(felt(d.felter, 5));
    d.belop = belopEller0(felt(d.felter, 8));
    d.skatt = felt(d.felter, 4).trimmed() == kSkatteregnskap;
    return d;
}

// True only for text that would read differently as Windows-1252. Pure ASCII is the same in both
// encodings and gives false. Norwegian ANSI text fails the decoding: the byte F8 for "ø" never
// occurs in UTF-8, and E5 for "å" needs two continuation bytes after it, which ordinary letters
// are not.
bool erUtf8UtenBom(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return false;
    if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return false;
    // Stateless makes a sequence cut off at the end of the data count as an error instead of being
    // kept for a next call.
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when the result is converted to a QString, so this must stand
    // before hasError even though the text itself is not needed.
    const QString tekst = d(bytes);
    Q_UNUSED(tekst);
    return !d.hasError();
}

// Text no accounting program writes: a NUL (UTF-16 read byte by byte, or a
// binary file), or more than one control character in a hundred.
bool erBinaer(const QString &tekst)
{
    qsizetype styretegn = 0;
    for (const QChar c : tekst) {
        if (c.unicode() == 0)
            return true;
        if (c.unicode() < 0x20 && c != u'\r' && c != u'\n' && c != u'\t' && c != u'\f')
            ++styretegn;
    }
    // Multiplied out to avoid rounding: in 200 characters two control characters pass and three do
    // not. Empty text gives 0 > 0, which is false, so an empty file goes on to its own message.
    return styretegn * 100 > tekst.size();
}

QString sisteFilnavn(const QString &path)
{
    return fs::fileName(path);
}

} // namespace

const std::span<const KontoIntervall> cntAktuelleKonti(kKonti);

QString programNavn(Regnskapsprogram program)
{
    return program == Regnskapsprogram::Agro ? QStringLiteral("Agro \u00d8konomi") : QStringLiteral("Duett");
}

// Account 1239 in department 20 gives POST5-SaldoC1, whose row for 1235-1239 stands before the
// POST5-SaldoC2 row for 1239 alone. The scan stops there, so an account never gets two posts.
QString postFor(int konto, int avdeling)
{
    for (const KontoIntervall &k : cntAktuelleKonti)
        if (konto >= k.FraKonto && konto <= k.TilKonto && avdeling >= k.FraAvd && avdeling <= k.TilAvd)
            return QString::fromLatin1(k.Post);
    return QString();
}

// The remainder test takes out 29, 39 and so on up to 79. A department that passes may still have
// no post for its account: 1010 in department 30 is in no row. Only the Agro records are filtered
// by this; for Duett the account table alone decides.
bool erImportAvdeling(int avdeling)
{
    return avdeling >= 20 && avdeling <= 88 && avdeling % 10 != 9;
}

// Longer texts are cut without a message. For Duett the cut of Avd to two characters is part of
// the result, as it turns "200" into "20".
Hovedbokpost::Hovedbokpost(const QString &konto, const QString &avd, const QString &beskrivelse, int utg)
    : Konto(konto.left(4))
    , Avd(avd.left(2))
    , Beskrivelse(beskrivelse.left(50))
    , Utg(utg)
{}

// The base class gets the message as UTF-8 for what(). The QString is kept beside it so that
// melding() needs no conversion back.
RegnskapImportFeil::RegnskapImportFeil(const QString &melding, int linje)
    : std::runtime_error(melding.toStdString())
    , FMelding(melding)
    , FLinje(linje)
{}

// Takes off the sign, splits at the decimal comma, removes the thousands separators and adds up
// the digits. "-1.234,56" becomes the whole part "1.234" and the fraction "56", then "1234", and
// gives -1234. When the result is false, belop keeps the value it had.
bool lesBelop(const QString &text, int &belop)
{
    QString t = text.trimmed();
    if (t.isEmpty()) {
        belop = 0;
        return true;
    }
    bool negativ = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negativ = t.startsWith(u'-');
        t.remove(0, 1);
    }
    // Only the first comma splits. A second one ends up in the fraction, where the digit test
    // refuses it.
    const qsizetype komma = t.indexOf(u',');
    const QString heltall = komma < 0 ? t : t.left(komma);
    const QString brok = komma < 0 ? QString() : t.mid(komma + 1);
    auto sifre = [](const QString &s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // all_of is true for an empty text, so ",50" gives 0 and "12," gives 12. The extra test
    // refuses a lone sign or comma, which has no digits on either side.
    if (!sifre(brok) || (heltall.isEmpty() && brok.isEmpty()))
        return false;

    // Thousands groups: one separator throughout, groups of three after the first.
    QString rene = heltall;
    // The first separator found in this order decides for the whole number. Another kind mixed in
    // fails on group length or on the digit test below: "1.2 345" splits into "1.2" and "345", and
    // the point left in "1.2345" is refused. "12.34" fails because its last group has two digits,
    // so a decimal point is not read as a thousands separator.
    for (QChar skille : {QChar(u' '), QChar(0x00A0), QChar(u'.')}) {
        if (!heltall.contains(skille))
            continue;
        const QStringList grupper = heltall.split(skille);
        if (grupper.first().isEmpty() || grupper.first().size() > 3)
            return false;
        for (qsizetype i = 1; i < grupper.size(); ++i)
            if (grupper.at(i).size() != 3)
                return false;
        rene = grupper.join(QString());
        break;
    }
    if (!sifre(rene))
        return false;

    qint64 v = 0;
    for (QChar c : rene) {
        v = v * 10 + (c.unicode() - u'0');
        // Stops while v is still small, so a long row of digits cannot overflow the 64-bit value.
        // One above the int maximum is let through because -2147483648 is a valid amount; the same
        // digits without a minus are refused by the range test after the sign is set.
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negativ)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    belop = int(v);
    return true;
}

// Only the first four characters count, so "1500;..." and "1500.2;..." both pass. Headings and
// lines for other accounts fail and are left out without a message, which is why an import may
// hold fewer lines than the file.
bool erBalanselinje(const QString &linje)
{
    int konto = 0;
    return TryStrToInt(linje.left(4), konto) && konto >= 1000 && konto <= 2999;
}

QStringList balanselinjer(const QStringList &linjer)
{
    QStringList r;
    for (const QString &l : linjer)
        if (erBalanselinje(l))
            r << l;
    return r;
}

// Field 1 is the department, field 2 the description and field 6 the closing balance, counted from
// zero. A line whose department is not a number is skipped. Lines for the same account and
// department are not added together; each gives a record.
QList<Hovedbokpost> agroPoster(const QStringList &balanselinjer)
{
    QList<Hovedbokpost> r;
    for (const QString &l : balanselinjer) {
        const QStringList f = l.split(kSkille);
        const int utg = belopEller0(felt(f, 6));
        int avd = 0;
        if (utg != 0 && lesHeltall(felt(f, 1), avd) && erImportAvdeling(avd))
            r << Hovedbokpost(felt(f, 0).trimmed(), QString::number(avd), felt(f, 2).trimmed(), utg);
    }
    return r;
}

// Gives 0 when there are no lines or no readable year. Years that are lower than the highest are
// then left out by duettPoster.
int duettAar(const QStringList &linjer)
{
    int aar = 0;
    for (const QString &l : linjer)
        aar = std::max(aar, heltallEller0(felt(l.split(kSkille), 2)));
    return aar;
}

// The filter must run before neighbours are compared, since it decides which lines are neighbours.
// Three lines for "1500.2" with 100, 0 and 150 in the year become 100 and 150, and only 150 is
// kept; had the 0 stood last without being filtered, it would have won. Lines for the same account
// that are apart after the filter all stay.
QList<Hovedbokpost> duettPoster(const QStringList &balanselinjer, int aar)
{
    QList<DuettLinje> linjer;
    for (const QString &l : balanselinjer)
        linjer << duettLinje(l);

    // The finance ledger's lines of the year.
    for (qsizetype i = linjer.size() - 1; i >= 0; --i) {
        // Goes backwards because removeAt moves only the lines after i, which are already tested.
        // The reference d points into the list and must not be used after the removal.
        const DuettLinje &d = linjer.at(i);
        if (!(d.belop != 0 && d.aar == aar && !d.skatt && erDuettLinjetype(d.type)))
            linjer.removeAt(i);
    }
    // Of adjacent lines for one account and department, the last.
    for (qsizetype i = linjer.size() - 2; i >= 0; --i)
        if (felt(linjer.at(i).felter, 0) == felt(linjer.at(i + 1).felter, 0))
            linjer.removeAt(i);

    QList<Hovedbokpost> r;
    for (const DuettLinje &d : linjer) {
        // The type range is what narrows the choice here; year, amount and ledger were settled by
        // the first pass.
        if (d.belop != 0 && d.aar == aar && d.type >= 2 && d.type <= 8 && !d.skatt) {
            const QString f0 = felt(d.felter, 0).trimmed();
            r << Hovedbokpost(f0.left(4), duettAvdeling(f0), felt(d.felter, 1).trimmed(), d.belop);
        }
    }
    return r;
}

QList<Hovedbokpost> poster(Regnskapsprogram program, const QStringList &balanselinjer)
{
    if (program == Regnskapsprogram::Agro)
        return agroPoster(balanselinjer);
    return duettPoster(balanselinjer, duettAar(balanselinjer));
}

// Records with the same post give separate lines and are not summed. Account 1141 in department 20
// with 5000 gives "POST3-A1a=5000". A record whose account or department is not a number, or that
// has no post, is left out.
QStringList verdilinjer(const QList<Hovedbokpost> &poster)
{
    QStringList r;
    for (const Hovedbokpost &p : poster) {
        int konto = 0;
        int avd = 0;
        if (!TryStrToInt(p.Konto, konto) || !TryStrToInt(p.Avd, avd))
            continue;
        const QString post = postFor(konto, avd);
        if (!post.isEmpty())
            r << post + QLatin1Char('=') + QString::number(p.Utg);
    }
    // programIBruk compares such lists line by line with the saved file, so a change of order here
    // would make older Import.csv files stop matching their ledger.
    std::sort(r.begin(), r.end(), NorwegianLess);
    return r;
}

QString visningAvVerdi(const QString &verdilinje)
{
    QString s = verdilinje;
    const qsizetype lik = s.indexOf(u'=');
    if (lik >= 0) {
        int belop = 0;
        // An amount that does not read is shown as it stands. The text up to "=" is not changed,
        // so the index lik still holds for the replacement below.
        if (lesBelop(s.mid(lik + 1), belop))
            s = s.left(lik + 1) + FormatNorsk(belop, 0, true);
        s.replace(lik, 1, QStringLiteral(": "));
    }
    const qsizetype post = s.indexOf(QLatin1String("POST"));
    if (post >= 0)
        s.replace(post, 4, QStringLiteral("Post "));
    return s;
}

// The order of the tests decides which message the user gets. The other program's form is looked
// for first, because such a file could otherwise fail on the number of fields and hide the real
// cause. The field count comes before the first at().
void kontrollerLinjer(Regnskapsprogram program, const QStringList &linjer, const QList<int> &linjenr)
{
    const QString navn = programNavn(program);
    for (qsizetype i = 0; i < linjer.size(); ++i) {
        const QString &l = linjer.at(i);
        // Without a number for the line, its place in the list is used, counted from 1.
        const int nr = i < linjenr.size() ? linjenr.at(i) : int(i + 1);
        const QStringList f = l.split(kSkille);
        const QString konto = felt(f, 0).trimmed();
        int tall = 0;

        // The other program's form.
        if (program == Regnskapsprogram::Agro && konto.contains(u'.'))
            feilILinje(nr, l,
                       QStringLiteral("Kontoen \u00ab%1\u00bb er skrevet som konto.avdeling, slik Duett skriver "
                                      "den. Filen ser ut til \u00e5 v\u00e6re fra Duett; bruk knappen \u00abHent "
                                      "import-fil fra Duett\u00bb.")
                           .arg(konto));
        // Both signs are needed: an account without a point is allowed for Duett when field 2
        // holds a text, and then counts as department "0".
        if (program == Regnskapsprogram::Duett && !konto.contains(u'.') && lesHeltall(felt(f, 1), tall))
            feilILinje(nr, l,
                       QStringLiteral("Kontoen st\u00e5r uten avdeling, og felt 2 er et avdelingsnummer, slik Agro "
                                      "\u00d8konomi skriver saldobalansen. Filen ser ut til \u00e5 v\u00e6re fra "
                                      "Agro \u00d8konomi; bruk knappen \u00abHent import-fil fra Agro "
                                      "\u00d8konomi\u00bb."));

        if (f.size() < minsteFelt(program))
            feilILinje(nr, l,
                       QStringLiteral("Linjen har %1 felt, men en saldobalanse fra %2 har minst %3 felt skilt med "
                                      "semikolon.")
                           .arg(f.size())
                           .arg(navn)
                           .arg(minsteFelt(program)));

        // Zero-based for the lookup; the message adds 1, as users count fields from 1.
        const int belopFelt = program == Regnskapsprogram::Agro ? 6 : 8;
        int belop = 0;
        // An empty field is accepted here, since lesBelop reads it as 0.
        if (!lesBelop(f.at(belopFelt), belop))
            feilILinje(nr, l,
                       QStringLiteral("%1 \u00ab%2\u00bb i felt %3 er ikke et bel\u00f8p i hele kroner med "
                                      "desimalkomma (eller er for stort).")
                           .arg(program == Regnskapsprogram::Agro ? QStringLiteral("Utg\u00e5ende saldo")
                                                                  : QStringLiteral("Bel\u00f8pet"),
                                f.at(belopFelt).trimmed())
                           .arg(belopFelt + 1));
        // Year and line type must be numbers, because they would otherwise become 0 and the line
        // could be dropped unseen. The Agro department is not tested; a line with another text
        // there just gives no record.
        if (program == Regnskapsprogram::Duett) {
            if (!lesHeltall(f.at(2), tall))
                feilILinje(nr, l,
                           QStringLiteral("\u00c5ret \u00ab%1\u00bb i felt 3 er ikke et \u00e5rstall.")
                               .arg(f.at(2).trimmed()));
            if (!lesHeltall(f.at(5), tall))
                feilILinje(
                    nr, l,
                    QStringLiteral("Linjetypen \u00ab%1\u00bb i felt 6 er ikke et tall.").arg(f.at(5).trimmed()));
        }
    }
}

Saldobalanse lesSaldobalanse(Regnskapsprogram program, const QString &path)
{
    const QString fil = fs::resolve(path);
    const QString navn = sisteFilnavn(fil);
    QFile f(fil);
    if (!fs::isFile(fil) || !f.open(QIODevice::ReadOnly))
        throw RegnskapImportFeil(
            QStringLiteral("Kunne ikke lese filen \u00ab%1\u00bb.\n\n%2").arg(navn, kIngentingEndret));
    const QByteArray bytes = f.readAll();
    // readAll returns what it got before a failure, so the error must be asked for afterwards.
    // Without this a half-read file could pass as a shorter trial balance.
    if (f.error() != QFileDevice::NoError)
        throw RegnskapImportFeil(
            QStringLiteral("Kunne ikke lese filen \u00ab%1\u00bb.\n\n%2").arg(navn, kIngentingEndret));

    // The encoding found is kept with the result, and importer writes the ledger file in it.
    TextEncoding koding = TextEncoding::Windows1252;
    const QString tekst = TextFile::decode(bytes, &koding);
    if (erBinaer(tekst))
        throw RegnskapImportFeil(
            QStringLiteral("Filen \u00ab%1\u00bb er ikke en saldobalanse i tekstform: den er en bin\u00e6rfil, "
                           "eller tekst lagret som UTF-16 uten byte-rekkef\u00f8lgemerke. Velg saldobalansen som "
                           "%2 eksporterer som CSV-fil.\n\n%3")
                .arg(navn, programNavn(program), kIngentingEndret));
    const QStringList linjer = TextFile::splitLines(tekst);
    if (std::all_of(linjer.begin(), linjer.end(), [](const QString &l) { return l.trimmed().isEmpty(); }))
        throw RegnskapImportFeil(
            QStringLiteral("Filen \u00ab%1\u00bb er tom. Eksporter saldobalansen fra %2 p\u00e5 nytt.\n\n%3")
                .arg(navn, programNavn(program), kIngentingEndret));
    if (erUtf8UtenBom(bytes)) {
        // Latin-1 turns each byte into one character, so the first character from 0x80 up shows
        // the line to name. The inner break leaves only that line; the test on nr in the outer
        // loop ends the search.
        const QStringList raa = TextFile::splitLines(QString::fromLatin1(bytes));
        int nr = 0;
        for (qsizetype i = 0; i < raa.size() && nr == 0; ++i)
            for (QChar c : raa.at(i))
                if (c.unicode() >= 0x80) {
                    nr = int(i + 1);
                    break;
                }
        throw RegnskapImportFeil(
            QStringLiteral("Filen \u00ab%1\u00bb er lagret som UTF-8 (se linje %2), men importen leser "
                           "saldobalansen som ANSI-tekst (Windows-1252), slik regnskapsprogrammene lagrer den. "
                           "\u00c6, \u00f8 og \u00e5 ville blitt feil. Eksporter filen p\u00e5 nytt fra %3, eller "
                           "lagre den som ANSI.\n\n%4")
                .arg(navn)
                .arg(nr)
                .arg(programNavn(program), kIngentingEndret),
            nr);
    }

    Saldobalanse s;
    s.program = program;
    QList<int> nummer;
    for (qsizetype i = 0; i < linjer.size(); ++i)
        if (erBalanselinje(linjer.at(i))) {
            s.balanselinjer << linjer.at(i);
            nummer << int(i + 1);
        }
    try {
        kontrollerLinjer(program, s.balanselinjer, nummer);
    } catch (const RegnskapImportFeil &e) {
        // Puts the file name and program around the message and passes the line number on
        // unchanged.
        throw RegnskapImportFeil(QStringLiteral("Filen \u00ab%1\u00bb kan ikke importeres som saldobalanse fra "
                                                "%2.\n\n%3\n\n%4")
                                     .arg(navn, programNavn(program), e.melding(), kIngentingEndret),
                                 e.linje());
    }
    // A file with text but no balance lines also gets here and gives empty lists, not an error.
    s.koding = koding;
    s.poster = program == Regnskapsprogram::Agro ? agroPoster(s.balanselinjer)
                                                 : duettPoster(s.balanselinjer, duettAar(s.balanselinjer));
    s.verdier = verdilinjer(s.poster);
    return s;
}

// ---------------------------------------------------------------------------

RegnskapImport::RegnskapImport(const QString &caseFolder)
    : FKatalog(caseFolder)
{}

QString RegnskapImport::importMappe() const
{
    return Paths::in(FKatalog, Paths::ImportFolder);
}

QString RegnskapImport::hovedbokFil(Regnskapsprogram program) const
{
    return Paths::in(FKatalog, Paths::ImportFolder,
                     program == Regnskapsprogram::Agro ? Paths::AgroLedgerFile : Paths::DuettLedgerFile);
}

QString RegnskapImport::importFil() const
{
    return Paths::in(FKatalog, Paths::ImportFolder, Paths::ImportValuesFile);
}

// Everything is read and checked before the folder is made or a file is touched. The ledger is
// written before the values, so if the second write fails the two may not belong together;
// programIBruk can then find no match and goes by the file times.
RegnskapImport::Resultat RegnskapImport::importer(Regnskapsprogram program, const QString &path)
{
    Resultat r;
    r.saldobalanse = lesSaldobalanse(program, path);

    if (!fs::mkpath(importMappe()))
        throw RegnskapImportFeil(
            QStringLiteral("Kunne ikke opprette mappen \u00ab%1\u00bb.\n\n%2").arg(importMappe(), kIngentingEndret));
    TextFile hovedbok;
    hovedbok.lines = r.saldobalanse.balanselinjer;
    hovedbok.encoding = r.saldobalanse.koding; // the lines stay as they were
    if (!hovedbok.save(hovedbokFil(program)))
        throw RegnskapImportFeil(QStringLiteral("Kunne ikke skrive filen \u00ab%1\u00bb.\n\n%2")
                                     .arg(hovedbokFil(program), kIngentingEndret));

    // Has to be asked before the write below empties the file. A missing Import.csv gives no lines
    // and leaves the flag false.
    if (r.saldobalanse.verdier.isEmpty())
        r.tidligereVerdierFjernet = !lagredeVerdier().isEmpty();
    // Written even when there are no values, so that those of an earlier import do not stay beside
    // the new ledger.
    if (!TextFile::writeLines(importFil(), r.saldobalanse.verdier))
        throw RegnskapImportFeil(QStringLiteral("Kunne ikke skrive filen \u00ab%1\u00bb. Verdiene fra forrige import "
                                                "kan fortsatt ligge i den.")
                                     .arg(importFil()));
    return r;
}

QStringList RegnskapImport::lagredeVerdier() const
{
    return TextFile::readLines(importFil());
}

// Tells an import without values from no import at all; lagredeVerdier gives an empty list for
// both.
bool RegnskapImport::harImportFil() const
{
    return fs::isFile(importFil());
}

QStringList RegnskapImport::lagredeBalanselinjer(Regnskapsprogram program) const
{
    return TextFile::readLines(hovedbokFil(program));
}

bool RegnskapImport::harHovedbokFil(Regnskapsprogram program) const
{
    return fs::isFile(hovedbokFil(program));
}

// A single ledger file settles the matter without reading it. With two, the values are worked out
// again from each and compared with Import.csv, and the file times are used only when that does
// not point to exactly one.
Regnskapsprogram RegnskapImport::programIBruk() const
{
    const bool agro = harHovedbokFil(Regnskapsprogram::Agro);
    const bool duett = harHovedbokFil(Regnskapsprogram::Duett);
    if (agro != duett)
        return agro ? Regnskapsprogram::Agro : Regnskapsprogram::Duett;
    if (!agro)
        return Regnskapsprogram::Agro;

    const QStringList iBruk = lagredeVerdier();
    // The lines are not checked first, so a damaged ledger raises nothing here; it gives other or
    // fewer values and so normally fails to match.
    const bool agroPasser =
        verdilinjer(poster(Regnskapsprogram::Agro, lagredeBalanselinjer(Regnskapsprogram::Agro))) == iBruk;
    const bool duettPasser =
        verdilinjer(poster(Regnskapsprogram::Duett, lagredeBalanselinjer(Regnskapsprogram::Duett))) == iBruk;
    // Both can match, for example when neither ledger gives a value and Import.csv is empty. Then,
    // as when neither matches, the times decide.
    if (agroPasser != duettPasser)
        return agroPasser ? Regnskapsprogram::Agro : Regnskapsprogram::Duett;
    const QDateTime tAgro = QFileInfo(hovedbokFil(Regnskapsprogram::Agro)).lastModified();
    const QDateTime tDuett = QFileInfo(hovedbokFil(Regnskapsprogram::Duett)).lastModified();
    return tAgro > tDuett ? Regnskapsprogram::Agro : Regnskapsprogram::Duett;
}

QList<Hovedbokpost> RegnskapImport::lagredePoster() const
{
    const Regnskapsprogram program = programIBruk();
    // programIBruk answers Agro also when there is no ledger, so the file must be tested for
    // before it is read.
    if (!harHovedbokFil(program))
        return {};
    const QStringList linjer = lagredeBalanselinjer(program);
    QList<int> nummer;
    // The numbers refer to the ledger file, which holds only balance lines, and not to the file
    // once imported. The messages below name that file.
    for (int i = 1; i <= linjer.size(); ++i)
        nummer << i;
    try {
        kontrollerLinjer(program, linjer, nummer);
    } catch (const RegnskapImportFeil &e) {
        throw RegnskapImportFeil(QStringLiteral("Filen \u00ab%1\u00bb i sakens importmappe kan ikke leses.\n%2")
                                     .arg(fs::fileName(hovedbokFil(program)), e.melding()),
                                 e.linje());
    }
    return poster(program, linjer);
}

} // namespace tb
