/*
 * Builds the fields and layout pieces that the central-data pages share, and checks what is typed
 * into them. Date, number and identity-number fields are one QLineEdit subclass given different
 * checking functions: it remembers its text when focus arrives and checks the new text when focus
 * leaves. Refused text gives way to the remembered one, except in identity-number fields, which
 * keep it and are coloured instead. Read such fields through FeltTekst or DatoTekst, so that a
 * check still pending runs before the text is stored.
 */
#include "SentralFelter.h"

#include "CheckedMath.h"
#include "MessageService.h"
#include "ReferenceTables.h"
#include "Konvertering.h"
#include "Modulus11.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <exception>
#include <functional>

namespace SentralFelter {

namespace {

// Any std::exception from the look-up becomes the empty text, so a caller cannot tell a failed
// look-up from a blank answer. Other exception types pass through.
QString utenFeil(const std::function<QString()> &oppslag)
{
    try {
        return oppslag();
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

bool FodselsnrGodtatt(const QString &nr)
{
    return nr.isEmpty() || Sjekk_PersNr(nr);
}

QColor UgyldigFarge()
{
    // ErMerket compares against this exact colour, so marking and testing must both take it from
    // here.
    return QColor(255, 192, 203);
}

void MerkFodselsnr(QLineEdit *felt)
{
    QPalette pal = felt->palette();
    // The normal colour comes from the application's palette, since the field's own may still hold
    // the light red from an earlier call.
    pal.setColor(QPalette::Base,
                 FodselsnrGodtatt(felt->text()) ? QApplication::palette(felt).color(QPalette::Base) : UgyldigFarge());
    felt->setPalette(pal);
}

bool ErMerket(const QLineEdit *felt)
{
    // The palette is the only record of the mark; setting another Base colour on the field removes
    // it.
    return felt->palette().color(QPalette::Base) == UgyldigFarge();
}

QString Poststed(const QString &postnr)
{
    return postnr.isEmpty() ? QString() : utenFeil([&] { return HentPoststed(postnr); });
}

QString KommunenrForPostnr(const QString &postnr)
{
    return postnr.isEmpty() ? QString() : utenFeil([&] { return HentKommunenr(postnr); });
}

QString KommuneNavn(const QString &kommunenr)
{
    return kommunenr.isEmpty() ? QString() : utenFeil([&] { return HentKommuneMedKNr(kommunenr); });
}

QString SkattekontorKode(const QString &kommunenr)
{
    const QString kode = kommunenr.left(2);
    // "0301" gives "03" and so "02"; "1103" gives "11". An empty number gives an empty code, which
    // SkattekontorNavn answers with an empty name.
    return kode == QLatin1String("03") ? QStringLiteral("02") : kode;
}

QString SkattekontorNavn(const QString &kode)
{
    return kode.isEmpty() ? QString() : utenFeil([&] { return HentSkatteFogdNavn(kode); });
}

namespace {

// Keeps the text it had when entered; text that feil refuses is refused when
// the field is left, with feil's message, and the text comes back. With
// behold, the message is only a word: the text stays.
class Sjekkfelt : public QLineEdit {
public:
    // feil gets the displayed text and returns the message that refuses it, or an empty text to
    // accept it.
    Sjekkfelt(QWidget *parent, std::function<QString(const QString &)> feil, bool behold = false)
        : QLineEdit(parent)
        , m_feil(std::move(feil))
        , m_behold(behold)
    {}

    // The text the field stands for. Taken while the user is still typing
    // (the page closes without the field being left), refused text is
    // refused as on leaving.
    QString gyldigTekst()
    {
        // The check may put the old text back, so the text is read after it. It also clears
        // m_inne, so leaving the field afterwards does not repeat the message.
        if (m_inne && !m_behold)
            sjekk();
        return displayText();
    }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        // Coming back from a menu or another window also brings focus in. m_inne is still set
        // then, so m_forrige keeps the text from the real entry and not a half-typed one.
        if (!m_inne) {
            m_inne = true;
            m_forrige = displayText();
        }
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QLineEdit::focusOutEvent(e);
        // The window losing the front, or a menu, is no leaving.
        if (!m_inne || e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
            return;
        m_inne = false;
        sjekk();
    }

private:
    void sjekk()
    {
        // Cleared before any message appears, so a focus-out that arrives while it is up finds
        // nothing left to check.
        m_inne = false;
        // A word on kept text comes once, when it is typed.
        const QString feil = m_behold && displayText() == m_forrige ? QString() : m_feil(displayText());
        // Text that stays becomes the new m_forrige, the one a later refusal would bring back.
        if (feil.isEmpty() || m_behold) {
            m_forrige = displayText();
            if (!feil.isEmpty())
                tb::msg::warning(feil, this);
            return;
        }
        // The old text is back before the message shows. setText emits textChanged but not
        // textEdited, so only listeners to the former hear of it.
        setText(m_forrige);
        tb::msg::warning(feil, this);
    }

    std::function<QString(const QString &)> m_feil;
    bool m_behold = false;
    bool m_inne = false;
    QString m_forrige;
};

} // namespace

QLineEdit *NyttDatofelt(QWidget *parent, const QString &name)
{
    // The check sees displayText, with the mask's dots and blanks included.
    auto *e = new Sjekkfelt(parent, [](const QString &t) { return DatoFeil(t, 10); });
    e->setObjectName(name);
    // The space after the semicolon is the mask's blank character: with only "12" typed,
    // displayText is "12.  .    ".
    e->setInputMask(QStringLiteral("99.99.9999; "));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    return e;
}

QString DatoTekst(QLineEdit *felt)
{
    return FeltTekst(felt);
}

QString FeltTekst(QLineEdit *felt)
{
    // Sjekkfelt is private to this file, so callers hold a plain QLineEdit and the cast finds out
    // which kind it is. felt must not be null.
    if (auto *d = dynamic_cast<Sjekkfelt *>(felt))
        return d->gyldigTekst();
    return felt->displayText();
}

QString NummerFeil(const QString &tekst, const QString &hva)
{
    const QString t = tekst.trimmed();
    // Only ASCII digits pass, so a minus sign or an inner space is refused: "12 3" fails. " 12 "
    // passes, because only the trimmed copy is tested, and so does an empty text.
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return QStringLiteral("\u00ab%1\u00bb kan ikke brukes som %2: skriv bare siffer.\nFeltet har f\u00e5tt "
                                  "tilbake verdien det hadde.")
                .arg(t, hva);
    return QString();
}

QLineEdit *NyttNummerfelt(QWidget *parent, const char *name, const QString &hva)
{
    // hva is captured by value because the field keeps the function long after this call has
    // returned.
    auto *e = new Sjekkfelt(parent, [hva](const QString &t) { return NummerFeil(t, hva); });
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QString FodselsnrMelding(const QString &nr)
{
    const QString t = nr.trimmed();
    if (FodselsnrGodtatt(t))
        return QString();
    QString hva;
    bool siffer = true;
    for (const QChar c : t)
        siffer = siffer && c >= u'0' && c <= u'9';
    // The most basic fault is named first: "12a" is told about its characters, "12345" that it has
    // 5 digits, and only 11 digits that fail the check hear about control digits.
    if (!siffer)
        hva = QStringLiteral("\u00ab%1\u00bb er ikke et f\u00f8dselsnummer: et f\u00f8dselsnummer er 11 siffer, "
                             "uten mellomrom eller tegn.")
                  .arg(t);
    else if (t.size() != 11)
        hva = QStringLiteral("F\u00f8dselsnummeret %1 har %2 siffer. Et f\u00f8dselsnummer har 11: "
                             "f\u00f8dselsdatoen (ddmm\u00e5\u00e5) og fem siffer til.")
                  .arg(t)
                  .arg(t.size());
    else
        hva = QStringLiteral("F\u00f8dselsnummeret %1 stemmer ikke: kontrollsifrene passer ikke. Kanskje er et "
                             "siffer skrevet feil.")
                  .arg(t);
    return hva + QStringLiteral("\n\nNummeret st\u00e5r slik du skrev det, merket med r\u00f8dt. Rett det "
                                "f\u00f8r dokumentene fylles ut.");
}

QLineEdit *NyttFodselsnrfelt(QWidget *parent, const char *name)
{
    auto *e = new Sjekkfelt(parent, FodselsnrMelding, true);
    e->setObjectName(QString::fromLatin1(name));
    // Longer pasted text is cut: "010190 12345" ends up as "010190 1234".
    e->setMaxLength(11);
    // textChanged also fires when code sets the text, so a number loaded from file is coloured
    // too. Changing the palette does not change the text, so the call does not loop.
    QObject::connect(e, &QLineEdit::textChanged, e, [e] { MerkFodselsnr(e); });
    return e;
}

QLineEdit *NyttFelt(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QGridLayout *Rutenett(QWidget *box)
{
    auto *g = new QGridLayout(box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    g->setColumnMinimumWidth(0, 72);
    g->setColumnStretch(1, 1);
    return g;
}

void Rad(QGridLayout *g, const QString &caption, QWidget *felt, QWidget *etter)
{
    // A new QGridLayout already reports one row, so the first call fills row 1 and row 0 stays
    // free.
    const int r = g->rowCount();
    auto *l = new QLabel(caption, felt->parentWidget());
    l->setBuddy(felt);
    g->addWidget(l, r, 0);
    if (!etter) {
        g->addWidget(felt, r, 1);
        return;
    }
    auto *h = new QHBoxLayout;
    h->setSpacing(6);
    h->addWidget(felt);
    // The stretch gives the spare width to etter, not to the field.
    h->addWidget(etter, 1);
    g->addLayout(h, r, 1);
}

QLabel *Merknad(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #5a6a80;"));
    return l;
}

QWidget *Innhold(QWidget *side)
{
    auto *outer = new QVBoxLayout(side);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(side);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // Made without a parent because setWidget takes ownership of it.
    auto *innhold = new QWidget;
    innhold->setObjectName(QStringLiteral("innhold"));
    scroll->setWidget(innhold);
    scroll->viewport()->setAutoFillBackground(false);
    return innhold;
}

void SettTabRekkefolge(const QList<QWidget *> &felter)
{
    // Each pair links a widget to the one before it: A, B, C gives A to B, then B to C. Lists of
    // none or one do nothing.
    for (qsizetype i = 1; i < felter.size(); ++i)
        QWidget::setTabOrder(felter.at(i - 1), felter.at(i));
}

void HoldPlass(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    // Layouts normally give a hidden widget's space to its neighbours.
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

void Lesefelt(QLineEdit *felt)
{
    felt->setReadOnly(true);
    // A read-only field can still take focus by click or tab, so that is turned off separately.
    felt->setFocusPolicy(Qt::NoFocus);
    QPalette p = felt->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    felt->setPalette(p);
}

bool BeregnUtenOverflyt(const std::function<void()> &beregn, const std::function<void()> &vis, const QString &melding,
                        QWidget *parent)
{
    bool ok = true;
    try {
        beregn();
    } catch (const tb::EIntOverflow &) {
        ok = false;
    }
    // Runs after an overflow too, and before the message, so the page shows whatever beregn left
    // behind. Any other exception skips both vis and the message.
    vis();
    if (!ok)
        tb::msg::error(melding, parent);
    return ok;
}

} // namespace SentralFelter
