/*
 * Shows the choices held in a DokumentValg as one group box per type and sends each click back to
 * it. The constructor lays out the fixed widgets; Bygg then creates the model and the controls of
 * the rows, and must run before a handler that reads m_modell. A handler changes the model first,
 * and visRad then copies the model's row back to the widgets. Row numbers are shared by the
 * model's rows and radKontroller, type numbers by the model's types, typeBokser and ListBox1. OK
 * goes through btnCloseClick, and the dialog stays open when that returns false.
 */
#include "VelgDokumenterDialog.h"

#include "FileSystem.h"
#include "MessageService.h"
#include "TextFile.h"
#include "TunbytteApplication.h"
#include "Konstanter.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

VelgDokumenterDialog::VelgDokumenterDialog(QWidget *parent)
    : MalDialog(parent)
{
    setObjectName(QStringLiteral("TTUN_frmVelgDokumenter"));
    setWindowTitle(QStringLiteral("Velg dokumenter"));
    lbHeader1->setText(QStringLiteral("Valg av dokumenter"));
    lbHeader2->setText(QStringLiteral("Velg de dokumentene som er aktuelle for tunbyttet"));
    acOK->setText(QStringLiteral("OK"));
    btnHelp->hide();
    // The dialog needs a single page, TabSheet1: the second tab is taken out and the bar hidden,
    // so the tab widget serves as a plain frame.
    pcMain->removeTab(1);
    pcMain->tabBar()->hide();
    pcMain->setDocumentMode(true);

    auto *h = new QHBoxLayout(TabSheet1);
    auto *venstre = new QVBoxLayout;
    venstre->addWidget(new QLabel(QStringLiteral("Typer tunbytte")));
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumWidth(240);
    venstre->addWidget(ListBox1, 1);
    lbInfoType = new QLabel(QStringLiteral("Informasjon om tunbytte"));
    lbInfoType->setObjectName(QStringLiteral("lbInfoType"));
    venstre->addWidget(lbInfoType);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setToolTip(QStringLiteral("Informasjon om den valgte typen"));
    venstre->addWidget(Memo1, 1);
    panMaalform = new QWidget;
    panMaalform->setObjectName(QStringLiteral("panMaalform"));
    auto *m = new QHBoxLayout(panMaalform);
    m->setContentsMargins(0, 0, 0, 0);
    m->addWidget(new QLabel(QStringLiteral("M\u00e5lform:")));
    lbMaalform = new QLabel(QStringLiteral("bokm\u00e5l"));
    lbMaalform->setObjectName(QStringLiteral("lbMaalform"));
    m->addWidget(lbMaalform);
    m->addStretch();
    Maalform = new QPushButton(QStringLiteral("Skift til nynorsk"));
    Maalform->setObjectName(QStringLiteral("Maalform"));
    m->addWidget(Maalform);
    venstre->addWidget(panMaalform);
    h->addLayout(venstre, 1);

    sbTyper = new QScrollArea;
    sbTyper->setObjectName(QStringLiteral("sbTyper"));
    sbTyper->setWidgetResizable(true);
    h->addWidget(sbTyper, 2);
    popMaler = new QMenu(this);
    popMaler->setObjectName(QStringLiteral("popMaler"));

    // The signal fires for a selection made in code as well as by the user; Bygg relies on this to
    // show the first type.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(Maalform, &QPushButton::clicked, this, [this] { MaalformClick(); });
    // accept() is reached only when btnCloseClick returns true. On false the dialog stays up with
    // the choices intact, so the user can change them and press OK again.
    connect(acOK, &QAction::triggered, this, [this] {
        tb::guarded([this] {
            if (btnCloseClick())
                accept();
        });
    });
    resize(1000, 580);
}

VelgDokumenterDialog::~VelgDokumenterDialog() = default;

// The rows must exist before exec() starts the event loop, so Bygg runs first. Cancel and closing
// the window both give false.
bool VelgDokumenterDialog::VisModal(bool aNyttTunbytte)
{
    Bygg(aNyttTunbytte);
    return exec() == QDialog::Accepted;
}

void VelgDokumenterDialog::Bygg(bool aNyttTunbytte)
{
    m_modell = std::make_unique<DokumentValg>(aNyttTunbytte);
    DokumentValg &v = *m_modell;
    panMaalform->setVisible(v.maalformSynlig());
    Maalform->setText(v.nynorsk() ? QStringLiteral("Skift til bokm\u00e5l") : QStringLiteral("Skift til nynorsk"));
    lbMaalform->setText(v.nynorsk() ? QStringLiteral("nynorsk") : QStringLiteral("bokm\u00e5l"));

    auto *side = new QWidget;
    auto *lag = new QVBoxLayout(side);
    radKontroller.clear();
    // Sized to all rows before the loop, because the types address rows by model index and not in
    // sequence, and because the reference k below must not be moved by a growing list.
    radKontroller.resize(v.rader().size());
    const QIcon pil = style()->standardIcon(QStyle::SP_ArrowDown);
    for (int i = 0; i < v.typer().size(); ++i) {
        const DokumentValg::Type &t = v.typer()[i];
        auto *boks = new QGroupBox(t.tittel);
        boks->setObjectName(QStringLiteral("Type%1").arg(i + 1));
        boks->setToolTip(QStringLiteral("Dokumentene som er tilgjengelig for tunbytte-typen <") + t.tittel +
                         QStringLiteral(">"));
        auto *g = new QGridLayout(boks);
        g->setVerticalSpacing(2);
        g->setColumnStretch(1, 1);
        for (int j = 0; j < t.rader.size(); ++j) {
            // j is the place within this box, idx the row in the whole model. With t.rader = {4,
            // 7}, the second line has j = 1 and idx = 7; the grid uses j, while the handlers and
            // radKontroller use idx.
            const int idx = t.rader[j];
            const QString navn = v.rader()[idx].editNavn();
            RadKontroller &k = radKontroller[idx];
            k.check = new QCheckBox;
            k.check->setObjectName(QStringLiteral("Check") + navn);
            k.check->setToolTip(QStringLiteral("Kryss av dersom dette dokumenten skal v\u00e6re med i dette tunbytte"));
            k.edit = new QLineEdit;
            k.edit->setObjectName(QStringLiteral("Edit") + navn);
            k.edit->setReadOnly(true);
            k.edit->setMinimumWidth(207);
            k.knapp = new QToolButton;
            k.knapp->setObjectName(QStringLiteral("Knapp1") + navn);
            k.knapp->setIcon(pil);
            k.knapp->setToolTip(QStringLiteral("Klikk for \u00e5 velge alternativ mal for dokumentet"));
            k.lb = new QLabel;
            k.lb->setObjectName(QStringLiteral("lb") + navn);
            // A row without other cases to copy from has just the standard template, so its menu
            // button and source label are hidden.
            const bool andre = !v.rader()[idx].saker.isEmpty();
            k.knapp->setVisible(andre);
            k.lb->setVisible(andre);
            if (andre)
                k.lb->setText(QStringLiteral("Mal fra ") + v.kilde(idx));
            g->addWidget(k.check, j, 0);
            g->addWidget(k.edit, j, 1);
            g->addWidget(k.knapp, j, 2);
            g->addWidget(k.lb, j, 3);
            // clicked is used and not toggled: visRad calls setChecked, which would emit toggled
            // and bring the handler back in for a change the user did not make. idx is captured by
            // value since it changes with each pass.
            connect(k.check, &QCheckBox::clicked, this, [this, idx] { CheckBoxClick(idx); });
            connect(k.knapp, &QToolButton::clicked, this, [this, idx] { Knapp1Click(idx); });
            visRad(idx);
        }
        // An empty stretching row below the last document takes the spare height and keeps the
        // documents together at the top.
        g->setRowStretch(int(t.rader.size()), 1);
        // All boxes start hidden; ListBox1Click shows the one that belongs to the selected type.
        boks->hide();
        lag->addWidget(boks);
        typeBokser.append(boks);
        ListBox1->addItem(t.tittel);
    }
    sbTyper->setWidget(side);
    // Selecting row 0 triggers ListBox1Click, which needs typeBokser complete, so it comes after
    // the loop. Without types nothing is selected.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

// Copies one row from the model to its check box and title field. It leaves the label lb alone;
// Bygg and MalClick set that text.
void VelgDokumenterDialog::visRad(int rad)
{
    const DokumentValg &v = *m_modell;
    const DokumentValg::Rad &r = v.rader()[rad];
    RadKontroller &k = radKontroller[rad];
    k.check->setChecked(r.valgt);
    k.edit->setText(v.tittel(r.id));
    k.edit->setCursorPosition(0); // a long title shows its beginning
    const QString kilde = v.kilde(rad);
    // mal 0 is the standard template; a higher number means another case's copy, which the silver
    // background marks. The empty style sheet removes the mark again.
    k.edit->setStyleSheet(r.mal > 0 ? QStringLiteral("background: silver") : QString());
    k.edit->setToolTip(QStringLiteral("Fra ") + kilde +
                       QStringLiteral("\nDokumentet som genereres vil ta utgangspunkt i malen fra ") + kilde);
}

void VelgDokumenterDialog::ListBox1Click()
{
    const int k = ListBox1->currentRow();
    // With no selection k is -1, which matches no box, so all of them are hidden before the return
    // below.
    for (int i = 0; i < typeBokser.size(); ++i)
        typeBokser[i]->setVisible(i == k);
    if (k < 0 || k >= m_modell->typer().size())
        return;
    const QString info = m_modell->typer()[k].infoFil;
    if (tb::fs::isFile(info))
        Memo1->setPlainText(tb::TextFile::readLines(info).join(QLatin1Char('\n')));
    // Row 1, the second type, has its information text in red; another selection clears the
    // colour.
    Memo1->setStyleSheet(k == 1 ? QStringLiteral("color: red") : QString());
    lbInfoType->setText(QStringLiteral("Informasjon om  <") + m_modell->typer()[k].tittel + QStringLiteral(">"));
}

// Flips the language in the model and reads it back for the button and label. The button names the
// language one can switch to, the label the one in use. Every row is redrawn because its title is
// looked up anew.
void VelgDokumenterDialog::MaalformClick()
{
    m_modell->settNynorsk(!m_modell->nynorsk());
    const bool nn = m_modell->nynorsk();
    Maalform->setText(nn ? QStringLiteral("Skift til bokm\u00e5l") : QStringLiteral("Skift til nynorsk"));
    lbMaalform->setText(nn ? QStringLiteral("nynorsk") : QStringLiteral("bokm\u00e5l"));
    for (int i = 0; i < radKontroller.size(); ++i)
        visRad(i);
}

void VelgDokumenterDialog::Knapp1Click(int rad)
{
    m_aktivEdit = rad;
    popMaler->clear();
    const DokumentValg::Rad &r = m_modell->rader()[rad];
    // Entry 0 is the standard template and case k gets number k + 1, the numbering settMal and
    // visRad use. A row with two cases thus offers 0, 1 and 2.
    popMaler->addAction(DokumentValg::StandardMal, this, [this, rad] { MalClick(rad, 0); });
    for (int k = 0; k < r.saker.size(); ++k)
        popMaler->addAction(m_modell->saksNavn(r.saker[k]), this, [this, rad, k] { MalClick(rad, k + 1); });
    const QLineEdit *e = radKontroller[rad].edit;
    // popup() returns at once; the choice arrives later through the captured row number. The menu
    // opens just below the title field.
    popMaler->popup(e->mapToGlobal(QPoint(4, e->height())));
}

// The same document can stand under several types. Rows whose id matches, regardless of case, are
// redrawn together, so "dok1" and "Dok1" show the same state.
void VelgDokumenterDialog::MalClick(int rad, int mal)
{
    m_modell->settMal(rad, mal);
    const QString id = m_modell->rader()[rad].id;
    for (int i = 0; i < radKontroller.size(); ++i)
        if (m_modell->rader()[i].id.compare(id, Qt::CaseInsensitive) == 0)
            visRad(i);
    // Only the row's own label follows; the other rows' labels keep their text.
    radKontroller[rad].lb->setText(QStringLiteral("Mal fra ") + m_modell->kilde(rad));
}

// Reads the state after the click, hands it to the model and redraws the rows with the same id
// from there, so the boxes show what the model holds and not merely what was clicked.
void VelgDokumenterDialog::CheckBoxClick(int rad)
{
    m_modell->settValgt(rad, radKontroller[rad].check->isChecked());
    const QString id = m_modell->rader()[rad].id;
    for (int i = 0; i < radKontroller.size(); ++i)
        if (m_modell->rader()[i].id.compare(id, Qt::CaseInsensitive) == 0)
            visRad(i);
}

// The model gets its question and its message as functions, so it can ask and inform in the middle
// of its work without knowing this dialog, which is given as parent for both.
bool VelgDokumenterDialog::btnCloseClick()
{
    return m_modell->utfor([this](const QString &q) { return tb::msg::yesNo(QStringLiteral("Tunbytte"), q, this); },
                           [this](const QString &t) { tb::msg::info(t, this); });
}
