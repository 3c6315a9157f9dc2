/*
 * Builds a fixed-size about box in code: title lines, a panel with two clickable addresses, a
 * panel with version and date, and an OK button. The constructor makes the widgets first, then
 * fills the labels from KvernloKonstanter and fixes the size last, so that the size fits the final
 * texts. The click handlers read the address back from the label, put a scheme in front and hand
 * it to ShellService, so the label's text is both what is shown and what is opened.
 */
#include "OmTunbytteDialog.h"

#include "ShellService.h"
#include "Konstanter.h"
#include "Startmeny.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The shell's limit on an address.
QString kort(const QString &s)
{
    return s.left(255);
}

// The parent owns the frame; the caller gives it a layout and places it in the dialog.
QFrame *panel(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

OmTunbytteDialog::OmTunbytteDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Om Tunbytte"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont base(QStringLiteral("Tahoma"));
    base.setPointSize(9);
    setFont(base);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);

    lbTittel = new QLabel(QStringLiteral("Tunbytte"), this);
    QFont t = base;
    t.setPointSize(20);
    t.setBold(true);
    lbTittel->setFont(t);
    lbTittel->setStyleSheet(QStringLiteral("color: #24502f;"));
    lbUndertittel = new QLabel(QStringLiteral("- Et tunbytteprogram"), this);
    QFont u = base;
    u.setPointSize(11);
    u.setItalic(true);
    lbUndertittel->setFont(u);
    layout->addWidget(lbTittel);
    layout->addWidget(lbUndertittel);

    auto *panAdresser = panel(this);
    auto *grid = new QGridLayout(panAdresser);
    grid->setHorizontalSpacing(16);
    grid->addWidget(new QLabel(QStringLiteral("Internettadresse"), panAdresser), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("E-postadresse"), panAdresser), 1, 0);
    lbWeb = new KlikkLabel(panAdresser);
    lbWeb->setObjectName(QStringLiteral("lbWeb"));
    lbEpost = new KlikkLabel(panAdresser);
    lbEpost->setObjectName(QStringLiteral("lbEpost"));
    for (KlikkLabel *l : {lbWeb, lbEpost}) {
        l->setStyleSheet(QStringLiteral("color: #1a55a6; text-decoration: underline;"));
        l->setCursor(Qt::PointingHandCursor);
    }
    grid->addWidget(lbWeb, 0, 1);
    grid->addWidget(lbEpost, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(panAdresser);

    auto *panVersjon = panel(this);
    auto *vl = new QVBoxLayout(panVersjon);
    lbVersjon = new QLabel(panVersjon);
    lbVersjon->setObjectName(QStringLiteral("lbVersjon"));
    lbDato = new QLabel(panVersjon);
    lbDato->setObjectName(QStringLiteral("lbDato"));
    vl->addWidget(lbVersjon);
    vl->addWidget(lbDato);
    layout->addWidget(panVersjon);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    connect(lbWeb, &KlikkLabel::clicked, this, &OmTunbytteDialog::lbWebClick);
    connect(lbEpost, &KlikkLabel::clicked, this, &OmTunbytteDialog::lbEpostClick);

    // FormCreate.
    if (KvernloKonstanter) {
        // Without KvernloKonstanter these four labels stay empty, and the click handlers then do
        // nothing.
        const auto &k = KvernloKonstanter->KONSTANTER;
        const auto &sys = KvernloKonstanter->SYS;
        lbWeb->setText(k.WebHoved);
        lbEpost->setText(k.EpostHoved);
        // VersjonsNr "3" and VersjonsVer "12" give "Versjon 3.12".
        lbVersjon->setText(QStringLiteral("Versjon ") + sys.VersjonsNr + QStringLiteral(".") + sys.VersjonsVer);
        lbDato->setText(sys.VersjonsDato);
    }
    setMinimumWidth(380);
    adjustSize();
    // A hint of 340 x 300 becomes 380 x 300, while 420 x 300 stays; the 0 leaves the height to the
    // layout.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

void OmTunbytteDialog::VisModal(QWidget *parent)
{
    OmTunbytteDialog box(parent);
    box.exec();
}

void OmTunbytteDialog::lbWebClick()
{
    if (lbWeb->text().isEmpty())
        return;
    tb::ShellService::instance().openUrlOrTell(QUrl(kort(QStringLiteral("https://") + lbWeb->text())));
}

void OmTunbytteDialog::lbEpostClick()
{
    if (lbEpost->text().isEmpty())
        return;
    tb::ShellService::instance().openUrlOrTell(QUrl(kort(QStringLiteral("mailto:") + lbEpost->text())));
}
