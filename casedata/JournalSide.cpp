/*
 * Keeps the journal text of a case and hands out the forms and the e-mail that go with it.
 * FormCreate loads FSentral from the case folder and puts the journal in SI001; edits stay in that
 * widget until FormClose writes them back. A form button runs ApneSkjema, which finds a template
 * with SkjemaKilde, copies it to the case's documents and opens the copy in Word, filling two
 * bookmarks from FSentral. The e-mail link and the printout are built by EpostLenke and Utskrift,
 * apart from the methods that open or print them, so they can be had without doing either.
 */
#include "JournalSide.h"
#include "Paths.h"

#include "FileSystem.h"
#include "MessageService.h"
#include "ShellService.h"
#include "TextFile.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "FilOperasjoner.h"
#include "Logg.h"
#include "ChecklistPanel.h"
#include "HjelpStarter.h"
#include "WordInterface.h"
#include "WordAapning.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Runs a slot's action and reports whatever it throws in a message, since Qt does not support
// exceptions leaving a slot. The catch-all has to be last; it has no text to show, so the user
// gets a general one.
void utfor(QWidget *w, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        tb::msg::error(QString::fromUtf8(e.what()), w);
    } catch (...) {
        tb::msg::error(QStringLiteral("Ukjent feil"), w);
    }
}

QLabel *overskrift(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #15315e;"));
    return l;
}

// Empty without an active user; EpostLenke then ends with "Mvh" alone.
QString brukerNavn()
{
    return AktivBruker ? AktivBruker->Visningsnavn() : QString();
}

} // namespace

JournalSide::JournalSide(TunbytteVindu *aParentForm)
    : JournalSide(CaseContext::active(aParentForm))
{}

JournalSide::JournalSide(const CaseContext &context)
    : CasePage(context)
{
    setObjectName(QStringLiteral("TUN_frmSentralJournal"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(8);

    // Upper panel.
    auto *ovre = new QFrame(this);
    ovre->setObjectName(QStringLiteral("panOvre"));
    auto *ov = new QVBoxLayout(ovre);
    ov->setContentsMargins(0, 0, 0, 0);
    ov->addWidget(overskrift(ovre, QStringLiteral("Sentrale Data")));
    memSentraleData = new QPlainTextEdit(ovre);
    memSentraleData->setObjectName(QStringLiteral("memSentraleData"));
    memSentraleData->setReadOnly(true);
    memSentraleData->setFrameShape(QFrame::NoFrame);
    // The fixed height makes this text scroll inside its box, which leaves the rest of the page to
    // the journal.
    memSentraleData->setFixedHeight(130);
    memSentraleData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ov->addWidget(memSentraleData);
    FKnapper = new QGridLayout;
    FKnapper->setHorizontalSpacing(6);
    FKnapper->setVerticalSpacing(4);
    btnKvalitetssikring = new QPushButton(QStringLiteral("Kvalitetssikring"), ovre);
    btnKvalitetssikring->setObjectName(QStringLiteral("btnKvalitetssikring"));
    btnOrdrebekreftelse = skjemaKnapp(ovre, QStringLiteral("Ordrebekreftelse"), QStringLiteral("DOK40"),
                                      QStringLiteral("Ordrebekreftelse"));
    btnTunbytteveiledning = skjemaKnapp(ovre, QStringLiteral("Tunbytteveiledning"), QStringLiteral("DOK49"),
                                        QStringLiteral("Tunbytteveiledning"));
    btnSporreskjema = skjemaKnapp(ovre, QStringLiteral("Sp\u00f8rreskjema"), QStringLiteral("DOK3"),
                                  QStringLiteral("Sp\u00f8rreskjema"));
    btnRegistreringsskjema = skjemaKnapp(ovre, QStringLiteral("Registreringsskjema"), QStringLiteral("DOK2"),
                                         QStringLiteral("Registreringsskjema"));
    // Fixed sizes keep each button at its size hint, the width OrdneKnapper calculates with.
    for (QPushButton *b : {btnKvalitetssikring, btnOrdrebekreftelse, btnTunbytteveiledning, btnSporreskjema,
                           btnRegistreringsskjema})
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // btnEpost is created after this call, which is why OrdneKnapper tests it for null. The page
    // is not visible yet either, so the buttons start in one row.
    OrdneKnapper();
    ov->addLayout(FKnapper);
    btnEpost = new QPushButton(QStringLiteral("Send dokumentasjon pr. e-post"), ovre);
    btnEpost->setObjectName(QStringLiteral("btnEpost"));
    auto *epostRad = new QHBoxLayout;
    epostRad->addWidget(btnEpost);
    epostRad->addStretch();
    ov->addLayout(epostRad);
    root->addWidget(ovre);

    // Lower panel.
    auto *linje = new QFrame(this);
    linje->setFrameShape(QFrame::HLine);
    linje->setFrameShadow(QFrame::Sunken);
    root->addWidget(linje);
    auto *hode = new QHBoxLayout;
    lblJournal = overskrift(this, QStringLiteral("Journal"));
    lblJournal->setObjectName(QStringLiteral("lblJournal"));
    auto *hint =
        new QLabel(QStringLiteral("(Fyll inn tidsperspektiv p\u00e5 oppdraget, avtalt honnorar og annet...)"), this);
    hint->setStyleSheet(QStringLiteral("color: #5a6a80;"));
    hint->setWordWrap(true);
    lnkSkrivUt = new QLabel(QStringLiteral("<a href=\"#\">[Skriv ut]</a>"), this);
    lnkSkrivUt->setObjectName(QStringLiteral("lnkSkrivUt"));
    hode->addWidget(lblJournal);
    hode->addWidget(hint);
    hode->addStretch();
    hode->addWidget(lnkSkrivUt);
    root->addLayout(hode);
    SI001 = new QPlainTextEdit(this);
    SI001->setObjectName(QStringLiteral("SI001"));
    SI001->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    root->addWidget(SI001, 1);

    connect(btnKvalitetssikring, &QPushButton::clicked, this,
            [this] { utfor(this, [this] { btnKvalitetssikringClick(); }); });
    connect(btnEpost, &QPushButton::clicked, this, [this] { utfor(this, [this] { btnEpostClick(); }); });
    connect(lnkSkrivUt, &QLabel::linkActivated, this, [this] { utfor(this, [this] { SkrivUt(); }); });

    // Needs SI001 and memSentraleData, so it comes after all the widgets are made.
    FormCreate();
}

JournalSide::~JournalSide() = default;

// Places the five form buttons in as many columns as the page width allows. It is called again at
// each resize and does nothing more than set the minimum width when the number of columns stays
// the same.
void JournalSide::OrdneKnapper()
{
    const QList<QPushButton *> knapper = {btnKvalitetssikring, btnOrdrebekreftelse, btnTunbytteveiledning,
                                          btnSporreskjema, btnRegistreringsskjema};
    int bredest = 0;
    for (QPushButton *b : knapper)
        bredest = std::max(bredest, b->sizeHint().width());
    const int mellom = FKnapper->horizontalSpacing();
    const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
    // Narrow enough for the window's smallest size; the buttons then wrap.
    setMinimumWidth(std::max(bredest, btnEpost ? btnEpost->sizeHint().width() : 0) + m.left() + m.right());
    // The room between the side margins. With 330 here, buttons 100 wide and gaps of 6, the column
    // count is (330 + 6) / (100 + 6) = 3, which takes 312; a fourth would need 418. The clamp
    // keeps at least one column when not even the widest button fits.
    const int plass = width() - m.left() - m.right();
    int kolonner = int(knapper.size());
    // Counts one gap for each button, which is one too many, so the comparison below takes a gap
    // off: five buttons of 100 with gaps of 6 add up to 530 and need 524. Before the page is
    // visible its width is not the final one, so a single row is kept.
    int behov = 0;
    for (QPushButton *b : knapper)
        behov += b->sizeHint().width() + mellom;
    // All in one row when they fit, else in columns of the widest button.
    if (isVisible() && behov - mellom > plass)
        kolonner = std::clamp((plass + mellom) / (bredest + mellom), 1, int(knapper.size()));
    // Without this, each step of a resize would take the grid apart and build it again.
    if (kolonner == FKolonner)
        return;
    FKolonner = kolonner;
    // removeWidget only takes a button out of the layout; the button itself lives on and is placed
    // again below.
    for (QPushButton *b : knapper)
        FKnapper->removeWidget(b);
    // Fills row by row: with 3 columns, index 3 goes to row 1, column 0.
    for (int i = 0; i < knapper.size(); ++i)
        FKnapper->addWidget(knapper.at(i), i / kolonner, i % kolonner, Qt::AlignLeft);
    // The empty column after the last one used takes the spare width, which packs the buttons to
    // the left. The loop covers every column that may have had this role, so the stretch from an
    // earlier arrangement is cleared.
    for (int c = 0; c <= int(knapper.size()); ++c)
        FKnapper->setColumnStretch(c, c == kolonner ? 1 : 0);
}

void JournalSide::resizeEvent(QResizeEvent *e)
{
    CasePage::resizeEvent(e);
    OrdneKnapper();
}

// navn does double duty: it is the button's object name and, with ".DOC" added, the template's
// file name, so changing it changes which file is opened.
QPushButton *JournalSide::skjemaKnapp(QWidget *parent, const QString &caption, const QString &navn,
                                                 const QString &tittel)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(navn);
    b->setToolTip(tittel);
    b->setStatusTip(tittel);
    // navn and tittel are copied into the slot, because the parameters are gone by the time of the
    // click. The inner lambda may use references, as it runs to its end inside the slot.
    connect(b, &QPushButton::clicked, this, [this, navn, tittel] { utfor(this, [&] { ApneSkjema(navn, tittel); }); });
    return b;
}

void JournalSide::FormCreate()
{
    FSentral = tb::SentralData(FContext.caseFolder);
    // Reading is tried only when the file exists, so a new case starts with an empty journal and
    // no error.
    if (FSentral.fileExists() && FSentral.load())
        SI001->setPlainText(FSentral.memoValue(QString(tb::SentralKey::Journal)));
    memSentraleData->setPlainText(
        QStringLiteral("Sentrale data er informasjon som g\u00e5r igjen i flere dokumenter og skjemaer. Dess bedre "
                       "denne informasjonen er utfyllt, dess bedre vil den automatiske utfyllingen av dokumentene "
                       "v\u00e6re.\n\n"
                       "Skriv ut sp\u00f8rreskjemaet og registeringsskjemaet for \u00e5 f\u00e5 hjelpe til \u00e5 "
                       "innhente denne informasjonen og annen relevant informasjon om tunbyttet.\n\n"
                       "Under hjelpeknappen \"Bibliotek\" finner du en tunbytteveiledning som kan v\u00e6re nyttig "
                       "\u00e5 ha med seg."));
}

// Writes the journal back, replacing the stored text with the whole content of SI001. Without a
// case folder there is nowhere to save, and the text is dropped.
void JournalSide::FormClose()
{
    if (FSentral.caseFolder().isEmpty())
        return;
    FSentral.setMemoValue(QString(tb::SentralKey::Journal), SI001->toPlainText());
    FSentral.save();
}

// Created at the first call and reused afterwards, so a page where no form is opened never makes
// one. The page owns it; the reference must not outlive the page.
MyWordInterface &JournalSide::GetmyWordInterface()
{
    if (!FmyWordInterface)
        FmyWordInterface = std::make_unique<MyWordInterface>();
    return *FmyWordInterface;
}

// The office's own version of a form goes before the shipped one. The shipped form depends on the
// user's language: only the exact text "False" turns Bokmål off, so a missing attribute counts as
// Bokmål. The shipped path is returned unchecked, and ApneSkjema tests that it exists.
QString JournalSide::SkjemaKilde(const QString &navn)
{
    const QString fil = navn + QStringLiteral(".DOC");
    const QString kontor =
        tb::Paths::in(tb::Paths::templateCaseDocuments(), fil);
    if (tb::fs::isFile(kontor))
        return kontor;
    const bool bokmaal = AktivBruker->BrukerAttributter.value(QStringLiteral("Bokm\u00e5l")) != QLatin1String("False");
    return tb::Paths::programTemplate(bokmaal, fil);
}

// Meant for the case where the source is missing. SkjemaKilde returns the office path only when
// that file exists, so here it gives the shipped location for %2, while %3 is the office folder.
// The three texts are put in by one arg call, so a "%" and digit within a title or path is left as
// it is.
QString JournalSide::ManglerSkjema(const QString &navn, const QString &tittel)
{
    const QString fil = navn + QStringLiteral(".DOC");
    return QStringLiteral("Finner ikke skjemaet \u00ab%1\u00bb som f\u00f8lger med Tunbytte.\n\n"
                          "Det skal ligge her:\n%2\n\n"
                          "Installer Tunbytte p\u00e5 nytt, eller be den som har ansvaret for installasjonen, om "
                          "\u00e5 legge skjemaet tilbake. Kontoret kan ogs\u00e5 bruke sin egen versjon av "
                          "skjemaet ved \u00e5 legge den her:\n%3")
        .arg(tittel, tb::fs::normalize(SkjemaKilde(navn)),
             tb::fs::normalize(tb::Paths::in(tb::Paths::templateCaseDocuments(), fil)));
}

namespace {

// Takes the place of the names or properties when the case has none filled in.
const QString kPrikker = QStringLiteral("..........................................................................");

// The outer trim removes the joining space when either name is missing; with both missing the
// result is empty, which OrdreOppdragsgiver filters out.
QString fulltNavn(const tb::SentralData &s, const char *fornavn, const char *etternavn)
{
    return (s.value(QLatin1String(fornavn)).trimmed() + QLatin1Char(' ') + s.value(QLatin1String(etternavn)).trimmed())
        .trimmed();
}

} // namespace

// Lists the sellers and the buyers, each group with its role in Bokmål or Nynorsk. Two sellers and
// one buyer give "A B og C D (selgere); E F (kjøper)". A group without names is left out, and with
// neither group the dotted line is returned.
QString JournalSide::OrdreOppdragsgiver(const tb::SentralData &s, bool bokmaal)
{
    QStringList selgere{fulltNavn(s, "102", "101")};
    const QString selgerStatus = tb::normalizedSivilstatus(s.value(QStringLiteral("104")));
    // The second seller counts only when the status is married or registered partner and field 119
    // is "True" in any letter case. Unlike on the buyer's side, a cohabitant is not added.
    if ((selgerStatus == QLatin1String("Gift") || selgerStatus == QLatin1String("Registrert partner")) &&
        s.value(QStringLiteral("119")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        selgere << fulltNavn(s, "111", "110");
    QStringList kjopere{fulltNavn(s, "202", "201")};
    const QString kjoperStatus = tb::normalizedSivilstatus(s.value(QStringLiteral("204")));
    // A sibling or cohabitant takes over with the buyer; a spouse or partner
    // when marked as co-owner.
    if (kjoperStatus == QStringLiteral("S\u00f8sken") || kjoperStatus == QLatin1String("Samboer") ||
        ((kjoperStatus == QLatin1String("Gift") || kjoperStatus == QLatin1String("Registrert partner")) &&
         s.value(QStringLiteral("216")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0))
        kjopere << fulltNavn(s, "211", "210");
    // Done before the names are counted, so a co-owner without a name does not turn "(selger)"
    // into "(selgere)".
    selgere.removeAll(QString());
    kjopere.removeAll(QString());

    QStringList deler;
    if (!selgere.isEmpty())
        deler << selgere.join(QStringLiteral(" og ")) +
                     (selgere.size() > 1 ? (bokmaal ? QStringLiteral(" (selgere)") : QStringLiteral(" (seljarar)"))
                                         : (bokmaal ? QStringLiteral(" (selger)") : QStringLiteral(" (seljar)")));
    if (!kjopere.isEmpty())
        deler << kjopere.join(QStringLiteral(" og ")) +
                     (kjopere.size() > 1
                          ? (bokmaal ? QStringLiteral(" (kj\u00f8pere)") : QStringLiteral(" (kj\u00f8parar)"))
                          : (bokmaal ? QStringLiteral(" (kj\u00f8per)") : QStringLiteral(" (kj\u00f8par)")));
    return deler.isEmpty() ? kPrikker : deler.join(QStringLiteral("; "));
}

// Describes each property of the case in one text, for example "Nordgard, gnr. 12 bnr. 3 i Voss
// kommune", with "; " between properties. Blank parts are left out, and a case without any usable
// property gives the dotted line.
QString JournalSide::OrdreEiendom(const tb::SentralData &s)
{
    QStringList linjer;
    // The list has no stored length: it ends at the first key that is missing, so entries after a
    // gap in the numbering would not be seen.
    for (int i = 0;; ++i) {
        const QString key = tb::SentralData::listKey(QLatin1Char('3'), i);
        if (!s.contains(key))
            break;
        const tb::EiendomRecord e = tb::EiendomRecord::fromRecord(s.value(key));
        QStringList deler;
        if (!e.navn.trimmed().isEmpty())
            deler << e.navn.trimmed();
        QStringList nr;
        const std::pair<const char *, QString> numre[] = {
            {"gnr.", e.gnr}, {"bnr.", e.bnr}, {"fnr.", e.fnr}, {"snr.", e.snr}};
        for (const auto &[tittel, verdi] : numre)
            if (!verdi.trimmed().isEmpty())
                nr << QLatin1String(tittel) + QLatin1Char(' ') + verdi.trimmed();
        // The " i " joins the numbers to the municipality, so it is used only when there are
        // numbers; otherwise the text is just "Voss kommune".
        QString linje = nr.join(QLatin1Char(' '));
        if (!e.kommuneNavn.trimmed().isEmpty())
            linje += (linje.isEmpty() ? QString() : QStringLiteral(" i ")) + e.kommuneNavn.trimmed() +
                     QStringLiteral(" kommune");
        if (!linje.isEmpty())
            deler << linje;
        // An entry with nothing filled in adds no element, which avoids an empty piece between two
        // separators.
        if (!deler.isEmpty())
            linjer << deler.join(QStringLiteral(", "));
    }
    return linjer.isEmpty() ? kPrikker : linjer.join(QStringLiteral("; "));
}

// Opens a form as the case's own copy of the template. A missing template ends in a warning before
// anything is copied, opened or logged.
void JournalSide::ApneSkjema(const QString &navn, const QString &tittel)
{
    const QString kopi = tb::Paths::in(FContext.caseFolder, tb::Paths::DocumentsFolder,
                                     navn + QStringLiteral(".DOC"));
    const QString kilde = SkjemaKilde(navn);
    // Without its source the case would get no fresh copy: say which shipped
    // form is missing rather than open an old copy or fail on the case's.
    if (!tb::fs::isFile(kilde)) {
        tb::msg::warning(ManglerSkjema(navn, tittel), this);
        return;
    }
    // The copy comes before the opening because the bookmarks are filled in the opened document;
    // that must be the case's copy and not the template shared by all cases.
    FileCopy(kilde, kopi);

    // Word is passed as a function that fetches it, so it need not be started until it is asked
    // for. The last lambda holds tittel by reference and is therefore valid only during this call.
    WordAapning::aapne(
        this, [this]() -> MyWordInterface & { return GetmyWordInterface(); }, kopi, tittel, true,
        [this, &tittel](MyWordInterface &w) {
            // The order confirmation names the client and the properties of the case.
            const bool bokmaal =
                AktivBruker->BrukerAttributter.value(QStringLiteral("Bokm\u00e5l")) != QLatin1String("False");
            // The same code serves every form button. The test for each bookmark lets forms
            // without it pass through unchanged.
            if (w.FinnBokmerke(QStringLiteral("SIOppdragsgiver")))
                w.SettTekstDokument(QStringLiteral("SIOppdragsgiver"), OrdreOppdragsgiver(FSentral, bokmaal), QString(),
                                    QStringLiteral("SIOppdragsgiver"));
            if (w.FinnBokmerke(QStringLiteral("SIEiendom")))
                w.SettTekstDokument(QStringLiteral("SIEiendom"), OrdreEiendom(FSentral), QString(),
                                    QStringLiteral("SIEiendom"));
            LoggFoerTunbytte(QStringLiteral("\u00c5pnet skjema ") + tittel);
        });
}

void JournalSide::btnKvalitetssikringClick()
{
    HjelpUtils::Hjelp(QStringLiteral("Kvalitetssikring.htm"));
}

// The leading "::" selects the global function; without it this method would call itself without
// end. The same goes for WebAdresse.
QString JournalSide::WebVert()
{
    return ::WebVert();
}

QString JournalSide::WebAdresse()
{
    return ::WebAdresse();
}

// Builds a mailto link to the seller with subject and text filled in; nothing is sent or opened
// here. The values come from FSentral as it was loaded.
QUrl JournalSide::EpostLenke() const
{
    // A mailto link carries a line break as CR and LF, which enc turns into "%0D%0A".
    const QString nl = QStringLiteral("\r\n");
    const QString body =
        QStringLiteral("Hei ") + FSentral.value(QString(tb::SentralKey::SelgerFornavn)) + nl + nl +
        QStringLiteral("Jeg sender deg et par lenker fra ") + WebVert() +
        QStringLiteral(" som du b\u00f8r se litt n\u00e6rmere :") + nl +
        QStringLiteral("- Les om tunbytteprosessen: ") + WebAdresse() + QStringLiteral("/TunbytteVeiledning.pdf") + nl +
        QStringLiteral("- Fyll ut et sp\u00f8rreskjema: ") + WebAdresse() + QStringLiteral("/Sporreskjema.pdf") + nl +
        nl + (QStringLiteral("Mvh ") + brukerNavn()).trimmed();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes the address literally, so a "%" in it is encoded instead of being read as
    // the start of an escape.
    url.setPath(FSentral.value(QString(tb::SentralKey::SelgerEpost)), QUrl::DecodedMode);
    // Each part is encoded on its own, so "&", "#", "?" or "=" in a name
    // stay inside it.
    auto enc = [](const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    QUrlQuery q;
    q.setQueryItems({{QStringLiteral("subject"), enc(QStringLiteral("Dokumentasjon ifm. tunbyttet"))},
                     {QStringLiteral("Body"), enc(body)}});
    // The parts are already encoded, so the query is taken out fully encoded and set in strict
    // mode. That way "%26" stays "%26" and does not become a bare "&" that would cut the text
    // short.
    url.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

// The log entry is made before the mail program is asked to open, so it records that the user
// chose this, not that a message was delivered.
void JournalSide::btnEpostClick()
{
    LoggFoerTunbytte(QStringLiteral("Sendt dokumentasjon til kunde"));
    tb::ShellService::instance().openUrlOrTell(EpostLenke());
}

// Takes the text from SI001, so edits not yet saved are printed too. Each line is indented by
// three spaces, and the heading lacks the seller's name when the case overview is not available.
tb::TextPrinter JournalSide::Utskrift() const
{
    const QString selger = DM_TunbytteOversikt ? DM_TunbytteOversikt->Current().SelgersNavn : QString();
    QStringList linjer;
    for (const QString &l : tb::TextFile::splitLines(SI001->toPlainText()))
        linjer << QStringLiteral("   ") + l;
    return Sjekkliste::Utskrift(QStringLiteral("  Utskrift av journal for ") + selger, linjer,
                                QStringLiteral("Datautskrift fra Tunbytte"));
}

bool JournalSide::SkrivUt()
{
    return Utskrift().printWithDialog(this);
}
