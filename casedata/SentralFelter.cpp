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
    return QColor(255, 192, 203);
}

void MerkFodselsnr(QLineEdit *felt)
{
    QPalette pal = felt->palette();
    pal.setColor(QPalette::Base,
                 FodselsnrGodtatt(felt->text()) ? QApplication::palette(felt).color(QPalette::Base) : UgyldigFarge());
    felt->setPalette(pal);
}

bool ErMerket(const QLineEdit *felt)
{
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
    return kode == QLatin1String("03") ? QStringLiteral("02") : kode;
}

QString SkattekontorNavn(const QString &kode)
{
    return kode.isEmpty() ? QString() : utenFeil([&] { return HentSkatteFogdNavn(kode); });
}

namespace {

// Keeps the date it had when entered; a half-typed or impossible date is
// refused when the field is left, and that date comes back.
class Datofelt : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // The date the field stands for. Taken while the user is still typing
    // (the page closes without the field being left), a half-typed or
    // impossible date is refused as on leaving.
    QString gyldigTekst()
    {
        if (m_inne)
            sjekk();
        return displayText();
    }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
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
        const QString feil = DatoFeil(displayText(), 10);
        if (feil.isEmpty()) {
            m_forrige = displayText();
            return;
        }
        setText(m_forrige);
        tb::msg::warning(feil, this);
    }

    bool m_inne = false;
    QString m_forrige;
};

} // namespace

QLineEdit *NyttDatofelt(QWidget *parent, const QString &name)
{
    auto *e = new Datofelt(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("99.99.9999; "));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    return e;
}

QString DatoTekst(QLineEdit *felt)
{
    if (auto *d = dynamic_cast<Datofelt *>(felt))
        return d->gyldigTekst();
    return felt->displayText();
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
    auto *innhold = new QWidget;
    innhold->setObjectName(QStringLiteral("innhold"));
    scroll->setWidget(innhold);
    scroll->viewport()->setAutoFillBackground(false);
    return innhold;
}

void SettTabRekkefolge(const QList<QWidget *> &felter)
{
    for (qsizetype i = 1; i < felter.size(); ++i)
        QWidget::setTabOrder(felter.at(i - 1), felter.at(i));
}

void HoldPlass(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

void Lesefelt(QLineEdit *felt)
{
    felt->setReadOnly(true);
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
    vis();
    if (!ok)
        tb::msg::error(melding, parent);
    return ok;
}

} // namespace SentralFelter
