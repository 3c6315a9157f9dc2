#pragma once

// The window of calculation 9, "Oppskriving i uskifte": the property rows of
// the cost-price statement with input value and valuation entered, the
// inherited share, new status and write-up computed.

#include "KalkForm.h"
#include "KontrollBinding.h"
#include "OppskrivingUskifte.h"

namespace tb::kalk {

class OppreguleringUskifte2016 : public KalkForm {
    Q_OBJECT
public:
    static constexpr int Nr = 9;
    static inline const QString Tittel = QStringLiteral("Oppskriving i uskifte");

    explicit OppreguleringUskifte2016(QWidget *owner);

    void Beregn() override;
    void Vist() override;
    // The explanation of the button beside "2b) Kårbolig".
    void btnVaniongshusClick();

    static inline const QString VaningshusMelding = QStringLiteral(
        "Dersom eiertid er under 10 \u00e5r, er det kun oppskriving av bolingen som kan utf\u00f8res. Dette under "
        "forutseting av at eiertid/botid er minst ett av de siste to \u00e5rene.");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void FormActivate();

    OppskrivingUskifte FModell;
    KontrollBinding FBinding;
};

} // namespace tb::kalk
