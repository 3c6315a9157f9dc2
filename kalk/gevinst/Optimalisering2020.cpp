/*
 * Builds the taxable-gain window in code and keeps it in step with a control register. The
 * register holds the truth: input goes from a widget into it, Beregn runs the calculation on it
 * and rebuilds the object grid, and visKontroller copies the result back with FViser raised so
 * that the copying is not taken for input. plasser then stacks the boxes according to what is
 * visible, so it has to come after visKontroller. Values of the case are read and saved through
 * FVerdier. Beregn does nothing until Vist has set SkalBeregne.
 */
#include "Optimalisering2020.h"

#include "FilVakt.h"
#include "Feltvakt.h"
#include "GevinstBeregning.h"
#include "GevinstInfotekster.h"
#include "GevinstLayout.h"
#include "HovedVindu.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "Optimalisering2020Kontroller.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace tb::kalk {

namespace {

QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

const QColor Himmelbla(0xA6, 0xCA, 0xF0); // the sky blue of values from the case
const QColor Graa(0xE4, 0xE4, 0xE4);      // results
const QColor Endret(255, 192, 203);       // a value the user changed

// VCL colour value (0x00BBGGRR) to a colour.
QColor vclFarge(int c)
{
    // The lowest byte is red, so 0x0000FF becomes pure red and 0xFF0000 pure blue, the reverse of
    // the usual RRGGBB order.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Works on a copy: the register keeps its CR LF line ends, and just the text handed to a widget is
// changed.
QString skjerm(const QString &t)
{
    QString r = t;
    return r.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The short part of a "short|long" hint.
QString kortHint(const QString &hint)
{
    // "Kort|Lang forklaring" gives "Kort". A hint without a bar is returned whole, and one that
    // begins with a bar gives an empty text.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

// Base is the palette role behind the text of an edit field. The rest of the widget's palette is
// kept, so the text colour set by visKontroll survives.
void settBakgrunn(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// For captions that have no control in the register: they are not entered in FWidgets and keep
// this text. Heights above 22 wrap, so one-row captions stay on one line. The parent owns the
// label.
QLabel *tekst(QWidget *parent, const QString &t, int x, int y, int w, int h, bool fet = false)
{
    auto *l = new QLabel(skjerm(t), parent);
    l->setGeometry(x, y, w, h);
    l->setWordWrap(h > 22);
    if (fet) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Columns of the consideration grid and the 2014 rows: nine columns beside
// the row captions within the boxes' width.
int kolX(int i)
{
    // Columns are 87 apart and KolB = 85 wide. The ninth, kolX(8), starts at 866 and ends at 951,
    // inside the 960 of Bredde.
    return 170 + i * 87;
}
constexpr int KolB = 85;
constexpr int Rad = 22;
// The boxes' width: the form fits a 1024 pixels wide screen without
// scrolling sideways.
constexpr int Bredde = 960;
// The static asset rows of the working view, wider than the boxes.
constexpr int BreddeGammel = 1190;
// The hidden working view, right of the boxes: its fixed controls, then the
// panels that follow the boxes' rows.
constexpr int SkjultX = BreddeGammel + 20;
// SkjultX is 1190 + 20 = 1210, which puts these panels at 1650, right of the 430 wide controls.
constexpr int SkjultPanelX = SkjultX + 440;

} // namespace

// The order is fixed: lag looks up each control in the register, so the controls are added before
// byggSkjema, and koble connects the widgets that byggSkjema has entered in FWidgets.
Optimalisering2020::Optimalisering2020(QWidget *owner, const QString &caseFolder)
    : KalkForm(7, Tittel, owner)
{
    setObjectName(QStringLiteral("frmOptimalisering2020"));
    leggTilOptimalisering2020Kontroller(kontroller);
    byggSkjema();
    koble();

    // FormCreate.
    SkalBeregne = false;
    FVerdier.FAntEiendommer = -1;
    // Start values in whole per cent for the required return and the average tax rate. Both fields
    // are inputs and can be changed by the user.
    kontroller[QStringLiteral("lbOppsumAvkastning")].SetVerdi(5);
    kontroller[QStringLiteral("lbOppsumSkatt")].SetVerdi(32);
    // The click hooks are already in place here, but SkalBeregne is still false, so a Beregn
    // started by one of them returns at once.
    kontroller[QStringLiteral("cbVisSkattereformen2005")].SetChecked(false);
    kontroller[QStringLiteral("cbSkattereformen2005VisAlt")].SetChecked(false);
    QString mappe = caseFolder;
    // A folder given by the caller goes first, then the main window's. With neither, nothing is
    // read and the form opens with the values of its controls.
    if (mappe.isEmpty())
        if (HovedVindu *h = hoved())
            mappe = h->TunbyttePath;
    FVerdier.settMappe(mappe);
    if (!mappe.isEmpty())
        LesSentralVerdier();
    FVerdier.FLastFileDateSentraleData = QDateTime::currentDateTimeUtc();
    // The timer polls: at each tick Timer2Timer asks FVerdier whether the case has to be read
    // again.
    FTimer2.setInterval(FilVakt::IntervallMs);
    connect(&FTimer2, &QTimer::timeout, this, &Optimalisering2020::Timer2Timer);
    FTimer2.start();
    // visKontroller sets the visibility that plasser asks about, so the two are called in this
    // order wherever the form is redrawn.
    visKontroller();
    plasser();
}

Optimalisering2020::~Optimalisering2020()
{
    FTimer2.stop();
    // The hooks from koble capture this form. They are cut before the teardown goes on, so that no
    // control can call into a form that is partly gone.
    for (const auto &k : kontroller.all())
        k->OnClick = nullptr;
}

// Gives null when the form stands in some other window or on its own; the callers test for that.
HovedVindu *Optimalisering2020::hoved() const
{
    return qobject_cast<HovedVindu *>(window());
}

void Optimalisering2020::melding(const QString &tekst)
{
    MessageService::instance().show(QApplication::applicationName(), tekst, MessageService::Icon::Information, this);
}

// Makes the widget for one register control, names it after the control and enters it in FWidgets,
// the link used for showing, layout and colours. A second call with the same name would replace
// the entry, and the first widget would no longer be updated.
QWidget *Optimalisering2020::lag(const QString &name, QWidget *parent, int x, int y, int w, int h)
{
    // The handlers below keep a reference to this control for as long as the widget lives, so the
    // register must not move or remove its controls while the form exists.
    Kontroll &k = kontroller[name];
    QWidget *wd = nullptr;
    switch (k.type()) {
    case Kontrolltype::NumberEdit: {
        auto *e = new NumberEdit(parent);
        e->SetDesimaler(k.Desimaler);
        e->SetVisNull(k.VisNull);
        e->SetVisTusenskille(k.VisTusenskille);
        e->SetMaxLength(k.MaxLength);
        e->SetVerdi(k.Verdi());
        wd = e;
        break;
    }
    case Kontrolltype::Edit:
    case Kontrolltype::MaskEdit: {
        auto *e = new QLineEdit(parent);
        e->setReadOnly(true);
        wd = e;
        break;
    }
    case Kontrolltype::Label:
    case Kontrolltype::NumberLabel: {
        auto *l = new QLabel(parent);
        l->setWordWrap(h > 22);
        if (k.type() == Kontrolltype::NumberLabel)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wd = l;
        break;
    }
    case Kontrolltype::CheckBox:
    case Kontrolltype::CxCheckBox: {
        auto *c = new QCheckBox(parent);
        // toggled is also sent when visKontroll calls setChecked. The FViser test keeps such a
        // change from going back into the register as a click.
        connect(c, &QCheckBox::toggled, this, [this, &k](bool b) {
            if (!FViser)
                k.SetChecked(b);
        });
        wd = c;
        break;
    }
    case Kontrolltype::RadioButton: {
        auto *r = new QRadioButton(parent);
        // Qt would otherwise keep one of the sibling buttons checked and clear the others by
        // itself. Here the register decides, and it may also want none of them checked.
        r->setAutoExclusive(false);
        connect(r, &QRadioButton::toggled, this, [this, r, &k](bool b) {
            if (FViser)
                return;
            // With Qt's exclusive handling off, a click on a checked button clears it. The mark is
            // put back with signals blocked, so the register is not told of a change that did not
            // happen.
            if (!b && k.Checked()) { // a radio button is not cleared by a click
                QSignalBlocker blokk(r);
                r->setChecked(true);
                return;
            }
            k.SetChecked(b);
        });
        wd = r;
        break;
    }
    case Kontrolltype::RadioGroup: {
        auto *g = new QGroupBox(parent);
        auto *lay = new QHBoxLayout(g);
        lay->setContentsMargins(6, 2, 6, 2);
        // The choices are read once, when the group is built. visKontroll later updates the title
        // and the mark but adds no buttons.
        for (int i = 0; i < k.Items.size(); ++i) {
            auto *r = new QRadioButton(k.Items[i], g);
            lay->addWidget(r);
            // One choice sends two signals, one from the button that is cleared and one from the
            // button that is set. Just the latter is used, so OnClick runs once.
            connect(r, &QRadioButton::toggled, this, [this, &k, i](bool b) {
                if (FViser || !b)
                    return;
                // Set before OnClick, because the hook may run a calculation that reads the new
                // choice.
                k.ItemIndex = i;
                if (k.OnClick)
                    k.OnClick();
            });
        }
        wd = g;
        break;
    }
    case Kontrolltype::GroupBox:
        wd = new QGroupBox(parent);
        break;
    case Kontrolltype::Panel: {
        auto *f = new QFrame(parent);
        wd = f;
        break;
    }
    case Kontrolltype::Button: {
        auto *b = new QToolButton(parent);
        // Buttons stay out of the tab order and do not take the focus from a field when clicked.
        b->setFocusPolicy(Qt::NoFocus);
        // Three buttons have actions of their own. Indexation and reduction buttons show their own
        // hint, read from the register at the click and so up to date with the latest pass. The
        // rest go to visInfo by name, where a button without a text does nothing.
        connect(b, &QToolButton::clicked, this, [this, name] {
            if (name == QLatin1String("btnVisInderoydommen"))
                btnVisInderoydommenClick();
            else if (name == QLatin1String("btnHentOmkostninger1"))
                btnHentOmkostninger1Click();
            else if (name == QLatin1String("btnLagre"))
                btnLagreClick();
            else if (name.startsWith(QLatin1String("btnOppregulering")) ||
                     name.startsWith(QLatin1String("btnReduksjon")))
                btnVisEgetHintClick(kontroller[name].Hint);
            else
                visInfo(name);
        });
        wd = b;
        break;
    }
    case Kontrolltype::Memo: {
        auto *m = new QPlainTextEdit(parent);
        m->setReadOnly(true);
        wd = m;
        break;
    }
    case Kontrolltype::ListBox:
        wd = new QListWidget(parent);
        break;
    default:
        // A control type with no case above stops the construction of the form with its name in
        // the error, rather than leaving a hole in FWidgets.
        throw std::logic_error("no widget for " + name.toStdString());
    }
    wd->setObjectName(name);
    wd->setGeometry(x, y, w, h);
    FWidgets.insert(name, wd);
    return wd;
}

// Runs once. A box is made before the controls inside it, since they need it as parent. Many tops
// and heights given here are just starting points: byggGrid and plasser set the final ones from
// the number of rows and from what is visible.
void Optimalisering2020::byggSkjema()
{
    resize(1140, 860);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The content keeps its own size, set by plasser, and the area scrolls over it. With resizing
    // on, the scroll area would fit the content to its window.
    ScrollBox1->setWidgetResizable(false);
    FInnhold = new QWidget;
    FInnhold->resize(Bredde + 20, 2000);
    ScrollBox1->setWidget(FInnhold);
    lay->addWidget(ScrollBox1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    lay->addWidget(StatusBar1);
    QWidget *c = FInnhold;

    // Header.
    lag(QStringLiteral("lbTunbytte"), c, 8, 10, 70, 20);
    lag(QStringLiteral("Tunbytte"), c, 80, 8, 330, 22);
    lag(QStringLiteral("lbOverdragelsestidspunkt"), c, 440, 10, 150, 20);
    lag(QStringLiteral("edtOverdragelsestidspunkt"), c, 592, 8, 90, 22);

    // General information.
    auto *gen = lag(QStringLiteral("gbGenerellInformasjon"), c, 8, 40, Bredde, 290);
    tekst(gen, QStringLiteral("Verdi"), 180, 20, 100, 18, true)->setAlignment(Qt::AlignHCenter);
    tekst(gen, QStringLiteral("Statusverdi selger"), 280, 20, 128, 18, true)->setAlignment(Qt::AlignHCenter);
    struct R {
        const char16_t *tekst;
        const char *a, *b;
    };
    const R venstre[] = {{u"Full verdi fast eiendom", "edtA1", "edtB1"},
                         {u"Maskiner/redskap", "edtA3", "edtB3"},
                         {u"Buskap", "edtA2", "edtB2"},
                         {u"Varelager mv", "edtA4", "edtB4"},
                         {u"Andre verdier", "edtA5", "edtB5"},
                         {u"Sum verdier", "edtSumVerdier", nullptr}};
    int y = 42;
    for (const R &r : venstre) {
        // The first caption is a register control rather than plain text, because a double click
        // on it has a meaning of its own; see eventFilter.
        if (QLatin1String(r.a) == QLatin1String("edtA1"))
            lag(QStringLiteral("lbFullverdi"), gen, 10, y, 166, 20);
        else
            tekst(gen, u(r.tekst), 10, y, 166, 20);
        lag(QLatin1String(r.a), gen, 180, y, 100, 20);
        // The sum row has no status value for the seller, which the null name says.
        if (r.b)
            lag(QLatin1String(r.b), gen, 294, y, 100, 20);
        y += Rad;
    }
    const R hoyre[] = {{u"\u00c5seteavlag jmfr arv.loven \u00a7 14", "edtAasete", nullptr},
                       {u"Kontantbetaling", "edtA6", nullptr},
                       {u"Gjeldsovertakelse", "edtA7", nullptr},
                       {u"Utstedelse pantobligasjoner", "edtA8", nullptr},
                       {u"K\u00e5r / f\u00f8der\u00e5d kapitalisert", "edtA9", nullptr},
                       {u"Latent skatt", "edtLatentSkatt", nullptr},
                       {u"Sum oppgjort", "edtSumOppgjort", nullptr},
                       {u"Forskudd arv/gave kj\u00f8per", "lb2", nullptr},
                       {u"Overdragelsesomkostninger", "edtOverdragelsesomkostninger", nullptr}};
    y = 42;
    for (const R &r : hoyre) {
        tekst(gen, u(r.tekst), 414, y, 196, 20);
        lag(QLatin1String(r.a), gen, 612, y, 100, 20);
        y += Rad;
    }
    // The options and the 2014 consideration, right of the amounts; long
    // captions wrap within the box.
    lag(QStringLiteral("cbKjoperArveberettiget"), gen, 718, 42, Bredde - 726, 20);
    lag(QStringLiteral("cbSelgerEidI10Ar"), gen, 718, 64, Bredde - 726, 20);
    // Narrower than the two options above: it ends at 718 + 206 = 924, just short of its help
    // button at 928.
    lag(QStringLiteral("cb75pst"), gen, 718, 86, Bredde - 754, 20);
    lag(QStringLiteral("btnVederlagsfordeling2"), gen, Bredde - 32, 85, 22, 22);
    lag(QStringLiteral("lbInfoVederlag3Ledetekst"), gen, 718, 114, Bredde - 726, 36);
    lag(QStringLiteral("lbInfoVederlag3"), gen, Bredde - 98, 152, 66, 20);
    lag(QStringLiteral("lbInfoVederlag3Pst"), gen, Bredde - 30, 152, 15, 20);
    auto *fritatt = lag(QStringLiteral("lbFritattForSkatteplikt"), gen, 10, 250, 760, 22);
    fritatt->setStyleSheet(QStringLiteral("color: #006400; font-weight: bold;"));
    FWidgets[QStringLiteral("lbFullverdi")]->installEventFilter(this);

    // The consideration grid.
    lag(QStringLiteral("btnVisInderoydommen"), c, 8, 340, 300, 26);
    auto *ind = lag(QStringLiteral("gbInderoydommen"), c, 8, 382, Bredde, 420);
    struct K {
        const char16_t *a, *b;
    };
    const K hode[] = {{u"Fast eiendom\nalm. landbruk", u""},
                      {u"Annen sk.pl\nfast eiendom", u"N\u00e6ring"},
                      {u"Annen sk.pl\nfast eiendom", u"Ikke n\u00e6ring"},
                      {u"Maskin", u""},
                      {u"Buskap", u""},
                      {u"Lager", u""},
                      {u"Andre verdier", u""},
                      {u"Total", u""}};
    // The column headings in a smaller bold, two lines to a column; one
    // without a second heading takes its room too.
    const auto kolonnehode = [](QLabel *l) {
        QFont f = l->font();
        f.setPointSize(8);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    };
    for (int i = 0; i < 8; ++i) {
        const bool under = *hode[i].b;
        kolonnehode(tekst(ind, u(hode[i].a), kolX(i), 18, KolB, under ? 30 : 46, true));
        if (under)
            tekst(ind, u(hode[i].b), kolX(i), 48, KolB, 16)->setAlignment(Qt::AlignCenter);
    }
    tekst(ind, QStringLiteral("Fordeling drifsl\u00f8s\u00f8re"), kolX(3), 2, 3 * 88, 16)
        ->setAlignment(Qt::AlignCenter);
    struct GR {
        const char *rad;
        const char16_t *tekst;
    };
    // A row's suffix is joined to "lb" and a column's letter to give the control name, as in
    // lbC10_Pos. The grid has cells where the register has such a control; elsewhere the place
    // stays blank. The order of this list is the order on the screen.
    const GR rader[] = {{"1", u"Full verdi"},
                        {"2", u"- Kapitalisert borett"},
                        {"3", u"= Gr.lag for fordeling"},
                        {"5", u"Kontantbetaling"},
                        {"6", u"+ Gjeldsovertakelse"},
                        {"7", u"+ Pantobligasjoner"},
                        {"_KarPos", u"+ K\u00e5r (ikke kap. borett)"},
                        {"_LatentSkatt", u"+ Latent skatt"},
                        {"8", u"= Salgsvederlag"},
                        {"10_Fordeling", u"Vederlagsfordeling"},
                        {"9", u"Status selger"},
                        {"_KarNeg", u"K\u00e5r (ikke kap. borett)"},
                        {"10_Pos", u"Gevinst  selger"},
                        {"10_Neg", u"Tap selger"}};
    QHash<QString, int> radY;
    y = 68;
    for (const GR &r : rader) {
        const QString rad = QLatin1String(r.rad);
        // Remembered so that the buttons, the share labels and the hidden B column can be set
        // level with their rows without counting them again.
        radY[rad] = y;
        // The consideration row leaves room for its button.
        const int b = rad == QLatin1String("10_Fordeling") ? kolX(0) - 36 : kolX(0) - 12;
        tekst(ind, u(r.tekst), 8, y, b, 20, rad == QLatin1String("8") || rad == QLatin1String("3"));
        for (int i = 0; i < 8; ++i) {
            const QString navn = QStringLiteral("lb") + GridKolonner[i] + rad;
            if (kontroller.find(navn))
                lag(navn, ind, kolX(i), y, KolB, 20);
        }
        y += Rad;
    }
    // kolX(8) is the free place right of the Total column. The button is 22 high in a row of 20,
    // hence one pixel up.
    lag(QStringLiteral("btnKapKarFeil"), ind, kolX(8), radY[QStringLiteral("_KarPos")] - 1, 22, 22);
    lag(QStringLiteral("btnVederlagsfordeling"), ind, kolX(0) - 26, radY[QStringLiteral("10_Fordeling")] - 1, 22, 22);
    // The help buttons share one line below the last row, each right-aligned under its column by
    // kolX(i) + KolB - 22.
    const int hjelpY = y + 2;
    lag(QStringLiteral("btnGevinstAlmLandbr"), ind, kolX(0) + KolB - 22, hjelpY, 22, 22);
    lag(QStringLiteral("btnIGevinstAnnenIkkeNaring"), ind, kolX(2) + KolB - 22, hjelpY, 22, 22);
    lag(QStringLiteral("btnGevinstMaskin"), ind, kolX(3) + KolB - 22, hjelpY, 22, 22);
    lag(QStringLiteral("btnSamordningBuskap"), ind, kolX(4) + KolB - 22, hjelpY, 22, 22);
    lag(QStringLiteral("btnSamordningLager"), ind, kolX(5) + KolB - 22, hjelpY, 22, 22);
    lag(QStringLiteral("lbAndelFastEiendom"), ind, kolX(8), radY[QStringLiteral("8")], 60, 20);
    lag(QStringLiteral("lbAndelFastEiendomNy"), ind, kolX(8), radY[QStringLiteral("9")], 60, 20);
    lag(QStringLiteral("lbHAndel"), ind, kolX(1), hjelpY + 24, 50, 20);
    lag(QStringLiteral("lbIAndel"), ind, kolX(2), hjelpY + 24, 50, 20);
    lag(QStringLiteral("lbAndelB"), ind, kolX(3), hjelpY + 24, 50, 20);
    lag(QStringLiteral("lbAndelF"), ind, kolX(6), hjelpY + 24, 50, 20);
    // Fourteen rows of 22 from 68 end at 376, so hjelpY is 378 and the box becomes 430 high, which
    // holds the share labels down to 422.
    ind->resize(Bredde, hjelpY + 52);
    auto *skjultInd = lag(QStringLiteral("panHiddenInderoydommen"), c, SkjultPanelX, 390, 130, 420);
    tekst(skjultInd, QStringLiteral("B (l\u00f8s\u00f8re)"), 8, 40, 110, 20, true);
    // Column B belongs to the working view and reuses the tops of the visible grid. The suffixes
    // must be found in rader, since radY gives 0 for an unknown one.
    for (const char *rad : {"5", "6", "7", "_LatentSkatt", "8", "10_Fordeling", "9", "10_Pos", "10_Neg"})
        lag(QStringLiteral("lbB") + QLatin1String(rad), skjultInd, 8, radY[QLatin1String(rad)], KolB, 20);

    // The 2005 rules.
    auto *ny = lag(QStringLiteral("gbSkattereformen2005NEW"), c, 8, 820, Bredde, 600);
    auto *info = lag(QStringLiteral("panAnalyseInfo"), ny, 8, 22, Bredde - 16, 84);
    tekst(info,
          u(u"Dersom vederlaget ikke overstiger 75 % av antatt salgsverdi, vil gevinst ved realisasjon av alminnelig "
            u"g\u00e5rdsbruk v\u00e6re frittatt for skatteplikt."),
          8, 4, Bredde - 40, 18);
    tekst(info,
          u(u"Vederlaget er n\u00e5                % av antatt salgsverdi.  Det vil si ca                     kr over "
            u"75 % "
            u"av antatt salgsverdi."),
          8, 28, Bredde - 40, 18);
    // This label and the next lie over the runs of spaces in the sentence above, at 96 and 318. A
    // change in its wording or font means moving them.
    lag(QStringLiteral("lbPstVederlag"), info, 96, 28, 60, 18);
    lag(QStringLiteral("lbDifferanseSkattefritt"), info, 318, 28, 100, 18);
    tekst(info,
          u(u"Hvis det er mulig \u00e5 justere vederlag eller salgsverdi slik at vederlaget ikke overstiger 75 % av "
            u"salgsverdien, vil overdragelsen v\u00e6re fritatt for skatteplikt."),
          8, 52, Bredde - 40, 18);
    auto *botid = lag(QStringLiteral("panAnalyseBotid"), ny, 8, 118, Bredde - 16, 52);
    lag(QStringLiteral("cbBotidEgenBolig"), botid, 8, 4, 600, 20);
    lag(QStringLiteral("cbBotidEgenHytte"), botid, 8, 26, 600, 20);
    lag(QStringLiteral("lbSkattereformen2005Info"), ny, 16, 126, 700, 54);
    auto *regn = lag(QStringLiteral("panAnalyseRegnestykkeNEW"), ny, 0, 182, Bredde, 300);
    // The three grid panels are made empty. byggGrid fills them and sets their heights and, for
    // the second and third, their tops.
    lag(QStringLiteral("panMyGridJord"), regn, 0, 60, Bredde, 35);
    lag(QStringLiteral("panMyGridSkog"), regn, 0, 115, Bredde, 35);
    lag(QStringLiteral("panMyGridAnnen"), regn, 0, 170, Bredde, 35);
    auto *los = lag(QStringLiteral("panVerdiAnnenSkattepliktigEiend"), ny, 0, 520, Bredde, 280);
    lag(QStringLiteral("lbHEaderLosore"), los, 8, 4, 300, 22);
    static_cast<QLabel *>(FWidgets[QStringLiteral("lbHEaderLosore")])
        ->setStyleSheet(QStringLiteral("font: bold 12pt;"));
    const auto &kol = gridKolonner();
    y = 30;
    const char16_t *losTekst[] = {u"Maskiner", u"Buskap", u"Varelager", u"Andre verdier"};
    // losTekst has four captions and is read with the index of LosoreRader, so the two must agree
    // in length and order. The fields take grid columns 0, 1, 2 and 6, which puts value, share,
    // cost price and gain in line with the same columns of the object grid.
    for (int i = 0; i < LosoreRader.size(); ++i) {
        tekst(los, u(losTekst[i]), 8, y, kol[0].Venstre - 12, 20);
        lag(QStringLiteral("edtVerdi") + LosoreRader[i], los, kol[0].Venstre, y, kol[0].Bredde, 20);
        lag(QStringLiteral("edtAndelVederlag") + LosoreRader[i], los, kol[1].Venstre, y, kol[1].Bredde, 20);
        lag(QStringLiteral("edtKostpris") + LosoreRader[i], los, kol[2].Venstre, y, kol[2].Bredde, 20);
        lag(QStringLiteral("edtGevinst") + LosoreRader[i], los, kol[6].Venstre, y, kol[6].Bredde, 20);
        y += 20;
    }
    lag(QStringLiteral("edtVerdiLosoreTotalt"), los, kol[0].Venstre, y + 1, kol[0].Bredde, 20);
    lag(QStringLiteral("edtAndelVederlagLosoreTotalt"), los, kol[1].Venstre, y + 1, kol[1].Bredde, 20);
    lag(QStringLiteral("edtKostprisLosoreTotalt"), los, kol[2].Venstre, y + 1, kol[2].Bredde, 20);
    lag(QStringLiteral("edtGevinstLosoreTotalt"), los, kol[6].Venstre, y + 1, kol[6].Bredde, 20);
    auto *samlet = lag(QStringLiteral("GroupBox1"), los, Bredde - 508, y + 28, 500, 140);
    const char16_t *sumTekst[] = {u"Fast eiendom alm. landbr.", u"Annen sk.pl. fast eiendom",
                                  u"L\u00f8s\u00f8re samlet", u"Andre verdier", u"Samlet gevinst/tap"};
    const char *sumNavn[] = {"edtTotalsumAlmLandbr", "edtTotalsumAnnenSkPl", "edtTotalsumLosore", "edtTotalsumAnnet",
                             "edtTotalsumSamlet"};
    for (int i = 0; i < 5; ++i) {
        tekst(samlet, u(sumTekst[i]), 10, 20 + i * 22, 230, 20, i == 4);
        lag(QLatin1String(sumNavn[i]), samlet, 355, 20 + i * 22, 120, 20);
    }
    los->resize(Bredde, y + 28 + 150);

    // The seller's choice under the 2014 rules.
    auto *v14 = lag(QStringLiteral("gbArveavgiftsreformen2014"), c, 8, 1500, Bredde, 440);
    tekst(
        v14,
        u(u"Etter endring i Skatteloven med virkning fra 2014 hvor arveavgiften forsvant, kan selger velge og ikke ta "
          u"gevinst til inntekt. Selger kan ogs\u00e5 velge \u00e5 f\u00f8lge kontinuitetsprinsippet selv om det ikke "
          u"blir gevinst. For mer utfyllende informasjon, klikk et av de bl\u00e5 sp\u00f8rsm\u00e5lstegn til "
          u"h\u00f8yre."),
        8, 20, Bredde - 24, 36);
    for (int i = 0; i < 8; ++i) {
        const bool under = *hode[i].b;
        kolonnehode(tekst(v14, u(hode[i].a), kolX(i), 58, KolB, under ? 30 : 46, true));
        if (under)
            tekst(v14, u(hode[i].b), kolX(i), 88, KolB, 16)->setAlignment(Qt::AlignCenter);
    }
    const char16_t *rad14[] = {u"Selgers sk.pl. gevinst", u"Kj\u00f8pers avskr.grunnlag", u"Kj. ikke-avskr. kostpris"};
    const QStringList slutter{"_SkattepliktigGevinst", "_KjAvskrGrl", "_KjIkkeAvskrKostpris"};
    lag(QStringLiteral("cbSelgerTarGevinsten"), v14, 8, 108, 400, 20);
    y = 130;
    // Three rows of eight cells for the alternative where the seller takes the gain. There is no
    // test for a missing control as in the grid above, so the register needs a control for each
    // combination of column and suffix.
    for (int r = 0; r < 3; ++r, y += Rad) {
        tekst(v14, u(rad14[r]), 8, y, kolX(0) - 12, 20);
        for (int i = 0; i < 8; ++i)
            lag(QStringLiteral("lb") + GridKolonner[i] + slutter[r] + QStringLiteral("_Old"), v14, kolX(i), y, KolB,
                20);
    }
    lag(QStringLiteral("cbIkkeHaGevinst"), v14, 8, y + 8, 400, 20);
    // The panel starts at y + 30 and lbIkkeHaGevinstInfo at y + 32, so they lie over each other
    // and can be read just when the other is hidden.
    auto *ikke = lag(QStringLiteral("panIkkeHaGevinst"), v14, 0, y + 30, Bredde, 70);
    for (int r = 0; r < 3; ++r) {
        tekst(ikke, u(rad14[r]), 8, r * Rad, kolX(0) - 12, 20);
        for (int i = 0; i < 8; ++i)
            lag(QStringLiteral("lb") + GridKolonner[i] + slutter[r] + QStringLiteral("_New"), ikke, kolX(i), r * Rad,
                KolB, 20);
        lag(QStringLiteral("lbB") + slutter[r] + QStringLiteral("_New"), ikke, kolX(8), r * Rad, KolB, 20);
    }
    lag(QStringLiteral("lbIkkeHaGevinstInfo"), v14, 24, y + 32, 400, 20);
    y += 106;
    tekst(v14, QStringLiteral("Avtalt overdragelsesform"), 8, y, 180, 20, true);
    lag(QStringLiteral("rbSelgerTarGevinsten"), v14, 190, y, 220, 20);
    lag(QStringLiteral("rbIkkeHaGevinst"), v14, 420, y, 300, 20);
    y += 26;
    tekst(v14, QStringLiteral("Tap ved gavesalg er ikke fradragberettiget ved skatteligningen!"), 8, y, 800, 18);
    y += 20;
    tekst(v14,
          u(u"OBS! Tunbytteomkostningene er fordelt forholdsmessig p\u00e5 de ulike eiendommene nedenfor. (P\u00e5 "
            u"kostprisoppgaven blir omkostningene automatisk overf\u00f8rt samlet til post A2 eller E4 dersom du "
            u"kj\u00f8rer programmets Kostprisfordelings-kalkyle.)"),
          8, y, Bredde - 24, 36);
    y += 42;
    for (const char *n :
         {"lbSkattefrittVedFordeling", "lbSkattepliktigMedMuligheter", "lbSkattepliktigUtenMuligheter"}) {
        // The three status labels get the same place, so they depend on the register showing no
        // more than one at a time.
        auto *l = lag(QLatin1String(n), v14, 8, y, Bredde - 24, 40);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    }
    lag(QStringLiteral("edtSkattetekst"), v14, 8, y + 44, 600, 22);
    v14->resize(Bredde, y + 50);

    // Costs against tax reductions.
    auto *red = lag(QStringLiteral("gbSkattereduksjon"), c, 8, 2000, Bredde, 170);
    tekst(red, QStringLiteral("Avkastningskrav"), 10, 24, 150, 20);
    lag(QStringLiteral("lbOppsumAvkastning"), red, 170, 24, 50, 20);
    tekst(red, QStringLiteral("%"), 224, 24, 20, 20);
    tekst(red, QStringLiteral("Gj.sn. skatteprosent"), 10, 48, 150, 20);
    lag(QStringLiteral("lbOppsumSkatt"), red, 170, 48, 50, 20);
    tekst(red, QStringLiteral("%"), 224, 48, 20, 20);
    lag(QStringLiteral("btnHentOmkostninger1"), red, 250, 72, 140, 22);
    tekst(red, QStringLiteral("Omkostninger"), 10, 72, 150, 20);
    lag(QStringLiteral("lbOppsum1"), red, 170, 96, 120, 20);
    const char16_t *oppsumTekst[] = {
        u"N\u00e5verdi av skatt p\u00e5 gevinst for selger(e)",
        u"Latent skatt",
        u"Sum omkostninger mv.",
        u"N\u00e5verdi av skattereduksjoner knyttet til avskrivninger mv. for kj\u00f8per(e)",
        u"Omkostninger",
        u"Nettoverdi av tunbyttet"};
    const char *oppsumNavn[] = {"lbOppsummeringArv4", "lbOppsummeringLatentSkatt", "lbOppsummeringArv5",
                                "lbOppsummeringArv6", "lbOppsummeringArv7",        "lbOppsummeringArvSum"};
    for (int i = 0; i < 6; ++i) {
        tekst(red, u(oppsumTekst[i]), 396, 24 + i * Rad, Bredde - 522, 20, i == 5);
        lag(QLatin1String(oppsumNavn[i]), red, Bredde - 120, 24 + i * Rad, 110, 20);
    }
    // Gives air below the last box; plasser takes the height of the content from its bottom edge.
    lag(QStringLiteral("panSpace"), c, 8, 2200, Bredde, 20);

    // The hidden working view, right of the boxes.
    auto *ber = lag(QStringLiteral("gbBereging"), c, SkjultX, 40, 430, 170);
    tekst(ber, QStringLiteral("Herav full-\nverdi k\u00e5rbolig"), 170, 16, 120, 30)->setAlignment(Qt::AlignCenter);
    tekst(ber, QStringLiteral("Kap. borett"), 300, 24, 120, 20)->setAlignment(Qt::AlignCenter);
    tekst(ber, QStringLiteral("Sum alm.landbr."), 8, 48, 150, 20);
    lag(QStringLiteral("edtKarDelsum"), ber, 170, 48, 120, 20);
    lag(QStringLiteral("edtKapBoDelsum"), ber, 300, 48, 120, 20);
    for (int i = 1; i <= 3; ++i) {
        tekst(ber, QStringLiteral("Annen sk.pl. eiend."), 8, 48 + i * Rad, 150, 20);
        lag(QStringLiteral("edtKarAnnenSkattepliktigEiend%1").arg(i), ber, 170, 48 + i * Rad, 120, 20);
        lag(QStringLiteral("edtKapBoAnnenSkattepliktigEiend%1").arg(i), ber, 300, 48 + i * Rad, 120, 20);
    }
    tekst(ber, QStringLiteral("Sum verdier"), 8, 48 + 4 * Rad, 150, 20, true);
    lag(QStringLiteral("edtKarTotalt"), ber, 170, 48 + 4 * Rad, 120, 20);
    lag(QStringLiteral("edtKapBoTotalt"), ber, 300, 48 + 4 * Rad, 120, 20);
    auto *p1 = lag(QStringLiteral("Panel1"), c, SkjultX, 216, 430, 90);
    lag(QStringLiteral("rgAntKjopere"), p1, 8, 4, 200, 40);
    lag(QStringLiteral("cbAasete"), p1, 8, 50, 300, 20);
    lag(QStringLiteral("btnInfoImport"), p1, 320, 10, 22, 22);
    lag(QStringLiteral("btnForskjellInneroySkattereform"), p1, 350, 10, 22, 22);
    auto *p2 = lag(QStringLiteral("Panel2"), c, SkjultX, 312, 430, 50);
    tekst(p2, QStringLiteral("Vederlag etter Inder\u00f8ydommen:"), 8, 4, 250, 20);
    lag(QStringLiteral("lbInfoVederlag1"), p2, 260, 4, 60, 20);
    tekst(p2, QStringLiteral("Vederlag etter skattereformen 2005:"), 8, 26, 250, 20);
    lag(QStringLiteral("lbInfoVederlag2"), p2, 260, 26, 60, 20);
    auto *h14 = lag(QStringLiteral("panHiddenArveavgiftsreformen2014"), c, SkjultPanelX, 1500, 130, 100);
    for (int r = 0; r < 3; ++r)
        lag(QStringLiteral("lbB") + slutter[r] + QStringLiteral("_Old"), h14, 8, 30 + r * Rad, KolB, 20);
    auto *h05 = lag(QStringLiteral("panHiddenSkattereformen2005"), c, SkjultPanelX, 820, 280, 60);
    lag(QStringLiteral("edtSumVerdiAnnenSkattepliktigEiend_NARING"), h05, 8, 4, 120, 20);
    lag(QStringLiteral("edtSumVerdiAnnenSkattepliktigEiend_IKKENARING"), h05, 140, 4, 120, 20);
    lag(QStringLiteral("cbVisSkattereformen2005"), c, SkjultX, 370, 300, 20);
    lag(QStringLiteral("cbSkattereformen2005VisAlt"), c, SkjultX, 392, 300, 20);
    lag(QStringLiteral("cb100pst"), c, SkjultX, 414, 300, 20);
    lag(QStringLiteral("edtOverdragelsesAar"), c, SkjultX + 310, 370, 60, 20);
    lag(QStringLiteral("ListBox1"), c, SkjultX, 440, 430, 120);
    for (int i = 0; i < PrintMemoer.size(); ++i)
        lag(PrintMemoer[i], c, SkjultX + i * 54, 566, 52, 120);
    lag(QStringLiteral("btnLagre"), c, SkjultX, 692, 160, 24);

    // The static asset rows.
    auto *old = lag(QStringLiteral("gbSkattereformen2005OLD"), c, 8, 820, BreddeGammel, AnnenTopp + 110);
    old->setAutoFillBackground(true);
    const char16_t *radTitler[] = {u"Verdi",
                                   u"Andel vederlag",
                                   u"Kostpris",
                                   u"Kj\u00f8ps\u00e5r",
                                   u"Ny kostpris\netter oppregulering",
                                   u"P\u00e5kostninger",
                                   u"Reduksjon",
                                   u"Gevinst/tap"};
    const int radX[] = {160, 262, 364, 466, 513, 640, 742, 846};
    const int radB[] = {100, 100, 100, 45, 100, 100, 90, 100};
    for (int i = 0; i < 8; ++i) {
        // The two-line heading keeps to its own column; "oppregulering" may
        // take a third line rather than run into "Kjøpsår".
        QLabel *t = tekst(old, u(radTitler[i]), radX[i], i == 4 ? 0 : 8, radB[i], i == 4 ? 42 : 34);
        t->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        t->setWordWrap(i == 4);
    }
    lag(QStringLiteral("lbHeaderJord"), old, 8, 24, 150, 20);
    lag(QStringLiteral("lbHeaderSkog"), old, 8, 400, 150, 20);
    lag(QStringLiteral("lbHeaderAnnenEiendom"), old, 8, AnnenTopp - 20, 150, 20);
    for (const char *n : {"lbHeaderJord", "lbHeaderSkog", "lbHeaderAnnenEiendom"})
        FWidgets[QLatin1String(n)]->setStyleSheet(QStringLiteral("font-weight: bold;"));
    struct P {
        const char *prefiks;
        int x, b;
    };
    // A row gets widgets for the prefixes its controls exist under. edtReduksjon and cbIkkeNaring
    // share x = 742, so a row with both would show one on top of the other.
    const P radP[] = {{"lb", 8, 150},
                      {"edtVerdi", 160, 100},
                      {"edtAndelVederlag", 262, 100},
                      {"edtKostpris", 364, 100},
                      {"edtKjopsar", 466, 45},
                      {"edtOppregulering", 513, 100},
                      {"btnOppregulering", 614, 22},
                      {"edtPakostninger", 640, 100},
                      {"edtReduksjon", 742, 100},
                      {"edtGevinst", 846, 100},
                      {"btnReduksjon", 948, 22},
                      {"cbIkkeNaring", 742, 100},
                      {"cbIkkeAasete", 974, 90},
                      {"cbIkkeAvskrivbar", 1066, 120}};
    // Stacks the rows 20 apart in list order, with no regard to groups or empty rows. plasser
    // moves the shown ones to the tops from PlasserRader.
    y = JordTopp;
    for (const GevinstRad &r : gevinstRader()) {
        for (const P &p : radP) {
            const QString navn = QLatin1String(p.prefiks) + r.suffix;
            if (kontroller.find(navn))
                lag(navn, old, p.x, y, p.b, QLatin1String(p.prefiks).startsWith(QLatin1String("btn")) ? 20 : 20);
        }
        y += 20;
    }
    for (const char *n : {"lbSumAlmLandbruk", "lbSumAnnenSkattepliktigEiend"})
        lag(QLatin1String(n), old, 8, 0, 150, 20);
    for (const char *s : {"AlmLandbruk", "AnnenSkattepliktigEiend"}) {
        lag(QStringLiteral("edtSumVerdi") + QLatin1String(s), old, 160, 0, 100, 20);
        lag(QStringLiteral("edtSumAndelVederlag") + QLatin1String(s), old, 262, 0, 100, 20);
        lag(QStringLiteral("edtSumKostpris") + QLatin1String(s), old, 364, 0, 100, 20);
        lag(QStringLiteral("edtSumGevinst") + QLatin1String(s), old, 846, 0, 100, 20);
    }

    // Colours and read-only: values from the case sky blue, results grey,
    // the user's inputs white.
    QSet<QString> inndata;
    // The fields the user may type in. A new input has to be added to this set: a number field
    // outside it becomes read-only below, and endretFelt does not copy a read-only field into the
    // register.
    for (const QString &n : pakostningFelter())
        inndata << n;
    for (const GevinstRad &r : gevinstRader())
        for (const char *p : {"edtVerdi", "edtKostpris", "edtKjopsar"})
            inndata << QLatin1String(p) + r.suffix;
    // The kårbolig's part is the value of its row, filled on every pass.
    for (const char *n : {"lbOppsumAvkastning", "lbOppsumSkatt", "lbOppsum1", "edtKapBoDelsum"})
        inndata << QLatin1String(n);
    for (int i = 1; i <= 3; ++i)
        inndata << QStringLiteral("edtKarAnnenSkattepliktigEiend%1").arg(i)
                << QStringLiteral("edtKapBoAnnenSkattepliktigEiend%1").arg(i);
    // The fields filled from the case. A name may be in both sets: the value, cost price and
    // purchase year of a static row are blue and can still be typed over.
    QSet<QString> sentral;
    for (const char *n : {"edtA1", "edtB1", "edtA2", "edtB2", "edtA3", "edtB3", "edtA4", "edtB4", "edtA5", "edtB5",
                          "edtA6", "edtA7", "edtA8", "edtA9", "edtAasete", "edtLatentSkatt",
                          "edtOverdragelsesomkostninger", "Tunbytte", "edtOverdragelsestidspunkt"})
        sentral << QLatin1String(n);
    for (const QString &l : LosoreRader)
        sentral << QStringLiteral("edtVerdi") + l << QStringLiteral("edtKostpris") + l;
    for (const GevinstRad &r : gevinstRader())
        for (const char *p : {"edtVerdi", "edtKostpris", "edtKjopsar"})
            sentral << QLatin1String(p) + r.suffix;
    // NumberEdit is a kind of QLineEdit, so this reaches plain and number fields alike and passes
    // over labels and boxes. A field that is an input and not from the case matches neither colour
    // test and stays white.
    for (auto it = FWidgets.cbegin(); it != FWidgets.cend(); ++it) {
        auto *e = qobject_cast<QLineEdit *>(it.value());
        if (!e)
            continue;
        e->setReadOnly(!inndata.contains(it.key()));
        e->setFixedHeight(20);
        // Computed and fetched figures are shown, not typed: out of the tab order.
        if (e->isReadOnly())
            e->setFocusPolicy(Qt::NoFocus);
        else
            Feltvakt::vakt(e, kontroller[it.key()]);
        if (sentral.contains(it.key()))
            settBakgrunn(e, Himmelbla);
        else if (e->isReadOnly())
            settBakgrunn(e, Graa);
        if (qobject_cast<NumberEdit *>(e))
            e->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    }
}

// Connects the widgets to the calculation. It must run once: a second call would wrap the click
// hooks again and run Beregn twice for each click.
void Optimalisering2020::koble()
{
    for (const QString &n : sjekkOgBeregnFelter())
        FSjekk << n;
    for (const QString &n : pakostningFelter())
        FPak << n;
    for (const QString &n : beregnVedForlatFelter())
        FForlat << n;
    for (auto it = FWidgets.cbegin(); it != FWidgets.cend(); ++it) {
        auto *e = qobject_cast<NumberEdit *>(it.value());
        if (!e)
            continue;
        const QString navn = it.key();
        // Keeps the rounded amount from before the editing for endretFelt to compare with. One
        // variable is enough, since one field at a time has the focus.
        connect(e, &NumberEdit::entered, this, [this, navn] {
            if (FSjekk.contains(navn) || FPak.contains(navn)) {
                try {
                    FtmpVerdi = kontroller[navn].I();
                } catch (const std::exception &) {
                    // Reading the amount can throw. The comparison then starts from 0.
                    FtmpVerdi = 0;
                }
            }
        });
        connect(e, &NumberEdit::exited, this, [this, navn, e] { endretFelt(navn, e); });
    }
    for (const QString &n : beregnVedKlikkFelter()) {
        Kontroll &k = kontroller[n];
        // The hook a control already has is kept and called first, so that the calculation sees
        // the changes it makes.
        auto forrige = k.OnClick;
        k.OnClick = [this, forrige] {
            if (forrige)
                forrige();
            Beregn();
        };
    }
}

// Runs when a number field is left. The three sets are tested in order, so a name found in two of
// them gets the treatment of the first.
void Optimalisering2020::endretFelt(const QString &navn, NumberEdit *w)
{
    Kontroll &k = kontroller[navn];
    // What a read-only field shows comes from the register, so it is not written back.
    if (!w->isReadOnly())
        k.SetVerdi(w->Verdi());
    try {
        if (FSjekk.contains(navn)) {
            // Compared after rounding: going from 100.2 to 100.4 is stored in the register but
            // starts no new pass, as both read 100.
            if (k.I() != FtmpVerdi) {
                // Remembered by name so that visKontroller can paint the field in the changed
                // colour at each later showing.
                FEndret << navn;
                settBakgrunn(w, Endret);
                Beregn();
            }
        } else if (FPak.contains(navn)) {
            if (k.I() != FtmpVerdi) {
                // Must come before Beregn, since the object rows of the grid are worked out from
                // FVerdier's list and not from the fields.
                FVerdier.OverforPakostninger(kontroller);
                Beregn();
            }
        } else if (FForlat.contains(navn)) {
            // These fields start a pass each time they are left, changed or not.
            Beregn();
        }
    } catch (const std::exception &e) {
        // Called from a Qt signal, through which an exception must not pass, so it ends here as a
        // message.
        melding(QString::fromUtf8(e.what()));
    }
}

void Optimalisering2020::beregnKontroller()
{
    // The calculation pass on the register.
    GevinstBeregning beregning(kontroller);
    beregning.Beregn();
    // The status bar is not made through lag, so its text is kept in the register and
    // visKontroller hands it over separately.
    kontroller[QStringLiteral("StatusBar1")].SetCaption(beregning.statuslinje());
}

// Copies the calculation's figures for one object into the type the grid builder uses. A field
// added to ObjektGevinst does not reach the grid until it is copied here too.
ObjektTall Optimalisering2020::objektTall(const Verdier2020 &objekt, bool forsteHytte)
{
    const ObjektGevinst g = beregnObjekt(kontroller, objekt, forsteHytte);
    ObjektTall t;
    t.andelVederlag = g.andelVederlag;
    t.visOppregulering = g.visOppregulering;
    t.oppregulering = g.oppregulering;
    t.oppreguleringsTekst = g.oppreguleringsTekst;
    t.fritatt = g.fritatt;
    t.gevinst = g.gevinst;
    t.tiAarsTekst = g.tiAarsTekst;
    return t;
}

// One full round: calculation, grid, row tops, files, and last the screen. The order matters,
// because the grid and the row layout read what the pass has written to the register.
void Optimalisering2020::Beregn()
{
    if (!SkalBeregne)
        return;
    // A control changed during the pass may have a hook that calls Beregn again. Such an inner run
    // calculates and saves, but with the depth back at 1 and not 0 it leaves the drawing to the
    // outermost run.
    ++FDybde;
    try {
        beregnKontroller();
        byggGrid();
        FRadTopper = PlasserRader(kontroller);
        // The main window writes its information file on behalf of the active form, so a form in
        // the background does not start it.
        if (HovedVindu *h = hoved(); h && h->AktivForm == this)
            h->SkrivInfoTilFil();
        // Brought up to date before the saving on the next line; LesSentralVerdier keeps the same
        // order.
        FVerdier.ByggSentralVerdiListe(kontroller);
        btnLagreClick();
    } catch (const std::exception &e) {
        // The depth must be taken back on this way out as well. Left too high, it would never
        // reach 0 again and the form would stop drawing its results.
        --FDybde;
        melding(QString::fromUtf8(e.what()));
        return;
    }
    --FDybde;
    if (FDybde == 0) {
        visKontroller();
        plasser();
    }
}

void Optimalisering2020::Vist()
{
    // Done here because the form may not yet stand in its final window while it is constructed.
    // The flag keeps the filter from being installed again at the next showing.
    if (!FAktivFilter && window() != this) {
        window()->installEventFilter(this);
        FAktivFilter = true;
    }
    // Set before the call below, which would otherwise return without doing anything.
    SkalBeregne = true;
    ScrollBox1->verticalScrollBar()->setValue(0);
    Beregn();
}

// Called when the surrounding window becomes active. The two forced displays are switched off and
// the case is read again, since it may have changed while another window was in use.
void Optimalisering2020::FormActivate()
{
    if (HovedVindu *h = hoved())
        h->AktivForm = this;
    kontroller[QStringLiteral("cbVisSkattereformen2005")].SetChecked(false);
    kontroller[QStringLiteral("cbSkattereformen2005VisAlt")].SetChecked(false);
    LesSentralVerdier();
}

void Optimalisering2020::LesSentralVerdier()
{
    try {
        // When Les gives false the register is taken as it is, and grid, file and screen are left
        // alone.
        if (!FVerdier.Les(kontroller))
            return;
        // NySkadeMelding returns an empty text when there is nothing to tell.
        if (const QString m = FVerdier.NySkadeMelding(); !m.isEmpty())
            melding(m);
        byggGrid();
        FVerdier.ByggSentralVerdiListe(kontroller);
        btnLagreClick();
    } catch (const std::exception &e) {
        melding(QString::fromUtf8(e.what()));
    }
    // Unlike in Beregn, this point is also reached after an error, so the screen follows whatever
    // the register then holds. During a running Beregn the drawing is left to that call.
    if (FDybde == 0) {
        visKontroller();
        plasser();
    }
}

// Deals with EVerdierEiendom alone; other exceptions go on to the caller. Beregn,
// LesSentralVerdier and closeEvent save through here as well as the button, so a failed save is
// reported in the same way.
void Optimalisering2020::btnLagreClick()
{
    try {
        FVerdier.Lagre(kontroller);
    } catch (const EVerdierEiendom &e) {
        // Said once for each thing the user does, as the calculation's own file.
        if (HovedVindu *h = hoved())
            h->Lagringsfeil(e.melding());
        else
            melding(e.melding());
    }
}

void Optimalisering2020::Timer2Timer()
{
    if (FVerdier.MaLesesPaNytt())
        LesSentralVerdier();
}

void Optimalisering2020::lbFullverdiDblClick()
{
    // The hidden panels stand beside the consideration grid, so the grid is opened first if it is
    // closed.
    if (!kontroller[QStringLiteral("gbInderoydommen")].Visible)
        btnVisInderoydommenClick();
    Kontroll &ber = kontroller[QStringLiteral("gbBereging")];
    ber.Visible = !ber.Visible;
    // The other controls copy this one flag instead of being toggled one by one, so they cannot
    // get out of step with gbBereging.
    const bool vis = ber.Visible;
    QStringList navn{"panHiddenInderoydommen",
                     "panHiddenSkattereformen2005",
                     "panHiddenArveavgiftsreformen2014",
                     "Panel1",
                     "Panel2",
                     "cbVisSkattereformen2005",
                     "cbSkattereformen2005VisAlt",
                     "edtOverdragelsesAar",
                     "ListBox1",
                     "gbSkattereformen2005OLD",
                     "btnLagre"};
    navn += PrintMemoer;
    for (const QString &n : navn)
        kontroller[n].Visible = vis;
    // The two check boxes that force extra displays disappear with the view. They are cleared so
    // that the displays do not stay on with no way to turn them off.
    if (!vis) {
        kontroller[QStringLiteral("cbVisSkattereformen2005")].SetChecked(false);
        kontroller[QStringLiteral("cbSkattereformen2005VisAlt")].SetChecked(false);
    }
    visKontroller();
    plasser();
}

void Optimalisering2020::btnVisInderoydommenClick()
{
    Kontroll &gb = kontroller[QStringLiteral("gbInderoydommen")];
    gb.Visible = !gb.Visible;
    // The caption names what the next click will do, so it follows the new state of the box.
    kontroller[QStringLiteral("btnVisInderoydommen")].SetCaption(
        gb.Visible ? u(u"Skjul beregninger etter Inder\u00f8ydommen") : u(u"Vis beregninger etter Inder\u00f8ydommen"));
    Beregn();
    // Beregn leaves without drawing when calculation is still switched off or the pass fails. The
    // box has been opened or closed in either case, so it is drawn here.
    visKontroller();
    plasser();
}

void Optimalisering2020::btnHentOmkostninger1Click()
{
    // Copies the stored, unrounded amount into an input field, where the user can change it
    // afterwards.
    kontroller[QStringLiteral("lbOppsum1")].SetVerdi(
        kontroller[QStringLiteral("edtOverdragelsesomkostninger")].Verdi());
    Beregn();
}

void Optimalisering2020::btnVisEgetHintClick(const QString &hint)
{
    melding(hint);
}

void Optimalisering2020::visInfo(const QString &knapp)
{
    const QString t = infoTekst(kontroller, knapp);
    // An empty text covers both a button without a text and one with nothing to say about the
    // present figures.
    if (!t.isEmpty())
        melding(t);
}

// Serves two watched objects: the caption lbFullverdi and the window around the form.
bool Optimalisering2020::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == FWidgets.value(QStringLiteral("lbFullverdi"))) {
        lbFullverdiDblClick();
        // The double click is used up here. The activation below is handed on to the base class as
        // well, because the window itself still needs it.
        return true;
    }
    if (event->type() == QEvent::WindowActivate && watched == window() && SkalBeregne)
        FormActivate();
    return KalkForm::eventFilter(watched, event);
}

void Optimalisering2020::closeEvent(QCloseEvent *event)
{
    // Saved before the list is cleared on the next line, since saving works through FVerdier,
    // which owns that list.
    btnLagreClick();
    FVerdier.FVerdierList.clear();
    // Cleared just when it still points to this form, as another form may have become the active
    // one in the meantime.
    if (HovedVindu *h = hoved(); h && h->AktivForm == this)
        h->AktivForm = nullptr;
    KalkForm::closeEvent(event);
}

// 0 is Jord, 1 is Skog and 2 is other property, the same numbering as FGrid.paneler. Other values
// give null.
QWidget *Optimalisering2020::gridPanel(int naringstype) const
{
    static const char *navn[] = {"panMyGridJord", "panMyGridSkog", "panMyGridAnnen"};
    return naringstype >= 0 && naringstype < 3 ? FWidgets.value(QLatin1String(navn[naringstype])) : nullptr;
}

// Builds the object rows anew from FVerdier's list each time, as their number may change between
// readings. The heights found here are passed outwards: panels, the calculation panel around them,
// then the 2005 box.
void Optimalisering2020::byggGrid()
{
    FGrid = ByggVerdiGrid(kontroller, FVerdier.FVerdierList,
                          [this](const Verdier2020 &o, bool forste) { return objektTall(o, forste); });
    QWidget *regn = FWidgets.value(QStringLiteral("panAnalyseRegnestykkeNEW"));
    // Painting is held back until the last line so that the rebuilding is not seen as flicker.
    regn->setUpdatesEnabled(false);
    const auto &kol = gridKolonner();
    // The headings belong to the surrounding panel and not to the three grid panels, so they
    // outlive a rebuild and are made once.
    if (FKolonneTitler.isEmpty()) {
        for (const GridHeader &h : kol) {
            auto *l = new QLabel(h.Tittel, regn);
            l->setGeometry(h.Venstre, 12, h.Bredde, 44);
            l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            l->setWordWrap(true);
            FKolonneTitler << l;
        }
    }
    const QFont celleFont(QStringLiteral("Liberation Mono"), 10);
    int forrigeBunn = 0;
    for (int type = 0; type < 3; ++type) {
        QWidget *pan = gridPanel(type);
        for (QObject *o : pan->children())
            if (o->isWidgetType())
                delete o;
        const GridPanel &p = FGrid.paneler[size_t(type)];
        // The first panel keeps its place; each of the others starts 20 below the bottom of the
        // one before, whatever its number of rows.
        if (type > 0)
            pan->move(0, forrigeBunn + 20);
        auto *tittel = new QLabel(panelTittel(type), pan);
        tittel->setGeometry(8, 4, 300, 21);
        tittel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        QFont tf = tittel->font();
        tf.setPointSize(12);
        tf.setBold(true);
        tittel->setFont(tf);
        // Makes one cell that is for reading alone. Sky blue marks figures from the case and grey
        // marks results, as elsewhere on the form.
        auto celle = [&](int x, int y, int w, long double v, bool bla, bool fet) {
            auto *e = new NumberEdit(pan);
            e->SetVerdi(v);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->setFrame(false);
            QFont f = celleFont;
            f.setBold(fet);
            e->setFont(f);
            e->setGeometry(x, y, w, 20);
            settBakgrunn(e, bla ? Himmelbla : Graa);
            return e;
        };
        int k = 0;
        for (const GridRad &r : p.rader) {
            // The title ends at 25, so the first row stands at 27 and the third at 67.
            const int y = 27 + 20 * k;
            auto *l = new QLabel(r.etikett, pan);
            l->setGeometry(8, y, kol[0].Venstre - 12, 21);
            l->setToolTip(r.hint);
            for (size_t c = 0; c < 7; ++c) {
                // Columns 1, 4 and 6 are results: the share of the consideration, the indexed cost
                // price and the gain.
                const bool bla = c == 0 || c == 2 || c == 3 || c == 5;
                NumberEdit *e = celle(kol[c].Venstre, y, kol[c].Bredde, r.verdi[c], bla, false);
                // Column 3 is the year of purchase, so 2014 is shown without a thousands
                // separator.
                if (c == 3) {
                    e->SetVisTusenskille(false);
                    e->SetMaxLength(5);
                }
                // A gain of 0 is normally left blank. The text "0" marks an exempt object, where
                // the zero is meant to be seen.
                e->SetVisNull(c == 6 && r.tekst[6] == QLatin1String("0"));
                // Tells a cell hidden on purpose from one that is merely not shown yet, which Qt's
                // own visibility cannot do. The loop at the end of the panel shows every child
                // without this mark.
                e->setProperty("skjult", !r.synlig[c]);
                e->setVisible(r.synlig[c]);
            }
            // The hint is captured by value: the button outlives this loop, and the row it came
            // from goes away when FGrid is next replaced.
            auto hjelp = [&](int x, const QString &hint) {
                auto *b = new QToolButton(pan);
                b->setText(QStringLiteral("?"));
                b->setGeometry(x, y - 1, 22, 22);
                b->setFocusPolicy(Qt::NoFocus);
                b->setProperty("skjult", hint.isEmpty());
                b->setVisible(!hint.isEmpty());
                connect(b, &QToolButton::clicked, this, [this, hint] { btnVisEgetHintClick(hint); });
            };
            hjelp(kol[4].Venstre + kol[4].Bredde + 2, r.oppreguleringsTekst);
            hjelp(kol[6].Venstre + kol[6].Bredde + 2, r.tiAarsTekst);
            ++k;
        }
        // A panel without objects gets no sum line. With three rows the line stands at 27 + 60 + 1
        // = 88, one pixel clear of the last row.
        if (k > 0) {
            const int y = 27 + 20 * k + 1;
            // Maps the four sums to their columns. p.sum is indexed 0 to 3 and not by column
            // number, so its last entry belongs under the gain.
            const size_t sumKol[] = {0, 1, 2, 6};
            for (size_t i = 0; i < 4; ++i)
                celle(kol[sumKol[i]].Venstre, y, kol[sumKol[i]].Bredde, p.sum[i], false, true);
        }
        pan->resize(Bredde, p.hoyde);
        // Children made after the panel was shown are shown unless hidden on purpose.
        for (QObject *o : pan->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && !w->property("skjult").toBool())
                w->show();
        forrigeBunn = pan->y() + pan->height();
    }
    QWidget *annen = gridPanel(2);
    // From the inside outwards: the calculation panel ends below the last grid panel, the movables
    // panel goes under it, and the box is made to hold both. plasser does the last two steps again
    // after moving the upper panels.
    regn->resize(Bredde, annen->y() + annen->height() + 36);
    QWidget *los = FWidgets.value(QStringLiteral("panVerdiAnnenSkattepliktigEiend"));
    los->move(0, regn->y() + regn->height() + 36);
    QWidget *ny = FWidgets.value(QStringLiteral("gbSkattereformen2005NEW"));
    ny->resize(Bredde, los->y() + los->height() + 36);
    regn->setUpdatesEnabled(true);
    regn->update();
}

// Copies one control to its widget. Visibility and the enabled state are copied for all types, and
// then the content according to type.
void Optimalisering2020::visKontroll(const Kontroll &k, QWidget *w)
{
    w->setVisible(k.Visible);
    w->setEnabled(k.Enabled);
    switch (k.type()) {
    case Kontrolltype::NumberEdit: {
        auto *e = static_cast<NumberEdit *>(w);
        // A field being typed in is left alone, so that a redraw does not take away half-written
        // input. It is filled at a showing after the focus has left it.
        if (e->hasFocus())
            break;
        e->SetVerdi(k.Verdi());
        // The register's text may differ from the number in the widget's own format, and then the
        // register's text is the one shown.
        if (e->text() != k.Text())
            e->setText(k.Text());
        QPalette p = e->palette();
        p.setColor(QPalette::Text, vclFarge(k.FontColor));
        e->setPalette(p);
        e->setToolTip(k.Hint);
        break;
    }
    case Kontrolltype::Edit:
    case Kontrolltype::MaskEdit:
        static_cast<QLineEdit *>(w)->setText(k.Text());
        break;
    case Kontrolltype::Label:
    case Kontrolltype::NumberLabel:
        static_cast<QLabel *>(w)->setText(skjerm(k.Caption()));
        w->setToolTip(skjerm(k.Hint));
        break;
    case Kontrolltype::CheckBox:
    case Kontrolltype::CxCheckBox:
    case Kontrolltype::RadioButton: {
        auto *b = static_cast<QAbstractButton *>(w);
        b->setText(k.Caption());
        b->setChecked(k.Checked());
        break;
    }
    case Kontrolltype::RadioGroup: {
        auto *g = static_cast<QGroupBox *>(w);
        g->setTitle(k.Caption());
        const auto knapper = g->findChildren<QRadioButton *>();
        // The buttons are found in the order they were created, which is the order of Items, so
        // the position can be compared with ItemIndex.
        for (int i = 0; i < knapper.size(); ++i)
            knapper[i]->setChecked(i == k.ItemIndex);
        break;
    }
    case Kontrolltype::GroupBox:
        static_cast<QGroupBox *>(w)->setTitle(k.Caption());
        break;
    case Kontrolltype::Button: {
        auto *b = static_cast<QToolButton *>(w);
        // A button without a caption is a help button and shows a question mark. The tooltip takes
        // the short part of the hint.
        b->setText(k.Caption().isEmpty() ? QStringLiteral("?") : k.Caption());
        b->setToolTip(skjerm(kortHint(k.Hint)));
        break;
    }
    case Kontrolltype::Memo: {
        auto *m = static_cast<QPlainTextEdit *>(w);
        const QString t = k.Lines.join(QLatin1Char('\n'));
        // Setting the text moves the cursor and the scrolling back to the top, so it is done just
        // when the content has changed.
        if (m->toPlainText() != t)
            m->setPlainText(t);
        break;
    }
    case Kontrolltype::ListBox: {
        auto *l = static_cast<QListWidget *>(w);
        l->clear();
        l->addItems(k.Items);
        break;
    }
    // Types with no content to copy, such as Panel, are done once visibility and the enabled state
    // are set.
    default:
        break;
    }
}

// The flag is up during the whole copying, and the handlers made in lag return at once while it
// is. Without it each setChecked could start a new calculation in the middle of the showing.
void Optimalisering2020::visKontroller()
{
    FViser = true;
    for (const auto &k : kontroller.all()) {
        // Controls without a widget are passed over, such as StatusBar1, whose text is set below.
        if (QWidget *w = FWidgets.value(k->name()))
            visKontroll(*k, w);
    }
    for (const QString &n : std::as_const(FEndret))
        settBakgrunn(FWidgets[n], Endret);
    StatusBar1->showMessage(kontroller[QStringLiteral("StatusBar1")].Caption());
    FViser = false;
}

// Gives everything its final place from top to bottom, so it can be called any number of times. It
// uses the visibility set by visKontroller and the row tops kept from the last Beregn.
void Optimalisering2020::plasser()
{
    auto w = [this](const char *n) { return FWidgets.value(QLatin1String(n)); };
    auto bunn = [](QWidget *x) { return x->y() + x->height(); };
    // The static rows. The other-property rows follow the shown Jord and
    // Skog rows on the screen, with no empty band above them.
    const int sumAlm = FRadTopper.value(QStringLiteral("lbSumAlmLandbruk"), AnnenTopp - 60);
    // The distance the other-property rows are moved up. With the sum row at 400 it is 870 - 460 =
    // 410, so the first of them lands at 460, 60 below the sum. A sum row below 810 gives 0 and
    // nothing is moved. Before any layout the default of 810 also gives 0.
    const int opp = std::max(0, AnnenTopp - (sumAlm + 60));
    for (auto it = FRadTopper.cbegin(); it != FRadTopper.cend(); ++it)
        if (QWidget *x = FWidgets.value(it.key())) {
            // A top of AnnenTopp or more is what tells the other-property rows from the Jord and
            // Skog rows.
            const int y = it.value() >= AnnenTopp ? it.value() - opp : it.value();
            x->move(x->x(), it.key().startsWith(QLatin1String("btn")) ? y - 1 : y);
        }
    QWidget *annen = w("lbHeaderAnnenEiendom");
    annen->move(annen->x(), AnnenTopp - 20 - opp);
    const int sumAnnen = FRadTopper.value(QStringLiteral("lbSumAnnenSkattepliktigEiend"), AnnenTopp + 74);
    w("gbSkattereformen2005OLD")->resize(BreddeGammel, sumAnnen - opp + 36);
    // The boxes.
    QWidget *info = w("panAnalyseInfo");
    QWidget *botid = w("panAnalyseBotid");
    // isVisibleTo asks whether the panel would be seen if the content were, so it also works
    // before the window is on the screen. A hidden information panel gives its place to the one
    // below.
    botid->move(botid->x(), info->isVisibleTo(FInnhold) ? bunn(info) + 12 : info->y());
    QWidget *regn = w("panAnalyseRegnestykkeNEW");
    regn->move(regn->x(), bunn(botid) + 12);
    // The text uses the place of the residence panel and not a place of its own.
    w("lbSkattereformen2005Info")->move(w("lbSkattereformen2005Info")->x(), botid->y() + 8);
    QWidget *los = w("panVerdiAnnenSkattepliktigEiend");
    los->move(0, bunn(regn) + 36);
    w("gbSkattereformen2005NEW")->resize(Bredde, bunn(los) + 36);

    // The static rows of the working view stand where the 2005 box would,
    // and the boxes follow below them: none covers another.
    QWidget *gammel = w("gbSkattereformen2005OLD");
    // Whether the static rows take part in the stacking below.
    const bool rader = gammel->isVisibleTo(FInnhold);
    QWidget *forrige = w("gbInderoydommen");
    forrige->move(forrige->x(), bunn(w("btnVisInderoydommen")) + 16);
    for (const char *n : {"gbSkattereformen2005NEW", "gbArveavgiftsreformen2014", "gbSkattereduksjon"}) {
        QWidget *gb = w(n);
        // A hidden box is moved too and hands its own top on to the next, so hidden boxes in a row
        // leave no gap.
        int y = forrige->isVisibleTo(FInnhold) ? bunn(forrige) + 16 : forrige->y();
        if (rader && gb == w("gbSkattereformen2005NEW")) {
            gammel->move(8, y);
            y = bunn(gammel) + 16;
        }
        gb->move(gb->x(), y);
        forrige = gb;
    }
    QWidget *space = w("panSpace");
    space->move(space->x(), bunn(w("gbSkattereduksjon")) + 16);
    // The hidden panels follow their boxes, 8 below the top, so they stay beside the rows they
    // belong to.
    w("panHiddenInderoydommen")->move(SkjultPanelX, w("gbInderoydommen")->y() + 8);
    w("panHiddenSkattereformen2005")->move(SkjultPanelX, w("gbSkattereformen2005OLD")->y() + 8);
    w("panHiddenArveavgiftsreformen2014")->move(SkjultPanelX, w("gbArveavgiftsreformen2014")->y() + 8);

    const bool skjult = kontroller[QStringLiteral("gbBereging")].Visible;
    int hoyde = bunn(space);
    // The static rows box may reach below the others, and the content must then be tall enough to
    // scroll to its end.
    if (w("gbSkattereformen2005OLD")->isVisibleTo(FInnhold))
        hoyde = std::max(hoyde, bunn(w("gbSkattereformen2005OLD")) + 16);
    // With the working view open the width is 1650 + 290 = 1940, enough for its 280 wide panel.
    // Otherwise it is 980 and no sideways scrolling is needed for the boxes.
    FInnhold->resize(skjult ? SkjultPanelX + 290 : Bredde + 20, hoyde);
}

void registrerOptimalisering2020()
{
    // The number must be the one the constructor gives to KalkForm. Just the owner is passed on,
    // and the second argument of the factory is not used.
    registrerKalkForm(7, [](QWidget *owner, bool) { return new Optimalisering2020(owner); });
}

} // namespace tb::kalk
