/*
 * Builds a fixed-size dialog in code in which OK takes effect only once the box for the terms is
 * ticked. OK runs a check before it accepts, Avbryt rejects at once, and the caller reads the
 * outcome from exec(). Two labels work as clickable controls: their mouse events pass through the
 * dialog's event filter, which opens the help page or toggles the box. The tick is not stored, so
 * every new dialog starts without it.
 */
#include "LogonDialog.h"

#include "MessageService.h"
#include "HjelpStarter.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

LogonDialog::LogonDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LogonDlg"));
    setWindowTitle(QStringLiteral("Tunbytte Ravnlys"));
    setFixedSize(328, 237);
    auto *lay = new QVBoxLayout(this);
    lbHeading = new QLabel(QStringLiteral("P\u00e5logging"), this);
    QFont f = lbHeading->font();
    f.setBold(true);
    lbHeading->setFont(f);
    lbTekst = new QLabel(QStringLiteral("Det p\u00e5l\u00f8per kostnader for tjenestene i Tunbytte Ravnlys.\r\n\r\n"
                                        "Disse kostnadene faktureres lisenshaver.\r\n"
                                        "I programmet kan du enkelt f\u00e5 en oversikt over hvilke tjenester du har "
                                        "bruk, samt hvilket tunbytte du har benyttet disse i."),
                         this);
    lbTekst->setWordWrap(true);
    cxCheckBoxVilkar = new QCheckBox(this);
    cxCheckBoxVilkar->setObjectName(QStringLiteral("cxCheckBoxVilkar"));
    // The text has a label of its own because a QCheckBox does not wrap its text; the event filter
    // makes a click on the label count for the box.
    lbCheckBoxVilkar =
        new QLabel(QStringLiteral("Jeg har lest og forst\u00e5tt vilk\u00e5rene for bruk av tjenesten."), this);
    lbCheckBoxVilkar->setWordWrap(true);
    lbCheckBoxVilkar->installEventFilter(this);
    // The box itself has no text, so without this a screen reader would have no name for it.
    cxCheckBoxVilkar->setAccessibleName(lbCheckBoxVilkar->text());
    lbVilkar = new QLabel(QStringLiteral("(Vilk\u00e5r for bruk av Tunbytte Ravnlys)"), this);
    lbVilkar->setObjectName(QStringLiteral("lbVilkar"));
    QFont u = lbVilkar->font();
    u.setUnderline(true);
    lbVilkar->setFont(u);
    lbVilkar->setCursor(Qt::PointingHandCursor);
    lbVilkar->installEventFilter(this);
    cxButtonOK = new QPushButton(QStringLiteral("OK"), this);
    cxButtonOK->setObjectName(QStringLiteral("cxButtonOK"));
    cxButtonOK->setDefault(true);
    cxButtonAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    cxButtonAvbryt->setObjectName(QStringLiteral("cxButtonAvbryt"));

    lay->addWidget(lbHeading);
    lay->addWidget(lbTekst);
    auto *vilkar = new QHBoxLayout;
    vilkar->addWidget(cxCheckBoxVilkar, 0, Qt::AlignTop);
    vilkar->addWidget(lbCheckBoxVilkar, 1);
    lay->addLayout(vilkar);
    lay->addWidget(lbVilkar);
    lay->addStretch(1);
    auto *knapper = new QHBoxLayout;
    knapper->addStretch(1);
    knapper->addWidget(cxButtonOK);
    knapper->addWidget(cxButtonAvbryt);
    lay->addLayout(knapper);

    // OK goes to the checking method, not straight to accept(), so Enter on the default button is
    // checked as well.
    connect(cxButtonOK, &QPushButton::clicked, this, &LogonDialog::cxButtonOKClick);
    connect(cxButtonAvbryt, &QPushButton::clicked, this, &QDialog::reject);
}

void LogonDialog::cxButtonOKClick()
{
    if (!cxCheckBoxVilkar->isChecked()) {
        tb::msg::info(
            QStringLiteral("Du m\u00e5 bekrefte at du har lest og forst\u00e5tt vilk\u00e5rene for bruk av tjenesten."),
            this);
        // Neither accept() nor reject() has run, so the dialog stays open for another try.
        return;
    }
    accept();
}

void LogonDialog::lbVilkarClick()
{
    HjelpUtils::Hjelp(QStringLiteral("Vilk\u00e5r for online-tjenester.htm"));
}

bool LogonDialog::eventFilter(QObject *o, QEvent *e)
{
    // QLabel has no clicked signal, so the release of the left button stands in for one. The type
    // is tested first, which makes the cast to QMouseEvent valid.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        if (o == lbVilkar)
            lbVilkarClick();
        else if (o == lbCheckBoxVilkar)
            cxCheckBoxVilkar->toggle();
    }
    return QDialog::eventFilter(o, e);
}
