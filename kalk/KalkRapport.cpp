/*
 * Turns a calculation's controls into a Word document that is printed, previewed or exported.
 * lagRapport copies the template, opens the copy, lets one of two fillers write the controls into
 * it and then finishes as the job asks. Both fillers read a control's Tag as its print layout and
 * skip controls without a matching bookmark. Two local guard objects close the document and delete
 * the working copy when a step throws, so the order in which they are declared matters.
 */
#include "KalkRapport.h"

#include "FileSystem.h"
#include "MessageService.h"
#include "NumberEdit.h"
#include "Paths.h"
#include "Skjemafelter1013.h"
#include "FilOperasjoner.h"
#include "WordAapning.h"
#include "WordInterface.h"
#include "KopiereDataDialog.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <memory>

namespace tb::kalk {

QString HoyrejusterTekst(const QString &text, int n)
{
    // With n = 3, "12345" gives "345" and "0" gives three blanks. This test comes first, so "0"
    // with n = 1 stays "0".
    if (text.size() >= n)
        return text.right(n);
    const QString t = text == QLatin1String("0") ? QStringLiteral(" ") : text;
    return QString(n - t.size(), QLatin1Char(' ')) + t;
}

QString TilpassLengde(const QString &text, int n)
{
    if (n <= 0)
        return text;
    if (text.size() > n)
        return text.left(n);
    return text + QString(n - text.size(), QLatin1Char(' '));
}

namespace {

void steg(KopiereDataDialog *fremdrift)
{
    if (fremdrift)
        fremdrift->ProgresjonNeste();
}

// A number edit's text, as printed. The arrow that points to where an
// offset moved the amount is for the screen; the page shows the amount.
QString tallTekst(const Kontroll &k)
{
    const QString t = k.Text().trimmed();
    if (t != QLatin1String("<--") && t != QLatin1String("-->"))
        return k.Text();
    // The same rule for zero as Kontroll::Vis, but without the padding to MaxLength; the callers
    // align the text themselves.
    return k.Verdi() == 0 && !k.VisNull ? QString() : tb::formatNumberText(k.Verdi(), k.Desimaler, k.VisTusenskille);
}

// Text fields of the cost-price form that hold an amount the case data
// hands over as typed ("1700000"): printed as every amount of the report,
// with thousands separators.
QString tekstfeltTekst(const Kontroll &k)
{
    static const QStringList belop = {QStringLiteral("FaktiskVederlag")};
    if (!belop.contains(k.name()))
        return k.Text();
    QString t = k.Text().trimmed();
    // Both the plain blank and U+00A0 are removed, so "1 700 000" is read as 1700000. A text that
    // is still no whole number is printed as it stands.
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok ? tb::formatNumberText(static_cast<long double>(v), 0, true) : k.Text();
}

} // namespace

void FyllBokmerker(const KontrollRegister &kontroller, MyWordInterface &word, KopiereDataDialog *fremdrift)
{
    const auto &all = kontroller.all();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Kontroll &k = **it;
        if (k.type() == Kontrolltype::SpeedButton || k.type() == Kontrolltype::GroupBox)
            continue;
        // A Tag of 0 or below keeps a control out of the report.
        if (k.Tag <= 0 || !word.FinnBokmerke(k.name()))
            continue;
        // Tag 1 means left-aligned, 2 means right-aligned in 10 characters, and a higher value is
        // itself the width, so Tag 8 right-aligns in 8.
        const int bredde = k.Tag == 2 ? 10 : k.Tag;
        steg(fremdrift);
        QString tekst;
        switch (k.type()) {
        case Kontrolltype::Edit:
        case Kontrolltype::NumberEdit: {
            const QString t = k.type() == Kontrolltype::NumberEdit ? tallTekst(k) : k.Text();
            tekst = k.Tag == 1 ? TilpassLengde(t, k.MaxLength) : HoyrejusterTekst(t, bredde);
            break;
        }
        case Kontrolltype::MaskEdit: {
            // An empty mask edit holds only its literals (" .  ."): nothing to print.
            const QString t = k.Text();
            if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                break;
            tekst = k.Tag == 1 ? TilpassLengde(t, k.MaxLength) : HoyrejusterTekst(t, bredde);
            break;
        }
        case Kontrolltype::Label:
        case Kontrolltype::NumberLabel:
            tekst = k.Tag == 1 ? k.Caption() : HoyrejusterTekst(k.Caption(), bredde);
            break;
        case Kontrolltype::Memo:
            // Word ends a paragraph with a carriage return, so each memo line becomes its own
            // paragraph.
            tekst = k.Lines.join(QLatin1Char('\r'));
            break;
        case Kontrolltype::RadioGroup:
        case Kontrolltype::ComboBox:
        case Kontrolltype::CxComboBox:
            tekst = k.ChosenItem();
            break;
        case Kontrolltype::CheckBox:
        case Kontrolltype::CxCheckBox:
        case Kontrolltype::RadioButton:
            tekst = k.Checked() ? QStringLiteral("Ja") : QStringLiteral("Nei");
            break;
        // Panels, buttons and list boxes end here with an empty text, which is still written to
        // their bookmark.
        default:
            break;
        }
        word.SettTekstDokument(k.name(), tekst, BokmerkeKommentar, QString());
    }
}

void FyllSkjemafelter(const KontrollRegister &kontroller, MyWordInterface &word, KopiereDataDialog *fremdrift)
{
    const auto &map = Dictionary1013();
    const auto &all = kontroller.all();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Kontroll &k = **it;
        if (k.type() == Kontrolltype::SpeedButton || k.type() == Kontrolltype::GroupBox ||
            k.type() == Kontrolltype::MaskEdit)
            continue;
        // Tag works as in FyllBokmerker, except that 2 stands for 11 characters here.
        const int bredde = k.Tag == 2 ? 11 : k.Tag;
        const auto felt = map.constFind(k.name());
        // The map gives the form field for a control name. The end test must come first, since
        // felt is dereferenced in the last one.
        if (felt == map.constEnd() || k.Tag <= 0 || !word.FinnBokmerke(*felt))
            continue;
        steg(fremdrift);
        QString tekst;
        switch (k.type()) {
        case Kontrolltype::CheckBox:
        case Kontrolltype::CxCheckBox:
        case Kontrolltype::RadioButton:
            // A tick box takes a state and no text, so the text handling below is passed over.
            word.SettKryssSkjema(*felt, k.Checked());
            continue;
        case Kontrolltype::Edit:
        case Kontrolltype::NumberEdit: {
            const QString t = k.type() == Kontrolltype::NumberEdit ? tallTekst(k) : tekstfeltTekst(k);
            tekst = k.Tag == 1 ? t : HoyrejusterTekst(t, bredde);
            break;
        }
        case Kontrolltype::Label:
        case Kontrolltype::NumberLabel:
            tekst = k.Tag == 1 ? k.Caption() : HoyrejusterTekst(k.Caption(), bredde);
            break;
        case Kontrolltype::Memo:
            // The lines become one running text, cut at MaxLength when the memo has one.
            tekst = k.Lines.join(QLatin1Char(' '));
            if (k.MaxLength > 0 && tekst.size() > k.MaxLength)
                tekst.truncate(k.MaxLength);
            break;
        // Radio groups and combo boxes are among the types that give no text here, so their fields
        // are left alone.
        default:
            break;
        }
        // A blank text leaves the template's own content in the field, whereas FyllBokmerker
        // writes empty texts too.
        if (!tekst.trimmed().isEmpty())
            word.SettTekstSkjema(*felt, tekst);
    }
}

QString nyArbeidskopi(const QString &folder)
{
    for (int k = 1; k < 100000; ++k) {
        const QString path =
            tb::fs::join(folder, Paths::ReportCopyPrefix + QString::number(k) + Paths::ReportTemplateExtension);
        if (tb::fs::exists(path))
            continue;
        QFile f(path);
        // NewOnly makes the open fail if another process created the name after the test above.
        // The file then exists and the next number is tried; if it does not exist, the folder
        // itself is the obstacle.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFile::exists(path))
            break; // the folder refuses new files
    }
    return QString();
}

QString lagRapport(const RapportJobb &jobb, const std::function<MyWordInterface &()> &wordGetter, QWidget *eier,
                   bool *ok)
{
    // Only a failure to make the working copy's folder or file sets this to false. An exception
    // from a later step reaches the caller with *ok still true.
    if (ok)
        *ok = true;
    auto fremdrift = std::make_unique<KopiereDataDialog>(eier);
    fremdrift->show();
    fremdrift->Vis(QStringLiteral("Starter Word"));
    // Fetched only after the progress window is up, so the user sees a text while Word starts.
    MyWordInterface &word = wordGetter();
    fremdrift->Vis(QStringLiteral("Kopierer dokument"));

    QString kopi;
    if (jobb.handling == RapportHandling::Eksport) {
        kopi = jobb.eksportFil;
    } else {
        if (!tb::fs::mkpath(jobb.tempKatalog) || (kopi = nyArbeidskopi(jobb.tempKatalog)).isEmpty()) {
            fremdrift->close();
            fremdrift.reset();
            MessageService::instance().show(QApplication::applicationName(),
                                            QStringLiteral("Kunne ikke opprette denne katalogen:\r\n") +
                                                jobb.tempKatalog,
                                            MessageService::Icon::Information, eier);
            if (ok)
                *ok = false;
            return QString();
        }
    }
    // A missing template leaves the copy out; opening it then fails in Word.
    if (!FileCopy(jobb.mal, kopi) && jobb.handling != RapportHandling::Eksport)
        tb::fs::removeFile(kopi);

    // Declared before glem and therefore destroyed after it: the document is closed first and its
    // file removed afterwards, as Windows refuses to delete a file that Word holds open. An empty
    // name removes nothing, which keeps an exported file in place.
    struct Rydd {
        QString fil;
        ~Rydd()
        {
            if (!fil.isEmpty())
                tb::fs::removeFile(fil);
        }
    } rydd;
    // Print deletes its copy; preview hands it over once Word shows it.
    if (jobb.handling != RapportHandling::Eksport)
        rydd.fil = kopi;

    fremdrift->Vis(QStringLiteral("\u00c5pner dokument"));
    word.OpenDoc(kopi, QString());
    // A step that fails leaves the document closed, so the next report
    // does not find its working copy still open.
    struct Glem {
        MyWordInterface &word;
        bool aapen = true;
        ~Glem()
        {
            if (!aapen)
                return;
            try {
                word.CloseDoc(false);
            } catch (...) {}
        }
    } glem{word};
    fremdrift->Vis(QStringLiteral("Overf\u00f8rer verdier"));
    fremdrift->SetProgresjonTekst(QStringLiteral("Overf\u00f8rer verdier (%d av %d)"));
    // The total is the number of bookmarks in the document, while the fillers step once for each
    // control they match, so the count can end below it.
    fremdrift->SetProgresjonMax(int(word.HentAlleBokmerker(false).size()));
    // Calculation 6 is the cost-price statement, whose template has form fields.
    if (jobb.tag == 6)
        FyllSkjemafelter(*jobb.kontroller, word, fremdrift.get());
    else
        FyllBokmerker(*jobb.kontroller, word, fremdrift.get());
    word.FjernAlleKommentarer();
    if (jobb.slettSide3)
        word.DeletePage(3);

    QString aapen;
    switch (jobb.handling) {
    case RapportHandling::Skriv:
        fremdrift->Vis(QStringLiteral("Skriver ut dokument"));
        word.PrintDoc(jobb.skriver, jobb.kopier, jobb.sorter, jobb.tilFil, jobb.fraSide, jobb.tilSide);
        fremdrift->Vis(QStringLiteral("Lukker og lagrer dokument"));
        // Cleared before the call, so a CloseDoc that throws is not followed by a second attempt
        // from the guard.
        glem.aapen = false;
        word.CloseDoc(true);
        break;
    case RapportHandling::Forhandsvis:
        // Until both calls have succeeded the guards stay armed, and a failure closes the document
        // and deletes the copy. After that the file belongs to the caller, who gets its path as
        // the return value.
        WordAapning::visFremme(word);
        word.SaveDoc();
        glem.aapen = false;
        aapen = kopi;
        rydd.fil.clear();
        break;
    case RapportHandling::Eksport:
        fremdrift->Vis(QStringLiteral("Lukker og lagrer dokument"));
        glem.aapen = false;
        word.CloseDoc(true);
        break;
    }
    fremdrift->close();
    return aapen;
}

} // namespace tb::kalk
