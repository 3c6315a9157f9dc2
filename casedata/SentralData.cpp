/*
 * Keeps the case's central data file as an ordered list of key=value lines in memory and converts
 * between stored values and what the pages show. load() fills the list, the setters change memory
 * alone, and save() writes the whole list over the file. A caller must therefore load before
 * setting keys, or the other keys in the file are lost. Properties and persons are comma-separated
 * records, stored one per key in numbered families that readList and writeList walk. After a
 * refused load, save() refuses too until a later load succeeds.
 */
#include "SentralData.h"

#include "FileError.h"
#include "FileSystem.h"
#include "SentralFil.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "Konvertering.h"

#include <QFileInfo>

#include <climits>

namespace tb {

// ---------------------------------------------------------------------------
// Value forms

QString storedDateText(const QString &fieldText)
{
    return ErTomDato(fieldText) ? QString() : fieldText;
}

QString identityNumberForDisplay(const QString &stored)
{
    if (stored.size() != 14)
        return stored;
    QString s = stored;
    // Deletes from the right so that the remaining positions do not shift: "dd.mm.yy nnnnn" loses
    // the blank, then the second point, then the first, and becomes "ddmmyynnnnn". The length is
    // the sole test; the characters are not checked.
    Delete1(s, 9, 1);
    Delete1(s, 6, 1);
    Delete1(s, 3, 1);
    return s;
}

QString normalizedSivilstatus(const QString &stored)
{
    if (stored == QLatin1String("Registert partner"))
        return QStringLiteral("Registrert partner");
    return stored;
}

QString memoTextToField(const QString &text)
{
    // The empty result matters, because setValue removes the key for it.
    if (text.isEmpty())
        return QString();
    QString joined;
    // The last line gets a break as well, so "a\nb" is stored as "a^#b^#". fieldToMemoText relies
    // on splitLines to drop that final break again.
    for (const QString &line : TextFile::splitLines(text))
        joined += line + QStringLiteral("\r\n");
    return MemoToStr(joined);
}

QString fieldToMemoText(const QString &field)
{
    return TextFile::splitLines(StrToMemo(field)).join(u'\n');
}

// ---------------------------------------------------------------------------
// List records

namespace {

// k counts from 0, like the Field enums.
QString field(const QString &record, int k)
{
    return ItemPart(record, k, u',');
}

} // namespace

// Fields 11 and 12 are not read, and toRecord writes them empty, so text found there does not
// survive a round trip.
EiendomRecord EiendomRecord::fromRecord(const QString &record)
{
    EiendomRecord r;
    r.navn = field(record, Navn);
    r.gnr = field(record, Gnr);
    r.bnr = field(record, Bnr);
    r.fnr = field(record, Fnr);
    r.snr = field(record, Snr);
    r.ideellAndel = field(record, IdeellAndel);
    r.adresse = field(record, Adresse);
    r.postNr = field(record, PostNr);
    r.postSted = field(record, PostSted);
    r.kommuneNr = field(record, KommuneNr);
    r.kommuneNavn = field(record, KommuneNavn);
    r.skattekontorKode = field(record, SkattekontorKode);
    r.skattekontorNavn = field(record, SkattekontorNavn);
    return r;
}

QString EiendomRecord::toRecord() const
{
    // The order must match enum Field. The two empty strings hold places 11 and 12, which puts the
    // tax office code at 13 and its name at 14.
    return BuildListRecord({navn, gnr, bnr, fnr, snr, ideellAndel, adresse, postNr, postSted, kommuneNr, kommuneNavn,
                            QString(), QString(), skattekontorKode, skattekontorNavn});
}

namespace {

// The non-empty parts joined by ", "; a row with nothing typed yet says so.
QString synligeDeler(const QStringList &deler)
{
    QStringList fylt;
    for (const QString &d : deler)
        if (!d.trimmed().isEmpty())
            fylt << d.trimmed();
    return fylt.isEmpty() ? QStringLiteral("(ikke utfylt)") : fylt.join(QStringLiteral(", "));
}

QString med(const QString &ledetekst, const QString &verdi)
{
    // A blank value drops its label too: the empty result is skipped by synligeDeler, while "12"
    // gives "gnr 12".
    return verdi.trimmed().isEmpty() ? QString() : ledetekst + u' ' + verdi.trimmed();
}

QString jaNei(bool b)
{
    return b ? QStringLiteral("Ja") : QStringLiteral("Nei");
}

} // namespace

QString EiendomRecord::visning(const QString &record)
{
    const EiendomRecord r = fromRecord(record);
    // Postal code and place are joined before trimming, so a missing one leaves no stray blank. A
    // row with gnr 12, bnr 3 and place "Oslo" reads "gnr 12, bnr 3, Oslo". The municipality number
    // shows only while the name is empty.
    return synligeDeler({r.navn, med(QStringLiteral("gnr"), r.gnr), med(QStringLiteral("bnr"), r.bnr),
                         med(QStringLiteral("fnr"), r.fnr), med(QStringLiteral("snr"), r.snr),
                         med(QStringLiteral("andel"), r.ideellAndel), r.adresse, r.postNr + u' ' + r.postSted,
                         r.kommuneNavn.isEmpty() ? r.kommuneNr : r.kommuneNavn});
}

QString EiendomRecord::newRow()
{
    // The row consists of commas and is thus not an empty string, so writeList keeps a property
    // that has nothing typed yet.
    return QString(FieldCount, u',');
}

PersonRecord PersonRecord::fromRecord(const QString &record)
{
    PersonRecord r;
    r.etternavn = field(record, Etternavn);
    r.fornavn = field(record, Fornavn);
    r.adresse = field(record, Adresse);
    r.postNr = field(record, PostNr);
    r.tlf = field(record, Tlf);
    r.epost = field(record, Epost);
    r.familiestatus = field(record, Familiestatus);
    // The record codec gives the note's line breaks back as CR LF.
    r.merknad = TextFile::splitLines(field(record, Merknad)).join(u'\n');
    r.personNr = field(record, PersonNr);
    r.frafallOdelsrett = StrToBool(field(record, FrafallOdelsrett));
    r.frafallOdelslosningsrett = StrToBool(field(record, FrafallOdelslosningsrett));
    r.samtykkeUskifte = StrToBool(field(record, SamtykkeUskifte));
    return r;
}

bool PersonRecord::erKjopersEktefelle() const
{
    static const QStringList titler = {QStringLiteral("Kj\u00f8pers ektefelle"), QStringLiteral("Kj\u00f8pers partner"),
                                       QStringLiteral("Kj\u00f8pars ektefelle"), QStringLiteral("Kj\u00f8pars partnar")};
    // The whole text must match, apart from letter case and surrounding blanks.
    return titler.contains(familiestatus.trimmed(), Qt::CaseInsensitive);
}

QString PersonRecord::fodselsnr() const
{
    static const QString forran = QStringLiteral("F\u00f8dselsnr:");
    // The first line with the label decides, even if nothing follows it. Trimming before mid()
    // makes the label start at position 0, so cutting its length leaves just the number.
    for (const QString &linje : TextFile::splitLines(merknad))
        if (linje.trimmed().startsWith(forran, Qt::CaseInsensitive))
            return linje.trimmed().mid(forran.size()).trimmed();
    return QString();
}

QString PersonRecord::fodselsnrMerknad(const QString &fnr)
{
    // Must begin with the label that fodselsnr() searches for, or the number cannot be found
    // again.
    return QStringLiteral("F\u00f8dselsnr: ") + fnr;
}

QString PersonRecord::toRecord() const
{
    QString note;
    // The note is held with "\n" in memory, but goes to the record codec with CR LF after every
    // line.
    for (const QString &line : TextFile::splitLines(merknad))
        note += line + QStringLiteral("\r\n");
    // Positions follow enum Field, by which fromRecord picks the values out again.
    QStringList felter = {etternavn,
                          fornavn,
                          adresse,
                          postNr,
                          tlf,
                          epost,
                          familiestatus,
                          note,
                          personNr,
                          BoolToStr(frafallOdelsrett),
                          BoolToStr(frafallOdelslosningsrett)};
    if (samtykkeUskifte)
        felter << BoolToStr(true);
    return BuildListRecord(felter);
}

QString PersonRecord::newRow(int personNr)
{
    // Eight commas close fields 0 to 7, so the number lands in field 8. For person 3 the row is
    // ",,,,,,,,3,False,False,False,False,". The first three "False" are the two waivers and the
    // consent; the fourth lies beyond the fields fromRecord reads.
    return QString(8, u',') + QString::number(personNr) + QStringLiteral(",False,False,False,False,");
}

QString PersonRecord::visning(const QString &record)
{
    const PersonRecord r = fromRecord(record);
    QString merknad = r.merknad;
    merknad.replace(u'\n', QStringLiteral(" / "));
    const QString deler = synligeDeler({r.etternavn, r.fornavn, r.adresse, r.postNr, r.tlf, r.epost,
                                        r.familiestatus, merknad});
    // arg() applies to the literal alone, so a "%1" typed in a name or note is left as it is.
    return deler +
           QStringLiteral(" \u2013 frafall odelsrett: %1, frafall odelsl\u00f8sningsrett: %2")
               .arg(jaNei(r.frafallOdelsrett), jaNei(r.frafallOdelslosningsrett)) +
           (r.samtykkeUskifte ? QStringLiteral(", erkl\u00e6ring om uskifte: Ja") : QString());
}

int PersonRecord::nextPersonNr(const QStringList &rows)
{
    // With numbers 1, 2 and 5 the next is 6. Gaps are not filled, but removing the highest person
    // frees that number for reuse.
    return FinnMaxVerdi(rows, PersonNr, u',') + 1;
}

// ---------------------------------------------------------------------------
// The file

SentralData::SentralData(const QString &caseFolder)
    : m_caseFolder(caseFolder)
{}

SentralData SentralData::forCurrentCase()
{
    // Without a settings object the folder is empty: fileExists() is then false, and load() and
    // save() throw.
    return SentralData(KvernloKonstanter ? KvernloKonstanter->GetCurrTunbytteDir() : QString());
}

QString SentralData::path() const
{
    return Paths::sentralFile(m_caseFolder);
}

bool SentralData::fileExists() const
{
    return !m_caseFolder.isEmpty() && fs::isFile(path());
}

bool SentralData::load()
{
    if (m_caseFolder.isEmpty())
        throw ESentralData("Sentral.txt: ingen sakskatalog");
    // Both are reset before reading, so a failed load leaves no keys from an earlier one, and a
    // good load lifts an earlier refusal.
    m_list = KeyValueList();
    m_refused.clear();
    const QString p = path();
    try {
        // A missing file is no refusal: m_refused stays empty, and save() may create the file.
        if (!SentralFil::les(p, m_list))
            return false;
    } catch (const ESentralFil &e) {
        m_refused = QString::fromUtf8(e.what());
        throw ESentralData(e.what());
    }
    QStringList &lines = m_list.lines();
    // Runs backwards because removeAt shifts the lines after the removed one, which have already
    // been visited.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!lines.at(i).contains(u'='))
            continue;
        const QString v = KeyValueList::valueOf(lines.at(i));
        const QString uten = UtenTomDatomaske(v);
        if (uten == v)
            continue;
        // An empty value means no key in this list, so a line holding just the blank date mask
        // goes altogether. If other text remains, the key keeps its line with that text.
        if (uten.isEmpty())
            lines.removeAt(i);
        else
            lines[i] = KeyValueList::nameOf(lines.at(i)) + u'=' + uten;
    }
    return true;
}

void SentralData::save() const
{
    if (m_caseFolder.isEmpty())
        throw ESentralData("Sentral.txt: ingen sakskatalog");
    // The list does not hold what the file holds: writing it would replace
    // the file by the few keys set since.
    if (!m_refused.isEmpty())
        throw ESentralData(m_refused.toStdString());
    const QString p = path();
    if (!m_list.save(p))
        throw ESentralData(fileErrorText(p).toStdString());
}

void SentralData::setValue(const QString &key, const QString &value)
{
    if (!value.contains(u'\r') && !value.contains(u'\n')) {
        m_list.setValue(key, value);
        return;
    }
    QString v = value;
    // CR LF must be replaced before the lone CR, or one line break would become two marks.
    // "a\r\nb" turns into "a\nb" and is stored as "a^#b".
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    m_list.setValue(key, v.replace(u'\n', QStringLiteral("^#")));
}

void SentralData::setBool(const QString &key, bool value)
{
    // False is stored as text, so an unticked box leaves a line in the file instead of removing
    // the key.
    setValue(key, BoolToStr(value));
}

void SentralData::setLongDate(const QString &key, const QString &fieldText)
{
    setValue(key, KortTilLangDato(storedDateText(fieldText)));
}

QString SentralData::longDateAsShort(const QString &key) const
{
    return LangTilKortDato(value(key));
}

QString SentralData::listKey(QChar prefix, int row)
{
    // Pads to two digits and grows beyond that: row 9 of the persons is "409", row 10 is "410" and
    // row 100 is "4100".
    return row < 10 ? QString(prefix) + u'0' + QString::number(row) : QString(prefix) + QString::number(row);
}

namespace {

// Rows a family can hold: the property keys end at "349", since "351"
// onwards are the property questions.
int familyLimit(QChar prefix)
{
    return prefix == SentralKey::EiendomPrefix ? SentralKey::MaxEiendommer : INT_MAX;
}

} // namespace

QStringList SentralData::readList(QChar prefix) const
{
    QStringList rows;
    const int limit = familyLimit(prefix);
    for (int i = 0; i < limit; ++i) {
        // The end is found by the presence of the key, not by its value. If "302" is missing,
        // "303" is not reached.
        const qsizetype at = m_list.indexOfName(listKey(prefix, i));
        if (at < 0)
            break;
        rows << KeyValueList::valueOf(m_list.lines().at(at));
    }
    return rows;
}

void SentralData::writeList(QChar prefix, const QStringList &rows)
{
    const int limit = familyLimit(prefix);
    QStringList kept;
    for (const QString &row : rows)
        if (!row.isEmpty())
            kept << row;
    // Checked before anything is removed, so the list is unchanged when this throws.
    if (kept.size() > limit)
        throw std::invalid_argument("Sentral.txt: for mange eiendommer");

    // All old rows go first, so a shorter list leaves no leftovers: going from five properties to
    // three clears "303" and "304".
    for (int i = 0; i < limit; ++i) {
        const QString key = listKey(prefix, i);
        if (!m_list.contains(key))
            break;
        m_list.remove(key);
    }
    // Numbers the kept rows without gaps, since readList stops at the first one. The rows "a", ""
    // and "b" become "300=a" and "301=b".
    for (int i = 0; i < kept.size(); ++i)
        m_list.setValue(listKey(prefix, i), kept.at(i));
}

} // namespace tb
