/*
 * Builds a fixed-size dialog of three stacked parts, header, tab pages and footer, and ties the
 * footer buttons to actions. A click goes from button to action, and a change to the action comes
 * back to the button through bindButton, so code should change the action rather than the button.
 * Cancel is the only action connected here: it ends in reject(). The constructor sets up
 * everything; showEvent then places the window.
 */
#include "MalDialog.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The button mirrors its action's text, tips, enabled state and visibility,
// and a click triggers the action.
void bindButton(QPushButton *button, QAction *action)
{
    auto sync = [button, action] {
        button->setText(action->text());
        // A QAction without a tip of its own returns its text without the mnemonic mark as the
        // tip. That would only repeat the button's label, so it is dropped.
        button->setToolTip(action->toolTip() == action->text().remove(u'&') ? QString() : action->toolTip());
        button->setStatusTip(action->statusTip());
        button->setEnabled(action->isEnabled());
    };
    // changed fires only on later changes, so the first copy must be made by hand.
    sync();
    // button is the context object: the connection goes away with it, and sync cannot run on a
    // deleted button.
    QObject::connect(action, &QAction::changed, button, sync);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
}

// Sizes are in pixels, as are the fixed header measures the text has to fit into.
QFont segoe(int pixels, bool bold)
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

MalDialog::MalDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Tunbytte  |  <CAPTION>"));
    setFixedSize(780, 596);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
    QPalette pal = palette();
    // Gives the dialog the background colour of input fields instead of the usual window grey.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    setAutoFillBackground(true);

    acOK = new QAction(QStringLiteral("Lukk"), this);
    acHjelp = new QAction(QStringLiteral("Hjelp"), this);
    acHjelp->setStatusTip(QStringLiteral("Åpne hjelp om brukerprofil"));
    acAvbryt = new QAction(QStringLiteral("Avbryt"), this);

    panHeader = new QFrame(this);
    panHeader->setObjectName(QStringLiteral("panHeader"));
    panHeader->setFixedHeight(63);
    panHeader->setFrameShape(QFrame::NoFrame);
    // Without this a child widget does not paint its own Window colour, and the dialog's
    // background would show instead of white.
    panHeader->setAutoFillBackground(true);
    QPalette white = panHeader->palette();
    white.setColor(QPalette::Window, Qt::white);
    panHeader->setPalette(white);
    imgHeader = new QLabel(panHeader);
    imgHeader->setFixedSize(65, 61);
    imgHeader->setEnabled(false);
    lbHeader1 = new QLabel(QStringLiteral("Mine innstillinger"), panHeader);
    lbHeader1->setFont(segoe(24, true));
    lbHeader1->setAlignment(Qt::AlignCenter);
    lbHeader2 = new QLabel(QStringLiteral("Brukerstyrte valg og preferanser"), panHeader);
    lbHeader2->setFont(segoe(13, false));
    lbHeader2->setAlignment(Qt::AlignCenter);
    QPalette grey = lbHeader2->palette();
    grey.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    lbHeader2->setPalette(grey);
    auto *headerLines = new QVBoxLayout;
    headerLines->setSpacing(0);
    headerLines->addWidget(lbHeader1);
    headerLines->addWidget(lbHeader2);
    auto *header = new QHBoxLayout(panHeader);
    // The right margin matches the 65 pixel picture plus a gap of 6, so the centred lines sit near
    // the middle of the whole header. Top and bottom margins of 1 leave 61 of the 63 pixels, the
    // picture's height.
    header->setContentsMargins(0, 1, 65 + 6, 1);
    header->addWidget(imgHeader);
    header->addLayout(headerLines, 1);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setUsesScrollButtons(false);
    // Made without a parent; addTab gives the pages to the tab widget, which then owns them.
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    pcMain->addTab(TabSheet1, QStringLiteral("Brukerinformasjon"));
    pcMain->addTab(TabSheet2, QStringLiteral("Språkform og andre brukerstyrte valg"));

    panFooter = new QFrame(this);
    panFooter->setObjectName(QStringLiteral("panFooter"));
    panFooter->setFixedHeight(48);
    btnOK = new QPushButton(panFooter);
    btnCancel = new QPushButton(panFooter);
    btnHelp = new QPushButton(panFooter);
    for (QPushButton *b : {btnOK, btnCancel, btnHelp}) {
        b->setFixedSize(132, 37);
        // Push buttons in a dialog are auto-default, so the one with focus would take the Enter
        // key. Turned off, Enter goes to btnOK, the default button.
        b->setAutoDefault(false);
    }
    btnOK->setDefault(true);
    bindButton(btnOK, acOK);
    bindButton(btnCancel, acAvbryt);
    bindButton(btnHelp, acHjelp);
    btnHelp->hide();
    auto *footer = new QHBoxLayout(panFooter);
    // 48 less 5 and 6 leaves 37, the fixed button height.
    footer->setContentsMargins(8, 5, 8, 6);
    footer->addWidget(btnHelp);
    footer->addStretch(1);
    footer->addWidget(btnCancel);
    footer->addWidget(btnOK);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(panHeader);
    // The stretch gives the pages what the fixed parts leave: 596 - 63 - 48 = 485 pixels.
    main->addWidget(pcMain, 1);
    main->addWidget(panFooter);

    connect(acAvbryt, &QAction::triggered, this, &MalDialog::btnCancelClick);
}

void MalDialog::showEvent(QShowEvent *event)
{
    // Centres on the screen's free area, not on the parent. With 1920 x 1040 free at the origin,
    // the centre (959, 519) less (390, 298) puts the corner at (569, 221).
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

void MalDialog::btnCancelClick()
{
    reject();
}
