/*
 * Ties the widgets of a form to the controls in its register, in both directions. Each binding
 * holds a control, its widget and a function that copies the control's value to the widget; vis
 * runs them all. User input goes the other way through signal handlers, which store the value and,
 * for number edits and buttons, run the follow-up calculation and show everything again. FViser
 * keeps those handlers still while vis is writing. The register and this object must live as long
 * as the widgets can send signals.
 */
#include "KontrollBinding.h"

#include "Feltvakt.h"
#include "NumberEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tb::kalk {

KontrollBinding::KontrollBinding(KontrollRegister &kontroller, std::function<void()> onExit)
    : FKontroller(kontroller)
    , FOnExit(std::move(onExit))
{}

Kontroll &KontrollBinding::add(const QString &name, QWidget *w, std::function<void()> vis)
{
    // The control must already be in the register, otherwise operator[] throws out_of_range.
    Kontroll &k = FKontroller[name];
    w->setObjectName(name);
    FBindings.push_back({&k, w, std::move(vis)});
    // Shows the value at once; visibility and the enabled state follow at the next call of vis().
    FBindings.back().vis();
    return k;
}

NumberEdit *KontrollBinding::numberEdit(const QString &name, QWidget *parent, bool readOnly)
{
    auto *e = new NumberEdit(parent);
    Kontroll &k = add(name, e, [e, &k = FKontroller[name]] {
        if (e->MaxLength() != k.MaxLength)
            e->SetMaxLength(k.MaxLength);
        if (e->Desimaler() != k.Desimaler)
            e->SetDesimaler(k.Desimaler);
        if (e->VisNull() != k.VisNull)
            e->SetVisNull(k.VisNull);
        if (e->VisTusenskille() != k.VisTusenskille)
            e->SetVisTusenskille(k.VisTusenskille);
        // While the user is in the field an unchanged value is not set again, which leaves the
        // text being typed alone. Without focus it is always set, so the display is renewed.
        if (e->Verdi() != k.Verdi() || !e->hasFocus())
            e->SetVerdi(k.Verdi());
    });
    if (readOnly) {
        // A calculated field gets no exit handler, so nothing flows back from it to the control.
        visSomBeregnet(e, true);
        return e;
    }
    Feltvakt::vakt(e, k);
    QObject::connect(e, &NumberEdit::exited, e, [this, e, &k] {
        if (FViser)
            return;
        // The order matters: the calculation in FOnExit reads the new value from the control, and
        // vis() then shows its results in all bound widgets.
        k.SetVerdi(e->Verdi());
        if (FOnExit)
            FOnExit();
        vis();
    });
    return e;
}

QLineEdit *KontrollBinding::edit(const QString &name, QWidget *parent, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    Kontroll &k = add(name, e, [e, &k = FKontroller[name]] {
        if (e->text() != k.Text())
            e->setText(k.Text());
    });
    visSomBeregnet(e, readOnly);
    if (k.MaxLength > 0)
        e->setMaxLength(k.MaxLength);
    if (!readOnly) {
        Feltvakt::vakt(e, k);
        // textEdited is sent for typing but not for setText, so this handler needs no FViser test.
        // It stores the text without a recalculation.
        QObject::connect(e, &QLineEdit::textEdited, e, [&k, e] { k.SetText(e->text()); });
    }
    return e;
}

void KontrollBinding::visSomBeregnet(QLineEdit *e, bool beregnet)
{
    // Figures the program fills on the button face, out of the tab order;
    // what the user types on the edit colour.
    e->setReadOnly(beregnet);
    e->setFocusPolicy(beregnet ? Qt::NoFocus : Qt::StrongFocus);
    QPalette p = e->palette();
    // Colours are taken from the application's palette and not from the field's own, so repeated
    // calls do not darken the field further.
    const QPalette vanlig = QApplication::palette(e);
    p.setColor(QPalette::Base, beregnet ? vanlig.color(QPalette::Button).darker(104) : vanlig.color(QPalette::Base));
    e->setPalette(p);
}

QCheckBox *KontrollBinding::checkBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *c = new QCheckBox(caption, parent);
    Kontroll &k = add(name, c, [c, &k = FKontroller[name]] {
        c->setChecked(k.Checked());
        if (!k.Caption().isEmpty() && c->text() != k.Caption())
            c->setText(k.Caption());
    });
    QObject::connect(c, &QCheckBox::toggled, c, [this, &k](bool on) {
        if (FViser)
            return;
        // Runs the control's OnClick, which may change other controls; vis() then brings their
        // widgets into line.
        k.SetChecked(on);
        vis();
    });
    return c;
}

QRadioButton *KontrollBinding::radioButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *r = new QRadioButton(caption, parent);
    // The controls decide which buttons are on; both may be off.
    r->setAutoExclusive(false);
    Kontroll &k = add(name, r, [r, &k = FKontroller[name]] { r->setChecked(k.Checked()); });
    QObject::connect(r, &QRadioButton::toggled, r, [this, &k](bool on) {
        if (FViser)
            return;
        k.SetChecked(on);
        vis();
    });
    return r;
}

QPlainTextEdit *KontrollBinding::memo(const QString &name, QWidget *parent, bool readOnly)
{
    auto *m = new QPlainTextEdit(parent);
    Kontroll &k = add(name, m, [m, &k = FKontroller[name]] {
        const QString t = k.Lines.join(QLatin1Char('\n'));
        // Setting equal text again would move the cursor to the start and drop the undo history.
        if (m->toPlainText() != t)
            m->setPlainText(t);
    });
    m->setReadOnly(readOnly);
    if (!readOnly)
        QObject::connect(m, &QPlainTextEdit::textChanged, m, [this, m, &k] {
            if (FViser)
                return;
            const QString t = m->toPlainText();
            // Splitting an empty text would give one empty line, so an empty memo is stored as no
            // lines.
            k.Lines = t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
        });
    return m;
}

QLabel *KontrollBinding::label(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    add(name, l, [l, &k = FKontroller[name]] {
        const QString t = k.type() == Kontrolltype::NumberLabel ? k.Text() : k.Caption();
        if (l->text() != t)
            l->setText(t);
    });
    return l;
}

void KontrollBinding::state(const QString &name, QWidget *widget)
{
    // Binds a widget without a value: only its visibility and enabled state follow the control.
    add(name, widget, [] {});
}

void KontrollBinding::vis()
{
    FViser = true;
    for (const Binding &b : FBindings) {
        const QSignalBlocker block(b.widget);
        b.vis();
        // Asks whether the widget would show if its parent did. isVisible() would be false for
        // every widget while the window is still hidden.
        if (b.widget->isVisibleTo(b.widget->parentWidget()) != b.kontroll->Visible)
            b.widget->setVisible(b.kontroll->Visible);
        b.widget->setEnabled(b.kontroll->Enabled);
    }
    FViser = false;
}

QWidget *KontrollBinding::widget(const QString &name) const
{
    for (const Binding &b : FBindings)
        if (b.kontroll->name() == name)
            return b.widget;
    return nullptr;
}

} // namespace tb::kalk
