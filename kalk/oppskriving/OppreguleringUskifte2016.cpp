/*
 * Builds the revaluation form as one scrolling grid and keeps it in step with OppskrivingUskifte,
 * which does the arithmetic on named controls. The model registers the controls, the binding makes
 * a widget for each name, and vis() then puts the control state on screen. Beregn runs the model
 * and refreshes the widgets; showing the form, activating its window and double-clicking it all
 * lead there. A field needs the same name in the model and in the grid.
 */
#include "OppreguleringUskifte2016.h"

#include "MessageService.h"
#include "NumberEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb::kalk {

namespace {

QLabel *overskrift(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

} // namespace

// FModell is declared before FBinding, so its constructor has registered the controls by the time
// the binding makes widgets for them.
OppreguleringUskifte2016::OppreguleringUskifte2016(QWidget *owner)
    : KalkForm(Nr, Tittel, owner)
    , FModell(kontroller)
    , FBinding(kontroller, [this] { Beregn(); })
{
    setObjectName(QStringLiteral("frmOppreguleringUskifte2016"));
    resize(900, 880);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *boxSide2 = new QScrollArea(this);
    boxSide2->setObjectName(QStringLiteral("boxSide2"));
    boxSide2->setWidgetResizable(true);
    lay->addWidget(boxSide2);
    auto *side = new QWidget(boxSide2);
    boxSide2->setWidget(side);
    auto *g = new QGridLayout(side);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(1);
    g->setColumnMinimumWidth(0, 200);

    int rad = 0;
    g->addWidget(new QLabel(QStringLiteral("Tunbytte"), side), rad, 0);
    g->addWidget(FBinding.edit(QStringLiteral("Tunbytte"), side), rad++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Overtatt dato"), side), rad, 0);
    g->addWidget(FBinding.edit(QStringLiteral("Dato"), side), rad++, 1);
    auto *botid = FBinding.checkBox(
        QStringLiteral("cbBotid"),
        QStringLiteral(
            "Eietiden er under 10 \u00e5r, men selger har bodd i boligen i minst ett av de siste to \u00e5rene."),
        side);
    g->addWidget(botid, rad++, 0, 1, 6);
    g->addWidget(FBinding.numberEdit(QStringLiteral("edtArvetAndel"), side, true), rad++, 1);

    const QFont fet = [] {
        QFont f(QStringLiteral("Liberation Mono"), 10);
        f.setBold(true);
        return f;
    }();
    // Captures rad by reference, so the second group continues below the first and the stretch row
    // at the end lands under both.
    auto gruppe = [&](const QString &tittel, const std::vector<OppskrivingUskifte::Rad> &rader,
                      const QStringList &summer) {
        auto *t = new QLabel(tittel, side);
        QFont f = t->font();
        f.setBold(true);
        f.setPointSize(11);
        t->setFont(f);
        g->addWidget(t, rad, 0, Qt::AlignBottom);
        g->addWidget(overskrift(QStringLiteral("Inng.verdi\n100 %"), side), rad, 1);
        g->addWidget(overskrift(QStringLiteral("Takst\n100 %"), side), rad, 2);
        // SUM_StatusA ends in A, so the farm group gets the bound label whose caption the model
        // switches between 75 % and 100 %. The forest group gets a fixed heading.
        if (summer.first().endsWith(QLatin1Char('A'))) {
            QLabel *arv = FBinding.label(QStringLiteral("lbArvetAndel"), side);
            arv->setAlignment(Qt::AlignCenter);
            g->addWidget(arv, rad, 3);
        } else {
            g->addWidget(overskrift(QStringLiteral("Arvet andel"), side), rad, 3);
        }
        g->addWidget(overskrift(QStringLiteral("Ny status"), side), rad, 4);
        g->addWidget(overskrift(QStringLiteral("F\u00f8res i regnskapet"), side), rad, 5);
        ++rad;
        for (const auto &r : rader) {
            g->addWidget(new QLabel(r.tekst, side), rad, 0);
            // Columns 0 and 1, _Status and _Takst, are typed. From column 2 on the model computes
            // the value, so the field is read-only.
            for (int c = 0; c < OppskrivingUskifte::Kolonner.size(); ++c)
                g->addWidget(FBinding.numberEdit(r.navn + OppskrivingUskifte::Kolonner[c], side, c >= 2), rad, c + 1);
            // The button is bound to a control that the model makes visible only while cbBotid is
            // checked.
            if (r.navn == QLatin1String("IIIA41")) {
                auto *b = new QToolButton(side);
                b->setText(QStringLiteral("?"));
                b->setAutoRaise(true);
                connect(b, &QToolButton::clicked, this, [this] { btnVaniongshusClick(); });
                FBinding.state(QStringLiteral("btnVaniongshus"), b);
                g->addWidget(b, rad, 6);
            }
            ++rad;
        }
        g->addWidget(new QLabel(QStringLiteral("Sum"), side), rad, 0);
        // The sum names must come in the order of Kolonner, since position alone places each sum
        // under its column.
        for (int c = 0; c < summer.size(); ++c) {
            NumberEdit *e = FBinding.numberEdit(summer[c], side, true);
            e->setFont(fet);
            g->addWidget(e, rad, c + 1);
        }
        ++rad;
        g->setRowMinimumHeight(rad++, 12);
    };
    gruppe(QStringLiteral("A. Jordbruk"), OppskrivingUskifte::raderA(),
           {QStringLiteral("SUM_StatusA"), QStringLiteral("SUM_TakstA"), QStringLiteral("SUM_ArvA"),
            QStringLiteral("IIIA_SUM_Verdi"), QStringLiteral("SUMA_Regnskap")});
    gruppe(QStringLiteral("B. Skogbruk"), OppskrivingUskifte::raderB(),
           {QStringLiteral("SUM_StatusB"), QStringLiteral("SUM_TakstB"), QStringLiteral("SUM_ArvB"),
            QStringLiteral("IIIB_SUM_Verdi"), QStringLiteral("SUMB_Regnskap")});
    g->setRowStretch(rad, 1);
    g->setColumnStretch(7, 1);
    FBinding.vis();
}

void OppreguleringUskifte2016::Beregn()
{
    // The model uses checked arithmetic, so it runs inside regnTrygt. The screen is refreshed
    // afterwards whatever the result.
    regnTrygt([this] { FModell.Beregn(); });
    FBinding.vis();
}

void OppreguleringUskifte2016::Vist()
{
    // Activation reaches the top-level window, not this child, hence the filter. Qt moves a filter
    // that is installed twice instead of calling it twice, so Vist may run repeatedly.
    if (QWidget *w = window(); w && w != this)
        w->installEventFilter(this);
    FormActivate();
}

void OppreguleringUskifte2016::FormActivate()
{
    Beregn();
}

bool OppreguleringUskifte2016::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on after the recalculation, so the window still handles its own
    // activation.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return KalkForm::eventFilter(watched, event);
}

void OppreguleringUskifte2016::mouseDoubleClickEvent(QMouseEvent *)
{
    Beregn();
}

void OppreguleringUskifte2016::btnVaniongshusClick()
{
    MessageService::instance().show(QApplication::applicationName(), VaningshusMelding,
                                    MessageService::Icon::Information, this);
}

} // namespace tb::kalk
