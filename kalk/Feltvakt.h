#pragma once

// Guards what the user types into a field of a calculation form by the rule
// of its control (Inndata): when the field is left, a value the rule does
// not take is refused with a message and the field gets back what it held;
// a date is shown as dd.mm.åååå. Text that does not read as a number at all
// is refused by the number edit itself.

#include "KalkKontroller.h"

#include <QObject>
#include <QString>

#include <optional>

class QLineEdit;

namespace tb::kalk {

class Feltvakt : public QObject {
public:
    // Guards an editable number edit or edit bound to k (nothing for a rule
    // that takes any text). The guard lives as long as the field.
    static void vakt(QLineEdit *felt, Kontroll &k);

    // The message refusing the number v, read from the typed text, in a field
    // of the rule with the given decimals; empty when the rule takes it.
    static QString tallFeil(Inndata regel, long double v, int desimaler, const QString &skrevet);
    // A typed date as the field shows it ("" for an empty date); nothing when
    // it is no date. A two-digit year is taken in the latest century that
    // does not put the date after today ("15.05.40" is 1940).
    static std::optional<QString> lesDato(const QString &skrevet);
    // The message refusing a typed text in a field of the rule; empty when it
    // is taken, with the text to show in *vist.
    static QString tekstFeil(Inndata regel, const QString &skrevet, QString *vist);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Feltvakt(QLineEdit *felt, Kontroll &k);
    void forlatt();

    QLineEdit *FFelt;
    Kontroll &FKontroll;
    QString FForrige; // a text field's text when it was entered
    bool FInne = false;
};

} // namespace tb::kalk
