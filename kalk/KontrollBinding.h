#pragma once

// Widgets bound to the controls of a calculation form: each widget shows its
// control's value, text, state, visibility and enabled state; what the user
// types or clicks is written back to the control, and leaving an edit runs
// the edit's exit handler (the form's recalculation). vis() shows the
// register again after code has changed it.

#include "KalkKontroller.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;
class NumberEdit;

namespace tb::kalk {

class KontrollBinding {
public:
    // onExit: run when a bound edit is left (after its value is written).
    KontrollBinding(KontrollRegister &kontroller, std::function<void()> onExit);

    // A number edit for the control; readOnly edits are never written back.
    NumberEdit *numberEdit(const QString &name, QWidget *parent, bool readOnly = false);
    QLineEdit *edit(const QString &name, QWidget *parent, bool readOnly = false);
    // Check box or radio button; a click by the user sets the control, which
    // runs its OnClick.
    QCheckBox *checkBox(const QString &name, const QString &caption, QWidget *parent);
    QRadioButton *radioButton(const QString &name, const QString &caption, QWidget *parent);
    // A memo: its lines as the control holds them.
    QPlainTextEdit *memo(const QString &name, QWidget *parent, bool readOnly = false);
    // A label showing the control's caption (number labels: their value).
    QLabel *label(const QString &name, QWidget *parent);
    // Binds an existing widget's visibility and enabled state to a control
    // that holds no value (buttons, panels).
    void state(const QString &name, QWidget *widget);

    // Makes an edit look and act as a computed figure (read-only, out of the
    // tab order, on the button face) or as an input.
    static void visSomBeregnet(QLineEdit *e, bool beregnet);

    // Shows every bound control as the register holds it.
    void vis();
    QWidget *widget(const QString &name) const;

private:
    struct Binding {
        Kontroll *kontroll;
        QWidget *widget;
        std::function<void()> vis;
    };
    Kontroll &add(const QString &name, QWidget *w, std::function<void()> vis);

    KontrollRegister &FKontroller;
    std::function<void()> FOnExit;
    std::vector<Binding> FBindings;
    bool FViser = false;
};

} // namespace tb::kalk
