/*
 * Looks up post codes, counties, district courts and tax offices in ";"-separated text files. The
 * lookups build a path with tabell and read the whole file anew on each call, so an edit on disk,
 * or one written by LagreSoren, shows in the next lookup and nothing is cached. Post.txt is read
 * by fixed field numbers, while the court links find their columns by header name through Tuppel.
 * County names come from the built-in kFylker, reached from a post code by way of the municipality
 * number. Failed reads throw through lesTabell; only the table of older tax-office codes may be
 * absent.
 */
#include "ReferenceTables.h"

#include "FileError.h"
#include "FileSystem.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "Konvertering.h"

namespace {

QString tabell(const QString &name)
{
    return tb::fs::join(TabellKatalog(), name);
}

tb::TextFile lesTabell(const QString &name)
{
    const QString path = tabell(name);
    tb::TextFile file;
    // An empty file still loads, so callers that use the first line as a header must check for an
    // empty list first.
    if (!file.load(path))
        throw tb::EFileError(path);
    return file;
}

QStringList linjer(const QString &name)
{
    return lesTabell(name).lines;
}

// A stored id of one character is compared as "0" + id.
QString toSifferId(const QString &id)
{
    // "3" becomes "03"; "12" and an empty id stay as they are. The result is therefore never one
    // character long, so the value compared with it must be padded too.
    return id.size() == 1 ? QLatin1Char('0') + id : id;
}

// Field 2 of the first Post.txt line whose field 0 is Postnr, or -1.
QString postFelt(const QString &Postnr, int felt)
{
    for (const QString &line : linjer(QStringLiteral("Post.txt"))) {
        // The first match wins, and the field returned is number felt. A post code without a line
        // falls through to the empty string below.
        if (ItemPart(line, 0) == Postnr)
            return ItemPart(line, felt);
    }
    return QString();
}

struct Fylke {
    int nr;
    const char16_t *navn;
};

// Counties before the 2020 reform, Trøndelag (2018) and the counties of the
// 2024 reform; numbers that two eras share name the same county.
constexpr Fylke kFylker[] = {
    {1, u"Østfold"},
    {2, u"Akershus"},
    {3, u"Oslo"},
    {4, u"Hedmark"},
    {5, u"Oppland"},
    {6, u"Buskerud"},
    {7, u"Vestfold"},
    {8, u"Telemark"},
    {9, u"Aust-Agder"},
    {10, u"Vest-Agder"},
    {11, u"Rogaland"},
    {12, u"Hordaland"},
    {14, u"Sogn og Fjordane"},
    {15, u"Møre og Romsdal"},
    {18, u"Nordland"},
    {19, u"Troms"},
    {20, u"Finnmark"},
    {50, u"Trøndelag"},
    {31, u"Østfold"},
    {32, u"Akershus"},
    {33, u"Buskerud"},
    {34, u"Innlandet"},
    {39, u"Vestfold"},
    {40, u"Telemark"},
    {42, u"Agder"},
    {46, u"Vestland"},
    {55, u"Troms"},
    {56, u"Finnmark"},
};

} // namespace

QString TabellKatalog()
{
    return tb::fs::join(KvernloKonstanter->GetProgDir(), QStringLiteral("TABELLER"));
}

QString HentPoststed(const QString &Postnr)
{
    return postFelt(Postnr, 1);
}

QString HentKommunenr(const QString &Postnr)
{
    return postFelt(Postnr, 2);
}

QString HentKommune(const QString &Postnr)
{
    return postFelt(Postnr, 3);
}

QString HentKommuneMedKNr(const QString &Kommunenr)
{
    for (const QString &line : linjer(QStringLiteral("Post.txt"))) {
        if (ItemPart(line, 2) == Kommunenr)
            return ItemPart(line, 3);
    }
    return QString();
}

QString FylkeNavn(int Nr)
{
    for (const Fylke &f : kFylker) {
        if (f.nr == Nr)
            return QString::fromUtf16(f.navn);
    }
    return QStringLiteral("Ukjent");
}

QString HentFylke(const QString &Postnr)
{
    const QString k = HentKommunenr(Postnr);
    // This also catches an unknown post code, whose municipality number is empty.
    if (k.size() != 4)
        return QString();
    // For "4601" the first two characters give 46, which is Vestland. The fallback -1 is no county
    // number in kFylker, so it ends as "Ukjent".
    return FylkeNavn(myStrToInt(k.left(2), -1));
}

QStringList HentKommuner(const QString &Nr)
{
    // Without the padding, county "3" would also match numbers that begin with 31, 32 or 33; as
    // "03" it matches only its own.
    const QString fylke = Nr.rightJustified(2, QLatin1Char('0'));
    QStringList alle;
    // Post.txt has a line for each post code, so a municipality can occur many times. The name
    // goes first and the number second, and the number is then field 1 in the filter below.
    for (const QString &line : linjer(QStringLiteral("Post.txt")))
        alle.append(ItemPart(line, 3) + QLatin1Char(';') + ItemPart(line, 2));
    QStringList out;
    for (const QString &line : tb::TextFile::splitLines(FjernDuplikat(alle))) {
        if (ItemPart(line, 1).startsWith(fylke))
            out.append(line);
    }
    return out;
}

QStringList HentSorenskrivere(const QString &Nr)
{
    QStringList out;
    const QStringList kom = linjer(QStringLiteral("Kom_soren.txt"));
    if (kom.isEmpty())
        return out;
    const int kolKommune = Tuppel(kom.first(), QStringLiteral("KommuneNr"));
    const int kolSoren = Tuppel(kom.first(), QStringLiteral("Soren_ID"));
    if (kolKommune < 0)
        return out;
    for (qsizetype i = 1; i < kom.size(); ++i) {
        if (ItemPart(kom.at(i), kolKommune) != Nr)
            continue;
        const QString soren = kolSoren < 0 ? QString() : ItemPart(kom.at(i), kolSoren);
        // Read only once a link matches, so a municipality without links needs no court table. A
        // court linked twice is returned twice.
        const QStringList domstoler = linjer(QStringLiteral("Sorenskrivere.txt"));
        if (domstoler.isEmpty())
            continue;
        const int kol = Tuppel(domstoler.first(), QStringLiteral("Soren_ID"));
        if (kol < 0)
            continue;
        for (qsizetype j = 1; j < domstoler.size(); ++j) {
            if (ItemPart(domstoler.at(j), kol) == soren)
                out.append(domstoler.at(j));
        }
    }
    return out;
}

QString HentSorenskriver(const QString &Nr)
{
    const QStringList lines = linjer(QStringLiteral("Sorenskrivere.txt"));
    QString found;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The loop runs on after a match, so the last matching record wins. Only the stored id is
        // padded: Nr must be given as "05", which finds both "5" and "05".
        if (toSifferId(ItemPart(lines.at(i), 1)) == Nr)
            found = lines.at(i);
    }
    return found;
}

namespace {

// The tax-office line (from the header on when medTittel) whose id is Nr.
QString skattekontorLinje(const QStringList &lines, const QString &Nr, bool medTittel)
{
    QString found;
    // With medTittel the header is compared like a record. A later match replaces it, since the
    // last one wins.
    for (qsizetype i = medTittel ? 0 : 1; i < lines.size(); ++i) {
        if (toSifferId(ItemPart(lines.at(i), 1)) == Nr)
            found = lines.at(i);
    }
    return found;
}

// The office of a code that older cases hold (county numbers of earlier
// reforms), from Skattekontorkoder.txt; empty when the code is not there.
QString nyttSkattekontor(const QString &Nr)
{
    tb::TextFile file;
    // Loaded directly and not through lesTabell, so a missing code table means "no newer code" and
    // does not throw.
    if (!file.load(tabell(QStringLiteral("Skattekontorkoder.txt"))))
        return QString();
    for (qsizetype i = 1; i < file.lines.size(); ++i) {
        // The new code is padded as well, since skattekontorLinje pads only the stored side of its
        // comparison.
        if (toSifferId(ItemPart(file.lines.at(i), 0)) == Nr)
            return toSifferId(ItemPart(file.lines.at(i), 1));
    }
    return QString();
}

QString skattekontor(const QString &Nr, bool medTittel)
{
    const QStringList lines = linjer(QStringLiteral("Skattefogder.txt"));
    // Padded once here for both lookups. Example: Nr "3" is sought as "03"; if no office has it
    // and the code table holds "3;8", the office with id "8" or "08" is returned.
    const QString id = toSifferId(Nr);
    QString found = skattekontorLinje(lines, id, medTittel);
    if (found.isEmpty()) {
        const QString ny = nyttSkattekontor(id);
        if (!ny.isEmpty())
            found = skattekontorLinje(lines, ny, false);
    }
    return found;
}

} // namespace

QString HentSkatteFogd(const QString &Nr)
{
    return skattekontor(Nr, false);
}

QString HentSkatteFogdNavn(const QString &Nr)
{
    return ItemPart(skattekontor(Nr, true), 0);
}

void LagreSoren(const QString &SorenString, const QString &ID)
{
    // The loaded object also holds the file's encoding, so the save below writes the table back in
    // the same one.
    tb::TextFile file = lesTabell(QStringLiteral("Sorenskrivere.txt"));
    if (file.lines.isEmpty())
        return;
    const int kol = Tuppel(file.lines.first(), QStringLiteral("Soren_ID"));
    for (qsizetype i = 1; kol >= 0 && i < file.lines.size(); ++i) {
        // The whole line is replaced, so SorenString must hold all fields in the header's column
        // order. The header itself is never replaced, and without a match the lines are saved
        // unchanged.
        if (ItemPart(file.lines.at(i), kol) == ID)
            file.lines[i] = SorenString;
    }
    const QString path = tabell(QStringLiteral("Sorenskrivere.txt"));
    if (!file.save(path))
        throw tb::EFileError(path);
}

int Tuppel(const QString &Info, const QString &Felt)
{
    // One ";" anywhere makes it the separator, and commas then belong to the field names.
    const QChar delim = Info.contains(u';') ? QChar(u';') : QChar(u',');
    const QStringList fields = Info.split(delim);
    // Searched from the end, so "A;B;A" gives 2 for "A". Case and blanks count in the comparison.
    for (qsizetype i = fields.size() - 1; i >= 0; --i) {
        if (fields.at(i) == Felt)
            return int(i);
    }
    return -1;
}

QString Andel2pst(const QString &s)
{
    const QStringList parts = s.split(QLatin1Char('/'));
    // Exactly one "/" is required: both "50" and "1/2/3" give the empty string.
    if (parts.size() != 2)
        return QString();
    const int a = myStrToInt(parts.at(0), 0);
    const int b = myStrToInt(parts.at(1), 1);
    if (b == 0)
        return QString();
    // The division is done in double, since whole numbers would turn 1/2 into 0. "1/3" gives
    // "33,333".
    return FormatNorsk(double(a) / double(b) * 100.0, 3, false);
}
