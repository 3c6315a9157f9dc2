/*
 * Builds a modal window with a text, a busy bar and a cancel button. The button is wired to
 * reject, so a caller sees cancelling as the dialog's rejected result.
 */
#include "ProcessWaitDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

ProcessWaitDialog::ProcessWaitDialog(const QString &what, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ProcessWaitDialog"));
    setWindowTitle(QStringLiteral("Tunbytte"));
    setWindowModality(Qt::ApplicationModal);

    auto *layout = new QVBoxLayout(this);
    lbTekst = new QLabel(what, this);
    lbTekst->setObjectName(QStringLiteral("lbTekst"));
    lbTekst->setWordWrap(true);
    lbTekst->setMinimumWidth(320);
    layout->addWidget(lbTekst);

    pbVent = new QProgressBar(this);
    pbVent->setObjectName(QStringLiteral("pbVent"));
    // Minimum and maximum both at 0 make QProgressBar show its busy animation.
    pbVent->setRange(0, 0);
    pbVent->setTextVisible(false);
    layout->addWidget(pbVent);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then cancel the
    // wait.
    btnAvbryt->setAutoDefault(false);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);

    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace tb
