#pragma once

// The base of the calculation forms the main window hosts, and the list of
// forms by calculation number that the program fills at start.

#include "KalkKontroller.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace tb::kalk {

class KalkForm : public QWidget {
    Q_OBJECT
public:
    // nr: the calculation number (the form's Tag).
    KalkForm(int nr, const QString &caption, QWidget *owner);

    int Tag() const { return FTag; }
    QString Caption() const { return FCaption; }

    // The controls: what the file stores and the report fills.
    KontrollRegister kontroller;

    // Recalculates the form from its controls (the double-click handler).
    virtual void Beregn() = 0;
    // Called after the host has loaded the file and shown the form.
    virtual void Vist() {}

    // The message when a whole-krone sum goes beyond 32 bits.
    static inline const QString ForStortBelop = QStringLiteral("Et bel\u00f8p er for stort til \u00e5 regnes med.");

protected:
    // Runs one calculation step on the controls. An amount the whole-krone
    // arithmetic cannot hold puts every control back as it was, tells the
    // user and gives false; the form stays open so the figure can be mended.
    bool regnTrygt(const std::function<void()> &steg);

private:
    QString FOverflyt; // the controls when the last step failed
    int FTag;
    QString FCaption;
};

// Creates a calculation form; fromMenu as the host decides.
using KalkFormFabrikk = std::function<KalkForm *(QWidget *owner, bool fromMenu)>;

void registrerKalkForm(int nr, KalkFormFabrikk fabrikk);
void fjernKalkForm(int nr);
// nullptr when the number has no form.
KalkForm *lagKalkForm(int nr, QWidget *owner, bool fromMenu);

// Registers the program's calculation forms.
void registrerKalkyleformer();

} // namespace tb::kalk
