/*
 * Converts between text and the Norwegian forms of numbers, dates, truth values and amounts in
 * words, packs fields into delimited records, and compares texts by the Norwegian alphabet. Number
 * reading rests on TryStrToInt and TryStrToFloat, which take the whole text or refuse it; the
 * functions above them turn a refusal into a default. Fields are encoded before they are joined
 * and cut apart before they are decoded, so a delimiter inside a field does no harm. Decimal
 * output goes through FormatNorsk, which does its own rounding. No function keeps state between
 * calls, but the century choice in DDMMYY2DDMMYYYY depends on today's date.
 */
#include "Konvertering.h"

#include "Clock.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

// ---------------------------------------------------------------------------
// Norwegian collation

namespace {

// The weights of one character. NorwegianCompare lets a lower level count only when the levels
// above it are equal through the whole text.
struct CollationKey {
    uint primary;   // letter without accent or case
    uint secondary; // with accent, without case
    int tertiary;   // 0 lower or caseless, 1 capital
};

CollationKey collationKey(QChar c)
{
    // ASCII has no accents and one capital form: the general path below
    // gives the same key.
    if (c.unicode() < 0x80) {
        const char16_t u = c.unicode();
        const bool capital = u >= u'A' && u <= u'Z';
        const char16_t f = capital ? char16_t(u + 32) : u;
        // Multiplying by four leaves room between neighbouring characters: z has weight 122 * 4 =
        // 488, so æ, ø and å can take 489, 490 and 491 before the next character at 492.
        return {uint(f) * 4, f, capital ? 1 : 0};
    }
    const QChar folded = c.toCaseFolded();
    const int tertiary = (c != folded || c.isUpper()) ? 1 : 0;
    char16_t f = folded.unicode();
    // æ, ø, å follow z; ä and ö sort as æ and ø.
    switch (f) {
    case u'æ':
    case u'ä':
        return {uint('z') * 4 + 1, f, tertiary};
    case u'ø':
    case u'ö':
        return {uint('z') * 4 + 2, f, tertiary};
    case u'å':
        return {uint('z') * 4 + 3, f, tertiary};
    default:
        break;
    }
    char16_t base = f;
    // An accented letter takes the primary weight of its base letter, so é sorts with e and
    // differs only in the secondary weight. The switch must come first, because å, ä and ö also
    // decompose and would otherwise land at a and o.
    if (folded.decompositionTag() == QChar::Canonical) {
        const QString d = folded.decomposition();
        if (!d.isEmpty())
            base = d.at(0).toCaseFolded().unicode();
    }
    return {uint(base) * 4, f, tertiary};
}

} // namespace

// Returns -1, 0 or 1. The first difference in primary weight decides at once, while the first
// accent and case differences are only remembered. Length is weighed before them: "idé" comes
// before "ider" because it is shorter, and "ide" before "idé" because of the accent. With case
// ignored, texts that differ only in capitals give 0; otherwise the small letter comes first.
int NorwegianCompare(const QString &a, const QString &b, Qt::CaseSensitivity cs)
{
    const qsizetype n = std::min(a.size(), b.size());
    int secondary = 0;
    int tertiary = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The same letter weighs the same at every level.
        if (a.at(i) == b.at(i))
            continue;
        const CollationKey ka = collationKey(a.at(i));
        const CollationKey kb = collationKey(b.at(i));
        if (ka.primary != kb.primary)
            return ka.primary < kb.primary ? -1 : 1;
        if (secondary == 0 && ka.secondary != kb.secondary)
            secondary = ka.secondary < kb.secondary ? -1 : 1;
        if (tertiary == 0 && ka.tertiary != kb.tertiary)
            tertiary = ka.tertiary < kb.tertiary ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    if (secondary != 0)
        return secondary;
    return cs == Qt::CaseSensitive ? tertiary : 0;
}

bool NorwegianLess(const QString &a, const QString &b)
{
    const int c = NorwegianCompare(a, b, Qt::CaseSensitive);
    if (c != 0)
        return c < 0;
    // Texts that differ but weigh the same are ordered by their character codes, so only identical
    // texts count as equal. FjernDuplikat needs this to find duplicates side by side.
    return a < b;
}

QString NorskMaanedNavn(int month)
{
    static const char *const names[12] = {"januar", "februar", "mars",      "april",   "mai",      "juni",
                                          "juli",   "august",  "september", "oktober", "november", "desember"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[month - 1]);
}

// ---------------------------------------------------------------------------
// 1-based positions

QString Copy1(const QString &s, int pos, int count)
{
    // A position below 1 is moved to 1 without shortening count: Copy1("abc", 0, 2) gives "ab".
    if (pos < 1)
        pos = 1;
    if (count <= 0 || pos > s.size())
        return QString();
    return s.mid(pos - 1, count);
}

QString CopyFrom1(const QString &s, int pos)
{
    return Copy1(s, pos, INT_MAX);
}

QChar CharAt1(const QString &s, int pos)
{
    // Outside the text the answer is a null character, so a caller can compare a position without
    // testing the length first.
    if (pos < 1 || pos > s.size())
        return QChar();
    return s.at(pos - 1);
}

int Pos1(const QString &sub, const QString &s)
{
    // Without this test an empty sub would be found at the start and give 1. For other texts the
    // -1 of a failed search becomes 0.
    if (sub.isEmpty())
        return 0;
    return int(s.indexOf(sub)) + 1;
}

void Delete1(QString &s, int pos, int count)
{
    // Unlike in Copy1, a position below 1 is not moved: the text stays as it is.
    if (pos < 1 || pos > s.size() || count <= 0)
        return;
    s.remove(pos - 1, std::min<qsizetype>(count, s.size() - (pos - 1)));
}

// ---------------------------------------------------------------------------
// Strict number reading

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

// Accepts one optional sign and then digits only, with no blanks. On failure value keeps what it
// had, so callers can preset it.
bool TryStrToInt(const QString &s, int &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    if (i >= s.size())
        return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!isAsciiDigit(s.at(i)))
            return false;
        v = v * 10 + (s.at(i).unicode() - u'0');
        // The limit is one above INT_MAX because the sign is not applied yet: "-2147483648" must
        // pass, while "2147483648" falls to the range test below. Leaving here also keeps v from
        // overflowing on long texts.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = int(v);
    return true;
}

// Rewrites the text with "." as decimal mark and lets std::from_chars, which ignores the locale,
// do the conversion. Blanks and thousands separators are refused, and value is written only on
// success.
bool TryStrToFloat(const QString &s, QChar decimalSeparator, double &value)
{
    std::string text;
    text.reserve(size_t(s.size()));
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        // A leading plus is dropped because std::from_chars does not accept one; in the exponent
        // it does, so there the sign is copied.
        if (s.at(i) == u'-')
            text += '-';
        ++i;
    }
    int digits = 0;
    bool separatorSeen = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isAsciiDigit(c)) {
            text += char(c.unicode());
            ++digits;
        } else if (c == decimalSeparator && !separatorSeen) {
            text += '.';
            separatorSeen = true;
        } else {
            break;
        }
    }
    // One digit on either side of the separator is enough: ",5" and "5," are numbers, a lone ","
    // is not.
    if (digits == 0)
        return false;
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
        text += 'e';
        ++i;
        if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
            text += char(s.at(i++).unicode());
        int expDigits = 0;
        for (; i < s.size() && isAsciiDigit(s.at(i)); ++i, ++expDigits)
            text += char(s.at(i).unicode());
        if (expDigits == 0)
            return false;
    }
    if (i != s.size())
        return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number beyond the range of double, such as "1e999", is refused here.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// ---------------------------------------------------------------------------
// Field access

namespace {

// Kol counts from 0. A field that does not exist and one that is empty both come back as empty
// text.
QString rawItemPart(const QString &s, int Kol, QChar delimiter)
{
    if (Kol < 0)
        return QString();
    qsizetype start = 0;
    for (int k = 0; k < Kol; ++k) {
        const qsizetype p = s.indexOf(delimiter, start);
        if (p < 0)
            return QString();
        start = p + 1;
    }
    const qsizetype end = s.indexOf(delimiter, start);
    return end < 0 ? s.mid(start) : s.mid(start, end - start);
}

} // namespace

QString ItemPart(const QString &s, int Kol, QChar Delimiter)
{
    // A text without ";" is read as a comma record even when ";" was asked for, so "x,y" gives "x"
    // as field 0. Only comma fields are decoded below; fields of a ";" record are returned as
    // stored.
    if (Delimiter == u';' && !s.contains(u';'))
        Delimiter = u',';
    QString field = rawItemPart(s, Kol, Delimiter);
    if (Delimiter == u',')
        field = UnescapeListField(field);
    return field;
}

int ItemPartInt(const QString &s, int Kol, QChar Delimiter)
{
    return myStrToInt(ItemPart(s, Kol, Delimiter), 0);
}

// Gives the whole part of a decimal field, cut toward zero: "2,9" gives 2 and "-2,9" gives -2. An
// unreadable field gives 0.
int ItemPartFloat(const QString &s, int Kol, QChar Delimiter)
{
    double v = 0;
    if (!TryStrToFloat(ItemPart(s, Kol, Delimiter), NorskDesimalskille, v))
        return 0;
    const double t = std::trunc(v);
    // Converting a double outside the range of int is undefined in C++, so such a value gives 0
    // instead.
    if (t < double(INT_MIN) || t > double(INT_MAX))
        return 0;
    return int(t);
}

bool ItemPartBool(const QString &s, int Kol, QChar Delimiter)
{
    return StrToBool(ItemPart(s, Kol, Delimiter));
}

// Sub is put in as it is, so a text that may hold the delimiter must be encoded first. The
// delimiter is used as given, without the change to "," that ItemPart makes.
void SetItemPart(QString &s, const QString &Sub, int Kol, QChar Delimiter)
{
    if (Kol < 0)
        return;
    qsizetype start = 0;
    for (int k = 0; k < Kol; ++k) {
        const qsizetype p = s.indexOf(Delimiter, start);
        if (p < 0) {
            // Fewer fields than asked for: add the missing ones empty.
            s += QString(Kol - k, Delimiter);
            // For "a;b" and Kol 3 the loop stops at k = 1, two delimiters are added, and the
            // result is "a;b;;" followed by Sub.
            s += Sub;
            return;
        }
        start = p + 1;
    }
    qsizetype end = s.indexOf(Delimiter, start);
    if (end < 0)
        end = s.size();
    s.replace(start, end - start, Sub);
}

void SetItemPartEx(QString &s, const QString &Sub, int Kol)
{
    SetItemPart(s, Sub, Kol, u';');
}

namespace {

// The letter after "^" of each escape.
constexpr char16_t EscKomma = u'.';
constexpr char16_t EscSemikolon = u':';
constexpr char16_t EscLinjeskift = u'#';
constexpr char16_t EscCirkumfleks = u'^';

// A comma needs encoding only in comma records. "^" is listed so that a text holding one does not
// take the quick way out of EncodeRecordField; whether it is doubled is for caretNeedsEscape to
// say.
bool escaped(QChar c, QChar delimiter)
{
    return c == u';' || c == u'\r' || c == u'\n' || c == u'^' || (c == u',' && delimiter == u',');
}

// A "^" must be doubled when the text after it would otherwise read as an
// escape: before a letter of the escapes or before a character that is
// itself written with "^".
bool caretNeedsEscape(QChar next, QChar delimiter)
{
    return next == EscKomma || next == EscSemikolon || next == EscLinjeskift || escaped(next, delimiter);
}

} // namespace

// The result holds no line break and no ";", and no "," when that is the delimiter, so a record
// can be cut before its fields are decoded. DecodeRecordField gives the text back, with each line
// break as CR LF.
QString EncodeRecordField(const QString &text, QChar delimiter)
{
    bool plain = true;
    for (const QChar c : text)
        if (escaped(c, delimiter)) {
            plain = false;
            break;
        }
    if (plain)
        return text;
    QString r;
    r.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            // CR LF, a lone CR and a lone LF are one line break each.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            r += u'^';
            r += EscLinjeskift;
        } else if (c == u';') {
            r += u'^';
            r += EscSemikolon;
        } else if (c == u',' && delimiter == u',') {
            r += u'^';
            r += EscKomma;
        } else if (c == u'^') {
            r += u'^';
            // "^." must become "^^.", or it would be read back as a comma. "5^2" cannot be
            // mistaken for an escape, so its "^" stays single, as does one at the end of the text.
            if (i + 1 < text.size() && caretNeedsEscape(text.at(i + 1), delimiter))
                r += EscCirkumfleks;
        } else {
            r += c;
        }
    }
    return r;
}

// A single pass from left to right, so that a character already used is not read again: "^^."
// gives "^.", where replacing one escape after another could make it "^,". A "^" that starts no
// known escape stands for itself.
QString DecodeRecordField(const QString &field)
{
    if (!field.contains(u'^'))
        return field;
    QString r;
    r.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == u'^' && i + 1 < field.size()) {
            const char16_t next = field.at(i + 1).unicode();
            const char16_t *plain = next == EscKomma         ? u","
                                    : next == EscSemikolon   ? u";"
                                    : next == EscLinjeskift  ? u"\r\n"
                                    : next == EscCirkumfleks ? u"^"
                                                             : nullptr;
            if (plain) {
                r += QStringView(plain);
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

QString EscapeListField(const QString &field)
{
    return EncodeRecordField(field, u',');
}

QString UnescapeListField(const QString &field)
{
    return DecodeRecordField(field);
}

// The counterpart of ItemPart. Since ";" is encoded too, the record never contains one, and
// ItemPart finds the comma fields even when it is called with ";".
QString BuildListRecord(const QStringList &fields)
{
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const QString &f : fields)
        escaped << EscapeListField(f);
    return escaped.join(u',');
}

int FinnMaxVerdi(const QStringList &List, int Kol, QChar Delimiter)
{
    // Starting at 0 means that an empty list, unreadable fields and negative numbers all give 0.
    int best = 0;
    for (const QString &line : List)
        best = std::max(best, ItemPartInt(line, Kol, Delimiter));
    return best;
}

int TellForekomster(const QString &s, QChar Tegn)
{
    return int(s.count(Tegn));
}

// Keeps what stands before the first Tegn: "a/b/c" gives "a", where TaVekkFor gives "b/c". Both
// return the whole text when Tegn is missing.
QString TaVekkEtter(const QString &s, QChar Tegn)
{
    const qsizetype p = s.indexOf(Tegn);
    return p < 0 ? s : s.left(p);
}

QString TaVekkFor(const QString &s, QChar Tegn)
{
    const qsizetype p = s.indexOf(Tegn);
    return p < 0 ? s : s.mid(p + 1);
}

// Takes the next element off the front of s and returns it without outer blanks, so s itself keeps
// the position between calls. "1.2.24" gives "1", "2" and "24", after which s is empty and further
// calls return empty text.
QString NesteTekstElement(const QString &Separator, QString &s)
{
    // An empty separator would be found at position 0 and never shorten s, so it takes the whole
    // text instead.
    const qsizetype p = Separator.isEmpty() ? -1 : s.indexOf(Separator);
    if (p < 0) {
        const QString all = KortNed(s);
        s.clear();
        return all;
    }
    const QString element = KortNed(s.left(p));
    s.remove(0, p + Separator.size());
    return element;
}

// Removes blanks only; tabs and line breaks at the ends stay, unlike with QString::trimmed.
QString KortNed(const QString &s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == u' ')
        ++from;
    while (to > from && s.at(to - 1) == u' ')
        --to;
    return s.mid(from, to - from);
}

int rgData(const QStringList &List, const QString &Match, int Default)
{
    // With duplicates the last one counts, and letter case must match.
    const qsizetype i = List.lastIndexOf(Match);
    return i < 0 ? Default : int(i);
}

QString FjernDuplikat(const QStringList &Liste)
{
    QStringList sorted = Liste;
    std::sort(sorted.begin(), sorted.end(), NorwegianLess);
    QString r;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        // Equal lines are neighbours after sorting, so looking at the previous one is enough.
        // Lines that differ only in case are both kept.
        if (i > 0 && sorted.at(i) == sorted.at(i - 1))
            continue;
        r += sorted.at(i);
        r += QStringLiteral("\r\n");
    }
    return r;
}

// ---------------------------------------------------------------------------
// Multi-line text

QString MemoToStr(const QString &s)
{
    QString r = s;
    r.replace(QStringLiteral("\r\n"), QStringLiteral("^#"));
    r.replace(u';', QStringLiteral("^:"));
    return r;
}

QString StrToMemo(const QString &s)
{
    QString r = s;
    r.replace(QStringLiteral("^#"), QStringLiteral("\r\n"));
    r.replace(QStringLiteral("^:"), QStringLiteral(";"));
    return r;
}

// ---------------------------------------------------------------------------
// Booleans

bool StrToBool(const QString &s)
{
    // Only "True" in any letter case is true: "1" and empty text are false.
    return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool StrToBoolDefTrue(const QString &s)
{
    // The opposite default: everything except "False" is true, empty text included.
    return s.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

QString BoolToStr(bool B, const QString &IfTrue, const QString &IfFalse)
{
    return B ? IfTrue : IfFalse;
}

// ---------------------------------------------------------------------------
// Numbers to text

QString ToSiffer(int i)
{
    // Two digits for 0 to 9 make month and day comparable as text, which BerAlder relies on.
    if (i >= 0 && i <= 9)
        return QLatin1Char('0') + QString::number(i);
    return QString::number(i);
}

QString FireSiffer(int i)
{
    // 7 gives "0007"; negative numbers are left without padding.
    if (i >= 0 && i <= 999)
        return QString::number(i).rightJustified(4, u'0');
    return QString::number(i);
}

QString SifferTilString(int Nr, int Ant)
{
    return SifferTilString(QString::number(Nr), Ant);
}

QString SifferTilString(const QString &Nr, int Ant)
{
    // Pads but does not cut: a number longer than Ant stays whole.
    return Nr.rightJustified(std::max(Ant, 0), u'0');
}

// Rounds the decimal digits of the number instead of its binary value. 1.005 lies slightly below
// that in binary, but its fifteen digits read 100500000000000, so two decimals give "1,01" as a
// reader expects.
QString FormatNorsk(double value, int decimals, bool thousands)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = std::clamp(decimals, 0, 18);

    // Fifteen significant digits and the exponent, independent of any locale.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(ePos);
    digits.remove(u'.');
    const int exponent = e.mid(ePos + 1).toInt();

    QString intPart;
    QString frac;
    if (exponent >= 0) {
        // The exponent tells how many digits belong to the whole part: 1234.5 has exponent 3, so
        // the first four are taken. From exponent 14 on all fifteen are used and zeros fill the
        // rest.
        if (digits.size() <= exponent + 1) {
            intPart = digits + QString(exponent + 1 - digits.size(), u'0');
        } else {
            intPart = digits.left(exponent + 1);
            frac = digits.mid(exponent + 1);
        }
    } else {
        intPart = QStringLiteral("0");
        // 0.05 has exponent -2, so one zero goes before its digits and the decimals begin "05".
        frac = QString(-exponent - 1, u'0') + digits;
    }

    // Half away from zero on the decimal digits.
    bool carry = false;
    if (frac.size() > decimals) {
        // The first dropped digit alone decides. For 9.995 with two decimals it is 5: the carry
        // turns "99" into "00", then "9" into "0", and the "1" put in front gives "10,00".
        carry = frac.at(decimals).unicode() >= u'5';
        frac.truncate(decimals);
    }
    frac = frac.leftJustified(decimals, u'0');
    for (qsizetype i = frac.size() - 1; carry && i >= 0; --i) {
        if (frac[i] == u'9') {
            frac[i] = u'0';
        } else {
            frac[i] = QChar(frac[i].unicode() + 1);
            carry = false;
        }
    }
    for (qsizetype i = intPart.size() - 1; carry && i >= 0; --i) {
        if (intPart[i] == u'9') {
            intPart[i] = u'0';
        } else {
            intPart[i] = QChar(intPart[i].unicode() + 1);
            carry = false;
        }
    }
    if (carry)
        intPart.prepend(u'1');
    while (intPart.size() > 1 && intPart.at(0) == u'0')
        intPart.remove(0, 1);

    // Must be worked out before the separators go in, since they are not "0". It prevents a minus
    // sign on a value that rounds to zero, such as -0.001 with two decimals.
    bool allZero = true;
    for (const QChar c : intPart + frac)
        allZero = allZero && c == u'0';

    if (thousands) {
        // Working from the right keeps the positions still to come valid: "1234567" gets a
        // separator at 4 and then at 1. The test i > 0 prevents one in front of "123".
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, NorskTusenskille);
    }
    QString r;
    if (value < 0 && !allZero)
        r += u'-';
    r += intPart;
    if (decimals > 0) {
        r += NorskDesimalskille;
        r += frac;
    }
    return r;
}

QString ToDesimalerVisNull(double Tall)
{
    return FormatNorsk(Tall, 2, false);
}

QString Tusenskille(double Tall, bool Med0)
{
    const QString s = FormatNorsk(Tall, 0, true);
    // The rounded text is tested, so 0.4 counts as zero too and gives empty text unless Med0 is
    // set.
    if (s == QLatin1String("0"))
        return Med0 ? s : QString();
    return s;
}

// Text that is not a whole number counts as 0 and gives an empty result, or AntSiffer blanks. A
// longer number is not cut.
QString StrToTall(const QString &s, int AntSiffer)
{
    const QString t = Tusenskille(myStrToInt(s, 0), false);
    if (AntSiffer <= 0)
        return t;
    return t.rightJustified(AntSiffer, u' ');
}

QString myIntToStr(int i)
{
    return QString::number(i);
}

QString myFloatToStr(double F, int Desimaler)
{
    return FormatNorsk(F, Desimaler, false);
}

// ---------------------------------------------------------------------------
// Text to numbers

int myStrToInt(const QString &s, int Def)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : Def;
}

// Thousands separators are dropped wherever they stand. A decimal point is not converted here, as
// TekstToFloat does.
double myStrToFloat(const QString &s, double Def)
{
    QString t = s;
    t.remove(NorskTusenskille);
    double v = 0;
    return TryStrToFloat(t, NorskDesimalskille, v) ? v : Def;
}

double TekstToFloat(const QString &Tekst)
{
    // The first mark found in this order is taken as the decimal mark, and only its first
    // occurrence. Any other mark left in the text makes the reading fail: "2.5" gives 2.5, but
    // "1.234,5" gives 0. Without a mark the text is read as a whole number.
    for (const QChar mark : {NorskDesimalskille, QChar(u'.'), QChar(u',')}) {
        const qsizetype p = Tekst.indexOf(mark);
        if (p < 0)
            continue;
        QString t = Tekst;
        t[p] = NorskDesimalskille;
        double v = 0;
        return TryStrToFloat(t, NorskDesimalskille, v) ? v : 0.0;
    }
    return myStrToInt(Tekst, 0);
}

int RundNedTilNesteTi(int Tall)
{
    // Integer division cuts toward zero, so 17 gives 10 and -17 gives -10.
    return Tall / 10 * 10;
}

int RundNedTilNesteTusen(int Tall)
{
    return Tall / 1000 * 1000;
}

double RundNedTilNesteTusen(double Tall)
{
    return double(std::trunc(static_cast<long double>(Tall) / 1000.0L) * 1000.0L);
}

int IfPositive(int i)
{
    return i > 0 ? i : 0;
}

// ---------------------------------------------------------------------------
// Dates

namespace {

const QString monthDigits[12] = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                 QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
                                 QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"),
                                 QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};

// Digits only; -1 otherwise.
int digitsToInt(const QString &s)
{
    if (s.isEmpty())
        return -1;
    // Tested separately because myStrToInt would let a sign through, and "+1" is no part of a
    // date.
    for (const QChar c : s)
        if (!isAsciiDigit(c))
            return -1;
    return myStrToInt(s, -1);
}

} // namespace

int Aar()
{
    return tb::today().year();
}

// Takes day, month and year in turn, so leading zeros and blanks around them do not matter. A year
// below 100 is placed in the 2000s: "1.3.24" is 1 March 2024. A date that does not exist, or a
// text without day or month, gives 1 January of year 1.
QDate myStrToDateTime(const QString &s)
{
    QString rest = s;
    const int day = myStrToInt(NesteTekstElement(QStringLiteral("."), rest), 0);
    const int month = myStrToInt(NesteTekstElement(QStringLiteral("."), rest), 0);
    int year = myStrToInt(NesteTekstElement(QStringLiteral("."), rest), 0);
    if (year < 100)
        year += 2000;
    const QDate d(year, month, day);
    return d.isValid() ? d : QDate(1, 1, 1);
}

bool SjekkDatoGyldighet(const QString &Dato, int Lengde)
{
    if (Dato.size() != Lengde)
        return false;
    const int day = digitsToInt(Copy1(Dato, 1, 2));
    const int month = digitsToInt(Copy1(Dato, 4, 2));
    // Length 8 means a two-digit year, counted in the 2000s below; any other length reads four
    // digits. "29.02.24" is accepted and "29.02.23" is not.
    int year = Lengde == 8 ? digitsToInt(Copy1(Dato, 7, 2)) : digitsToInt(Copy1(Dato, 7, 4));
    if (day < 0 || month < 0 || year < 0)
        return false;
    if (Lengde == 8)
        year += 2000;
    return QDate::isValid(year, month, day) && year >= 1;
}

// A date mask that was never filled in holds only blanks and points and counts as empty, as does a
// text of no characters.
bool ErTomDato(const QString &Dato)
{
    for (const QChar c : Dato)
        if (c != u' ' && c != u'.')
            return false;
    return true;
}

QString DatoFeil(const QString &Dato, int Lengde)
{
    // An empty date is allowed, so it gives no message.
    if (ErTomDato(Dato) || SjekkDatoGyldighet(Dato, Lengde))
        return QString();
    const QString form = Lengde == 8 ? QStringLiteral("dd.mm.\u00e5\u00e5, for eksempel 01.03.24")
                                     : QStringLiteral("dd.mm.\u00e5\u00e5\u00e5\u00e5, for eksempel 01.03.2024");
    const QString vist = Dato.trimmed();
    // Chooses the wording: "31.02.24" is complete but no real date, while "1 .02.24" has a blank
    // and is called incomplete.
    const bool fullstendig = !Dato.contains(u' ') && Dato.size() == Lengde;
    // Each text is filled in before the two are joined, so a "%1" typed by the user is not
    // replaced by the date form.
    return (fullstendig ? QStringLiteral("\u00ab%1\u00bb er ikke en gyldig dato.").arg(vist)
                        : QStringLiteral("Datoen \u00ab%1\u00bb er ikke fullstendig.").arg(vist)) +
           QStringLiteral("\nSkriv datoen som %1.\nFeltet har f\u00e5tt tilbake verdien det hadde.").arg(form);
}

QString UtenTomDatomaske(const QString &Verdi)
{
    // A value without a point holds no mask and is returned unchanged, even when it is all blanks.
    if (!Verdi.contains(u'.'))
        return Verdi;
    if (ErTomDato(Verdi))
        return QString();
    const QString den = QStringLiteral(", den ");
    const qsizetype at = Verdi.lastIndexOf(den);
    // Handles a place followed by an unfilled date: "Oslo, den   .  .    " gives "Oslo". A point
    // is required after ", den ", and a date with digits in it is kept.
    if (at >= 0 && Verdi.indexOf(u'.', at) >= 0 && ErTomDato(Verdi.mid(at + den.size())))
        return Verdi.left(at);
    return Verdi;
}

QString KortTilLangDato(const QString &Dato)
{
    // Only the form dd.mm.yyyy is converted; anything else (the empty
    // masked text included) is returned as it is.
    if (Dato.size() != 10 || Dato.startsWith(u' ') || CharAt1(Dato, 3) != u'.' || CharAt1(Dato, 6) != u'.')
        return Dato;
    const QString mm = Copy1(Dato, 4, 2);
    QString month = mm;
    for (int m = 0; m < 12; ++m)
        if (mm == monthDigits[m])
            month = NorskMaanedNavn(m + 1);
    // "01.03.2024" gives "01.mars 2024": the first three characters carry the day and its point. A
    // month outside 01 to 12 keeps its digits.
    return Copy1(Dato, 1, 3) + month + u' ' + CopyFrom1(Dato, 7);
}

QString LangTilKortDato(const QString &Dato)
{
    if (Dato.isEmpty() || Dato.startsWith(u' '))
        return Dato;
    const int n = int(Dato.size());
    const int blank = n - 4; // the fifth character from the end
    if (blank < 5 || CharAt1(Dato, 3) != u'.' || CharAt1(Dato, blank) != u' ')
        return Dato;
    // In "01.mars 2024" the blank is character 12 - 4 = 8, so the month is the four characters
    // from position 4, and the result is "01.03.2024". An unknown month name is carried over
    // unchanged.
    QString month = Copy1(Dato, 4, blank - 4);
    for (int m = 1; m <= 12; ++m)
        if (month == NorskMaanedNavn(m))
            month = monthDigits[m - 1];
    return Copy1(Dato, 1, 3) + month + u'.' + CopyFrom1(Dato, blank + 1);
}

QString DDMMYY2DDMMYYYY(const QString &DatoInn)
{
    // Six digits only: a text such as "1.1.24" also has six characters.
    if (DatoInn.size() != 6 || digitsToInt(DatoInn) < 0)
        return DatoInn;
    const int yy = myStrToInt(Copy1(DatoInn, 5, 2), -1);
    if (yy < 0)
        return DatoInn;
    int year = 2000 + yy;
    // A year still to come is moved to the 1900s. When the current year is 2025, "010125" gives
    // 2025 and "010126" gives 1926.
    if (year > Aar())
        year = 1900 + yy;
    return Copy1(DatoInn, 1, 2) + u'.' + Copy1(DatoInn, 3, 2) + u'.' + QString::number(year);
}

int BerAlder(const QString &SisteDato, const QString &ForsteDato)
{
    const QDate last = myStrToDateTime(SisteDato);
    const QDate first = myStrToDateTime(ForsteDato);
    int age = last.year() - first.year();
    const QString mmddLast = ToSiffer(last.month()) + ToSiffer(last.day());
    const QString mmddFirst = ToSiffer(first.month()) + ToSiffer(first.day());
    // The birthday has not been reached in the last year. From "15.06.2000" to "14.06.2024" the
    // years give 24, but "0614" sorts before "0615", so the age is 23.
    if (mmddLast < mmddFirst)
        --age;
    return age;
}

// ---------------------------------------------------------------------------
// Amounts in words

QString IntegerToTekst(int i, bool nynorsk)
{
    // Zero needs its own answer because every group below would be empty for it.
    if (i == 0)
        return QStringLiteral("null");
    if (i < 0)
        return QString();

    static const char *const ones[20] = {"",        "en",     "to",      "tre",    "fire",   "fem",   "seks",
                                         "syv",     "åtte",   "ni",      "ti",     "elleve", "tolv",  "tretten",
                                         "fjorten", "femten", "seksten", "sytten", "atten",  "nitten"};
    static const char *const tens[10] = {"",      "",       "tjue",  "tretti", "førti",
                                         "femti", "seksti", "sytti", "åtti",   "nitti"};
    // Needed beside the first table because one is "ett" before "hundre" but "en" at the end of a
    // number.
    static const char *const hundreds[10] = {"", "ett", "to", "tre", "fire", "fem", "seks", "syv", "åtte", "ni"};
    // Nynorsk differs in one, seven and the plurals.
    static const char *const onesNn[20] = {"",        "ein",    "to",      "tre",    "fire",   "fem",   "seks",
                                           "sju",     "åtte",   "ni",      "ti",     "elleve", "tolv",  "tretten",
                                           "fjorten", "femten", "seksten", "sytten", "atten",  "nitten"};
    static const char *const hundredsNn[10] = {"", "eitt", "to", "tre", "fire", "fem", "seks", "sju", "åtte", "ni"};
    const char *const *en = nynorsk ? onesNn : ones;
    const char *const *hundre = nynorsk ? hundredsNn : hundreds;

    const int milliards = i / 1000000000;
    const int millions = i / 1000000 % 1000;
    const int thousandsGroup = i / 1000 % 1000;
    const int hundredsDigit = i / 100 % 10;
    const int tensDigit = i / 10 % 10;
    const int onesDigit = i % 10;

    QString tensWord;
    QString onesWord;
    // The numbers 10 to 19 have words of their own: 17 takes entry 10 + 7, and the tens word stays
    // empty.
    if (tensDigit == 1) {
        onesWord = QString::fromUtf8(en[10 + onesDigit]);
    } else {
        tensWord = QString::fromUtf8(tens[tensDigit]);
        onesWord = QString::fromUtf8(en[onesDigit]);
    }

    QStringList groups;
    const QString ein = nynorsk ? QStringLiteral("ein") : QStringLiteral("en");
    const QString eitt = nynorsk ? QStringLiteral("eitt") : QStringLiteral("ett");
    const QString flertall = nynorsk ? QStringLiteral("ar") : QStringLiteral("er");
    // Each group's count is spelled by the same function. A count is at most 999 here, so the call
    // goes only one level deeper. One is written out with its own gender and no plural ending:
    // 1000000 gives "en-million" and 21000000 "tjueen-millioner".
    groups << (milliards == 0   ? QString()
               : milliards == 1 ? ein + QStringLiteral("-milliard")
                                : IntegerToTekst(milliards, nynorsk) + QStringLiteral("-milliard") + flertall)
           << (millions == 0   ? QString()
               : millions == 1 ? ein + QStringLiteral("-million")
                               : IntegerToTekst(millions, nynorsk) + QStringLiteral("-million") + flertall)
           << (thousandsGroup == 0   ? QString()
               : thousandsGroup == 1 ? eitt + QStringLiteral("-tusen")
                                     : IntegerToTekst(thousandsGroup, nynorsk) + QStringLiteral("-tusen"))
           << (hundredsDigit == 0 ? QString() : QString::fromUtf8(hundre[hundredsDigit]) + QStringLiteral("-hundre"));

    const bool lastWords = !tensWord.isEmpty() || !onesWord.isEmpty();
    QString r;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (groups.at(g).isEmpty())
            continue;
        r += groups.at(g);
        // The hyphen is added only when something follows, so 1000 gives "ett-tusen" without a
        // loose hyphen at the end.
        bool later = lastWords;
        for (qsizetype h = g + 1; h < groups.size() && !later; ++h)
            later = !groups.at(h).isEmpty();
        if (later)
            r += u'-';
    }
    // "og" joins the last two digits to what stands before them: 1234 gives
    // "ett-tusen-to-hundre-og-trettifire" and 1005 "ett-tusen-og-fem", while 5 alone is just
    // "fem".
    if (!r.isEmpty() && lastWords)
        r += QStringLiteral("og-");
    r += tensWord + onesWord;
    return r;
}
