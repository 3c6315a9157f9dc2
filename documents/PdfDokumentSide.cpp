#include "PdfDokumentSide.h"

#include "DocumentPageParts.h"
#include "Eierandeler.h"
#include "FieldEngine.h"
#include "FileSystem.h"
#include "MessageService.h"
#include "Paths.h"
#include "PdfForm.h"
#include "ReferenceTables.h"
#include "Rettigheter.h"
#include "SentralData.h"
#include "SentralFil.h"
#include "ShellService.h"
#include "TextFile.h"
#include "TunbytteApplication.h"
#include "Konvertering.h"
#include "KopiereDataDialog.h"
#include "TunbytteVindu.h"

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
            inne = t.mid(1, t.size() - 2).trimmed().compare(seksjon, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inne && !t.isEmpty() && !t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('=')))
            ut << t;
    }
    return ut;
}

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

bool sann(const QString &s)
{
    return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// The part n of a property record, trimmed.
QString del(const QString &eiendom, int n)
{
    return ItemPart(eiendom, n, u',').trimmed();
}

// The property rows of the case, in list order (up to the first gap).
QStringList eiendommer(const tb::KeyValueList &SI)
{
    QStringList ut;
    for (int i = 0;; ++i) {
        const QString key = tb::SentralData::listKey(QLatin1Char('3'), i);
        if (!SI.contains(key))
            break;
        ut << SI.value(key);
    }
    return ut;
}

QString fylke(const QString &eiendom)
{
    const QString knr = del(eiendom, 9);
    if (knr.size() == 4 && knr.at(0).isDigit() && knr.at(1).isDigit())
        return FylkeNavn(knr.left(2).toInt());
    const QString postnr = del(eiendom, 7);
    return postnr.isEmpty() ? QString() : HentFylke(postnr);
}

// "Name, birth number ..., ideal share ..." with the parts the case holds.
QString person(const QString &navn, const QString &fnr, const QString &andel, bool bokmaal)
{
    QStringList deler;
    if (!navn.trimmed().isEmpty())
        deler << navn.trimmed();
    if (deler.isEmpty())
        return QString();
    if (!fnr.trimmed().isEmpty())
        deler << QStringLiteral("f\u00f8dselsnummer ") + tb::identityNumberForDisplay(fnr.trimmed());
    if (!andel.trimmed().isEmpty())
        deler << (bokmaal ? QStringLiteral("ideell andel ") : QStringLiteral("ideell part ")) + andel.trimmed();
    return deler.join(QStringLiteral(", "));
}

// An owner's share as a form field holds it: never one share that a
// property's own share contradicts.
QString andel(const tb::KeyValueList &SI, const char *key, bool alene, bool bokmaal)
{
    return Eierandeler::Kort(SI.value(QLatin1String(key)), eiendommer(SI), alene, !bokmaal);
}

bool giftEllerPartner(const QString &status)
{
    const QString s = tb::normalizedSivilstatus(status);
    return s == QLatin1String("Gift") || s == QLatin1String("Registrert partner");
}

// The buyer's second person takes over with the buyer: a sibling or a
// cohabitant always, a spouse or partner when marked as co-owner (as the
// buyer page counts the buyers).
bool kjoperHarMedeier(const tb::KeyValueList &SI)
{
    const QString s = tb::normalizedSivilstatus(SI.value(QStringLiteral("204")));
    if (s == QStringLiteral("S\u00f8sken") || s == QLatin1String("Samboer"))
        return true;
    return giftEllerPartner(s) && sann(SI.value(QStringLiteral("216")));
}

} // namespace

// ---------------------------------------------------------------------------
// Filling the form

QString PdfDokumentSide::GetSI(const tb::KeyValueList &SI, const QString &aBookmark, bool bokmaal)
{
    auto V = [&SI](const QString &k) { return FieldEngine::Utskrift(SI.value(k)); };
    auto kode = [&aBookmark](const char *k) { return aBookmark.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    auto navn = [&V](const char *fornavn, const char *etternavn) {
        return (V(QLatin1String(fornavn)).trimmed() + QLatin1Char(' ') + V(QLatin1String(etternavn)).trimmed())
            .trimmed();
    };

    // The seller's own marital status, whoever sells.
    if (kode("SELGER.GIFT"))
        return giftEllerPartner(SI.value(QStringLiteral("104"))) ? QStringLiteral("True") : QStringLiteral("False");
    // The spouse or partner who sells together with the seller.
    if (kode("SELGER.MEDEIER")) {
        if (!giftEllerPartner(SI.value(QStringLiteral("104"))) || !sann(SI.value(QStringLiteral("119"))))
            return QString();
        return person(navn("111", "110"), SI.value(QStringLiteral("112")), andel(SI, "118", false, bokmaal), bokmaal);
    }
    if (kode("KJOPER.MEDEIER")) {
        if (!kjoperHarMedeier(SI))
            return QString();
        return person(navn("211", "210"), SI.value(QStringLiteral("212")), andel(SI, "218", false, bokmaal), bokmaal);
    }
    // Everyone who owns after the transfer, one a line: the buyer and the
    // co-owner.
    if (kode("KJOPERE")) {
        const bool medeier = kjoperHarMedeier(SI);
        QStringList p{
            person(navn("202", "201"), SI.value(QStringLiteral("203")), andel(SI, "217", !medeier, bokmaal), bokmaal)};
        if (medeier)
            p << person(navn("211", "210"), SI.value(QStringLiteral("212")), andel(SI, "218", false, bokmaal), bokmaal);
        p.removeAll(QString());
        return p.join(QLatin1Char('\n'));
    }
    // The seller's and the buyer's own shares.
    if (kode("SELGER.ANDEL"))
        return andel(SI, "117",
                     !(giftEllerPartner(SI.value(QStringLiteral("104"))) && sann(SI.value(QStringLiteral("119")))),
                     bokmaal);
    if (kode("KJOPER.ANDEL"))
        return andel(SI, "217", !kjoperHarMedeier(SI), bokmaal);
    if (kode("SELGER.POSTSTED")) {
        const QString postnr = V(QStringLiteral("122")).trimmed();
        QString sted = V(QStringLiteral("123")).trimmed();
        if (sted.isEmpty() && !postnr.isEmpty())
            sted = HentPoststed(postnr);
        return (postnr + QLatin1Char(' ') + sted).trimmed();
    }
    // "Kjoper" unless the seller pays (a missing choice means the buyer).
    if (kode("BETALER"))
        return V(QStringLiteral("356")) == QLatin1String("Selger") ? QStringLiteral("Selger")
                                                                   : QStringLiteral("Kjoper");
    if (kode("SKATTEKONTOR")) {
        QStringList kontor;
        for (const QString &e : eiendommer(SI)) {
            QString navnKontor;
            const QString kodeKontor = del(e, 13);
            if (!kodeKontor.isEmpty()) {
                try {
                    navnKontor = HentSkatteFogdNavn(kodeKontor);
                } catch (const std::exception &) {
                    navnKontor.clear();
                }
            }
            if (navnKontor.isEmpty())
                navnKontor = del(e, 14);
            if (!navnKontor.isEmpty() && !kontor.contains(navnKontor))
                kontor << navnKontor;
        }
        return kontor.join(QStringLiteral(", "));
    }
    if (kode("EIENDOMMER")) {
        QStringList linjer;
        for (const QString &e : eiendommer(SI)) {
            QStringList deler;
            if (!del(e, 0).isEmpty())
                deler << del(e, 0);
            const QString kommune = (del(e, 9) + QLatin1Char(' ') + del(e, 10)).trimmed();
            if (!kommune.isEmpty())
                deler << kommune;
            QStringList nr;
            const std::pair<const char *, int> numre[] = {{"gnr. ", 1}, {"bnr. ", 2}, {"fnr. ", 3}, {"snr. ", 4}};
            for (const auto &[tittel, n] : numre)
                if (!del(e, n).isEmpty())
                    nr << QLatin1String(tittel) + del(e, n);
            if (!nr.isEmpty())
                deler << nr.join(QLatin1Char(' '));
            if (!del(e, 5).isEmpty())
                deler << (bokmaal ? QStringLiteral("ideell andel ") : QStringLiteral("ideell part ")) + del(e, 5);
            const QString f = fylke(e);
            if (!f.isEmpty() && f != QLatin1String("Ukjent"))
                deler << f;
            if (!deler.isEmpty())
                linjer << deler.join(QStringLiteral(", "));
        }
        return linjer.join(QLatin1Char('\n'));
    }

    // The rights reserved, each block with its own holders (one a line) and
    // its own right: the seller's (with the spouse when married), then
    // another holder's.
    const bool andre = kode("KAARHAVERE2") || kode("KAARRETT2");
    if (kode("KAARHAVERE") || kode("KAARRETT") || andre || kode("KAARRETT.TIDSBEGRENSET")) {
        const Rettigheter rettigheter(SI, !bokmaal);
        if (kode("KAARRETT.TIDSBEGRENSET"))
            return rettigheter.liste().isEmpty() ? QString() : QStringLiteral("True");
        const qsizetype i = andre ? 1 : 0;
        if (i >= rettigheter.liste().size())
            return QString();
        const Rettigheter::Rett &r = rettigheter.liste().at(i);
        return kode("KAARHAVERE") || kode("KAARHAVERE2") ? r.havere.join(QLatin1Char('\n')) : rettigheter.Erklaring(r);
    }
    if (aBookmark.size() == 5)
        return V(aBookmark.mid(2, 3));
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
        if (!heltall(aBookmark.mid(6, 3), &n))
            return QString();
        return ItemPart(V(QStringLiteral("300")), n, u',');
    }
    const QString eiendom = V(QStringLiteral("300"));
    if (aBookmark.compare(QLatin1String("EIENDOM.FYLKE"), Qt::CaseInsensitive) == 0)
        return HentFylke(ItemPart(eiendom, 7, u','));
    if (aBookmark.compare(QLatin1String("EIENDOM.INFO"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("%1, %2-%3-%4-%5-%6")
            .arg(ItemPart(eiendom, 0, u','), ItemPart(eiendom, 9, u','), ItemPart(eiendom, 1, u','),
                 ItemPart(eiendom, 2, u','), ItemPart(eiendom, 3, u','), ItemPart(eiendom, 4, u','));
    if (aBookmark.compare(QLatin1String("SELGER.ADRESSE"), Qt::CaseInsensitive) == 0) {
        // The postal place the seller page looks up from the postcode, where
        // the case has not stored it.
        QString sted = V(QStringLiteral("123"));
        if (sted.trimmed().isEmpty() && !V(QStringLiteral("122")).trimmed().isEmpty())
            sted = HentPoststed(V(QStringLiteral("122")).trimmed());
        return QStringLiteral("%1, %2 %3").arg(V(QStringLiteral("121")), V(QStringLiteral("122")), sted);
    }
    return QString();
}

QString PdfDokumentSide::ImporterSentraleData(const tb::KeyValueList &SI, const QString &fieldMap,
                                                  const QString &pdfPath, bool bokmaal)
{
    // 1. and 2. The fields with their texts (kept apart from the names: a
    // name may hold a "=").
    PdfForm form;
    const QString feil = form.load(pdfPath);
    if (!feil.isEmpty())
        return feil;
    QStringList verdier;
    for (const PdfForm::Field &f : form.fields())
        verdier << f.text;

    // 3. The mapped fields take the central data (the first field of the name).
    QString navn = tb::fs::fileName(pdfPath);
    const qsizetype dot = navn.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        navn.truncate(dot);
    for (const QString &linje : iniSeksjon(fieldMap, navn)) {
        const QString t = GetSI(SI, tb::KeyValueList::valueOf(linje).trimmed(), bokmaal);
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
    // The form's font has no non-breaking space: amounts take a plain one.
    for (int i = 0; i < form.fields().size(); ++i)
        form.write(i, QString(verdier.at(i)).replace(QChar(0x00A0), QLatin1Char(' ')));
    return form.save(pdfPath);
}

// ---------------------------------------------------------------------------
// The page

PdfDokumentSide::PdfDokumentSide(const CaseContext &context)
    : DokumentSide(context)
{
    setObjectName(QStringLiteral("TTUN_frmDocumentPdf"));
    byggSkjerm();

    // Status line, done box and help page.
    visStart();

    // The central data; a file that is not read is named when the form
    // is to be filled.
    if (!context.caseFolder.isEmpty()) {
        try {
            tb::SentralFil::les(tb::Paths::sentralFile(context.caseFolder), SI);
        } catch (const tb::ESentralFil &e) {
            FSentralFeil = QString::fromUtf8(e.what());
        }
    }
}

PdfDokumentSide::~PdfDokumentSide() = default;

void PdfDokumentSide::byggSkjerm()
{
    auto *root = lagSideRad();

    auto *venstre = new QVBoxLayout;
    const auto a = lagArbeidsBoks();
    leggTilTilbakestill(a);
    venstre->addWidget(a.boks);
    venstre->addStretch(1);
    root->addLayout(venstre, 1);

    WebBrowser1 = tb::docpage::hjelpVisning(this);
    root->addWidget(WebBrowser1, 2);

    connect(btnOpne, &QPushButton::clicked, this, [this] { tb::guarded([this] { btnOpneClick(); }); });
    connect(btnTilbakestill, &QPushButton::clicked, this, [this] { tb::guarded([this] { btnTilbakestillClick(); }); });
}

void PdfDokumentSide::btnOpneClick()
{
    KopiereDataDialog progress(this);
    progress.show();
    progress.Vis(QStringLiteral("Åpner pdf-dokument"));
    const QString arbeidsfil = FVersjoner.Arbeidsfil();
    if (!FVersjoner.ArbeidsfilFinnes()) {
        progress.Vis(QStringLiteral("Kopiere dokument"));
        const bool bokmaal = tb::docpage::bokmaal(FContext);
        QString feil = FVersjoner.OpprettArbeidsfil(bokmaal);
        if (feil.isEmpty() && !FVersjoner.ArbeidsfilFinnes()) {
            // No template: say which file is missing, open and log nothing.
            const QString mal = FVersjoner.MalKilde(bokmaal, feil);
            if (feil.isEmpty())
                feil = QStringLiteral("Finner ikke fil:\r\n") + QDir::toNativeSeparators(mal);
        }
        if (!feil.isEmpty()) {
            progress.close();
            tb::msg::info(feil, this);
            return;
        }
    }
    if (!cbFerdig->isChecked()) {
        if (!FSentralFeil.isEmpty()) {
            progress.close();
            tb::msg::error(FSentralFeil, this);
            return;
        }
        progress.Vis(QStringLiteral("Overfører sentrale data"));
        const QString feil = ImporterSentraleData(
            SI, tb::Paths::in(tb::Paths::programDocuments(), tb::Paths::PdfFieldMapFile), arbeidsfil,
            tb::docpage::bokmaal(FContext));
        if (!feil.isEmpty()) {
            progress.close();
            tb::msg::info(feil, this);
            return;
        }
    }
    progress.Vis(QStringLiteral("Åpner dokument"));
    tb::ShellService &shell = tb::ShellService::instance();
    const bool apnet = shell.openFile(arbeidsfil);
    progress.close();
    if (!apnet) {
        // The filled copy is kept; only the hand-over to the PDF program failed.
        tb::msg::error(QStringLiteral("Dokumentet er fylt ut og lagret, men kunne ikke åpnes:\r\n") +
                           QDir::toNativeSeparators(arbeidsfil) +
                           (shell.lastError().isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + shell.lastError()),
                       this);
        return;
    }
    visAapnet();
}
