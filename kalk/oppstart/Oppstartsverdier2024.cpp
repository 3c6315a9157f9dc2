/*
 * Shows the opening-values calculation as tabs and keeps it current with two files, the gain
 * calculation and the property values. The tabs are built once around a shared control register,
 * while the grid that distributes the cost price is torn down and rebuilt on every read. A run
 * goes from the gain file to the import page, the recalculation, the account numbers and finally
 * the grid, since each step reads what the one before left in the register. FAktivSide holds the
 * chosen page and steers both the recalculation and the variant of the grid. Activation of the
 * window starts the whole chain, and two timers start the part that a changed file calls for.
 */
#include "Oppstartsverdier2024.h"

#include "Clock.h"
#include <map>
#include "FileSystem.h"
#include "FilVakt.h"
#include "HovedVindu.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "OppstartsverdierModell.h"
#include "Paths.h"
#include "TextFile.h"
#include "VerdierEiendom.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb::kalk {

using kostpris::Importside;
using kostpris::Rad;

namespace {

// A punkt of 0 keeps the point size of the default font.
QLabel *tekst(const QString &t, QWidget *parent, bool fet = false, int punkt = 0)
{
    auto *l = new QLabel(t, parent);
    QFont f = l->font();
    f.setBold(fet);
    if (punkt)
        f.setPointSize(punkt);
    l->setFont(f);
    return l;
}

// Titles may carry a carriage return before the line feed. It is taken out on a copy, because
// replace changes the string it is called on.
QLabel *overskrift(const QString &t, QWidget *parent)
{
    auto *l = new QLabel(QString(t).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QToolButton *knapp(const QString &t, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(t);
    b->setAutoRaise(true);
    return b;
}

// What each post of the import pages stands for.
QString postTekst(const QString &kode)
{
    static const std::map<QString, QString> t = {
        {QStringLiteral("E1"), QStringLiteral("Avtalt kj\u00f8pesum")},
        {QStringLiteral("E2"), QStringLiteral("Kj\u00f8pesum for l\u00f8s\u00f8re")},
        {QStringLiteral("E4"), QStringLiteral("Kj\u00f8psomkostninger")},
        {QStringLiteral("E5"), QStringLiteral("Kapitalisert verdi av andre k\u00e5rytelser enn borett")},
        {QStringLiteral("E6"), QStringLiteral("Kapitalisert verdi av borett")},
        {QStringLiteral("A1"), QStringLiteral("Omsetningsverdi/takst - fast eiendom: Jordbruk/Skogbruk")},
        {QStringLiteral("A2"), QStringLiteral("Kostnader ved overtakelsen")},
        {QStringLiteral("A3"), QStringLiteral("Andre k\u00e5rytelser enn borett")},
        {QStringLiteral("A4"), QStringLiteral("Kapitalisert verdi av borett")},
        {QStringLiteral("B6a"), QStringLiteral("Selgers inngangsverdi - jord/skog")},
        {QStringLiteral("B6b"), QStringLiteral("Skattlagt gevinst / fradragsf\u00f8rt tap - jord/skog")},
        {QStringLiteral("B7a"), QStringLiteral("Selgers inngangsverdi - annen fast eiendom")},
        {QStringLiteral("B7b"), QStringLiteral("Skattlagt gevinst / fradragsf\u00f8rt tap - annen fast eiendom")},
        {QStringLiteral("C8"), QStringLiteral("Omsetningsverdi - v\u00e5ningshus")},
        {QStringLiteral("D10a"), QStringLiteral("Selgers inngangsverdi - driftsl\u00f8s\u00f8re")},
        {QStringLiteral("D10b"), QStringLiteral("Skattlagt gevinst / fradragsf\u00f8rt tap - driftsl\u00f8s\u00f8re")},
    };
    const auto it = t.find(kode);
    // An unknown code is shown as it stands, so a new post still gets a caption.
    return it == t.end() ? kode : it->second;
}

// Both ends are included: Va from 97 to 112 appends 16 names. The result is the list behind l; the
// returned string is empty and the callers ignore it.
QString fraTil(const char *prefiks, int fra, int til, QStringList *l)
{
    for (int i = fra; i <= til; ++i)
        *l << QLatin1String(prefiks) + QString::number(i);
    return {};
}

// A grid cell of the object panels: a read-only number edit.
NumberEdit *celle(QWidget *panel, int left, int top, int width, long double verdi, int id, bool blaa,
                   bool andel = false)
{
    // These cells are not known to the binding. They are made anew for every grid and hold a
    // finished value, so they take no focus and no typing.
    auto *e = new NumberEdit(panel);
    static const QFont mono(QStringLiteral("Liberation Mono"), 10);
    e->setFont(mono);
    e->setFrame(false);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setProperty("Tag", id);
    // The number of decimals is set before the value goes in, so a share appears with its two
    // decimals.
    if (andel) {
        e->SetMaxLength(6);
        e->SetDesimaler(2);
    }
    QPalette p = e->palette();
    p.setColor(QPalette::Base, blaa ? QColor(0xA6, 0xCA, 0xF0) : p.color(QPalette::Button));
    e->setPalette(p);
    e->setGeometry(left, top, width, 21);
    e->SetVerdi(verdi);
    // A child added to a parent that is already on screen stays hidden until it is shown
    // explicitly.
    e->show();
    return e;
}

QLineEdit *tekstcelle(QWidget *panel, int left, int top, int width, const QString &t, int id)
{
    auto *e = new QLineEdit(t, panel);
    QFont f(QStringLiteral("Liberation Sans"), 8);
    e->setFont(f);
    KontrollBinding::visSomBeregnet(e, true); // from the property values, shown only
    e->setProperty("Tag", id);
    e->setGeometry(left, top, width, 21);
    e->show();
    return e;
}

} // namespace

// The register is filled first, then the click handlers are attached, then the pages are built,
// because both later steps look controls up by name. The timers come last and fire only from the
// event loop, after the constructor has returned.
Oppstartsverdier2024::Oppstartsverdier2024(QWidget *owner, bool fromMenu)
    : KalkForm(Nr, Tittel, owner)
    , FFromMenu(fromMenu)
    , FBinding(kontroller, [this] { Beregn(); })
{
    setObjectName(QStringLiteral("frmOppstartsverdier2024"));
    oppstart::LagRegister(kontroller);
    // These three change figures and so recalculate. The three below decide which import page
    // applies, and ShowImportPage does no recalculation of its own.
    for (const char *n : {"cbNarstaende", "cbVisAlleLinjer", "cbAlt3BotidEgenBolig"})
        kontroller[QLatin1String(n)].OnClick = [this] { Beregn(); };
    for (const char *n : {"cbArving", "cb10aar", "cb75pst"})
        kontroller[QLatin1String(n)].OnClick = [this] { ShowImportPage(); };
    // The two options of the seller's gain form one group.
    kontroller[QStringLiteral("rbSelgerTarGevinsten")].OnClick = [this] {
        if (kontroller[QStringLiteral("rbSelgerTarGevinsten")].Checked())
            kontroller[QStringLiteral("rbIkkeHaGevinst")].SetChecked(false);
    };
    kontroller[QStringLiteral("rbIkkeHaGevinst")].OnClick = [this] {
        if (kontroller[QStringLiteral("rbIkkeHaGevinst")].Checked())
            kontroller[QStringLiteral("rbSelgerTarGevinsten")].SetChecked(false);
    };

    resize(1300, 940);
    byggSider();
    // Counts the property values as read now, so Timer2 reacts only to a file written after this
    // moment. The first read comes from FormActivate, which does not look at this time.
    FLastFileDateSentraleData = tb::now();
    Timer1.setInterval(FilVakt::IntervallMs);
    Timer2.setInterval(FilVakt::IntervallMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Timer1.start();
    Timer2.start();
    // Needs pcImport, so it follows byggSider. The form stays on this page until a gain file has
    // been found.
    settSide(Importside::ManglerData);
    FBinding.vis();
}

// The order in which tabs are added is fixed by the code that uses their indices: 0 overview, 1
// key figures, 2 old distribution, 3 object grid, 4 and 5 movables, 6 notes, 7 documentation. A
// tab put in between would shift the setTabVisible calls here, in ByggObjektPanel and in
// Label298DblClick.
void Oppstartsverdier2024::byggSider()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    lay->addWidget(PageControl1);
    // The scroll area takes ownership of the page and the tab widget takes ownership of the scroll
    // area, so none of the build methods has to delete anything.
    auto side = [&](QWidget *w, const char *navn, const QString &tittel) {
        w->setObjectName(QLatin1String(navn));
        auto *s = new QScrollArea(PageControl1);
        s->setWidget(w);
        s->setWidgetResizable(true);
        s->setFrameShape(QFrame::NoFrame);
        PageControl1->addTab(s, tittel);
        return s;
    };
    side(byggOversikt(), "TabSheet0", QStringLiteral("Oversikt"));
    side(byggNokkeltall(), "tsNokkeltall", QStringLiteral("SKJULT OVERSIKT N\u00d8KKELTALL"));
    side(byggGammel(), "tsOldKostprisoppgave", QStringLiteral("Fordeling av kostpris for fast eiendom (GAMMEL)"));

    // The distribution over the property value objects.
    auto *ts5 = new QWidget;
    auto *l5 = new QVBoxLayout(ts5);
    ScrollBox5 = new QScrollArea(ts5);
    ScrollBox5->setObjectName(QStringLiteral("ScrollBox5"));
    // This surface has no layout. The panels on it are placed by coordinates, so its minimum size
    // is what tells the scroll area how far to scroll.
    FGridFlate = new QWidget;
    FGridFlate->setMinimumSize(Flatebredde, 400);
    ScrollBox5->setWidget(FGridFlate);
    l5->addWidget(ScrollBox5, 1);
    panMyGridJord = new QFrame(FGridFlate);
    panMyGridJord->setObjectName(QStringLiteral("panMyGridJord"));
    // Starts 40 pixels down to leave room for the column headings, which lie on the surface itself
    // and not in the panel.
    panMyGridJord->setGeometry(0, 40, Flatebredde, 35);
    panMyGridSkog = new QFrame(FGridFlate);
    panMyGridSkog->setObjectName(QStringLiteral("panMyGridSkog"));
    panMyGridAnnen = new QFrame(FGridFlate);
    panMyGridAnnen->setObjectName(QStringLiteral("panMyGridAnnen"));
    panKontrollsum = new QFrame(FGridFlate);
    // Its final place is set when the third panel has been built, because it lies below that one.
    panKontrollsum->setObjectName(QStringLiteral("panKontrollsum"));
    panKontrollsum->setGeometry(0, 0, Flatebredde, 30);
    // The inspection controls, hidden until asked for.
    auto *insp = new QWidget(ts5);
    auto *il = new QGridLayout(insp);
    ListBox1 = new QListWidget(insp);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    il->addWidget(ListBox1, 0, 0, 2, 1);
    int kol = 1;
    // Memos are laid six to a row beside the list box: kol 1 to 6 fill columns 1 to 6 of row 0,
    // and kol 7 starts row 1.
    for (const QString &m : oppstart::Memoer()) {
        QPlainTextEdit *e = FBinding.memo(m, insp, true);
        e->setToolTip(m);
        il->addWidget(e, (kol - 1) / 6, 1 + (kol - 1) % 6);
        ++kol;
    }
    auto *sumRad = new QHBoxLayout;
    for (const QString &s : oppstart::NySummer())
        sumRad->addWidget(FBinding.numberEdit(s, insp, true));
    auto *tempLb = new QLabel(QStringLiteral("K\u00e5rbolig TEMP"), insp);
    tempLb->setObjectName(QStringLiteral("lbIIIA41_VerdiFordeltUten_TEMP"));
    tempLb->hide();
    sumRad->addWidget(tempLb);
    sumRad->addWidget(FBinding.numberEdit(QStringLiteral("IIIA41_VerdiFordeltUten_TEMP"), insp, true));
    il->addLayout(sumRad, 2, 0, 1, 7);
    l5->addWidget(insp);
    ListBox1->hide();
    // These two are plain widgets outside the binding, so they are kept in a list to be shown by
    // hand. The other inspection fields are shown through the Visible flag of their controls.
    FInspeksjon = {ListBox1, tempLb};
    PageControl1->addTab(ts5, QStringLiteral("Fordeling av kostpris for fast eiendom"));
    ts5->setObjectName(QStringLiteral("TabSheet5"));

    side(byggLosoreJord(), "TabSheet2", QStringLiteral("Fordeling av kostpris for driftsl\u00f8s\u00f8re i jord"));
    side(byggLosoreSkog(), "TabSheet1", QStringLiteral("Fordelding av kostpris skog / andre eiendeler"));

    auto *ts3 = new QWidget;
    auto *l3 = new QVBoxLayout(ts3);
    l3->addWidget(tekst(QStringLiteral("Egne noteter"), ts3, true));
    l3->addWidget(FBinding.memo(QStringLiteral("Memo"), ts3));
    side(ts3, "TabSheet3", QStringLiteral("Andre verdier som er relevant for kj\u00f8per"));

    // The documentation page: the copies of the sums and three buttons that
    // do nothing; no page file is shown in it.
    auto *ts8 = new QWidget;
    auto *l8 = new QGridLayout(ts8);
    int r8 = 0;
    // Each copy is a control of its own, named as the original with _2 added, and is only
    // displayed here.
    for (const QString &n : oppstart::Dokumentasjonskopier()) {
        l8->addWidget(new QLabel(n, ts8), r8, 0);
        l8->addWidget(FBinding.numberEdit(n + QStringLiteral("_2"), ts8, true), r8++, 1);
    }
    for (const char *t :
         {"Skriv ut konteringsbilag", "Last ned PDF", "Last ned fil for import til \u00f8konomisystem (GBAT10)"})
        l8->addWidget(new QPushButton(QString::fromUtf8(t), ts8), r8++, 0, 1, 2);
    side(ts8, "TabSheet8", QStringLiteral("Dokumentasjon for kj\u00f8per"));

    // Opened from the menu, the form hides the overview and starts on the object grid at index 3.
    // Tabs 1 and 2 are hidden later, each time the grid is built.
    PageControl1->setTabVisible(0, !FFromMenu);
    PageControl1->setTabVisible(6, false);
    PageControl1->setTabVisible(7, false);
    PageControl1->setCurrentIndex(FFromMenu ? 3 : 0);
}

QWidget *Oppstartsverdier2024::byggOversikt()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *topp = new QGridLayout;
    topp->addWidget(new QLabel(QStringLiteral("Tunbytte"), w), 0, 0);
    topp->addWidget(FBinding.edit(QStringLiteral("edtTunbytte"), w, true), 0, 1, 1, 3);
    topp->addWidget(FBinding.checkBox(QStringLiteral("cbNarstaende"), QStringLiteral("N\u00e6rst\u00e5ende"), w), 1, 0);
    topp->addWidget(
        FBinding.checkBox(QStringLiteral("cbIkkeNarstaende"), QStringLiteral("Ikke n\u00e6rst\u00e5ende"), w), 1, 1);
    QLabel *slekt = FBinding.label(QStringLiteral("lbSlektskap"), w);
    // The caption is set on the control and not on the label; vis() carries it over to the widget.
    kontroller[QStringLiteral("lbSlektskap")].SetCaption(QStringLiteral("Hva slags slektsforhold"));
    topp->addWidget(slekt, 2, 0);
    topp->addWidget(FBinding.edit(QStringLiteral("Slektskap"), w), 2, 1, 1, 3);
    v->addLayout(topp);

    auto *panHeaderInfo = new QFrame(w);
    panHeaderInfo->setObjectName(QStringLiteral("panHeaderInfo"));
    panHeaderInfo->setFrameShape(QFrame::StyledPanel);
    auto *h = new QGridLayout(panHeaderInfo);
    h->addWidget(FBinding.radioButton(QStringLiteral("rbSelgerTarGevinsten"), QStringLiteral("Selger tar gevinsten"),
                                      panHeaderInfo),
                 0, 0);
    h->addWidget(FBinding.radioButton(QStringLiteral("rbIkkeHaGevinst"),
                                      QStringLiteral("Selger vil ikke ha inntekstoppgj\u00f8r"), panHeaderInfo),
                 1, 0);
    h->addWidget(FBinding.checkBox(QStringLiteral("cbArving"), QString(), panHeaderInfo), 0, 1);
    h->addWidget(FBinding.checkBox(QStringLiteral("cb10aar"), QString(), panHeaderInfo), 1, 1);
    h->addWidget(FBinding.checkBox(QStringLiteral("cb75pst"), QString(), panHeaderInfo), 2, 1);
    v->addWidget(panHeaderInfo);

    // The page with the missing-data text is index 0 and the three alternatives follow as 1 to 3.
    // settSide relies on this order.
    pcImport = new QStackedWidget(w);
    pcImport->setObjectName(QStringLiteral("pcImport"));
    auto *mangler =
        new QLabel(QStringLiteral("Du har ikke kj\u00f8rt kalkylen \"Skattepliktig gevinst\" for dette "
                                  "tunbyttet.\n\nDet anbefales at du g\u00e5r gjennom beregningene i "
                                  "\"Skattepliktig gevinst\" f\u00f8r du tar fatt p\u00e5 Kostprisoppgaven."),
                   pcImport);
    mangler->setObjectName(QStringLiteral("tsManglerData"));
    mangler->setWordWrap(true);
    mangler->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    pcImport->addWidget(mangler);
    const char *sider[] = {"tsFriHandel", "tsArv75pst", "tsArv100pst"};
    const char *titler[] = {"Fri handel", "Arv+10\u00e5r + <75%", "Arv+10\u00e5r + 75-100%"};
    // alt is both the page index and the key that selects the posts. The name and title arrays
    // start at 0, hence alt - 1.
    for (int alt = 1; alt <= 3; ++alt) {
        auto *p = new QWidget(pcImport);
        p->setObjectName(QLatin1String(sider[alt - 1]));
        auto *g = new QGridLayout(p);
        g->addWidget(tekst(QString::fromUtf8(titler[alt - 1]), p, true, 12), 0, 0, 1, 2);
        g->addWidget(overskrift(QStringLiteral("Fra gevinstberegningen"), p), 1, 2);
        g->addWidget(overskrift(QStringLiteral("Benyttes i kostprisoppgaven"), p), 1, 3);
        int rad = 2;
        QString bokstav;
        for (const kostpris::Post &post : kostpris::Poster()) {
            if (post.alt != alt)
                continue;
            // A letter is written when it differs from that of the post before, so
            // kostpris::Poster() must keep posts of one letter together within a page.
            if (post.kode.left(1) != bokstav) {
                // The post letters open the inspection view on a double-click.
                bokstav = post.kode.left(1);
                QLabel *l = tekst(bokstav, p, true, 11);
                // Gives names such as lbPost2_B. eventFilter recognises the label by the lbPost
                // prefix, so the prefix must stay the same in both places.
                l->setObjectName(QStringLiteral("lbPost%1_%2").arg(alt).arg(bokstav));
                l->installEventFilter(this);
                g->addWidget(l, rad, 0);
            }
            g->addWidget(new QLabel(post.kode + QStringLiteral("  ") + postTekst(post.kode), p), rad, 1);
            g->addWidget(FBinding.numberEdit(post.importNavn(), p, true), rad, 2);
            // Every recalculation puts the import here: shown, not typed.
            g->addWidget(FBinding.numberEdit(post.verdiNavn(), p, true), rad, 3);
            QToolButton *info = knapp(QStringLiteral("i"), p);
            FBinding.state(post.infoNavn(), info);
            // Only the second page connects its info buttons to the message.
            if (alt == 2)
                connect(info, &QToolButton::clicked, this, [this] { melding(ImportInfoMelding); });
            g->addWidget(info, rad++, 4);
        }
        if (alt == 3)
            g->addWidget(FBinding.checkBox(QStringLiteral("cbAlt3BotidEgenBolig"),
                                           QStringLiteral("Selger oppfyller krav til bo og eietid i \"Egen bolig\""),
                                           p),
                         rad++, 1, 1, 3);
        auto *overfor = new QPushButton(QStringLiteral("Overf\u00f8r"), p);
        // The three buttons differ in name only; all of them call btnDoImportClick, which works on
        // the whole register and not on one page.
        overfor->setObjectName(alt == 1 ? QStringLiteral("cxButton3")
                                        : (alt == 2 ? QStringLiteral("cxSpeedButton3") : QStringLiteral("cxButton1")));
        overfor->setToolTip(QStringLiteral("Overf\u00f8r forslagene fra Gevinstberegningen"));
        connect(overfor, &QPushButton::clicked, this, [this] { btnDoImportClick(); });
        g->addWidget(overfor, rad++, 3);
        g->setRowStretch(rad, 1);
        g->setColumnStretch(5, 1);
        pcImport->addWidget(p);
    }
    v->addWidget(pcImport, 1);
    return w;
}

// Two lists side by side in one grid: rad runs down the first in columns 0 to 2, r2 down the
// second in columns 4 and 5. Each has its own counter, so the lists may differ in length.
QWidget *Oppstartsverdier2024::byggNokkeltall()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    int rad = 0;
    g->addWidget(tekst(QStringLiteral("Del I  Kostpris"), w, true, 12), rad++, 0, 1, 2);
    const std::vector<std::pair<const char *, const char *>> poster = {
        {"orid_35586_1", "A1 Omsetningsverdi/takst"},
        {"orid_35587_1", "A1 x 75 %"},
        {"orid_35588_1", "A2 Kostnader"},
        {"orid_35589_1", "A3 Andre k\u00e5rytelser"},
        {"orid_35590_1", "A3 x 75 %"},
        {"orid_35591_1", "A4 Borett"},
        {"orid_35592_1", "A4 x 75 %"},
        {"orid_35593_1", "A5 Sum"},
        {"orid_35594_1", "B6 Inngangsverdi jord/skog"},
        {"orid_35595_1", "B6 +/- gevinst/tap"},
        {"orid_35596_1", "B6 ="},
        {"orid_35597_1", "B7 Inngangsverdi annet"},
        {"orid_35598_1", "B7 +/- gevinst/tap"},
        {"orid_35599_1", "B7 ="},
        {"orid_35600_1", "C8 V\u00e5ningshus"},
        {"orid_35601_1", "C9 Sum fast eiendom (postene 5 - 8)"},
        {"orid_35602_1", "D10 Inngangsverdi l\u00f8s\u00f8re"},
        {"orid_35603_1", "D10 +/- gevinst/tap"},
        {"orid_35604_1", "D10 ="},
        {"orid_13374_1", "E1 Avtalt kj\u00f8pesum"},
        {"orid_13388_1", "E2 L\u00f8s\u00f8re"},
        {"orid_13389_1", "E3 Pris for overtatt fast eiendom (1 - 2)"},
        {"orid_13390_1", "E4 Kj\u00f8psomkostninger"},
        {"orid_24443_1", "E5 Andre k\u00e5rytelser"},
        {"orid_24444_1", "E6 Borett"},
        {"orid_13391_1", "E7 Kostpris for fast eiendom"},
        {"orid_35605_1", "Fast eiendom fra del I"},
        {"orid_35606_1", "L\u00f8s\u00f8re fra del I"}};
    // Only the fields in this list are made for typing. Beregn later locks or opens the same
    // fields depending on whether an import page supplies them.
    const QStringList inndata = kostpris::Side1Inndata();
    for (const auto &[navn, t] : poster) {
        const QString n = QLatin1String(navn);
        g->addWidget(new QLabel(QString::fromUtf8(t), w), rad, 0);
        g->addWidget(FBinding.numberEdit(n, w, !inndata.contains(n)), rad, 1);
        if (n == QLatin1String("orid_35605_1") || n == QLatin1String("orid_35606_1")) {
            QToolButton *b = knapp(QStringLiteral("!"), w);
            // The name orid_35605_1 ends in 05_1 and selects the A button and message;
            // orid_35606_1 gets the B pair.
            const bool a = n.endsWith(QLatin1String("05_1"));
            FBinding.state(a ? QStringLiteral("btn35605") : QStringLiteral("btn35606"), b);
            connect(b, &QToolButton::clicked, this, [this, a] { melding(a ? PostAMelding : PostBMelding); });
            g->addWidget(b, rad, 2);
        }
        ++rad;
    }
    int r2 = 0;
    g->addWidget(tekst(QStringLiteral("Del II  Grovfordeling"), w, true, 12), r2++, 4, 1, 2);
    const char *ii[] = {"1   Fast eiendom jordbruk",
                        "2   Fast eiendom skogbruk",
                        "3   Annen fast eiendom",
                        "4   Sum fast eiendom",
                        "1a  Avskrivbart driftsl\u00f8s\u00f8re jordbruk",
                        "1b  Buskap",
                        "1c  Vare- og materiallager",
                        "2a  Avskrivbart driftsl\u00f8s\u00f8re skogbruk",
                        "2b  Lager av skogsvirke",
                        "3   Andre eiendeler, f.eks. meieriandeler o.l. og l\u00f8s\u00f8re i andre n\u00e6ringer mv.",
                        "4   Sum l\u00f8s\u00f8re"};
    // The position in the text array gives the control name: entry 0 belongs to II1 and entry 10
    // to II11. Moving a text would put it beside another figure.
    for (int i = 0; i < 11; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(ii[i]), w), r2, 4);
        g->addWidget(FBinding.numberEdit(QStringLiteral("II") + QString::number(i + 1), w, true), r2++, 5);
    }
    g->setColumnMinimumWidth(3, 30);
    g->setRowStretch(rad, 1);
    return w;
}

QWidget *Oppstartsverdier2024::byggGammel()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *topp = new QHBoxLayout;
    topp->addWidget(FBinding.checkBox(QStringLiteral("cbVisAlleLinjer"), QStringLiteral("Vis alle linjer"), w));
    auto *imp2 = new QPushButton(QStringLiteral("Overf\u00f8r"), w);
    imp2->setObjectName(QStringLiteral("btnDoImport2"));
    imp2->setToolTip(QStringLiteral("Overf\u00f8r forslagene fra Gevinstberegningen"));
    connect(imp2, &QPushButton::clicked, this, [this] { btnDoImport2Click(); });
    topp->addWidget(imp2);
    QToolButton *kar = knapp(QStringLiteral("Vis detaljert utregning"), w);
    FBinding.state(QStringLiteral("IIIA41_Button"), kar);
    // Flips the flag on the control and lets the binding apply it, so the register and the screen
    // agree. The link button and the closing X share this one action.
    auto vekslKar = [this] {
        Kontroll &p = kontroller[QStringLiteral("panKarverdi")];
        p.Visible = !p.Visible;
        FBinding.vis();
    };
    connect(kar, &QToolButton::clicked, this, vekslKar);
    topp->addWidget(kar);
    topp->addStretch(1);
    v->addLayout(topp);

    auto *panKarverdi = new QFrame(w);
    panKarverdi->setFrameShape(QFrame::StyledPanel);
    auto *pk = new QGridLayout(panKarverdi);
    pk->addWidget(tekst(QStringLiteral("Detaljert beregning av k\u00e5rverdi"), panKarverdi, true), 0, 0);
    QToolButton *lukk = knapp(QStringLiteral("X"), panKarverdi);
    lukk->setObjectName(QStringLiteral("cxSpeedButton5"));
    connect(lukk, &QToolButton::clicked, this, vekslKar);
    pk->addWidget(lukk, 0, 2);
    const char *karFelt[][2] = {{"edtKarboligRedusert", "75% k\u00e5rbolig"},
                                {"edtKarrett", "K\u00e5rrett"},
                                {"edtNettoKarverdi", "Netto k\u00e5rverdi"},
                                {"edtFullverdiUtenKar", "Fullverdi u/k\u00e5r"}};
    for (int i = 0; i < 4; ++i) {
        pk->addWidget(new QLabel(QString::fromUtf8(karFelt[i][1]), panKarverdi), i + 1, 0);
        pk->addWidget(FBinding.numberEdit(QLatin1String(karFelt[i][0]), panKarverdi, true), i + 1, 1);
    }
    FBinding.state(QStringLiteral("panKarverdi"), panKarverdi);
    v->addWidget(panKarverdi);

    auto *hode = new QGridLayout;
    // One list of widths serves the headings and all three groups, which are separate grids and
    // would otherwise not line up. Index 0 is the caption, 1 to 7 the figures, 8 the account and 9
    // the balance group.
    const int bredde[] = {200, 110, 60, 110, 60, 110, 110, 110, 100, 110};
    QLabel *lbImport = FBinding.label(QStringLiteral("lbImport"), w);
    // The value column is not laid out on this page; nor is its heading.
    FBinding.label(QStringLiteral("lbVerdi"), w);
    kontroller[QStringLiteral("lbVerdi")].Visible = false;
    QLabel *lbAndel = FBinding.label(QStringLiteral("lbAndel"), w);
    QWidget *hoder[] = {new QLabel(w),
                        lbImport,
                        lbAndel,
                        overskrift(QStringLiteral("Verdi\r\n75 %"), w),
                        overskrift(QStringLiteral("Andel % uten k\u00e5rb."), w),
                        overskrift(QStringLiteral("Andel\r\nomkostninger"), w),
                        overskrift(QStringLiteral("Overskytende\r\nk\u00e5rrett (og andre k\u00e5r)"), w),
                        overskrift(QStringLiteral("Endelig\r\nkostpris"), w),
                        overskrift(QStringLiteral("Regnskapskonto"), w),
                        overskrift(QStringLiteral("Saldogruppe"), w)};
    for (int i = 0; i < 10; ++i) {
        hoder[i]->setFixedWidth(bredde[i]);
        if (auto *l = qobject_cast<QLabel *>(hoder[i])) {
            l->setAlignment(Qt::AlignCenter);
            l->setWordWrap(true);
        }
        hode->addWidget(hoder[i], 0, i);
    }
    hode->setColumnStretch(10, 1);
    hode->setContentsMargins(10, 0, 10, 0);
    v->addLayout(hode);

    const char *paneler[] = {"panJord", "PanSkog", "panAnnen"};
    const char *titler[] = {"Jordbruk", "Skogbruk", "Annen fast eiendom"};
    int gi = 0;
    // The group letter picks the rows and forms the names of the sums and warnings, while gi picks
    // the panel name and title. Both must move on together.
    for (char gruppe : {'A', 'B', 'C'}) {
        auto *pan = new QFrame(w);
        pan->setObjectName(QLatin1String(paneler[gi]));
        pan->setFrameShape(QFrame::StyledPanel);
        auto *g = new QGridLayout(pan);
        g->setVerticalSpacing(1);
        g->setContentsMargins(9, 4, 9, 4);
        for (int c = 0; c < 10; ++c)
            g->setColumnMinimumWidth(c, bredde[c]);
        g->addWidget(tekst(QString::fromUtf8(titler[gi]), pan, true, 11), 0, 0, 1, 3);
        int rad = 1;
        for (const Rad &r : kostpris::Rader()) {
            if (r.gruppe != gruppe)
                continue;
            QLabel *lt = FBinding.label(r.prefiks() + QStringLiteral("_Ledetekst"), pan);
            lt->setFixedWidth(bredde[0]);
            g->addWidget(lt, rad, 0);
            // Every column of a farm row but the value, which this form leaves out.
            QStringList kol = kostpris::Kolonner('A');
            kol.removeAll(QStringLiteral("Verdi"));
            for (int c = 0; c < kol.size(); ++c) {
                const QString n = r.kol(kol[c]);
                // A row may lack some of these columns. An empty widget of the same width then
                // holds the place, so the fields to the right do not slide left.
                if (!kontroller.find(n)) {
                    auto *tom = new QWidget(pan);
                    tom->setFixedWidth(bredde[c + 1]);
                    g->addWidget(tom, rad, c + 1);
                    continue;
                }
                NumberEdit *e = FBinding.numberEdit(n, pan, true);
                e->setFixedWidth(bredde[c + 1]);
                g->addWidget(e, rad, c + 1);
            }
            // The account can be typed, while the balance group below is display only and exists
            // just for some rows.
            QLineEdit *konto = FBinding.edit(oppstart::KontoNavn(r), pan);
            konto->setFixedWidth(bredde[8]);
            g->addWidget(konto, rad, 8);
            if (oppstart::HarSaldogruppe(r)) {
                QLineEdit *s = FBinding.edit(oppstart::SaldogruppeNavn(r), pan, true);
                s->setFixedWidth(bredde[9]);
                g->addWidget(s, rad, 9);
            }
            ++rad;
        }
        // Gives for example IIIB_SUM_, to which Import and VerdiFordeltUten are added. The two
        // sums stand in columns 1 and 7, below the columns they belong to.
        const QString p = QStringLiteral("III") + QLatin1Char(gruppe) + QStringLiteral("_SUM_");
        g->addWidget(new QLabel(QStringLiteral("Sum"), pan), rad, 0);
        NumberEdit *si = FBinding.numberEdit(p + QStringLiteral("Import"), pan, true);
        si->setFixedWidth(bredde[1]);
        g->addWidget(si, rad, 1);
        NumberEdit *sv = FBinding.numberEdit(p + QStringLiteral("VerdiFordeltUten"), pan, true);
        sv->setFixedWidth(bredde[7]);
        g->addWidget(sv, rad, 7);
        QToolButton *varsel = knapp(QStringLiteral("!"), pan);
        // The warning button and its label carry the group letter in their names, and their state
        // is read from the controls of those names.
        FBinding.state(QStringLiteral("btnImportWarning") + QLatin1Char(gruppe), varsel);
        connect(varsel, &QToolButton::clicked, this, [this] { melding(ImportInfoMelding); });
        g->addWidget(varsel, rad, 8);
        g->addWidget(FBinding.label(QStringLiteral("lbImportWarning") + QLatin1Char(gruppe), pan), rad, 9);
        g->setColumnStretch(10, 1);
        v->addWidget(pan);
        ++gi;
    }
    auto *post3 = new QHBoxLayout;
    post3->addWidget(new QLabel(QStringLiteral("TOTALSUM POST III"), w));
    post3->addWidget(FBinding.numberEdit(QStringLiteral("edtTotalsumPostIII"), w, true));
    post3->addWidget(new QLabel(QStringLiteral("Kontrollfelt s.1"), w));
    post3->addWidget(FBinding.numberEdit(QStringLiteral("edtKontrollfeltPostIII"), w, true));
    QToolButton *b3 = knapp(QStringLiteral("!"), w);
    FBinding.state(QStringLiteral("btnKontrollfeltPostIII"), b3);
    connect(b3, &QToolButton::clicked, this, [this] { melding(PostAMelding); });
    post3->addWidget(b3);
    post3->addStretch(1);
    v->addLayout(post3);
    v->addStretch(1);
    return w;
}

namespace {

// The caption of a movables cell: its post and its line in the post.
QString linjetekst(const char *post, int linje)
{
    return QString::fromUtf8(post) + QStringLiteral(", linje ") + QString::number(linje);
}

} // namespace

// Three posts stand side by side, each with its lines and a sum below, and the totals follow under
// the third. The line fields are for typing; the sums and totals are display only.
QWidget *Oppstartsverdier2024::byggLosoreJord()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    struct Blokk {
        const char *tittel, *sum;
        QStringList felt;
        int kolonne;
        const char *post;
    };
    std::vector<Blokk> blokker(3);
    blokker[0] = {"Sum avskrivbart driftsl\u00f8s\u00f8re", "Va", {}, 0, "Driftsl\u00f8s\u00f8re jordbruk"};
    fraTil("Va", 97, 112, &blokker[0].felt);
    blokker[1] = {"Sum buskap", "Vb", {}, 3, "Buskap"};
    fraTil("Vb", 19, 36, &blokker[1].felt);
    blokker[2] = {"Sum vare- og materiallager", "Vc", {}, 6, "Vare- og materiallager"};
    // The numbers 23, 29 and 32 are left out, so the post has 14 lines. The ranges have to name
    // fields that exist in the register.
    fraTil("Vc", 20, 22, &blokker[2].felt);
    fraTil("Vc", 24, 28, &blokker[2].felt);
    fraTil("Vc", 30, 31, &blokker[2].felt);
    fraTil("Vc", 33, 36, &blokker[2].felt);
    // Each post a list of its own beside the others: Tab goes down a post
    // before it goes on to the next.
    for (const Blokk &b : blokker) {
        auto *liste = new QWidget(w);
        auto *lg = new QGridLayout(liste);
        lg->setContentsMargins(0, 0, 0, 0);
        int rad = 0;
        for (const QString &f : b.felt) {
            lg->addWidget(new QLabel(linjetekst(b.post, rad + 1), liste), rad, 0);
            lg->addWidget(FBinding.numberEdit(f, liste), rad++, 1);
        }
        lg->addWidget(tekst(QString::fromUtf8(b.tittel), liste, true), rad, 0);
        lg->addWidget(FBinding.numberEdit(QLatin1String(b.sum), liste, true), rad++, 1);
        lg->setRowStretch(rad, 1);
        // The posts start at columns 0, 3 and 6 and span two each.
        g->addWidget(liste, 0, b.kolonne, 1, 2);
    }
    const char *tot[][2] = {{"edtTotalsumSide3_1", "Sum jord"},
                            {"edtTotalsumSide4_1", "Sum skog + annet"},
                            {"edtTotalsumSide34_1", "TOTALSUM"},
                            {"edtKontrollfeltSide34_1", "Kontrollfelt"}};
    int rad = 1;
    for (const auto &t : tot) {
        g->addWidget(tekst(QString::fromUtf8(t[1]), w, true), rad, 6);
        g->addWidget(FBinding.numberEdit(QLatin1String(t[0]), w, true), rad++, 7);
    }
    QToolButton *b = knapp(QStringLiteral("!"), w);
    FBinding.state(QStringLiteral("btnKontrollfeltSide34_1"), b);
    connect(b, &QToolButton::clicked, this, [this] { melding(PostBMelding); });
    // rad has already moved past the last total, so rad - 1 sets the button beside the control
    // figure and the warning text goes on the row below it.
    g->addWidget(b, rad - 1, 8);
    g->addWidget(FBinding.label(QStringLiteral("lbWarningSide34_1"), w), rad, 7);
    g->setRowStretch(rad + 1, 1);
    g->setColumnStretch(9, 1);
    return w;
}

// Three posts follow one another down a single grid. The four totals of the farm page come again
// at the end, as separate controls ending in _2 instead of _1.
QWidget *Oppstartsverdier2024::byggLosoreSkog()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    struct Blokk {
        const char *tittel, *sum;
        QStringList felt;
        const char *post;
    };
    std::vector<Blokk> blokker(3);
    // The sum is VIA while the line fields begin with VIa. The two spellings name different
    // things, so neither can be derived from the other by adding a number.
    blokker[0] = {"Avskrivbart driftsl\u00f8s\u00f8re i skogbruket, saldogruppene A, C og D",
                  "VIA",
                  {},
                  "Driftsl\u00f8s\u00f8re skogbruk"};
    fraTil("VIa", 22, 28, &blokker[0].felt);
    blokker[1] = {"Lager av skogsvirke og annet lager",
                  "VIB",
                  {QStringLiteral("VIb7"), QStringLiteral("VIb8")},
                  "Skogsvirke og annet lager"};
    blokker[2] = {"Andeler i landbruks- samvirket o.l. samt ev. driftsl\u00f8s\u00f8re i virksomhet utenom jord- og "
                  "skogbruk",
                  "VII",
                  {},
                  "Andeler, annet l\u00f8s\u00f8re"};
    fraTil("VII", 5, 8, &blokker[2].felt);
    int rad = 0;
    for (const Blokk &b : blokker) {
        int linje = 0;
        for (const QString &f : b.felt) {
            // linje starts again at 1 for each post, whereas rad runs on through the whole page.
            g->addWidget(new QLabel(linjetekst(b.post, ++linje), w), rad, 0);
            g->addWidget(FBinding.numberEdit(f, w), rad++, 1);
        }
        QLabel *t = tekst(QString::fromUtf8(b.tittel), w, true);
        t->setWordWrap(true);
        g->addWidget(t, rad, 0);
        g->addWidget(FBinding.numberEdit(QLatin1String(b.sum), w, true), rad++, 1);
        // Uses up one empty grid row as a gap of 10 pixels before the next post.
        g->setRowMinimumHeight(rad++, 10);
    }
    const char *tot[][2] = {{"edtTotalsumSide3_2", "Sum jord"},
                            {"edtTotalsumSide4_2", "Sum skog + annet"},
                            {"edtTotalsumSide34_2", "TOTALSUM"},
                            {"edtKontrollfeltSide34_2", "Kontrollfelt"}};
    for (const auto &t : tot) {
        g->addWidget(tekst(QString::fromUtf8(t[1]), w, true), rad, 0);
        g->addWidget(FBinding.numberEdit(QLatin1String(t[0]), w, true), rad++, 1);
    }
    QToolButton *b = knapp(QStringLiteral("!"), w);
    FBinding.state(QStringLiteral("btnKontrollfeltSide34_2"), b);
    connect(b, &QToolButton::clicked, this, [this] { melding(PostBMelding); });
    g->addWidget(b, rad - 1, 2);
    g->addWidget(FBinding.label(QStringLiteral("lbWarningSide34_2"), w), rad, 1);
    g->setRowStretch(rad + 1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnMinimumWidth(0, 420);
    return w;
}

// The gain file is looked for beside LastFil. The property values below are looked for under
// TunbyttePath, so the two paths must both be set before a read.
QString Oppstartsverdier2024::gevinstFil() const
{
    return tb::fs::join(tb::fs::parentPath(LastFil), Paths::TaxableGainFile);
}

QString Oppstartsverdier2024::verdiFil() const
{
    return tb::fs::join(TunbyttePath, Paths::PropertyValuesFile);
}

void Oppstartsverdier2024::melding(const QString &text)
{
    MessageService::instance().show(QApplication::applicationName(), text, MessageService::Icon::Information, this);
}

// Sets the page and remembers it, but neither recalculates nor refreshes bound widgets; callers do
// that. A value that is none of the three alternatives leads to page 0.
void Oppstartsverdier2024::settSide(Importside side)
{
    FAktivSide = side;
    const int indeks = side == Importside::FriHandel   ? 1
                       : side == Importside::Arv75pst  ? 2
                       : side == Importside::Arv100pst ? 3
                                                       : 0;
    if (pcImport)
        pcImport->setCurrentIndex(indeks);
}

// Runs the calculation for the active page and then adjusts the fields that depend on its result.
// The bound widgets are refreshed even when the calculation fails, but the locks are then left as
// they were, since last would not be reliable.
void Oppstartsverdier2024::Beregn()
{
    bool last = false;
    const bool regnet = regnTrygt([&] { last = oppstart::Beregn(kontroller, FAktivSide, !FFromMenu); });
    FBinding.vis();
    if (!regnet)
        return;
    // A row without an import loses its account number on every run.
    for (const Rad &r : kostpris::Rader())
        if (auto *konto = qobject_cast<QLineEdit *>(FBinding.widget(oppstart::KontoNavn(r))))
            KontrollBinding::visSomBeregnet(konto, kontroller[r.kol(QStringLiteral("Import"))].I() == 0);
    // The section I inputs are locked while an import page fills them.
    for (const QString &n : kostpris::Side1Inndata())
        if (auto *e = qobject_cast<NumberEdit *>(FBinding.widget(n))) {
            // Each run sets all these properties in both directions, so a field that was locked by
            // an import opens again when last turns false.
            e->setReadOnly(last);
            e->setFocusPolicy(last ? Qt::NoFocus : Qt::StrongFocus);
            e->setFrame(last); // locked on the window's colour: the frame shows the field
            QPalette p = e->palette();
            p.setColor(QPalette::Base, last ? p.color(QPalette::Button) : p.color(QPalette::Window).lighter(110));
            e->setPalette(p);
        }
}

// The paths must be copied before FormActivate, which looks for both files through them. When the
// window is not a HovedVindu they keep their earlier values and no filter is installed.
void Oppstartsverdier2024::Vist()
{
    if (auto *host = qobject_cast<HovedVindu *>(window())) {
        LastFil = host->LastFil;
        TunbyttePath = host->TunbyttePath;
        host->installEventFilter(this);
    }
    FormActivate();
}

// The order matters: the gain figures are read and calculated first, then the accounts, and the
// grid last, because it takes its basis from the calculated controls.
void Oppstartsverdier2024::FormActivate()
{
    if (auto *host = qobject_cast<HovedVindu *>(window()))
        host->AktivForm = this;
    HentGevinstberegning();
    HentRegnskapskontoer();
    LesSentralVerdier();
}

void Oppstartsverdier2024::ShowImportPage()
{
    // The choice depends on the check boxes and on whether the gain file exists, so it is made
    // again at every call.
    settSide(oppstart::VelgSide(kontroller, tb::fs::isFile(gevinstFil())));
    FBinding.vis();
}

// Reads the gain file into the register, recalculates and notes the date of the file. Without a
// file the form goes back to the missing-data page and the figures already in the register are
// left alone.
void Oppstartsverdier2024::HentGevinstberegning()
{
    const QString fil = gevinstFil();
    // The test for an empty LastFil comes on top of the file test, because a path joined from an
    // empty folder could still match a file in the working directory.
    if (LastFil.isEmpty() || !tb::fs::isFile(fil)) {
        settSide(Importside::ManglerData);
        FBinding.vis();
        return;
    }
    const QStringList linjer = TextFile::readLines(fil);
    // The page is chosen again on every import, before the rows are filled
    // by its rule, so a file that has just appeared leaves the missing-data
    // page at once.
    kostpris::LesGevinstberegning(kontroller, linjer, kostpris::Variant::Oppstart, [this] {
        // Called back by the reader. ShowImportPage sets FAktivSide, so the value returned is the
        // page chosen just now and not the one from the last run.
        ShowImportPage();
        return FAktivSide;
    });
    Beregn();
    // Lets Timer1 pass over the file until it carries a later date.
    FLastFileDateGevinstberegning = FilDato(fil);
}

void Oppstartsverdier2024::HentRegnskapskontoer()
{
    const QString fil = verdiFil();
    // Nothing is cleared here: without a file the account numbers in the register stay as they
    // are.
    if (TunbyttePath.isEmpty() || !tb::fs::isFile(fil))
        return;
    QList<Verdier2020> objekter;
    try {
        objekter = VerdierEiendomFil(TunbyttePath).load();
    } catch (const EVerdierEiendom &) {
        return; // unreadable now; the watcher tries again when it changes
    }
    oppstart::HentRegnskapskontoer(kontroller, objekter);
    Beregn();
    // Reached only after a successful load. An unreadable file keeps the old date here, so a file
    // with a later date is still tried again on the next tick.
    FLastFileDateSentraleData = FilDato(fil);
}

// Reads the property values and rebuilds the whole object grid from them and from the calculated
// figures. With no file, or one that cannot be read, it goes on with an empty list, so old rows
// are not left standing. It must run after Beregn, whose results it copies into the basis.
void Oppstartsverdier2024::LesSentralVerdier()
{
    ListBox1->clear();
    QList<Verdier2020> objekter;
    if (!TunbyttePath.isEmpty() && tb::fs::isFile(verdiFil())) {
        // The raw lines go into the inspection list before the file is interpreted, so they can be
        // looked at even when loading fails.
        ListBox1->addItems(TextFile::readLines(verdiFil()));
        try {
            VerdierEiendomFil fil(TunbyttePath);
            objekter = fil.load();
            // Tells of damage only when it differs from what was last told; otherwise every
            // activation of the window would repeat the message. An undamaged file empties the
            // memory, so later damage is told again.
            if (fil.skadde() != FFortaltSkadde) {
                FFortaltSkadde = fil.skadde();
                if (!FFortaltSkadde.isEmpty())
                    melding(VerdierEiendom::skadeMelding(FFortaltSkadde));
            }
        } catch (const EVerdierEiendom &) {
            objekter.clear();
        }
    }
    const auto I = [this](const char *n) { return kontroller[QLatin1String(n)].I(); };
    regnTrygt([&] {
        // Loading also sums the full values with checked arithmetic, so it belongs inside
        // regnTrygt along with the distribution. settObjekter must come first, since Beregn
        // distributes the list it has stored.
        FObjekter.settObjekter(objekter);
        Fordelingsgrunnlag g;
        g.sumVerdiA = I("IIIA_SUM_Verdi");
        g.sumVerdiB = I("IIIB_SUM_Verdi");
        g.sumVerdiC = I("IIIC_SUM_Verdi");
        g.a41Verdi = I("IIIA41_Verdi");
        g.a41Verdi75 = I("IIIA41_Verdi75");
        // This figure and e7 are kept as long double in the basis, so they are not fetched through
        // the whole-number reader I.
        g.a41Temp = kontroller[QStringLiteral("IIIA41_VerdiFordeltUten_TEMP")].Verdi();
        g.nettoKarverdi = I("edtNettoKarverdi");
        g.a2 = I("orid_35588_1");
        g.a3x75 = I("orid_35590_1");
        g.b7 = I("orid_35599_1");
        g.c9 = I("orid_35601_1");
        g.e7 = kontroller[QStringLiteral("orid_13391_1")].R();
        g.alt2B7a = I("edtImportAlt2PostB7a");
        g.alt2B7b = I("edtImportAlt2PostB7b");
        g.botidEgenBolig = kontroller[QStringLiteral("cbAlt3BotidEgenBolig")].Checked();
        g.selgerTarGevinsten = kontroller[QStringLiteral("rbSelgerTarGevinsten")].Checked();
        // The variant follows the import page. Page 0 gives Ingen, which counts row places but
        // makes no rows.
        const FordelingsVariant variant = FAktivSide == Importside::FriHandel   ? FordelingsVariant::FriHandel
                                          : FAktivSide == Importside::Arv75pst  ? FordelingsVariant::Arv75
                                          : FAktivSide == Importside::Arv100pst ? FordelingsVariant::Arv100
                                                                                : FordelingsVariant::Ingen;
        FObjekter.Beregn(variant, g);
    });

    // Painting is held back while many widgets are deleted and made, to avoid flicker. It has to
    // be switched on again below.
    ScrollBox5->setUpdatesEnabled(false);
    for (const QString &m : oppstart::Memoer())
        kontroller[m].Lines.clear();
    // The headings are children of the surface and not of a panel, so clearing the panels does not
    // remove them. The list is emptied at once, so that no deleted pointer remains in it.
    for (QWidget *h : FOverskrifter)
        delete h;
    FOverskrifter.clear();
    // Only direct children are collected, because deleting a widget also deletes what it contains.
    // A full search would list inner widgets too, and they would be deleted twice.
    for (QWidget *p : {panMyGridJord, panMyGridSkog, panMyGridAnnen})
        qDeleteAll(p->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // Must run in the order 0, 1, 2: each panel is placed below the one before it, and the last
    // one finishes the page.
    for (int kind = 0; kind < 3; ++kind)
        ByggObjektPanel(kind);
    // The control panel is the lowest item, so its bottom edge plus a margin of 10 gives the
    // height to scroll through.
    FGridFlate->setMinimumHeight(panKontrollsum->geometry().bottom() + 10);
    ScrollBox5->setUpdatesEnabled(true);
    FBinding.vis();
    FGridBygget = true;
}

// Lays out one kind of property: headings for the first panel only, then a title, the rows and a
// sum row, and finally the panel height. It also hands the memo lines and the final sum to the
// register, which the caller's vis() then shows.
void Oppstartsverdier2024::ByggObjektPanel(int kind)
{
    QWidget *paneler[] = {panMyGridJord, panMyGridSkog, panMyGridAnnen};
    QWidget *pan = paneler[kind];
    const ObjektPanel &data = FObjekter.paneler()[size_t(kind)];
    // Derived from FAktivSide in the same way as in LesSentralVerdier. The two must agree, or the
    // columns here would not fit the rows that were calculated.
    const FordelingsVariant var = FAktivSide == Importside::FriHandel   ? FordelingsVariant::FriHandel
                                  : FAktivSide == Importside::Arv75pst  ? FordelingsVariant::Arv75
                                  : FAktivSide == Importside::Arv100pst ? FordelingsVariant::Arv100
                                                                        : FordelingsVariant::Ingen;
    // The columns of the variant, heading and cells alike, side by side
    // after the captions: numbers, shares (two decimals), the account and
    // the balance group; sum marks a column summed under the rows.
    enum Art { Tall, Blaa, Andel, Konto, Saldo };
    struct Kol {
        int bredde;
        const char *tittel;
        Art art;
        bool sum;
    };
    // Left empty without a variant, so the loops below make neither headings nor cells.
    std::vector<Kol> kol;
    if (var == FordelingsVariant::FriHandel)
        kol = {{96, "Verdi (takst) fra Gevinstberegning", Blaa, true},
               {54, "Andel\r\n(grl. omk.)", Andel, false},
               {96, "Endelig\r\nkostpris", Tall, true},
               {82, "Regnskapskonto", Konto, false},
               {110, "Saldogruppe", Saldo, false}};
    else if (var == FordelingsVariant::Arv75)
        kol = {{96, "Verdi (takst) fra Gevinstberegning", Blaa, true},
               {54, "Andel\r\n(grl. omk.)", Andel, false},
               {54, "Andel % uten k\u00e5rb.", Andel, false},
               {96, "Verdi\r\n75 %", Tall, false},
               {96, "Andel\r\nomkostninger", Tall, false},
               {96, "Overskytende k\u00e5rrett (og andre k\u00e5r)", Tall, false},
               {96, "Endelig\r\nkostpris", Tall, true},
               {82, "Regnskapskonto", Konto, false},
               {96, "Saldogruppe", Saldo, false}};
    else if (var == FordelingsVariant::Arv100)
        kol = {{96, "Statusverdi", Blaa, true},         {96, "Gevinst", Blaa, true},
               {96, "Status+Gevinst", Blaa, true},      {54, "Andel\r\n(grl. omk.)", Andel, false},
               {96, "Andel omkostninger", Tall, false}, {96, "Endelig\r\nkostpris", Tall, true},
               {82, "Regnskapskonto", Konto, false},    {110, "Saldogruppe", Saldo, false}};
    constexpr int Ledetekst = 150; // the captions' width
    std::vector<int> venstre;
    // Left edges are running sums with gaps of 4. The first is 8 + 150 + 4 = 162, and free sale
    // goes on with 262, 320, 420 and 506.
    for (int x = 8 + Ledetekst + 4; const Kol &k : kol) {
        venstre.push_back(x);
        x += k.bredde + 4;
    }
    if (kind == 0) {
        for (size_t c = 0; c < kol.size(); ++c) {
            QLabel *l = overskrift(QString::fromUtf8(kol[c].tittel), FGridFlate);
            QFont f(QStringLiteral("Liberation Sans"), 8);
            l->setFont(f);
            l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            // Fills the strip of 40 pixels above the first panel. The other panels use the same
            // left edges and need no headings of their own.
            l->setGeometry(venstre[c], 0, kol[c].bredde, 40);
            l->show();
            FOverskrifter.push_back(l);
        }
    } else {
        QWidget *over = paneler[kind - 1];
        // bottom() in Qt is the last pixel inside, so 1 is added before the gap of 20. A panel at
        // 40 with height 95 ends at 134, and the next starts at 155.
        pan->move(0, over->geometry().bottom() + 1 + 20);
    }
    const char *titler[] = {"Jordbruk", "Skogbruk", "Annen fast eiendom"};
    QLabel *tittel = tekst(QString::fromUtf8(titler[kind]), pan, true, 12);
    // At least 160 wide, and wider when the font makes the title longer, so the text is not cut
    // off.
    tittel->setGeometry(8, 4, std::max(160, tittel->sizeHint().width()), 21);
    tittel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    tittel->show();

    // Counts the places used, including the sum row, and so decides the height of the panel.
    int k = 0;
    if (var == FordelingsVariant::Ingen) {
        k = data.plasser;
    } else {
        for (const ObjektRad &r : data.rader) {
            // Rows are 20 apart but cells are 21 high, so neighbours overlap by one pixel. The
            // first rows lie at 27, 47 and 67.
            const int top = 27 + 20 * k;
            const int id = r.objekt.ID;
            auto *lb = new QLabel(r.ledetekst, pan);
            lb->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
            lb->setGeometry(8, top, Ledetekst, 21);
            lb->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            lb->setToolTip(r.hint);
            lb->show();
            // The values must stand in the order of the numeric columns in kol. Account and
            // balance group have no entry here and do not advance t, so a new column needs a
            // change in both lists.
            std::vector<long double> tall;
            if (var == FordelingsVariant::FriHandel)
                tall = {r.verdi, r.andel, r.endelig};
            else if (var == FordelingsVariant::Arv75)
                tall = {r.verdi, r.andel, r.andelUten, r.verdi75, r.omkostninger, r.overskytende, r.endelig};
            else
                tall = {r.status, r.gevinst, r.statusGevinst, r.andel, r.omkostninger, r.endelig};
            size_t t = 0;
            for (size_t c = 0; c < kol.size(); ++c) {
                if (kol[c].art == Konto || kol[c].art == Saldo) {
                    tekstcelle(pan, venstre[c], top, kol[c].bredde,
                               kol[c].art == Konto ? r.objekt.REGNSKAPSKONTO : r.objekt.SALDOGRUPPE, id);
                    continue;
                }
                NumberEdit *e =
                    celle(pan, venstre[c], top, kol[c].bredde, tall[t++], id, kol[c].art == Blaa, kol[c].art == Andel);
                // The first three columns of this variant are the input values. For an exempt
                // dwelling the tooltip explains why the first two are 0.
                if (var == FordelingsVariant::Arv100 && c < 3 && r.boligMedFritak)
                    e->setToolTip(QStringLiteral("Selger oppfyller krav til bo og eietid i \"Egen bolig\""));
            }
            ++k;
        }
        // An empty panel gets no sum row and keeps just its title.
        if (k >= 1) {
            const int top = 27 + 20 * k + 1;
            // One value for each column marked sum, in the same order: two for free sale and for
            // under 75 %, four for the last variant.
            std::vector<long double> summer;
            if (var == FordelingsVariant::FriHandel)
                summer = {data.sumVerdi, data.sumEndelig};
            else if (var == FordelingsVariant::Arv75)
                summer = {data.sumVerdi, data.sumEndelig};
            else
                summer = {data.sumStatus, data.sumGevinst, data.sumStatusGevinst, data.sumEndelig};
            size_t t = 0;
            for (size_t c = 0; c < kol.size(); ++c) {
                if (!kol[c].sum)
                    continue;
                // The id 0 is used because the cell belongs to no single object.
                NumberEdit *e = celle(pan, venstre[c], top, kol[c].bredde, summer[t++], 0, false);
                QFont f = e->font();
                f.setBold(true);
                e->setFont(f);
            }
            ++k;
        }
    }
    // Adds the place a sum row would have taken, so the panel is as high without a variant as with
    // one.
    if (var == FordelingsVariant::Ingen && k >= 1)
        ++k;
    // Three rows and a sum make k 4 and the height 20 * 4 + 35 = 115.
    pan->resize(Flatebredde, 20 * k + 35);

    const char *navn[] = {"JORD", "SKOG", "ANNEN"};
    const QString n = QLatin1String(navn[kind]);
    kontroller[n + QStringLiteral("_Beskrivelse")].Lines = data.beskrivelse;
    kontroller[n + QStringLiteral("_Verdi")].Lines = data.verdi;
    kontroller[n + QStringLiteral("_Konto")].Lines = data.konto;
    kontroller[n + QStringLiteral("_Saldo")].Lines = data.saldo;
    // The same total goes to two controls, which can then be shown in two places.
    kontroller[QStringLiteral("NY_SUM_") + n + QStringLiteral("_1")].SetVerdi(data.sumEndelig);
    kontroller[QStringLiteral("NY_SUM_") + n + QStringLiteral("_2")].SetVerdi(data.sumEndelig);

    // Done once per rebuild, when the lowest panel has its final height. Hiding tabs 1 and 2 here
    // means that an inspection view opened by double-click loses them again at the next rebuild.
    if (kind == 2) {
        panKontrollsum->move(0, pan->geometry().bottom() + 1 + 36);
        PageControl1->setTabVisible(1, false);
        PageControl1->setTabVisible(2, false);
    }
}

// Watches the gain file. If it is gone, the form returns to the missing-data page but keeps its
// figures.
void Oppstartsverdier2024::Timer1Timer()
{
    const QString fil = gevinstFil();
    if (!tb::fs::isFile(fil)) {
        settSide(Importside::ManglerData);
        FBinding.vis();
        return;
    }
    const QDateTime d = FilDato(fil);
    // An invalid date means that no gain file has been read yet, so the first one found is read
    // whatever its age.
    if (FLastFileDateGevinstberegning.isValid() && d <= FLastFileDateGevinstberegning)
        return;
    HentGevinstberegning();
    // The grid takes its basis from the gain figures, so it is rebuilt even though the property
    // values have not changed.
    LesSentralVerdier();
}

// Watches the property values. Unlike the gain file, an absent file changes nothing on screen.
void Oppstartsverdier2024::Timer2Timer()
{
    const QString fil = verdiFil();
    if (!tb::fs::isFile(fil))
        return;
    if (FLastFileDateSentraleData.isValid() && FilDato(fil) <= FLastFileDateSentraleData)
        return;
    // The accounts are fetched first, because that call recalculates and the grid reads the
    // result.
    HentRegnskapskontoer();
    LesSentralVerdier();
}

// Carries the proposals over in the register and refreshes the screen. It does not recalculate.
void Oppstartsverdier2024::btnDoImportClick()
{
    kostpris::OverforForslag(kontroller, kostpris::Variant::Oppstart);
    FBinding.vis();
}

void Oppstartsverdier2024::btnDoImport2Click()
{
    kostpris::OverforRader(kontroller);
    FBinding.vis();
}

// Opens the inspection view: the two tabs, the plain widgets in FInspeksjon, and the bound fields
// through their Visible flags. vis() must follow, as the flags alone do not change the widgets.
void Oppstartsverdier2024::Label298DblClick()
{
    PageControl1->setTabVisible(1, true);
    PageControl1->setTabVisible(2, true);
    for (QWidget *w : FInspeksjon)
        w->show();
    for (const QString &n : oppstart::Memoer() + oppstart::NySummer())
        kontroller[n].Visible = true;
    kontroller[QStringLiteral("IIIA41_VerdiFordeltUten_TEMP")].Visible = true;
    FBinding.vis();
}

bool Oppstartsverdier2024::eventFilter(QObject *watched, QEvent *event)
{
    // The activation test compares with window(), since the filter also sits on the post letters.
    // Both cases pass the event on, so nothing is held back from its receiver.
    if (event->type() == QEvent::WindowActivate && watched == window())
        FormActivate();
    else if (event->type() == QEvent::MouseButtonDblClick && watched->objectName().startsWith(QLatin1String("lbPost")))
        Label298DblClick();
    return KalkForm::eventFilter(watched, event);
}

// A double-click on the form's own surface recalculates without reading the files again or
// rebuilding the grid.
void Oppstartsverdier2024::mouseDoubleClickEvent(QMouseEvent *)
{
    Beregn();
}

} // namespace tb::kalk
