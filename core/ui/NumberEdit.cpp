/*
 * Converts between numbers and Norwegian text, and runs an edit field on top of that. FVerdi holds
 * the value and Vis derives the text from it, padded on the left to the display width. On entry
 * DoEnter swaps in the unpadded text. On leaving, DoExit reads the text, tests it against the
 * limits or the year rule, and either stores the new number or puts the old one back with a
 * warning. The rule functions answer with a message, and an empty one means the value is accepted.
 */
#include "NumberEdit.h"

#include "CheckedMath.h"
#include "MessageService.h"
#include "Konvertering.h"

#include <QFocusEvent>
#include <QFont>
#include <QValidator>

#include <cmath>

namespace tb {

namespace {

// Scientific form of the general number format: 15 significant digits,
// trailing zeros dropped, decimal comma, "E" and the exponent.
QString scientificText(long double v)
{
    // Works on the absolute value and adds the sign at the end. For -1.5e20 the text is
    // "1.50000000000000e+20", which splits into mantissa "1,5" and exponent 20 and gives
    // "-1,5E20".
    const QString e = QString::number(double(std::fabs(v)), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    QString mantissa = e.left(ePos);
    const int exponent = e.mid(ePos + 1).toInt();
    if (mantissa.contains(u'.')) {
        while (mantissa.endsWith(u'0'))
            mantissa.chop(1);
        if (mantissa.endsWith(u'.'))
            mantissa.chop(1);
    }
    mantissa.replace(u'.', NorskDesimalskille);
    QString r = v < 0 ? QStringLiteral("-") : QString();
    return r + mantissa + u'E' + QString::number(exponent);
}

// Control characters such as tabs and line breaks count as blanks too. U+00A0 lies above the space
// and does not, so readNumberText turns it into a space before trimming.
bool isDelphiBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString trimBlanks(const QString &s)
{
    // b and e bound a half-open range; text of blanks only ends with b equal to e and gives an
    // empty string.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isDelphiBlank(s.at(b)))
        ++b;
    while (e > b && isDelphiBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// Limits typing to the display width; text set by code is kept whole.
class MaxLengthValidator : public QValidator {
public:
    // QObject parenthood needs a non-const pointer, hence the cast; validate itself only reads
    // from the field.
    MaxLengthValidator(const NumberEdit *edit)
        : QValidator(const_cast<NumberEdit *>(edit))
        , m_edit(edit)
    {}
    State validate(QString &input, int &) const override
    {
        // Read on each call, so a later SetMaxLength or SetBegrensSkriving takes effect at once.
        // Invalid, rather than Intermediate, makes the line edit reject the keystroke.
        const int max = m_edit->BegrensSkriving() ? m_edit->MaxLength() : 0;
        return max > 0 && input.size() > max ? Invalid : Acceptable;
    }

private:
    const NumberEdit *m_edit;
};

} // namespace

QString formatNumberText(long double v, int decimals, bool thousands)
{
    if (std::isfinite(v) && v != 0) {
        // The exponent is taken after rounding to 15 digits, so 999999999999999.9 becomes 1e15 and
        // goes to the scientific form. Zero and non-finite values skip this test.
        const QString e = QString::number(double(std::fabs(v)), 'e', 14);
        if (e.mid(e.indexOf(u'e') + 1).toInt() >= 15)
            return scientificText(v);
    }
    return FormatNorsk(double(v), decimals < 0 ? 0 : decimals, thousands);
}

namespace {

bool digitsOnly(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "1.234.567": a first group of one to three digits, then groups of three.
bool pointGrouped(const QString &s)
{
    const QStringList groups = s.split(u'.');
    if (groups.size() < 2 || groups.first().size() > 3)
        return false;
    // "1234.567" fails on its first group and "12.34" on its last; an empty group, as in ".500",
    // fails in digitsOnly.
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (!digitsOnly(groups.at(i)) || (i > 0 && groups.at(i).size() != 3))
            return false;
    return true;
}

} // namespace

// The steps depend on their order: blanks are unified, then the currency goes, then one tail, then
// inner blanks, then the sign. "kr. 1.234,-" shrinks to ". 1.234,-", " 1.234" and "1.234", which
// is 1234 when decimals is 0.
std::optional<long double> readNumberText(const QString &text, int decimals)
{
    QString s = text;
    for (QChar &c : s)
        if (c == NorskTusenskille || c == QChar(0x202F) || c == QChar(0x2009) || c == u'\t')
            c = u' ';
    s = trimBlanks(s);
    if (s.isEmpty())
        return 0.0L;
    // The currency before or after, and the ",-" of a whole amount.
    if (s.startsWith(QLatin1String("kr"), Qt::CaseInsensitive)) {
        s = s.mid(2);
        if (s.startsWith(u'.'))
            s = s.mid(1);
    }
    for (const char *tail : {",-", ".-", ",\u2013", "kr.", "kr"}) {
        const QString t = QString::fromUtf8(tail);
        if (s.endsWith(t, Qt::CaseInsensitive)) {
            s.chop(t.size());
            break;
        }
    }
    s.remove(u' ');
    // The typographic minus becomes a hyphen before the sign is split off, so that both are
    // recognised below.
    if (s.startsWith(QChar(0x2212)))
        s[0] = u'-';
    QString sign;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        // The sign is set aside so that pointGrouped sees digits and points only; it is put back
        // for the conversion.
        sign = s.left(1);
        s = s.mid(1);
    }
    if (s.count(u',') > 1)
        return std::nullopt;
    // Points separate thousands only where they cannot be a decimal mark.
    const qsizetype comma = s.indexOf(u',');
    QString whole = comma < 0 ? s : s.left(comma);
    if (whole.contains(u'.')) {
        // With two decimals "1.234" could mean 1234 or 1,234, so it is refused. In "1.234,50" the
        // comma settles it, and the points need only be grouped correctly.
        if ((comma < 0 && decimals > 0) || !pointGrouped(whole))
            return std::nullopt;
        whole.remove(u'.');
    }
    double v = 0;
    // s.mid(comma) keeps the comma itself, so "-1.234,50" is converted as "-1234,50".
    if (!TryStrToFloat(sign + whole + (comma < 0 ? QString() : s.mid(comma)), NorskDesimalskille, v))
        return std::nullopt;
    return v;
}

QString unreadableNumberMessage(const QString &text)
{
    return QStringLiteral("\u00ab%1\u00bb kan ikke leses som et tall.\nSkriv tallet med sifre, for eksempel "
                          "350 000, og bruk komma foran desimaler (12,5).\nFeltet har f\u00e5tt tilbake verdien "
                          "det hadde.")
        .arg(trimBlanks(text));
}

QString numberRuleMessage(const QString &text, long double v, long double min, long double max, bool whole)
{
    QString why;
    const auto tall = [](long double x) { return formatNumberText(x, 0, true); };
    // The range is tested before wholeness: with a minimum of 0 and no maximum, -2,5 in a
    // whole-number field is refused as negative, not as having decimals.
    if (v < min || v > max) {
        if (min == 0 && v < 0 && !std::isfinite(max))
            why = QStringLiteral("tallet kan ikke v\u00e6re negativt");
        else if (!std::isfinite(max))
            why = QStringLiteral("tallet kan ikke v\u00e6re mindre enn %1").arg(tall(min));
        else if (!std::isfinite(min))
            why = QStringLiteral("tallet kan ikke v\u00e6re st\u00f8rre enn %1").arg(tall(max));
        else
            why = QStringLiteral("tallet m\u00e5 v\u00e6re fra %1 til %2").arg(tall(min), tall(max));
    } else if (whole && v != std::nearbyint(v)) {
        why = QStringLiteral("skriv et helt tall");
    }
    if (why.isEmpty())
        return QString();
    return QStringLiteral("\u00ab%1\u00bb kan ikke brukes her: %2.\nFeltet har f\u00e5tt tilbake verdien det hadde.")
        .arg(trimBlanks(text), why);
}

QString yearRuleMessage(const QString &text, long double v, int min, int max, bool emptyAllowed)
{
    // With limits 1900 to 2100, "78" falls below the minimum and 1978,5 fails the rounding test.
    if ((emptyAllowed && v == 0) || (v == std::nearbyint(v) && v >= min && v <= max))
        return QString();
    return QStringLiteral("\u00ab%1\u00bb kan ikke brukes her: skriv \u00e5ret med fire siffer, fra %2 til %3.\n"
                          "Feltet har f\u00e5tt tilbake verdien det hadde.")
        .arg(trimBlanks(text))
        .arg(min)
        .arg(max);
}

long double parseNumberText(const QString &text)
{
    // Reads with decimals at 0, so "350.000" gives 350000.
    return readNumberText(text).value_or(0.0L);
}

} // namespace tb

NumberEdit::NumberEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(120, 21);
    setFrame(false);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(10);
    setFont(f);
    setValidator(new tb::MaxLengthValidator(this));
    // Shows the start state: zero is hidden by default, so the text is blanks up to the display
    // width.
    SetVerdi(0);
}

void NumberEdit::SetVerdi(long double iVerdi)
{
    FVerdi = iVerdi;
    Vis();
}

void NumberEdit::SetDesimaler(int AntDesimaler)
{
    // Only the upper end is capped here; a negative count is stored and formatted as 0.
    FDesimaler = AntDesimaler >= 7 ? 7 : AntDesimaler;
    Vis();
}

void NumberEdit::SetVisNull(bool Value)
{
    FVisNull = Value;
    Vis();
}

void NumberEdit::SetVisTusenskille(bool Value)
{
    FVisTusenskille = Value;
    Vis();
}

void NumberEdit::SetGrenser(long double min, long double max, bool whole)
{
    FMin = min;
    FMax = max;
    FWhole = whole;
}

void NumberEdit::SetAarstall(int min, int max, bool tomTillatt)
{
    // The limits are kept in the same fields as for other numbers; FAarstall makes DoExit apply
    // the year rule to them. Thousands are switched off so that 2024 is not shown as "2 024".
    SetGrenser(min, max, true);
    FAarstall = true;
    FTomAar = tomTillatt;
    SetVisTusenskille(false);
    SetMaxLength(4);
}

void NumberEdit::SetMaxLength(int Value)
{
    // Does not redisplay: text already shown keeps its padding until the next Vis.
    FMaxLength = Value < 0 ? 0 : Value;
}

int NumberEdit::I() const
{
    return tb::roundToInt32(FVerdi);
}

QString NumberEdit::unpaddedText() const
{
    if (!FVisNull && FVerdi == 0)
        return QString();
    return tb::formatNumberText(FVerdi, FDesimaler, FVisTusenskille);
}

void NumberEdit::Vis()
{
    // Padding with blanks aligns the number to the right because the font has a fixed pitch: "1
    // 234" in a width of 14 gets nine blanks. Longer text is left whole.
    QString s = unpaddedText();
    if (FMaxLength > 0 && s.size() < FMaxLength)
        s = QString(FMaxLength - s.size(), u' ') + s;
    setText(s);
}

void NumberEdit::SetFocus()
{
    // Must come first: gaining the focus can run DoEnter, which writes its own text, and the text
    // set below has to win.
    setFocus(Qt::OtherFocusReason);
    setText(FVerdi == 0 ? QString() : tb::formatNumberText(FVerdi, FDesimaler, FVisTusenskille));
    selectAll();
}

void NumberEdit::SetTextAndValue(const QString &text)
{
    FVerdi = tb::parseNumberText(text);
    setText(text);
}

void NumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A window that comes back to the front, or a closed context menu,
    // returns the focus to a field that never lost it for the user.
    if (!FInside)
        DoEnter();
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // FInside stays set here, so the focus coming back does not run DoEnter, and half-typed text
    // survives a window switch or a context menu.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (FInside)
        DoExit();
}

void NumberEdit::DoEnter()
{
    FInside = true;
    setText(unpaddedText());
    emit entered();
    // Comes after the signal, so text changed by a handler of entered() is selected too.
    selectAll();
}

void NumberEdit::DoExit()
{
    FInside = false;
    const QString typed = text();
    // Text that does not read keeps the last good value, with a word. A
    // read-only field holds no typing: its value stays.
    std::optional<long double> v = isReadOnly() ? FVerdi : tb::readNumberText(typed, FDesimaler);
    QString refused = v ? QString() : tb::unreadableNumberMessage(typed);
    // A value that reads but breaks a rule is dropped here, and from then on is treated like
    // unreadable text. With a minimum of 0, "-5" reads as -5, is refused, and FVerdi is shown
    // again.
    if (v && !isReadOnly()) {
        refused = FAarstall ? tb::yearRuleMessage(typed, *v, int(FMin), int(FMax), FTomAar)
                            : tb::numberRuleMessage(typed, *v, FMin, FMax, FWhole);
        if (!refused.isEmpty())
            v.reset();
    }
    // The field is redisplayed before the warning opens, so the old value already stands there as
    // the message says. exited() comes last, when Verdi is final.
    SetVerdi(v ? *v : FVerdi);
    if (!v)
        tb::msg::warning(refused, this);
    emit exited();
}
