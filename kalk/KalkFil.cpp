/*
 * Translates between a form's controls and the key=value lines of a calculation file. On reading,
 * KalkLinjer first marks which lines belong to memo blocks, and LesKomponentverdier then looks up
 * each control's value by name. On writing, SkrivKomponentverdier builds the lines and
 * KalkFil::fill adds the case name and number before replacing the old ones. Both directions
 * depend on control names matching the keys, and both walk the register backwards.
 */
#include "KalkFil.h"

#include "FileSystem.h"

#include <cmath>

namespace tb::kalk {

namespace {

QString keyOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

QString valueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

} // namespace

// Checks the characters before toInt, which by itself would accept surrounding blanks and a "+".
// "-5" passes; "-", "5-" and "+5" do not. A number too large for int also gives false, and *value
// is written only on success.
bool lesHeltall(const QString &s, int *value)
{
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('-') && s.size() > 1))
            return false;
    }
    bool ok = false;
    const int v = s.toInt(&ok);
    if (ok)
        *value = v;
    return ok;
}

KalkLinjer::KalkLinjer(const QStringList &lines, const QStringList &memoNames)
    : FLines(lines)
    , FInBlock(size_t(lines.size()), false)
{
    QStringList waiting = memoNames;
    for (int i = 0; i < FLines.size(); ++i) {
        const QString key = keyOf(FLines[i]);
        int count = 0;
        qsizetype found = -1;
        for (qsizetype j = 0; j < waiting.size(); ++j)
            if (waiting[j].compare(key, Qt::CaseInsensitive) == 0)
                found = j;
        // A header counts only when its number fits the lines left: with 10 lines and the header
        // at index 3, at most 6 may follow. Otherwise the line stays an ordinary key line and its
        // name goes on waiting.
        if (found < 0 || !FLines[i].contains(QLatin1Char('=')) || !lesHeltall(valueOf(FLines[i]), &count) ||
            count < 0 || count > FLines.size() - i - 1)
            continue;
        FBlocks.push_back({waiting[found], i + 1, count});
        // Each name opens one block, so a later line with the same key is read as an ordinary
        // line.
        waiting.removeAt(found);
        for (int k = i; k <= i + count; ++k)
            FInBlock[size_t(k)] = true;
        i += count;
    }
}

QString KalkLinjer::value(const QString &key) const
{
    for (int i = 0; i < FLines.size(); ++i) {
        if (FInBlock[size_t(i)] || !FLines[i].contains(QLatin1Char('=')))
            continue;
        if (keyOf(FLines[i]).compare(key, Qt::CaseInsensitive) == 0)
            return valueOf(FLines[i]);
    }
    return QString();
}

bool KalkLinjer::memo(const QString &name, QStringList *lines) const
{
    for (const Block &b : FBlocks) {
        if (b.name.compare(name, Qt::CaseInsensitive) == 0) {
            *lines = FLines.mid(b.first, b.count);
            return true;
        }
    }
    return false;
}

void LesKomponentverdier(const KontrollRegister &kontroller, const KalkLinjer &linjer)
{
    const auto &all = kontroller.all();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Kontroll &k = **it;
        if (k.type() == Kontrolltype::Memo) {
            QStringList lines;
            if (linjer.memo(k.name(), &lines))
                k.Lines = lines;
            continue;
        }
        const QString v = linjer.value(k.name());
        // A missing key and an empty value look the same here; either way the control keeps what
        // it already holds.
        if (v.isEmpty())
            continue;
        int n = 0;
        switch (k.type()) {
        case Kontrolltype::NumberEdit:
            k.SetVerdi(lesHeltall(v, &n) ? n : 0);
            break;
        case Kontrolltype::Edit:
        case Kontrolltype::MaskEdit:
            k.SetText(v);
            break;
        case Kontrolltype::ComboBox:
        case Kontrolltype::CxComboBox:
            k.ItemIndex = lesHeltall(v, &n) ? n : 0;
            break;
        case Kontrolltype::RadioGroup: {
            // Text matching none of the items is kept in FremmedValg with no item chosen, so that
            // the next save can write it back instead of losing it.
            k.ItemIndex = -1;
            k.FremmedValg = v;
            for (int i = 0; i < k.Items.size(); ++i) {
                if (k.Items[i].compare(v, Qt::CaseInsensitive) == 0) {
                    k.ItemIndex = i;
                    k.FremmedValg.clear();
                    break;
                }
            }
            break;
        }
        case Kontrolltype::CheckBox:
        case Kontrolltype::CxCheckBox:
        case Kontrolltype::RadioButton:
        case Kontrolltype::SpeedButton:
            k.SetChecked(v.toUpper() == QLatin1String("TRUE"));
            break;
        default:
            break;
        }
    }
}

QStringList SkrivKomponentverdier(const KontrollRegister &kontroller)
{
    QStringList out;
    const auto &all = kontroller.all();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Kontroll &k = **it;
        QString v;
        switch (k.type()) {
        case Kontrolltype::Memo: {
            QStringList block{k.name() + QLatin1Char('=') + QString::number(k.Lines.size())};
            block += k.Lines;
            // Memo blocks go in front of everything collected so far. As the walk is backwards,
            // they end up in register order while the other keys stand in reverse.
            out = block + out;
            continue;
        }
        case Kontrolltype::NumberEdit:
            // Halves go to the even neighbour in the default rounding mode: 2.5 is written as 2,
            // 3.5 as 4.
            v = QString::number(qint64(std::nearbyint(k.Verdi())));
            break;
        case Kontrolltype::Edit:
        case Kontrolltype::MaskEdit:
            v = k.Text();
            break;
        case Kontrolltype::RadioGroup:
            v = k.ChosenItem();
            if (v.isEmpty() && k.ItemIndex < 0)
                v = k.FremmedValg;
            break;
        case Kontrolltype::ComboBox:
        case Kontrolltype::CxComboBox:
            // An index outside the items is written as -1, for example 5 in a list of three.
            v = QString::number(k.ItemIndex >= 0 && k.ItemIndex < k.Items.size() ? k.ItemIndex : -1);
            break;
        case Kontrolltype::CheckBox:
        case Kontrolltype::CxCheckBox:
        case Kontrolltype::RadioButton:
            v = k.Checked() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case Kontrolltype::SpeedButton:
            // Other speed buttons leave v empty and so get no line.
            if (k.Tag == 1)
                v = k.Checked() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        default:
            continue;
        }
        if (!v.isEmpty())
            out << k.name() + QLatin1Char('=') + v;
    }
    return out;
}

bool KalkFil::load(const QString &path)
{
    return file.load(path);
}

KalkLinjer KalkFil::linjer(const KontrollRegister &kontroller) const
{
    QStringList memos;
    for (const auto &k : kontroller.all())
        if (k->type() == Kontrolltype::Memo)
            memos << k->name();
    return KalkLinjer(file.lines, memos);
}

void KalkFil::fill(const KontrollRegister &kontroller, int kalkyleNr)
{
    QStringList out = SkrivKomponentverdier(kontroller);
    bool hasTunbytte = false;
    for (const auto &k : kontroller.all())
        hasTunbytte = hasTunbytte || k->name().compare(TunbytteKey, Qt::CaseInsensitive) == 0;
    if (!hasTunbytte) {
        // Must run before file.lines is replaced below, since the case name is taken from the old
        // lines. Other old keys without a control are dropped.
        const QString v = linjer(kontroller).value(TunbytteKey);
        if (!v.isEmpty())
            out << TunbytteKey + QLatin1Char('=') + v;
    }
    out << KalkyleNrKey + QLatin1Char('=') + QString::number(kalkyleNr);
    file.lines = out;
}

int HentKalkyleNr(const QString &path)
{
    TextFile f;
    if (!f.load(path))
        return 0;
    int n = 0;
    return lesHeltall(KalkLinjer(f.lines, {}).value(KalkyleNrKey), &n) ? n : 0;
}

QString OverordnetKatalog(const QString &path)
{
    const QString folder = tb::fs::parentPath(tb::fs::normalize(path));
    QString up = tb::fs::parentPath(folder);
    // Avoids a double slash when the parent already ends in one, as a root folder may.
    if (!up.endsWith(QLatin1Char('/')))
        up += QLatin1Char('/');
    return up;
}

} // namespace tb::kalk
