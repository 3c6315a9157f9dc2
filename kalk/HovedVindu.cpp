/*
 * Runs one calculation in a window of its own: it loads the file into a form, saves it back and
 * passes it on to printing, preview, Word export and help. After construction TilpassMeny reads
 * the command line, takes the file's lock and opens the form through OpneForm and HentInfoFraFil.
 * lagre compares the file with the state remembered in FLest and writes a copy under another name
 * when the file has been changed from outside. Closing saves first and lets go of the lock
 * afterwards.
 */
#include "HovedVindu.h"

#include "FilLaas.h"
#include "FileError.h"
#include "FileSystem.h"
#include "KalkKommandolinje.h"
#include "KalkRapport.h"
#include "KeyValueList.h"
#include "MessageService.h"
#include "Paths.h"
#include "PrinterChoice.h"
#include "ScreenFit.h"
#include "WindowPlace.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "Konvertering.h"
#include "SmaaRutiner.h"
#include "WordInterface.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace tb::kalk {

namespace {

// Gives def when the key's value does not read as a whole number.
int heltall(const tb::KeyValueList &l, const QString &key, int def)
{
    int v = 0;
    return lesHeltall(l.value(key), &v) ? v : def;
}

// The whole-number rates of the rates file, each with its field.
const std::pair<const char *, int KalkKonstanter::*> kHeltallSatser[] = {
    {"Ting", &KalkKonstanter::Ting},
    {"Pant", &KalkKonstanter::Pant},
    {"ArvSats1", &KalkKonstanter::ArvSats1},
    {"ArvSats2", &KalkKonstanter::ArvSats2},
    {"ArvProsentFamilie1", &KalkKonstanter::ArvProsentFamilie1},
    {"ArvProsentFamilie2", &KalkKonstanter::ArvProsentFamilie2},
    {"ArvProsentAndre1", &KalkKonstanter::ArvProsentAndre1},
    {"ArvProsentAndre2", &KalkKonstanter::ArvProsentAndre2},
    {"Old_ArvSats1", &KalkKonstanter::Old_ArvSats1},
    {"Old_ArvSats2", &KalkKonstanter::Old_ArvSats2},
    {"Old_ArvProsentFamilie1", &KalkKonstanter::Old_ArvProsentFamilie1},
    {"Old_ArvProsentFamilie2", &KalkKonstanter::Old_ArvProsentFamilie2},
    {"Old_ArvProsentAndre1", &KalkKonstanter::Old_ArvProsentAndre1},
    {"Old_ArvProsentAndre2", &KalkKonstanter::Old_ArvProsentAndre2},
};

} // namespace

HovedVindu::HovedVindu(const QString &progDir, const QString &dataDir, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmHoved"));
    // Sees the user's keys and clicks anywhere in the program.
    qApp->installEventFilter(this);
    CurrPath = tb::fs::normalize(progDir);
    // Without a data folder of its own the program folder serves as both. Both paths must be set
    // before FormCreate, which reads files from them.
    DataPath = tb::fs::normalize(dataDir.isEmpty() ? progDir : dataDir);
    FormCreate();
}

HovedVindu::~HovedVindu()
{
    // Word quits first; then the copies it held open can go.
    FmyWordInterface.reset();
    for (const QString &f : std::as_const(FArbeidskopier))
        tb::fs::removeFile(f);
}

void HovedVindu::FormCreate()
{
    setWindowTitle(StandaloneCaption);
    lagMeny();
    panMainPanel = new QWidget(this);
    panMainPanel->setObjectName(QStringLiteral("panMainPanel"));
    auto *lay = new QVBoxLayout(panMainPanel);
    lay->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(panMainPanel);
    statusBar();
    // There is no form yet, so this is the place stored under "Kalk". TilpassMeny tries again
    // under the calculation's own name once its form is open.
    if (!tb::WindowPlace::restore(this, StedNavn()))
        tb::fitToScreen(this, QSize(1026, 1023));

    tb::KeyValueList satser;
    satser.load(Paths::in(DataPath, Paths::DataFolder, Paths::RatesFile));
    // Each rate missing from the file keeps the struct's own value.
    const KalkKonstanter standard;
    KalkKonstanter &k = Konstanter;
    for (const auto &[navn, felt] : kHeltallSatser)
        k.*felt = heltall(satser, QLatin1String(navn), standard.*felt);
    // Kept apart from the table because it is no whole number. A result of 0 counts as no rate and
    // gives the struct's own value.
    k.DokAvg = TekstToFloat(satser.value(QStringLiteral("DokAvg")));
    if (k.DokAvg == 0)
        k.DokAvg = standard.DokAvg;

    // The index table comes from the program folder, while the rates above come from the data
    // folder.
    OppreguleringsIndeks = TextFile::readLines(Paths::in(CurrPath, Paths::TablesFolder, Paths::UpratingIndexFile));
}

// Builds the actions and the toolbar. This happens before a form exists, so the slots test
// AktivForm when they run and not here.
void HovedVindu::lagMeny()
{
    auto action = [this](const QString &name, const QString &text, void (HovedVindu::*slot)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        a->setIconText(text); // keeps the "..." on the button
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actionExit = action(QStringLiteral("actionExit"), QStringLiteral("Lukk"), &HovedVindu::Lukk);
    actionPrint = action(QStringLiteral("actionPrint"), QStringLiteral("Skriv ut..."), &HovedVindu::SkrivUt);
    actionPreview =
        action(QStringLiteral("actionPreview"), QStringLiteral("Forh\u00e5ndsvisning"), &HovedVindu::Forhandsvisning);
    actionExport =
        action(QStringLiteral("actionExport"), QStringLiteral("Eksport til Word"), &HovedVindu::EksportTilWord);
    actionHelpDomain = new QAction(QStringLiteral("Hjelp (fag)"), this);
    actionHelpDomain->setObjectName(QStringLiteral("actionHelpDomain"));
    // The page is chosen at the click, as it depends on the form open at that time.
    connect(actionHelpDomain, &QAction::triggered, this, [this] { Hjelp(FagHjelpSide()); });
    actionHelpUse = new QAction(QStringLiteral("Hjelp (bruk)"), this);
    actionHelpUse->setObjectName(QStringLiteral("actionHelpUse"));
    connect(actionHelpUse, &QAction::triggered, this,
            [this] { Hjelp(QStringLiteral("Kalkyler\\Hvordan bruke kalkylene.htm")); });

    // The ribbon's tab "Hjem" with its groups Fil, Dokument and Hjelp.
    auto *bar = new QToolBar(QStringLiteral("Hjem"), this);
    bar->setObjectName(QStringLiteral("Hjem"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto gruppe = [bar](const QString &name, const QList<QAction *> &actions) {
        auto *l = new QLabel(name + QStringLiteral(":"), bar);
        l->setContentsMargins(6, 0, 2, 0);
        bar->addWidget(l);
        bar->addActions(actions);
        bar->addSeparator();
    };
    gruppe(QStringLiteral("Fil"), {actionExit});
    gruppe(QStringLiteral("Dokument"), {actionPrint, actionPreview, actionExport});
    gruppe(QStringLiteral("Hjelp"), {actionHelpDomain, actionHelpUse});
    addToolBar(Qt::TopToolBarArea, bar);
}

QString HovedVindu::startLogg() const
{
    return Paths::in(DataPath, Paths::DataFolder, Paths::LogFile);
}

QString HovedVindu::tempKatalog() const
{
    return Paths::in(DataPath, Paths::DataFolder, Paths::TempFolder);
}

// The form's Tag picks the template: Tag 7 gives the prefix, "7" and the extension. Without a form
// the number is 0.
QString HovedVindu::rapportMal() const
{
    return Paths::in(CurrPath, Paths::ReportsFolder,
                     Paths::CalculationFilePrefix + QString::number(AktivForm ? AktivForm->Tag() : 0) +
                         Paths::ReportTemplateExtension);
}

void HovedVindu::melding(const QString &text)
{
    MessageService::instance().show(QApplication::applicationName(), text, MessageService::Icon::Information, this);
}

// Reads the whole log, adds one line and writes it back, creating the folder first if needed.
void HovedVindu::LoggFoer(const QString &Emne)
{
    const QString fil = startLogg();
    TextFile f;
    f.load(fil);
    f.lines << Emne;
    if (tb::fs::mkpath(tb::fs::parentPath(fil)))
        f.save(fil); // a log that cannot be written does not stop the start
}

// Sets the window up from the command line. False means that the window has been closed, because
// the data folder is missing or the lock was not obtained. With a calculation number outside 1 to
// 11 it returns true and leaves the window without a form.
bool HovedVindu::TilpassMeny(const QStringList &arguments)
{
    const KalkKommandolinje k = lesKommandolinje(arguments);
    if (k.standalone) {
        FIsStandalone = true;
        // -1 marks the standalone program; 0 below means that no calculation is known yet.
        KalkNr = -1;
        return true;
    }
    FIsStandalone = false;
    KalkNr = 0;
    FNavn = k.navn;
    // Logged before the checks, so a start that fails leaves a trace too.
    LoggFoer(QStringLiteral("Fil: ") + k.fil);
    LoggFoer(QStringLiteral("Navn: ") + FNavn);
    const QString caption = QStringLiteral("Tunbytte  |  ") + FNavn + QStringLiteral("  |  ");
    setWindowTitle(caption);

    const QString katalog = filKatalog(k.fil);
    if (katalog.isEmpty() || !tb::fs::isDir(tb::fs::normalize(katalog))) {
        melding(QStringLiteral("Finner ikke data-katalogen (%1)").arg(katalog));
        close();
        return false;
    }
    KalkNr = kalkNrFraFilnavn(k.fil);
    if (KalkNr >= 1 && KalkNr <= 11) {
        // The lock is taken before the file is read, so that the values loaded are not already
        // open for editing in another window.
        if (!LaasFil(tb::fs::normalize(k.fil))) {
            close();
            return false;
        }
        OpneForm(tb::fs::normalize(k.fil));
    }
    if (AktivForm) {
        // Lifts any size limits on the window, which could otherwise keep it from taking the
        // form's size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A form of 800 x 600 asks for a window of 810 x 700. The size is taken now, because the
        // scroll area resizes the form later.
        const QSize onsket(AktivForm->width() + 10, AktivForm->height() + 100);
        // Turns the form from a window into an ordinary child widget. Changing the flags hides it,
        // so it has to be shown again below.
        AktivForm->setWindowFlags(Qt::Widget);
        // A form larger than the screen scrolls inside the window.
        auto *rull = new QScrollArea(panMainPanel);
        rull->setObjectName(QStringLiteral("sbAktivForm"));
        rull->setFrameShape(QFrame::NoFrame);
        rull->setWidgetResizable(true);
        // The scroll area becomes the form's parent and owner.
        rull->setWidget(AktivForm);
        panMainPanel->layout()->addWidget(rull);
        rull->show();
        AktivForm->show();
        // The size and place the user gave this calculation's window last
        // time, else the form's own size fitted to the screen.
        if (!tb::WindowPlace::restore(this, StedNavn()))
            tb::fitToScreen(this, onsket);
        setWindowTitle(caption + AktivForm->Caption());
        // melding uses the application name as its title, so later messages carry the full
        // caption.
        QApplication::setApplicationName(windowTitle());
    }
    return true;
}

// Makes the form for the number in the file name and fills it. A name that does not end in ".txt",
// in any letter case, is treated like one without a number and refused with the same message.
// AktivForm stays null if no form can be made, and callers must test it.
void HovedVindu::OpneForm(const QString &Filnavn)
{
    LastFil = Filnavn;
    TunbyttePath = OverordnetKatalog(Filnavn);
    int nr = HentKalkyleNr(Filnavn);
    if (!Filnavn.toUpper().endsWith(QLatin1String(".TXT")))
        nr = 0;
    if (nr == 0) {
        melding(QStringLiteral("Ikke korrekt filtype"));
        return;
    }
    // Only calculation 6 is told whether the program runs standalone.
    AktivForm = lagKalkForm(nr, panMainPanel, nr == 6 ? FIsStandalone : false);
    if (!AktivForm)
        return;
    // The values are read and calculated before Vist runs.
    HentInfoFraFil();
    AktivForm->show();
    AktivForm->Vist();
}

void HovedVindu::HentInfoFraFil()
{
    if (LastFil.isEmpty() || !AktivForm)
        return;
    // Starts from an empty KalkFil, so nothing of an earlier file remains. The object is kept, as
    // lagre fills the form's values into it and writes it out again.
    FLastet = KalkFil();
    const bool finnes = FLastet.load(LastFil);
    // Remembers the lines read and whether the file existed; lagre later asks FLest whether the
    // file has changed since.
    FLest.mark(LastFil, FLastet.file.lines, finnes);
    const KalkLinjer linjer = FLastet.linjer(AktivForm->kontroller);
    LesKomponentverdier(AktivForm->kontroller, linjer);
    // The case's name: what the main program wrote (the forms whose field
    // has another name take it over), else what the file kept, else the
    // name on the command line.
    for (const QString &felt : {TunbytteKey, QStringLiteral("edtTunbytte")}) {
        Kontroll *tunbytte = AktivForm->kontroller.find(felt);
        if (!tunbytte)
            continue;
        // The name in the file wins over the one on the command line: with "A" in the file and "B"
        // as argument the field shows "A". FNavn is used only if the field is still blank
        // afterwards.
        const QString navn = linjer.value(TunbytteKey);
        if (felt != TunbytteKey && !navn.trimmed().isEmpty())
            tunbytte->SetText(navn);
        if (tunbytte->Text().trimmed().isEmpty())
            tunbytte->SetText(FNavn);
    }
    // Comes last, so that the calculation works on the final field values.
    AktivForm->Beregn();
}

// Saves while the user works. A failure is told through Lagringsfeil and does not ask anything,
// unlike a failed save at closing.
bool HovedVindu::SkrivInfoTilFil()
{
    QString feil;
    if (lagre(&feil))
        return true;
    Lagringsfeil(feil);
    return false;
}

// Writes the form's values to the file without telling the user about a failure: *feil gets the
// text when false is returned, and the caller shows it. True does not prove that a file was
// written, since there may be no form.
bool HovedVindu::lagre(QString *feil)
{
    if (!AktivForm)
        return true;
    // Done before the target is chosen, so the ordinary file and a conflict copy get the same
    // values.
    FLastet.fill(AktivForm->kontroller, AktivForm->Tag());
    QString fil = LastFil;
    if (fil.isEmpty()) {
        fil = MessageService::instance().saveFileName(QStringLiteral("Lagre Tunbytte-fil"), QString(),
                                                      QStringLiteral("Tunbytte-fil (*.txt)"), this);
        if (fil.isEmpty())
            return true;
        if (!fil.contains(QLatin1Char('.')))
            fil += QStringLiteral(".txt");
    }
    // Only the file this window works in can be in conflict. If it has been deleted there is
    // nothing to protect, and it is written anew.
    if (!LastFil.isEmpty() && fil == LastFil && tb::fs::isFile(fil) && FLest.changedSince(fil)) {
        // Another program has written the file since it was read here: both
        // are kept, this window's values in a file of their own.
        const QString kopi = konfliktKopi(fil);
        if (!FLastet.save(kopi)) {
            *feil = ikkeLagret(kopi);
            return false;
        }
        melding(QStringLiteral("Kalkylefilen er endret av et annet program etter at den ble \u00e5pnet her, og "
                               "blir ikke skrevet over:\r\n%1\r\n\r\nVerdiene i dette vinduet er lagret i\r\n%2\r\n\r\n"
                               "P\u00e5 kalkylesiden i Kvernlo blir filen en versjon av kalkylen under "
                               "\u00abHistorikk\u00bb, og den kan \u00e5pnes med \u00ab\u00c5pne valgt versjon\u00bb.")
                    .arg(QDir::toNativeSeparators(fil), QDir::toNativeSeparators(kopi)));
        // From here on the window works in the copy, so the next save goes there and does not make
        // another one.
        LastFil = kopi;
        FLest.mark(kopi, FLastet.file.lines);
        return true;
    }
    if (!FLastet.save(fil)) {
        *feil = ikkeLagret(fil);
        return false;
    }
    // The window's own writing must count as seen, or the next save would take it for a change by
    // another program.
    if (fil == LastFil)
        FLest.mark(fil, FLastet.file.lines);
    return true;
}

QString HovedVindu::ikkeLagret(const QString &fil)
{
    return QStringLiteral("Kalkylen ble ikke lagret.\r\n") + tb::fileErrorText(fil) +
           QStringLiteral(" Filen p\u00e5 disken er slik den var da kalkylen sist ble lagret.");
}

// Tells a failed save once and then stays silent until eventFilter clears FFeilVist. Otherwise
// repeated saves to a full disk would bring up one message after another.
void HovedVindu::Lagringsfeil(const QString &feil)
{
    if (FFeilVist)
        return;
    FFeilVist = true;
    melding(feil +
            QStringLiteral("\r\n\r\nFrigj\u00f8r plass p\u00e5 disken, eller s\u00f8rg for at mappen kan "
                           "skrives til: kalkylen lagres p\u00e5 nytt ved neste endring og n\u00e5r den lukkes."));
}

bool HovedVindu::eventFilter(QObject *watched, QEvent *event)
{
    // A key or a click is the next thing the user does: a failed save may
    // be told again.
    switch (event->type()) {
    // The filter sits on the application, so these arrive for any widget, and one key press may
    // pass here several times. Clearing the flag again does no harm.
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        FFeilVist = false;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool HovedVindu::lukkUtenLagring(const QString &feil)
{
    // Set before the question, so that a save failing meanwhile does not add a message of its own.
    FFeilVist = true;
    const bool lukk =
        tb::msg::yesNo(feil + QStringLiteral("\r\n\r\nVil du lukke kalkylen uten \u00e5 lagre? Det som er endret "
                                             "siden, g\u00e5r da tapt."),
                       this, true);
    return lukk;
}

// Finds the first free name beside the file: "Sak.v2.txt" gives "Sak.v2_konflikt1.txt", or number
// 2 if that exists. Only the last "." splits the name, and the extension stays at the end because
// OpneForm asks for ".txt".
QString HovedVindu::konfliktKopi(const QString &fil)
{
    const QString navn = tb::fs::fileName(fil);
    const qsizetype punkt = navn.lastIndexOf(QLatin1Char('.'));
    const QString stamme = punkt < 0 ? navn : navn.left(punkt);
    const QString endelse = punkt < 0 ? QString() : navn.mid(punkt);
    const QString mappe = tb::fs::parentPath(tb::fs::resolve(fil)) + QLatin1Char('/');
    for (int n = 1;; ++n) {
        const QString kopi = mappe + stamme + QStringLiteral("_konflikt") + QString::number(n) + endelse;
        if (!tb::fs::exists(kopi))
            return kopi;
    }
}

// Takes the lock on the file, or tells why it cannot be opened. True means that FLaas holds the
// lock, which stays until closeEvent; on false FLaas is empty again.
bool HovedVindu::LaasFil(const QString &fil)
{
    FLaas = std::make_unique<tb::FilLaas>(fil);
    switch (FLaas->ta()) {
    case tb::FilLaas::Utfall::Tatt:
        return true;
    case tb::FilLaas::Utfall::KanIkkeSkrive:
        melding(QStringLiteral("Kalkylen kan ikke \u00e5pnes: mappen den ligger i kan ikke skrives til (%1).\r\n%2"
                               "\r\n\r\nKalkylen lagres i den mappen. Frigj\u00f8r plass p\u00e5 disken eller "
                               "s\u00f8rg for at du kan skrive i mappen, og \u00e5pne kalkylen p\u00e5 nytt.")
                    .arg(FLaas->feil(), QDir::toNativeSeparators(tb::fs::parentPath(tb::fs::resolve(fil)))));
        break;
    case tb::FilLaas::Utfall::ApenHer:
        melding(QStringLiteral("Kalkylen er allerede \u00e5pen i et annet vindu. Bruk det vinduet, eller lukk det "
                               "f\u00f8r du \u00e5pner kalkylen p\u00e5 nytt.\r\n%1")
                    .arg(QDir::toNativeSeparators(fil)));
        break;
    case tb::FilLaas::Utfall::ApenAnnenMaskin:
    case tb::FilLaas::Utfall::ApenAnnetProgram: {
        // The owner is read after the attempt failed, so the lock may be gone by now; that case
        // gets one more try.
        const tb::FilLaas::Eier eier = tb::FilLaas::eier(fil);
        const QString siden =
            eier.siden().isEmpty() ? QString() : QStringLiteral(" (") + eier.siden() + QLatin1Char(')');
        if (eier.art == tb::FilLaas::Eier::Art::Ingen) {
            // Let go meanwhile.
            if (FLaas->ta() == tb::FilLaas::Utfall::Tatt)
                return true;
            break;
        }
        // On the same machine the user is asked to close the other program, and taking over is not
        // offered.
        if (eier.her) {
            // Another program of this machine: it may well be open there.
            melding(QStringLiteral("Kalkylen er \u00e5pen %1%2. Lukk den der, og \u00e5pne kalkylen p\u00e5 "
                                   "nytt.\r\n%3")
                        .arg(eier.hvor(), siden, QDir::toNativeSeparators(fil)));
            break;
        }
        // The promise that both versions are kept is made only when the owner is a program.
        const QString begge = eier.art == tb::FilLaas::Eier::Art::Program
                                  ? QStringLiteral(" Blir den lagret begge steder, tas begge versjonene vare p\u00e5.")
                                  : QString();
        // The lock is taken over only after a yes. If that fails too, the file is not opened.
        if (tb::msg::yesNo(QStringLiteral("Kalkylen er \u00e5pen %1%2, eller den ble ikke lukket riktig der:\r\n%3"
                                          "\r\n\r\nVil du \u00e5pne den likevel?%4")
                               .arg(eier.hvor(), siden, QDir::toNativeSeparators(fil), begge),
                           this, true) &&
            FLaas->taOver())
            return true;
        break;
    }
    }
    // Every refusal ends here and drops the lock object.
    FLaas.reset();
    return false;
}

void HovedVindu::Lukk()
{
    if (!lagretForLukking())
        return;
    // Tells closeEvent that the saving is done, so that close() does not save or ask again.
    FLagret = true;
    close();
}

bool HovedVindu::lagretForLukking()
{
    QString feil;
    // The order carries the meaning: without a form there is nothing to save, and the question
    // comes only after a failed save. False means that the user wants to keep the window open.
    return !AktivForm || lagre(&feil) || lukkUtenLagring(feil);
}

void HovedVindu::closeEvent(QCloseEvent *event)
{
    // The close box saves as "Lukk" does; a save that fails asks whether to
    // close without saving.
    if (!FLagret && !lagretForLukking()) {
        // The window stays open and keeps its lock, so the user can try to save again.
        event->ignore();
        return;
    }
    FLagret = true;
    // Let go only after the save, so that another program cannot open the file before the last
    // values are in it.
    FLaas.reset();
    // A window closed before it was shown has no place worth storing.
    if (isVisible())
        tb::WindowPlace::save(this, StedNavn());
    event->accept();
}

QString HovedVindu::StedNavn() const
{
    // Each calculation has its own form and its own window size.
    return AktivForm ? QStringLiteral("Kalk%1").arg(KalkNr) : QStringLiteral("Kalk");
}

// Forms 6, 7, 9 and 11 have pages of their own, and the rest share the general one: Tag 7 gives
// "Kalkyler\Skattepliktig gevinst.htm".
QString HovedVindu::FagHjelpSide() const
{
    QString side = QStringLiteral("Kalkylene.htm");
    if (AktivForm) {
        switch (AktivForm->Tag()) {
        case 6:
            side = QStringLiteral("Kostprisfordeling.htm");
            break;
        case 7:
            side = QStringLiteral("Skattepliktig gevinst.htm");
            break;
        case 9:
            side = QStringLiteral("Oppskriving i uskifte.htm");
            break;
        case 11:
            side = QStringLiteral("Oppstartsverdier.htm");
            break;
        default:
            break;
        }
    }
    return QStringLiteral("Kalkyler\\") + side;
}

void HovedVindu::Hjelp(const QString &Emne)
{
    FileUtils::StartHjelp(CurrPath, QString(), Emne);
}

// Made at the first need, so a window that never uses Word does not create the interface. Later
// reports share the same one.
MyWordInterface &HovedVindu::Word()
{
    if (!FmyWordInterface)
        FmyWordInterface = std::make_unique<MyWordInterface>();
    return *FmyWordInterface;
}

// Collects what a report needs and hands it to lagRapport. A form must be open; SkrivUt,
// Forhandsvisning and EksportTilWord test this first. The job points to the form's own controls,
// so the form must stay alive until the report is made.
void HovedVindu::rapport(int handling, const PrinterChoice &utskrift, const QString &eksportFil)
{
    RapportJobb jobb;
    jobb.handling = RapportHandling(handling);
    jobb.tag = AktivForm->Tag();
    jobb.kontroller = &AktivForm->kontroller;
    jobb.mal = rapportMal();
    jobb.tempKatalog = tempKatalog();
    jobb.eksportFil = eksportFil;
    jobb.skriver = utskrift.printer;
    jobb.kopier = utskrift.copies;
    jobb.sorter = utskrift.collate;
    jobb.tilFil = utskrift.outputFile;
    jobb.fraSide = utskrift.fromPage;
    jobb.tilSide = utskrift.toPage;
    const Kontroll *gb = AktivForm->kontroller.find(QStringLiteral("gbSkattereformen2005NEW"));
    // Only calculation 7 can drop the page, and only when the group exists and is hidden.
    jobb.slettSide3 = jobb.tag == 7 && gb && !gb->Visible;
    // Word is passed as a function, so it is created only if the report asks for it. A returned
    // path is a working copy still in use, which the destructor removes after Word has quit.
    const QString aapen = lagRapport(
        jobb, [this]() -> MyWordInterface & { return Word(); }, this);
    if (!aapen.isEmpty())
        FArbeidskopier << aapen;
}

void HovedVindu::SkrivUt()
{
    if (!AktivForm)
        return;
    const auto valg = choosePrinter(this);
    // Without a choice of printer nothing is printed and no message is shown.
    if (!valg)
        return;
    rapport(int(RapportHandling::Skriv), *valg, QString());
}

void HovedVindu::Forhandsvisning()
{
    if (!AktivForm)
        return;
    // Preview needs no printer, so the choice keeps its default values.
    rapport(int(RapportHandling::Forhandsvis), PrinterChoice(), QString());
}

void HovedVindu::EksportTilWord()
{
    if (!AktivForm)
        return;
    QString fil = MessageService::instance().saveFileName(QStringLiteral("Eksportere til Word-dokument"), QString(),
                                                          QStringLiteral("Word-dokument (*.doc)"), this);
    if (fil.isEmpty())
        return;
    // Only the file name is tested, since a "." in a folder name does not give the file an
    // extension.
    if (!tb::fs::fileName(fil).contains(QLatin1Char('.')))
        fil += Paths::ReportTemplateExtension;
    rapport(int(RapportHandling::Eksport), PrinterChoice(), fil);
}

} // namespace tb::kalk
