/*
 * Builds a tabbed form from tables of sides and fields, and keeps its figures in a register of
 * controls that the widgets only mirror. User input goes from a widget into the register; Beregn
 * calculates on the register, and tilSkjerm copies it back to the screen while FOppdaterer mutes
 * the signals this sets off. Proposed figures come from a gain file beside the open file, which a
 * timer watches and HentGevinstberegning reads. The register must be filled before the widgets are
 * built and bound, since the bindings keep pointers to its entries.
 */
#include "Kostpris2018.h"

#include "FilVakt.h"
#include "Feltvakt.h"
#include "FileSystem.h"
#include "HovedVindu.h"
#include "Kostpris2018Oppsett.h"
#include "KontrollBinding.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "Paths.h"
#include "ShellService.h"
#include "TextFile.h"
#include "SmaaRutiner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace tb::kalk {

using kostpris::Importside;

namespace {

// Five UTF-16 units long: a space, two parentheses and a pen sign that takes two. SetCaption cuts
// off exactly 5 at the end of a caption, so a change here must be followed there.
const QString Penn = QStringLiteral(" (\U0001F58A)");
const QColor SkyBlue(0xA6, 0xCA, 0xF0);
// FormActivate gives the empty ones of these a default text, and SetCaption rewrites them from
// their labels. Each name needs an entry in etikettAv, whose lookup throws on an unknown one.
const QStringList Radtekster = {QStringLiteral("IIIA2"), QStringLiteral("IIIA3"), QStringLiteral("IIIA4"),
                                QStringLiteral("IIIA7"), QStringLiteral("IIIA6"), QStringLiteral("IIIA9"),
                                QStringLiteral("IIIA8"), QStringLiteral("IIIB1"), QStringLiteral("IIIB2"),
                                QStringLiteral("IIIB3"), QStringLiteral("IIIC1"), QStringLiteral("IIIC2"),
                                QStringLiteral("IIIC3")};
// The caption label of each row text edit.
QString etikettAv(const QString &edit)
{
    static const std::map<QString, QString> m = {
        {QStringLiteral("IIIA2"), QStringLiteral("lbA1c")}, {QStringLiteral("IIIA3"), QStringLiteral("lbA2g")},
        {QStringLiteral("IIIA4"), QStringLiteral("lbA3c")}, {QStringLiteral("IIIA6"), QStringLiteral("lbA4b")},
        {QStringLiteral("IIIA7"), QStringLiteral("lbA4c")}, {QStringLiteral("IIIA8"), QStringLiteral("lbA4d")},
        {QStringLiteral("IIIA9"), QStringLiteral("lbA4e")}, {QStringLiteral("IIIB1"), QStringLiteral("lbB3")},
        {QStringLiteral("IIIB2"), QStringLiteral("lbB7")},  {QStringLiteral("IIIB3"), QStringLiteral("lbB8")},
        {QStringLiteral("IIIC1"), QStringLiteral("lbC1")},  {QStringLiteral("IIIC2"), QStringLiteral("lbC2")},
        {QStringLiteral("IIIC3"), QStringLiteral("lbC3")}};
    return m.at(edit);
}

// A label that calls onClick on the press of a mouse button, not on its release. With no handler
// set it behaves as a plain label.
class KlikkEtikett : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        QLabel::mousePressEvent(e);
        if (onClick)
            onClick();
    }
};

QString vistTekst(const QString &t)
{
    // QString::replace changes the string in place, so it works on a copy of the caller's text.
    return QString(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

Kostpris2018::Kostpris2018(QWidget *owner, bool FromMenu)
    : KalkForm(6, Tittel, owner)
{
    setObjectName(QStringLiteral("frmKostpris2018"));
    // The order is fixed: byggSider creates the widgets and kobleKontroller ties each of them to
    // its register entry, so both the entries and the widgets must exist by then.
    LagKostpris2018Kontroller(kontroller);
    byggSider();
    kobleKontroller();
    // FormCreate: "Informasjon" active (the host places the form in its panel).
    PageControl1->setCurrentIndex(0);
    if (FromMenu) {
        // Hiding tab 0 does more than change the look: Beregn passes the visibility of this tab to
        // the calculation as an input.
        PageControl1->setTabVisible(0, false);
        PageControl1->setCurrentIndex(2);
    }
    resize(1250, 900);
    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &Kostpris2018::Timer1Timer);
    Timer1->start();
    ShowImportPage();
    tilSkjerm();
}

HovedVindu *Kostpris2018::hoved() const
{
    // Walks up the parents, as the form may sit several levels below the main window. The result
    // is null when there is no such window, and the callers check for that.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *h = qobject_cast<HovedVindu *>(w))
            return h;
    return nullptr;
}

// The path lies in the folder of the open file. It is empty when there is no main window or no
// open file; whether the gain file exists is left for the callers to test.
QString Kostpris2018::gevinstFil() const
{
    const HovedVindu *h = hoved();
    if (!h || h->LastFil.isEmpty())
        return QString();
    return Paths::in(tb::fs::parentPath(h->LastFil), Paths::TaxableGainFile);
}

QWidget *Kostpris2018::widget(const QString &navn) const
{
    // The map holds the sides as well as the named fields, which lets tilSkjerm look up an import
    // page by name.
    const auto it = FWidgets.find(navn);
    return it == FWidgets.end() ? nullptr : it->second;
}

// Works in two passes: first a grid for each side, then the fields, which find their grid by the
// name of the side. A field that names an unknown side makes the lookup throw.
void Kostpris2018::byggSider()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    lay->addWidget(PageControl1);
    pcImport = new QStackedWidget;
    pcImport->setObjectName(QStringLiteral("pcImport"));

    std::map<QString, QGridLayout *> rutenett;
    std::vector<std::pair<QString, QWidget *>> blokker;
    for (const Kostpris2018Side &s : Kostpris2018Sider()) {
        auto *innhold = new QWidget;
        innhold->setObjectName(s.navn);
        auto *grid = new QGridLayout(innhold);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(2);
        grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        rutenett[s.navn] = grid;
        FWidgets[s.navn] = innhold;
        // A side ends up in one of three places: an import side in the stack pcImport, a side with
        // a parent in the list of blocks for later, and the rest as tabs. The tab indexes used
        // elsewhere count only this last kind, in table order.
        if (s.importside) {
            pcImport->addWidget(innhold);
            continue;
        }
        if (!s.forelder.isEmpty()) {
            blokker.push_back({s.forelder, innhold});
            continue;
        }
        auto *rull = new QScrollArea;
        rull->setWidget(innhold);
        rull->setWidgetResizable(true);
        rull->setFrameShape(QFrame::NoFrame);
        // The text holds caption and tooltip with a bar between them: "A|B" gives the tab A and
        // the tooltip B. Further bars stay in the tooltip.
        const int i = PageControl1->addTab(rull, s.tekst.section(QLatin1Char('|'), 0, 0));
        PageControl1->setTabToolTip(i, s.tekst.section(QLatin1Char('|'), 1));
        PageControl1->setTabVisible(i, s.fane);
    }
    // The stack of import pages is placed in a grid cell of its own, so the fields of TabSheet0
    // must keep clear of row 10.
    rutenett[QStringLiteral("TabSheet0")]->addWidget(pcImport, 10, 0, 1, 4);

    for (const Kostpris2018Felt &f : Kostpris2018Felter()) {
        QWidget *w = nullptr;
        const QString tekst = vistTekst(f.tekst.section(QLatin1Char('|'), 0, 0));
        const QString hint = f.tekst.section(QLatin1Char('|'), 1);
        switch (f.type) {
        case Kontrolltype::NumberEdit: {
            auto *e = new NumberEdit;
            e->SetMaxLength(f.maxLength);
            e->SetDesimaler(f.desimaler);
            e->setFixedWidth(100);
            if (f.lesbar)
                KontrollBinding::visSomBeregnet(e, true);
            if (f.importfelt) {
                QPalette p = e->palette();
                p.setColor(QPalette::Base, SkyBlue);
                e->setPalette(p);
            }
            w = e;
            break;
        }
        case Kontrolltype::Edit: {
            auto *e = new QLineEdit;
            // Lengths 1 to 4 give the narrow edit and 5 to 11 the wider one; 0 or more than 11
            // leaves the width to the layout.
            if (f.maxLength > 0 && f.maxLength <= 4)
                e->setFixedWidth(56); // a year or a balance group
            else if (f.maxLength > 0 && f.maxLength <= 11)
                e->setFixedWidth(100);
            if (f.lesbar)
                KontrollBinding::visSomBeregnet(e, true);
            w = e;
            break;
        }
        case Kontrolltype::Memo: {
            auto *m = new QPlainTextEdit;
            m->setFixedHeight(90);
            w = m;
            break;
        }
        case Kontrolltype::CheckBox:
        case Kontrolltype::CxCheckBox:
            w = new QCheckBox(tekst);
            break;
        case Kontrolltype::RadioButton: {
            auto *rb = new QRadioButton(tekst);
            rb->setAutoExclusive(false); // both may be cleared
            w = rb;
            break;
        }
        case Kontrolltype::ComboBox:
        case Kontrolltype::CxComboBox: {
            auto *cb = new QComboBox;
            cb->addItems(f.items);
            w = cb;
            break;
        }
        case Kontrolltype::Button: {
            auto *b = new QPushButton(tekst);
            if (tekst.size() <= 2)
                b->setFixedWidth(28);
            w = b;
            break;
        }
        case Kontrolltype::Label: {
            // The row labels of etikettAv, such as lbA1c and lbB3, are told from other labels by
            // their short names. A new label with such a name becomes clickable too, and
            // SetCaption must then be able to handle its caption.
            if (f.navn.startsWith(QLatin1String("lb")) && f.navn.size() <= 5 && f.navn != QLatin1String("lbAndel")) {
                auto *l = new KlikkEtikett(tekst);
                l->setCursor(Qt::PointingHandCursor);
                const QString navn = f.navn;
                l->onClick = [this, navn] { SetCaption(navn); };
                w = l;
            } else {
                auto *l = new QLabel(tekst);
                // Column headings of side 2 wrap over their column.
                const bool overskrift = f.side == QLatin1String("TabSheet6") && f.rad == 1;
                l->setWordWrap(f.spenn > 1 || tekst.size() > 60 || overskrift);
                if (f.spenn > 1) // a heading over several columns widens none of them
                    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                if (f.tag < 0) {
                    QFont b = l->font();
                    b.setBold(true);
                    l->setFont(b);
                }
                if (f.navn.startsWith(QLatin1String("lbWarning")) ||
                    f.navn.startsWith(QLatin1String("lbImportWarning")))
                    l->setStyleSheet(QStringLiteral("color: #b00000;"));
                w = l;
            }
            break;
        }
        default:
            break;
        }
        // A type without a case above gets no widget. Its name is then missing from FWidgets, and
        // both kobleKontroller and tilSkjerm skip it.
        if (!w)
            continue;
        if (!hint.isEmpty())
            w->setToolTip(hint);
        if (!f.navn.isEmpty()) {
            w->setObjectName(f.navn);
            FWidgets[f.navn] = w;
        }
        if (f.panel == QLatin1String("panHeaderInfo"))
            w->setEnabled(false);
        rutenett.at(f.side)->addWidget(w, f.rad, f.kol, 1, f.spenn);
        // Unnamed fields are not handled by the field loop of tilSkjerm. A hidden one is therefore
        // hidden here for good, and one in a panel is put on a list so that it can follow its
        // panel.
        if (f.navn.isEmpty() && !f.synlig)
            w->hide();
        else if (f.navn.isEmpty() && !f.panel.isEmpty() && f.panel != QLatin1String("panHeaderInfo"))
            FPanelTekster.push_back({f.panel, w});
    }
    // Blocks wait until the fields are placed, because rowCount then points to the first row below
    // them. Placed earlier, a block could land among the fields of its parent.
    for (const auto &[forelder, blokk] : blokker) {
        QGridLayout *g = rutenett.at(forelder);
        g->addWidget(blokk, g->rowCount(), 0, 1, g->columnCount());
    }
    // Room to spare goes to the right of the last column.
    for (const auto &[navn, g] : rutenett) {
        // This must come after the blocks, since they add rows: the stretch belongs to the first
        // row and column beyond the last one used.
        g->setColumnStretch(g->columnCount(), 1);
        g->setRowStretch(g->rowCount(), 1);
    }
}

void Kostpris2018::kobleKontroller()
{
    for (const Kostpris2018Felt &f : Kostpris2018Felter()) {
        if (f.navn.isEmpty())
            continue;
        QWidget *w = widget(f.navn);
        if (!w)
            continue;
        // The handlers below capture this pointer, so the entry must exist and stay in place for
        // as long as the form lives.
        Kontroll *k = kontroller.find(f.navn);
        if (auto *le = qobject_cast<QLineEdit *>(w); le && !le->isReadOnly())
            Feltvakt::vakt(le, *k);
        if (auto *e = qobject_cast<NumberEdit *>(w)) {
            connect(e, &NumberEdit::exited, this, [this, e, k] {
                // A read-only edit shows a rounded text; its value stays.
                if (FOppdaterer || e->isReadOnly())
                    return;
                // The value is taken over when the user leaves the edit, not at each key, so a
                // half-typed number is not calculated.
                k->SetVerdi(e->Verdi());
                Beregn();
            });
        } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
            // textEdited is sent for typing but not for setText, so no check of FOppdaterer is
            // needed here.
            connect(le, &QLineEdit::textEdited, this, [k](const QString &t) { k->SetText(t); });
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            // Unlike textEdited, textChanged is also sent when tilSkjerm fills the memo, hence the
            // check. The split matches the join that tilSkjerm does with the same character.
            connect(m, &QPlainTextEdit::textChanged, this, [this, m, k] {
                if (!FOppdaterer)
                    k->Lines = m->toPlainText().split(QLatin1Char('\n'));
            });
        } else if (auto *ab = qobject_cast<QAbstractButton *>(w); ab && ab->isCheckable()) {
            connect(ab, &QAbstractButton::toggled, this, [this, k](bool on) {
                if (FOppdaterer)
                    return;
                // The register is set first and then shown in full, as one choice can affect other
                // controls than the one clicked.
                k->SetChecked(on);
                tilSkjerm();
            });
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            // A new choice takes effect at the next recalculation.
            connect(cb, &QComboBox::currentIndexChanged, this, [this, k](int i) {
                if (!FOppdaterer)
                    k->ItemIndex = i;
            });
        } else if (auto *pb = qobject_cast<QPushButton *>(w)) {
            // Plain push buttons get here because they are not checkable; a checkable one is
            // caught by the branch for toggled buttons.
            const QString navn = f.navn;
            connect(pb, &QPushButton::clicked, this, [this, navn] { klikk(navn); });
        }
    }
    for (const char *n : {"cbNarstaende", "cbAlt3BotidEgenBolig", "cbAlt4BotidEgenBolig"})
        kontroller[QLatin1String(n)].OnClick = [this] { Beregn(); };
    // These three decide which import page applies. They switch the page without calculating; the
    // new page counts from the next Beregn.
    for (const char *n : {"cbArving", "cb10aar", "cb75pst"})
        kontroller[QLatin1String(n)].OnClick = [this] { ShowImportPage(); };
}

void Kostpris2018::tilSkjerm()
{
    // A counter rather than a flag, so that a nested call does not open for signals before the
    // outer one is done.
    ++FOppdaterer;
    const QStringList side1 = kostpris::Side1Inndata();
    for (const Kostpris2018Felt &f : Kostpris2018Felter()) {
        if (f.navn.isEmpty())
            continue;
        QWidget *w = widget(f.navn);
        const Kontroll &k = kontroller[f.navn];
        if (!w)
            continue;
        if (auto *e = qobject_cast<NumberEdit *>(w)) {
            // The edit that has the focus keeps its text, or a refresh while the user types would
            // overwrite the unfinished number.
            if (!e->hasFocus())
                e->SetVerdi(k.Verdi());
            // Filled from the import page, side 1's posts look as every
            // figure the program computes; else they take typing.
            if (side1.contains(f.navn))
                KontrollBinding::visSomBeregnet(e, FLast);
        } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
            // Setting an equal text would still move the cursor to the end and drop the selection,
            // so only a real difference is written. The memo below is compared for the same
            // reason.
            if (le->text() != k.Text())
                le->setText(k.Text());
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            const QString t = k.Lines.join(QLatin1Char('\n'));
            if (m->toPlainText() != t)
                m->setPlainText(t);
        } else if (auto *ab = qobject_cast<QAbstractButton *>(w); ab && ab->isCheckable()) {
            ab->setChecked(k.Checked());
            // An empty caption leaves the text from the field table in place. Labels differ: they
            // take the caption even when it is empty.
            if (!k.Caption().isEmpty())
                ab->setText(k.Caption());
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            cb->setCurrentIndex(k.ItemIndex);
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            l->setText(vistTekst(k.Caption()));
        }
        // A field shows only when both it and its panel are visible: with panDetaljer hidden, a
        // visible field in it is hidden too, but its own flag is kept for when the panel opens.
        // The name test spares a panel that lists itself.
        bool synlig = k.Visible;
        if (!f.panel.isEmpty() && f.panel != f.navn)
            synlig = synlig && kontroller[f.panel].Visible;
        w->setVisible(synlig);
        if (f.panel != QLatin1String("panHeaderInfo"))
            w->setEnabled(k.Enabled);
    }
    for (const auto &[panel, w] : FPanelTekster)
        w->setVisible(kontroller[panel].Visible);
    // The name of the active page must be that of a side built by byggSider, since the widget is
    // looked up by it.
    pcImport->setCurrentWidget(widget(kostpris::sideNavn(FAktivSide)));
    --FOppdaterer;
}

void Kostpris2018::Beregn()
{
    // The calculation works on the register, with the active import page as input. Its result in
    // FLast decides whether tilSkjerm shows the posts of side 1 as computed or open for typing, so
    // the screen is refreshed afterwards.
    regnTrygt([this] { FLast = kostpris::BeregnKostpris(kontroller, FAktivSide, PageControl1->isTabVisible(0)); });
    tilSkjerm();
}

void Kostpris2018::mouseDoubleClickEvent(QMouseEvent *event)
{
    KalkForm::mouseDoubleClickEvent(event);
    Beregn();
}

void Kostpris2018::changeEvent(QEvent *event)
{
    KalkForm::changeEvent(event);
    // ActivationChange comes both when the window gains and when it loses focus; isActiveWindow
    // keeps the first. FVist, set by FormActivate, holds this back until the form has been
    // activated once.
    if (event->type() == QEvent::ActivationChange && FVist && isActiveWindow())
        FormActivate();
}

void Kostpris2018::FormActivate()
{
    FVist = true;
    if (HovedVindu *h = hoved())
        h->AktivForm = this;
    HentGevinstberegning();
    // The default goes only to texts that are still empty after the gain file has been read, and
    // before the captions below are made from them.
    for (const QString &n : Radtekster)
        if (kontroller[n].Text().isEmpty())
            kontroller[n].SetText(QStringLiteral("Annet"));
    for (const QString &n : Radtekster) {
        const QString etikett = etikettAv(n);
        // For lbA1c the code is "1c", so the text "Annet" gives "1c) Annet" plus the pen; for lbB3
        // it gives "3) Annet". SetCaption takes captions apart by this exact form.
        kontroller[etikett].SetCaption(etikett.mid(3) + QStringLiteral(") ") + kontroller[n].Text() + Penn);
    }
    kontroller[QStringLiteral("panDetaljer")].Visible = false;
    tilSkjerm();
}

void Kostpris2018::ShowImportPage()
{
    Kontroll &detaljer = kontroller[QStringLiteral("btnVisDetaljer")];
    Kontroll &karBolig = kontroller[QStringLiteral("btnKarBolig")];
    detaljer.Visible = true;
    karBolig.Visible = true;
    Kontroll &p75 = kontroller[QStringLiteral("cb75pst")];
    Kontroll &aar = kontroller[QStringLiteral("cb10aar")];
    Kontroll &arv = kontroller[QStringLiteral("cbArving")];
    // Without cbArving both buttons are hidden; they were switched on above so that checking the
    // box again brings them back.
    if (!arv.Checked()) {
        detaljer.Visible = false;
        karBolig.Visible = false;
    }
    const QString fil = gevinstFil();
    // The choice rests on the three check boxes and on whether the gain file exists right now, so
    // the same boxes can give another page once the file appears.
    FAktivSide =
        kostpris::VelgImportside(arv.Checked(), aar.Checked(), p75.Checked(), !fil.isEmpty() && tb::fs::isFile(fil));
    if (pcImport)
        tilSkjerm();
}

void Kostpris2018::Timer1Timer()
{
    const QString fil = gevinstFil();
    if (fil.isEmpty())
        return;
    if (tb::fs::isFile(fil)) {
        const QDateTime d = FilDato(fil);
        // Reads the file when it has not been read before or is newer than at the last reading. An
        // equal or older date leaves the form alone.
        if (d.isValid() && (!FLastFileDate.isValid() || d > FLastFileDate))
            HentGevinstberegning();
    } else if (FAktivSide != Importside::ManglerData) {
        // Reached when the file is gone. The test of the active page keeps the form from being
        // redrawn at each tick while it stays away.
        FAktivSide = Importside::ManglerData;
        tilSkjerm();
    }
}

void Kostpris2018::HentGevinstberegning()
{
    const QString fil = gevinstFil();
    if (fil.isEmpty() || !tb::fs::isFile(fil)) {
        FAktivSide = Importside::ManglerData;
        tilSkjerm();
        return;
    }
    const QStringList linjer = TextFile::readLines(fil);
    Importside brukt = FAktivSide;
    const auto les = [&] {
        // The reader asks for the active page through the callback, which also notes in brukt
        // which page the rows were filled for. That note is what the comparison after
        // ShowImportPage uses.
        kostpris::LesGevinstberegning(kontroller, linjer, kostpris::Variant::Kostpris, [&] {
            brukt = FAktivSide;
            return brukt;
        });
    };
    les();
    ShowImportPage();
    // The rows were filled for the page shown before the choice (the
    // missing-data page when the file has just appeared): fill them again.
    if (FAktivSide != brukt)
        les();
    // Calculates after the last reading, so that the result builds on the rows of the page that is
    // shown.
    Beregn();
    // Timer1Timer compares with this date and reads again only when the file gets a later one.
    FLastFileDate = FilDato(fil);
}

void Kostpris2018::SetCaption(const QString &etikett)
{
    Kontroll &l = kontroller[etikett];
    const QString kode = etikett.mid(3);
    QString naa = l.Caption();
    // Strips the code and the pen so that the user edits just the name: "1c) Annet" plus the pen
    // becomes "Annet".
    if (naa.startsWith(kode + QStringLiteral(") ")))
        naa = naa.mid(kode.size() + 2);
    if (naa.endsWith(Penn))
        naa.chop(Penn.size());
    const std::optional<QString> svar = MessageService::instance().input(QStringLiteral("Angi beskrivelse av enhet"),
                                                                         QStringLiteral("Beskrivelse:"), naa, this);
    // On cancel the old name is put back with its code and pen, so the caption keeps its form
    // either way.
    l.SetCaption(kode + QStringLiteral(") ") + (svar ? *svar : naa) + Penn);
    for (const QString &n : Radtekster) {
        const QString e = etikettAv(n);
        const QString c = kontroller[e].Caption();
        // The A labels have a code of two characters, so "1c) " takes 4; the B and C labels have
        // one, so "3) " takes 3. The last 5 are the pen. The loop covers the other rows as well,
        // so their captions must already have the form that FormActivate gives them.
        kontroller[n].SetText(c.mid(e.startsWith(QLatin1String("lbA")) ? 4 : 3).chopped(5));
    }
    tilSkjerm();
}

void Kostpris2018::btnDoImportClick()
{
    // The transfer writes to the register only; Beregn then works out what depends on it and
    // refreshes the screen.
    kostpris::OverforForslag(kontroller, kostpris::Variant::Kostpris);
    Beregn();
}

void Kostpris2018::btnDoImport2Click()
{
    kostpris::OverforRader(kontroller);
    Beregn();
}

void Kostpris2018::melding(const QString &tekst)
{
    MessageService::instance().show(QApplication::applicationName(), tekst, MessageService::Icon::Information, this);
}

void Kostpris2018::visVeiledning(const QString &mappe, const QString &fil)
{
    const QString sti = Paths::in(
        Paths::in(FileUtils::HjelpKatalog(hoved() ? hoved()->CurrPath : QString()), Paths::HelpPdfFolder, mappe), fil);
    // A missing guide gives a message instead of an attempt to open it. Without a main window the
    // help folder is looked up from an empty path.
    if (!tb::fs::isFile(sti)) {
        melding(QStringLiteral("Finner ikke rettledning. Se etter oppdateringer av progreammet."));
        return;
    }
    ShellService::instance().openFileOrTell(sti, this);
}

void Kostpris2018::klikk(const QString &knapp)
{
    // Buttons are told apart by object name, so renaming one in the field table cuts it off from
    // its action here: a name without a branch does nothing.
    const auto er = [&](const char *n) { return knapp == QLatin1String(n); };
    if (er("cxButton3") || er("cxSpeedButton3") || er("cxButton1") || er("cxButton2")) {
        btnDoImportClick();
    } else if (er("btnDoImport2")) {
        btnDoImport2Click();
    } else if (knapp.startsWith(QLatin1String("btnInfoAlt2Post")) ||
               knapp.startsWith(QLatin1String("btnImportWarning"))) {
        melding(QStringLiteral(
            "Opplysningene som benyttes i korprisoppgaven samsvarer ikke med opplysningene i gevinstberegningen."));
    } else if (er("btn35606") || er("btnKontrollfeltSide34_1") || er("btnKontrollfeltSide34_2")) {
        melding(QStringLiteral("Opplysningene i post B stemmer ikke med detaljene som er oppgitt på 3 og 4 "
                               "(Driftsløsøre jord/skog)."));
    } else if (er("btn35605") || er("btnKontrollfeltPostIII")) {
        melding(QStringLiteral("Opplysningene i post A stemmer ikke med detaljene på side 2 (Fast eiendom)."));
    } else if (er("btnVisDetaljer")) {
        Kontroll &p = kontroller[QStringLiteral("panDetaljer")];
        // Turns the flag of the panel only; tilSkjerm then shows or hides the fields that name
        // this panel. FormActivate closes panDetaljer again, while panKarverdi below keeps its
        // state.
        p.Visible = !p.Visible;
        tilSkjerm();
    } else if (er("btnKarBolig") || er("cxSpeedButton5")) {
        Kontroll &p = kontroller[QStringLiteral("panKarverdi")];
        p.Visible = !p.Visible;
        tilSkjerm();
    } else if (er("btnRettledning")) {
        visVeiledning(Paths::HelpGuidesFolder, Paths::CostPriceGuideFile);
    } else if (er("btnInformasjon")) {
        visVeiledning(Paths::HelpInfoFolder, Paths::CostPriceInfoFile);
    } else if (er("btnInformasjonSide2")) {
        visVeiledning(Paths::HelpInfoFolder, Paths::CostPriceInfoSide2File);
    }
}

} // namespace tb::kalk
