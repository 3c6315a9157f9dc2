/*
 * Checks what the user typed when a form field is left, and puts the earlier value back with a
 * warning when the rule of the control refuses it. An event filter on the field marks the start
 * and end of a visit, and forlatt does the work at the end. Number edits are judged by tallFeil on
 * the value read, other edits by tekstFeil on the text. The checks only return a message, empty
 * when the input is accepted. A guard belongs to its field but only refers to the control, which
 * has to live as long.
 */
#include "Feltvakt.h"

#include "Clock.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "Konvertering.h"

#include <QDate>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>

namespace tb::kalk {

namespace {

const QString Tilbake = QStringLiteral("\nFeltet har f\u00e5tt tilbake verdien det hadde.");

QString vist(const QString &skrevet)
{
    return skrevet.trimmed();
}

QString aarFeil(const QString &skrevet)
{
    return QStringLiteral("\u00ab%1\u00bb er ikke et \u00e5rstall.\nSkriv \u00e5ret med fire sifre, for eksempel 1998, "
                          "og ikke senere enn %2.")
               .arg(vist(skrevet))
               .arg(tb::today().year()) +
           Tilbake;
}

// The typed text of a number edit with its value unchanged.
QString uendret(const NumberEdit &e)
{
    // An edit that does not show zeros stands empty at 0, so it gets empty text back and not "0".
    return e.Verdi() == 0 && !e.VisNull() ? QString()
                                          : tb::formatNumberText(e.Verdi(), e.Desimaler(), e.VisTusenskille());
}

} // namespace

Feltvakt::Feltvakt(QLineEdit *felt, Kontroll &k)
    : QObject(felt)
    , FFelt(felt)
    , FKontroll(k)
{
    // A filter sees an event before the field does, which forlatt relies on for number edits.
    felt->installEventFilter(this);
}

void Feltvakt::vakt(QLineEdit *felt, Kontroll &k)
{
    if (k.Regel == Inndata::Tekst)
        return;
    // The field is the parent and deletes the guard. Each call adds a guard, so call this once for
    // a field.
    new Feltvakt(felt, k);
    // Typing is not cut at the field's width: the guard reads the whole text,
    // quotes it when it refuses it and refuses a value that does not fit.
    if (auto *e = qobject_cast<NumberEdit *>(felt))
        e->SetBegrensSkriving(false);
    else
        felt->setMaxLength(32767);
}

// Decimals are tested before the range, so a value that breaks both rules is refused for its
// decimals.
QString Feltvakt::tallFeil(Inndata regel, long double v, int desimaler, const QString &skrevet)
{
    if (regel == Inndata::Tekst || regel == Inndata::Dato)
        return QString();
    const long double skala = std::pow(10.0L, std::max(0, desimaler));
    // With two decimals 12.34 becomes 1234 and passes, while 12.345 becomes 1234.5 and is half a
    // unit off. The small tolerance absorbs rounding in the binary value. A negative number of
    // decimals counts as 0.
    if (std::fabs(v * skala - std::nearbyint(v * skala)) > 1e-6L) {
        if (regel == Inndata::Aar)
            return aarFeil(skrevet);
        if (desimaler > 0)
            return QStringLiteral("\u00ab%1\u00bb har flere desimaler enn feltet tar (%2).")
                       .arg(vist(skrevet))
                       .arg(desimaler) +
                   Tilbake;
        const QString hele = regel == Inndata::Belop || regel == Inndata::BelopMedFortegn
                                 ? QStringLiteral("hele kroner")
                             : regel == Inndata::Prosent ? QStringLiteral("hele prosent")
                                                         : QStringLiteral("hele tall");
        return QStringLiteral("\u00ab%1\u00bb har desimaler, men feltet tar bare %2.").arg(vist(skrevet), hele) +
               Tilbake;
    }
    switch (regel) {
    case Inndata::Belop:
    case Inndata::Antall:
        if (v < 0)
            return QStringLiteral("\u00ab%1\u00bb er under 0. Feltet tar ikke negative tall.").arg(vist(skrevet)) +
                   Tilbake;
        break;
    case Inndata::Prosent:
        if (v < 0 || v > 100)
            return QStringLiteral("\u00ab%1\u00bb er ikke en prosentsats fra 0 til 100.").arg(vist(skrevet)) + Tilbake;
        break;
    case Inndata::Aar:
        // 0 stands for no year and is taken; other values must lie from 1000 to the present year.
        if (v != 0 && (v < 1000 || v > tb::today().year()))
            return aarFeil(skrevet);
        break;
    // The remaining rules set no range, so a signed amount may be negative.
    default:
        break;
    }
    return QString();
}

// Takes a date with separators, where day and month may have one digit, or as six or eight digits
// in a row: "1.3.24" and "010324" are read alike.
std::optional<QString> Feltvakt::lesDato(const QString &skrevet)
{
    const QString t = skrevet.trimmed();
    if (ErTomDato(t))
        return QString();
    static const QRegularExpression delt(QStringLiteral("^(\\d{1,2})[.\\-/](\\d{1,2})[.\\-/](\\d{2}|\\d{4})$"));
    static const QRegularExpression samlet(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QRegularExpressionMatch m = delt.match(t);
    if (!m.hasMatch())
        m = samlet.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const int dag = m.captured(1).toInt();
    const int mnd = m.captured(2).toInt();
    int aar = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // The latest century that does not put the date after today, as no
        // year of Kalk lies in the future.
        const QDate idag = tb::today();
        int best = 0;
        // Tries this century, then the one before. In 2024 "15.05.40" fails as 2040, which is
        // still to come, and becomes 1940. The whole date is tested, so "29.02.23" is valid in
        // neither century and is refused.
        for (int hundre = idag.year() / 100 * 100; hundre >= idag.year() / 100 * 100 - 100; hundre -= 100) {
            const QDate d(hundre + aar, mnd, dag);
            if (d.isValid() && d <= idag) {
                best = hundre + aar;
                break;
            }
        }
        if (best == 0)
            return std::nullopt;
        aar = best;
    }
    const QDate d(aar, mnd, dag);
    // Also refuses a four-digit year such as "0024".
    if (!d.isValid() || aar < 1000)
        return std::nullopt;
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// vistTekst must not be null. It is set for refused text too, but counts only when the returned
// message is empty. Empty text is accepted under the rules for years and numbers.
QString Feltvakt::tekstFeil(Inndata regel, const QString &skrevet, QString *vistTekst)
{
    *vistTekst = skrevet;
    if (regel == Inndata::Dato) {
        const std::optional<QString> d = lesDato(skrevet);
        if (!d)
            return QStringLiteral(
                       "\u00ab%1\u00bb er ikke en gyldig dato.\nSkriv datoen som dd.mm.\u00e5\u00e5\u00e5\u00e5, "
                       "for eksempel 01.03.2024.")
                       .arg(vist(skrevet)) +
                   Tilbake;
        *vistTekst = *d;
        return QString();
    }
    if (regel == Inndata::Tekst)
        return QString();
    const QString t = skrevet.trimmed();
    *vistTekst = t;
    if (t.isEmpty())
        return QString();
    if (regel == Inndata::Aar) {
        int aar = 0;
        // The first character must be a digit, so four characters that begin with a sign are not
        // taken as a year.
        if (t.size() != 4 || !TryStrToInt(t, aar) || !t.front().isDigit() || aar < 1000 || aar > tb::today().year())
            return aarFeil(skrevet);
        return QString();
    }
    const std::optional<long double> v = tb::readNumberText(t);
    if (!v)
        return tb::unreadableNumberMessage(skrevet);
    // An ordinary edit has no decimals of its own, so only whole numbers pass.
    return tallFeil(regel, *v, 0, skrevet);
}

// Only watches: returning false lets the field handle the event as usual.
bool Feltvakt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FFelt)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // A window coming back to the front returns the focus to a field
        // that never lost it for the user.
        if (!FInne) {
            FInne = true;
            FForrige = FKontroll.Text();
        }
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a popup menu does not end the visit. FInne stays set, and
        // FForrige keeps the text from the real entry.
        if (FInne && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            FInne = false;
            forlatt();
        }
    }
    return false;
}

void Feltvakt::forlatt()
{
    if (FFelt->isReadOnly())
        return;
    const QString skrevet = FFelt->text();
    QString melding;
    if (auto *e = qobject_cast<NumberEdit *>(FFelt)) {
        // Runs before the edit reads its text: a refused value is put back
        // as the text the edit then reads.
        const std::optional<long double> v = tb::readNumberText(skrevet, e->Desimaler());
        if (!v)
            return; // the edit refuses it itself
        melding = tallFeil(FKontroll.Regel, *v, e->Desimaler(), skrevet);
        // What counts is the text the edit will show, not what was typed: 1234567 with two
        // thousand separators takes 9 characters and does not fit a field of 8.
        if (melding.isEmpty() && e->MaxLength() > 0 &&
            tb::formatNumberText(*v, e->Desimaler(), e->VisTusenskille()).size() > e->MaxLength())
            melding = QStringLiteral("\u00ab%1\u00bb f\u00e5r ikke plass i feltet, som tar %2 tegn.")
                          .arg(vist(skrevet))
                          .arg(e->MaxLength()) +
                      Tilbake;
        if (melding.isEmpty())
            return;
        // The edit has not read the typed text yet, so Verdi still gives the old value.
        e->setText(uendret(*e));
    } else {
        QString vistTekst;
        melding = tekstFeil(FKontroll.Regel, skrevet, &vistTekst);
        const QString t = melding.isEmpty() ? vistTekst : FForrige;
        FKontroll.SetText(t);
        // The text is set directly if the field does not show it after the control was set.
        if (FFelt->text() != t)
            FFelt->setText(t);
        if (melding.isEmpty())
            return;
    }
    // Shown last, when the field already holds a valid text again. FInne is cleared by then, so
    // the loss of focus to the message starts no new check.
    tb::msg::warning(melding, FFelt);
}

} // namespace tb::kalk
