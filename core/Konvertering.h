#pragma once

// Text, number and date conversions shared by the whole system.
//
// Records are texts whose fields are separated by one delimiter character
// (";" unless another is given) and numbered from 0. Numbers and dates are
// read and written the Norwegian way (decimal comma, thousands separator
// U+00A0, Norwegian month names) whatever the process locale. No routine
// here raises: a text that does not read gives the routine's default.

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

// ---------------------------------------------------------------------------
// Norwegian number conventions and collation

inline constexpr QChar NorskDesimalskille = QChar(u',');
inline constexpr QChar NorskTusenskille = QChar(0x00A0);

// Compares two texts in Norwegian alphabetical order: digits before letters,
// accents ignored at first, and æ, ø, å after z (ä sorts as æ, ö as ø).
// With Qt::CaseInsensitive, "A" and "a" compare equal; with Qt::CaseSensitive
// a lower-case letter sorts before its capital when all else is equal.
int NorwegianCompare(const QString &a, const QString &b, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// Strict weak order for sorting: Norwegian order without regard to case,
// ties broken by NorwegianCompare with case and then by code points, so equal
// texts (and only those) end up next to each other.
bool NorwegianLess(const QString &a, const QString &b);

// Month name "januar" .. "desember" for 1..12, empty otherwise.
QString NorskMaanedNavn(int month);

// ---------------------------------------------------------------------------
// 1-based positions, as the system's texts count them

// Text of count characters from the 1-based position pos; a pos below 1
// counts as 1, a stretch beyond the end is cut there.
QString Copy1(const QString &s, int pos, int count);
// The rest of s from the 1-based position pos.
QString CopyFrom1(const QString &s, int pos);
// The character at the 1-based position pos; QChar() when outside s.
QChar CharAt1(const QString &s, int pos);
// 1-based position of the first sub in s; 0 when it does not occur.
int Pos1(const QString &sub, const QString &s);
// Removes count characters from the 1-based position pos (nothing outside s).
void Delete1(QString &s, int pos, int count);

// ---------------------------------------------------------------------------
// Strict number reading

// Optional sign, then decimal digits only; no blanks, no "$" hex, in range.
bool TryStrToInt(const QString &s, int &value);
// Optional sign, digits with at most one decimalSeparator (at least one
// digit), optional exponent; no blanks, no thousands separators, finite.
bool TryStrToFloat(const QString &s, QChar decimalSeparator, double &value);

// ---------------------------------------------------------------------------
// Field access

// Field Kol of s. Asked for ";" on a text without ";", "," is used instead.
// Fields of a ","-separated record are unescaped (UnescapeListField).
QString ItemPart(const QString &s, int Kol, QChar Delimiter = u';');
int ItemPartInt(const QString &s, int Kol, QChar Delimiter = u';');
int ItemPartFloat(const QString &s, int Kol, QChar Delimiter = u';');
bool ItemPartBool(const QString &s, int Kol, QChar Delimiter = u';');

// Replaces field Kol of s by Sub (no "," fallback). Missing fields up to Kol
// are added empty first.
void SetItemPart(QString &s, const QString &Sub, int Kol, QChar Delimiter = u';');
void SetItemPartEx(QString &s, const QString &Sub, int Kol);

// The record codec: one field of a record whose fields are separated by
// delimiter, written so that nothing typed or received can shift the fields
// or break the line. ";" becomes "^:", a line break (CR LF, lone CR or LF)
// "^#", with "," as delimiter also "," becomes "^." (list records are read
// split on either). A "^" is written "^^" where the text after it would
// otherwise read as one of these; any other "^" stays as it is, so older
// files (which escaped only "," and ";", and memos with "^#") read as they
// were written. DecodeRecordField reads every field the encoder wrote back
// to its text, line breaks as CR LF.
QString EncodeRecordField(const QString &text, QChar delimiter);
QString DecodeRecordField(const QString &field);
// The codec for ","-separated list records; ItemPart decodes whenever it
// reads a ","-separated record. A multi-line text is passed as it is.
QString EscapeListField(const QString &field);
QString UnescapeListField(const QString &field);
// Joins fields into one ","-separated list record, each escaped.
QString BuildListRecord(const QStringList &fields);

int FinnMaxVerdi(const QStringList &List, int Kol, QChar Delimiter = u';');
int TellForekomster(const QString &s, QChar Tegn);
QString TaVekkEtter(const QString &s, QChar Tegn);
QString TaVekkFor(const QString &s, QChar Tegn);
QString NesteTekstElement(const QString &Separator, QString &s);
QString KortNed(const QString &s);
int rgData(const QStringList &List, const QString &Match, int Default);
QString FjernDuplikat(const QStringList &Liste);

// ---------------------------------------------------------------------------
// Multi-line text in one field: CR LF as "^#", ";" as "^:"

QString MemoToStr(const QString &s);
QString StrToMemo(const QString &s);

// ---------------------------------------------------------------------------
// Booleans

bool StrToBool(const QString &s);
bool StrToBoolDefTrue(const QString &s);
QString BoolToStr(bool B, const QString &IfTrue = QStringLiteral("True"),
                  const QString &IfFalse = QStringLiteral("False"));

// ---------------------------------------------------------------------------
// Numbers to text

QString ToSiffer(int i);
QString FireSiffer(int i);
QString SifferTilString(int Nr, int Ant);
QString SifferTilString(const QString &Nr, int Ant);
QString ToDesimalerVisNull(double Tall);
QString Tusenskille(double Tall, bool Med0);
QString StrToTall(const QString &s, int AntSiffer);
QString myIntToStr(int i);
QString myFloatToStr(double F, int Desimaler);
// Norwegian fixed-point text: at most 15 significant digits, rounded half
// away from zero to decimals places, with U+00A0 between thousands when
// thousands is set. The general form behind the routines above.
QString FormatNorsk(double value, int decimals, bool thousands);

// ---------------------------------------------------------------------------
// Text to numbers

int myStrToInt(const QString &s, int Def);
double myStrToFloat(const QString &s, double Def);
double TekstToFloat(const QString &Tekst);
int RundNedTilNesteTi(int Tall);
int RundNedTilNesteTusen(int Tall);
double RundNedTilNesteTusen(double Tall);
int IfPositive(int i);

// ---------------------------------------------------------------------------
// Dates (the current date from tb::Clock)

int Aar();
QDate myStrToDateTime(const QString &s);
bool SjekkDatoGyldighet(const QString &Dato, int Lengde);
// A typed date of Lengde characters (10: dd.mm.åååå, 8: dd.mm.åå): empty
// when it is a real date or holds only blanks and points (an empty date),
// else the message that refuses it.
QString DatoFeil(const QString &Dato, int Lengde);
// True when a date text holds only blanks and points: an empty masked date.
bool ErTomDato(const QString &Dato);
// A stored value without the blank mask text an empty date field used to
// leave in it: "  .  .    " gives "", "Røros, den   .  .    " gives "Røros".
QString UtenTomDatomaske(const QString &Verdi);
QString KortTilLangDato(const QString &Dato);
QString LangTilKortDato(const QString &Dato);
QString DDMMYY2DDMMYYYY(const QString &DatoInn);
int BerAlder(const QString &SisteDato, const QString &ForsteDato);

// ---------------------------------------------------------------------------
// Amounts in words

// nynorsk: the nynorsk words ("ein", "sju", "millionar").
QString IntegerToTekst(int i, bool nynorsk = false);
