/*
 * Shows one fillable PDF of a case and fills it from the case's central data. The constructor
 * builds the widgets, sets the done box and help page, and reads the central data into SI, keeping
 * the text of a failure in FSentralFeil. btnOpneClick then creates the working copy when there is
 * none, fills it unless the done box is ticked, and opens it. Filling runs from a line of the
 * field map through GetSI into a list of values that runs parallel to the form's fields, and the
 * whole list is written back before one save.
 */
#include "_TUN_frmDocumentPdf.h"

#include "DocumentPageParts.h"
#include "FieldEngine.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "Paths.h"
#include "PdfForm.h"
#include "ReferenceTables.h"
#include "SentralFil.h"
#include "ShellService.h"
#include "TextFile.h"
#include "TunbytteApplication.h"
#include "VX.Data.VXGlobals.h"
#include "VX.Logging.h"
#include "VX.Utils.ConversionUtils.h"
#include "VX.Utils.DokId2FileName.h"
#include "_TUN_frmKopiereData.h"
#include "_TUN_frmMain.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The lines of section of an INI file (name matched without regard to case).
QStringList iniSeksjon(const QString &fil, const QString &seksjon)
{
    QStringList ut;
    bool inne = false;
    for (const QString &linje : tb::TextFile::readLines(fil)) {
        const QString t = linje.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            // The name is what stands between the brackets, trimmed, so "[ Skjema ]" matches
            // "skjema". Each header sets the flag anew, so the next header ends the section, and a
            // second section of the same name adds its lines too.
            inne = t.mid(1, t.size() - 2).trimmed().compare(seksjon, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Lines that start with ";" are remarks. A line without "=" is dropped because the caller
        // splits each line into a name and a value.
        if (inne && !t.isEmpty() && !t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('=')))
            ut << t;
    }
    return ut;
}

// Accepts plain digits and nothing else: "02" gives 2, while "-1", "+1" and " 1", which toInt
// alone would take, are refused. A number too large for int also returns false, so *v counts only
// when the result is true.
bool heltall(const QString &s, int *v)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    *v = s.toInt(&ok);
    return ok;
}

} // namespace

// ---------------------------------------------------------------------------
// Filling the form

QString TTUN_frmDocumentPdf::GetSI(const tb::KeyValueList &SI, const QString &aBookmark)
{
    auto V = [&SI](const QString &k) { return FieldEngine::Utskrift(SI.value(k)); };
    // Length alone picks this case: characters 3 to 5 are the key, so "SI101" looks up "101". The
    // first two characters are not checked.
    if (aBookmark.size() == 5)
        return V(aBookmark.mid(2, 3));
    // Two codes join a pair of values with a space, the higher key first: "SI1101" gives the text
    // of 102, then that of 101. Other codes of six characters give an empty text.
    if (aBookmark.size() == 6) {
        if (aBookmark == QLatin1String("SI1101"))
            return V(QStringLiteral("102")) + QLatin1Char(' ') + V(QStringLiteral("101"));
        if (aBookmark == QLatin1String("SI1201"))
            return V(QStringLiteral("202")) + QLatin1Char(' ') + V(QStringLiteral("201"));
        return QString();
    }
    if (aBookmark.size() >= 7 && aBookmark.startsWith(QLatin1String("SI300"))) {
        // The sixth character is skipped: "SI300_02" is part 2.
        int n = 0;
        // Up to three digits are read from the seventh character on. Anything but digits there
        // gives an empty text, which makes ImporterSentraleData leave the field alone.
        if (!heltall(aBookmark.mid(6, 3), &n))
            return QString();
        return ItemPart(V(QStringLiteral("300")), n, u',');
    }
    const QString eiendom = V(QStringLiteral("300"));
    if (aBookmark.compare(QLatin1String("EIENDOM.FYLKE"), Qt::CaseInsensitive) == 0)
        return HentFylke(ItemPart(eiendom, 7, u','));
    // Part 9 is placed second, between part 0 and parts 1 to 4. The texts go in through one arg
    // call, so a "%2" inside a value is not taken for a placeholder, as it could be with chained
    // calls.
    if (aBookmark.compare(QLatin1String("EIENDOM.INFO"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("%1, %2-%3-%4-%5-%6")
            .arg(ItemPart(eiendom, 0, u','), ItemPart(eiendom, 9, u','), ItemPart(eiendom, 1, u','),
                 ItemPart(eiendom, 2, u','), ItemPart(eiendom, 3, u','), ItemPart(eiendom, 4, u','));
    if (aBookmark.compare(QLatin1String("SELGER.ADRESSE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("%1, %2 %3")
            .arg(V(QStringLiteral("121")), V(QStringLiteral("122")), V(QStringLiteral("123")));
    return QString();
}

QString TTUN_frmDocumentPdf::ImporterSentraleData(const tb::KeyValueList &SI, const QString &fieldMap,
                                                  const QString &pdfPath)
{
    // 1. and 2. The fields with their texts (kept apart from the names: a
    // name may hold a "=").
    PdfForm form;
    const QString feil = form.load(pdfPath);
    if (!feil.isEmpty())
        return feil;
    // Index i here belongs to field i of the form. The list starts with the texts the form already
    // has, so a field the map doesn't mention is written back unchanged.
    QStringList verdier;
    for (const PdfForm::Field &f : form.fields())
        verdier << f.text;

    // 3. The mapped fields take the central data (the first field of the name).
    QString navn = tb::fs::fileName(pdfPath);
    // Only the last extension goes: "a.b.pdf" looks for the section "a.b". A name without a dot is
    // used whole.
    const qsizetype dot = navn.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        navn.truncate(dot);
    for (const QString &linje : iniSeksjon(fieldMap, navn)) {
        // An empty text is skipped, so missing central data never blanks a field that already
        // holds something. When two map lines name the same field, the later one that has a text
        // wins.
        const QString t = GetSI(SI, tb::KeyValueList::valueOf(linje).trimmed());
        if (t.isEmpty())
            continue;
        const QString felt = tb::KeyValueList::nameOf(linje).trimmed();
        for (int i = 0; i < form.fields().size(); ++i) {
            if (form.fields().at(i).name.compare(felt, Qt::CaseInsensitive) == 0) {
                verdier[i] = t;
                break;
            }
        }
    }

    // 4. and 5. Every field written back, the file saved.
    if (form.fields().isEmpty())
        return QString();
    for (int i = 0; i < form.fields().size(); ++i)
        form.write(i, verdier.at(i));
    return form.save(pdfPath);
}

// ---------------------------------------------------------------------------
// The page

TTUN_frmDocumentPdf::TTUN_frmDocumentPdf(const CaseContext &context)
    : TCasePage(context)
    , FArbeidsfil(context.caseFolder, AktivtDokument ? AktivtDokument->FDokument : QString(),
                  AktivtDokument ? AktivtDokument->FKnappValgt : QString())
    , FKnappValgt(AktivtDokument ? AktivtDokument->FKnappValgt : QString())
    , FKnappCaption(AktivtDokument ? AktivtDokument->KnappCaption : QString())
{
    setObjectName(QStringLiteral("TTUN_frmDocumentPdf"));
    byggSkjerm();

    // 1. Status line.
    Status->setText(FArbeidsfil.StatusTekst());

    // 2. The done box, without a log line.
    const bool ferdig = tb::docpage::erFerdig(AktivtTunbytte ? &AktivtTunbytte->DokFerdig : nullptr, FKnappValgt);
    // The box gets its first state before toggled is connected, and with the flag set, so opening
    // the page neither marks the document nor writes to the log. Any later change made by code
    // needs the same flag.
    FOppdaterer = true;
    cbFerdig->setChecked(ferdig);
    FOppdaterer = false;
    connect(cbFerdig, &QCheckBox::toggled, this, [this](bool on) { tb::guarded([&] { ferdigEndret(on); }); });

    // 3. Help page.
    const QString side = GetHelpFileName((AktivtDokument ? AktivtDokument->GetKnappValgt() : QString()).toUpper());
    tb::docpage::visHjelp(WebBrowser1, side.isEmpty() ? QString() : tb::Paths::documentHelpPage(side));

    // 4. The central data; a file that is not read is named when the form
    // is to be filled.
    if (!context.caseFolder.isEmpty()) {
        // The failure is kept instead of shown, so the page still opens. btnOpneClick reports it
        // when the form has to be filled; a form marked as done can be opened without the central
        // data.
        try {
            tb::SentralFil::les(tb::Paths::sentralFile(context.caseFolder), SI);
        } catch (const tb::ESentralFil &e) {
            FSentralFeil = QString::fromUtf8(e.what());
        }
    }
}

TTUN_frmDocumentPdf::~TTUN_frmDocumentPdf() = default;

void TTUN_frmDocumentPdf::byggSkjerm()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(12);

    auto *venstre = new QVBoxLayout;
    // dokumentBoks also sets btnOpne, so this call must come before the button is connected below.
    const auto a = tb::docpage::dokumentBoks(this, btnOpne);
    Status = a.status;
    cbFerdig = a.ferdig;
    btnTilbakestill = tb::docpage::tilbakestillDokumentKnapp(a.boks);
    a.layout->addWidget(btnTilbakestill);
    venstre->addWidget(a.boks);
    venstre->addStretch(1);
    root->addLayout(venstre, 1);

    WebBrowser1 = tb::docpage::hjelpVisning(this);
    root->addWidget(WebBrowser1, 2);

    connect(btnOpne, &QPushButton::clicked, this, [this] { tb::guarded([this] { btnOpneClick(); }); });
    connect(btnTilbakestill, &QPushButton::clicked, this, [this] { tb::guarded([this] { btnTilbakestillClick(); }); });
}

void TTUN_frmDocumentPdf::ferdigEndret(bool ferdig)
{
    if (FOppdaterer)
        return;
    tb::docpage::merkFerdig(*this, AktivtTunbytte ? &AktivtTunbytte->DokFerdig : nullptr, FKnappValgt, FKnappCaption,
                            ferdig);
}

// Each step that fails closes the progress window before its message and ends the method, so the
// status line and the log line are reached only after the steps before them went through.
void TTUN_frmDocumentPdf::btnOpneClick()
{
    TTUN_frmKopiereData progress(this);
    progress.show();
    progress.Vis(QStringLiteral("Åpner pdf-dokument"));
    const QString arbeidsfil = FArbeidsfil.Arbeidsfil();
    if (!FArbeidsfil.ArbeidsfilFinnes()) {
        progress.Vis(QStringLiteral("Kopiere dokument"));
        const bool bokmaal = tb::docpage::bokmaal(FContext);
        QString feil = FArbeidsfil.OpprettArbeidsfil(bokmaal);
        // Creating the copy can report no error and still leave no file. MalKilde is then asked
        // for the template's path, and its own error text, if there is one, takes the place of the
        // general message.
        if (feil.isEmpty() && !FArbeidsfil.ArbeidsfilFinnes()) {
            // No template: say which file is missing, open and log nothing.
            const QString mal = FArbeidsfil.MalKilde(bokmaal, feil);
            if (feil.isEmpty())
                feil = QStringLiteral("Finner ikke fil:\r\n") + QDir::toNativeSeparators(mal);
        }
        if (!feil.isEmpty()) {
            progress.close();
            tb::msg::info(feil, this);
            return;
        }
    }
    // A document marked as done is opened as it stands; filling it again would overwrite mapped
    // fields that the user has corrected by hand.
    if (!cbFerdig->isChecked()) {
        if (!FSentralFeil.isEmpty()) {
            progress.close();
            tb::msg::error(FSentralFeil, this);
            return;
        }
        progress.Vis(QStringLiteral("Overfører sentrale data"));
        const QString feil = ImporterSentraleData(
            SI, tb::Paths::in(tb::Paths::programDocuments(), tb::Paths::PdfFieldMapFile), arbeidsfil);
        if (!feil.isEmpty()) {
            progress.close();
            tb::msg::info(feil, this);
            return;
        }
    }
    progress.Vis(QStringLiteral("Åpner dokument"));
    tb::ShellService::instance().openFile(arbeidsfil);
    progress.close();
    Status->setText(tb::docpage::aapnetSist());
    LoggFoerFil(tb::Paths::logFile(FContext.caseFolder), QStringLiteral("Åpnet dokument ") + FKnappCaption);
}

void TTUN_frmDocumentPdf::btnTilbakestillClick()
{
    tb::docpage::tilbakestill(FArbeidsfil, Status,
                              QStringLiteral("Vil du tilbakestille dokumentet til den orginale malen?"),
                              QStringLiteral("Dokumentet er tilbakestilt"), this);
}
