// The PDF form page and its form layer over the shipped forms and the demo
// case: fields filled from the central data and read back, check boxes on
// their own on-state, unmapped fields unchanged, bad files refused with the
// file left as it was; the page's copy, opening, done mark and log lines;
// the supplementary document page.
#include "PdfDokumentSide.h"
#include "TilleggDokumentSide.h"

#include "EngineConfig.h"
#include "Grab.h"
#include "KeyValueList.h"
#include "Nordgarden_fixture.h"
#include "PdfForm.h"
#include "ProgramDataTest.h"
#include "SentralFil.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "FilOperasjoner.h"
#include "gui_main.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

// Has to stand before the first qpdf header, which reads it on inclusion. Level 4 leaves qpdf's
// old PointerHolder class out, so shared pointers are std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

// The program folder staged by the build. Tests only copy from it, so one that deletes or
// overwrites a template harms its own copy under prog and no later test.
const QString kProgramdir = QStringLiteral(TB_BINARY_DIR "/programdir");

// Fixture that gives each test its own program folder and a case folder holding the demo data. The
// static functions of the page are tested with si, the page itself through the files in caseDir,
// so both hold the same lines.
class PdfPage : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        // An ASSERT here ends SetUp, and gtest then skips the test body, so an unbuilt folder
        // gives this one message instead of a row of unrelated failures.
        ASSERT_TRUE(QFileInfo(kProgramdir + "/Dokumenter/Maler/PDF1.pdf").isFile()) << "build the programdir target";
        KopierKatalog(kProgramdir + "/Dokumenter", prog + "/Dokumenter");
        KopierKatalog(kProgramdir + "/TABELLER", prog + "/TABELLER");
        KopierKatalog(kProgramdir + "/HJELP", prog + "/HJELP");
        // The case becomes the current one through SetCurrTunbytteDir below; its files are written
        // first. Logg.txt starts empty, so a test can take an empty caseLog() to mean that nothing
        // was logged.
        caseDir = data + "/DATA/TUNBYTTER/Tunbytte0001";
        QDir().mkpath(caseDir + "/Dokumenter");
        tb::TextFile::writeLines(caseDir + "/Sentral.txt", tb::test::nordgardenSentral());
        tb::TextFile::writeLines(caseDir + "/Logg.txt", {});
        konst->SetCurrTunbytteDir(caseDir);
        AktivtTunbytte->TunbytteAttributter.setValue("Navn", "Åse Nordgarden");
        si.setLines(tb::test::nordgardenSentral());
    }
    // The constructor is given only the active context, so the document must be set in the global
    // AktivtDokument before the page is made. A second call redirects that same global state.
    std::unique_ptr<PdfDokumentSide> page(const QString &id, const QString &caption)
    {
        AktivtDokument->FDokument = caseDir + "/Dokumenter/" + id + ".pdf";
        AktivtDokument->FKnappValgt = id;
        AktivtDokument->KnappCaption = caption;
        return std::make_unique<PdfDokumentSide>(CaseContext::active());
    }
    QStringList caseLog() const { return tb::TextFile::readLines(caseDir + "/Logg.txt"); }
    QString logText(int i) const { return caseLog().value(i).section(", ", 2); }
    QString copy(const QString &form)
    {
        const QString to = caseDir + "/Dokumenter/" + form;
        // QFile::copy refuses to overwrite, so an earlier working file must go first. The copy
        // takes over the template's permissions, which may be read-only, hence the owner's write
        // right set afterwards.
        QFile::remove(to);
        QFile::copy(prog + "/Dokumenter/Maler/" + form, to);
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
    // Reads the form back through PdfForm as name=kind:text, so a ticked check box Gift becomes
    // "Gift=1:True" and value("Gift") gives "1:True". Text with a line break stays one entry.
    static tb::KeyValueList values(const QString &pdf)
    {
        PdfForm f;
        EXPECT_EQ(f.load(pdf), "");
        tb::KeyValueList l;
        for (const PdfForm::Field &x : f.fields())
            l.lines() << x.name + "=" + QString::number(x.kind) + ":" + x.text;
        return l;
    }
    // What qpdf itself reads of field name: value, look, default value, flags.
    static QString objekt(const QString &pdf, const QString &name)
    {
        // A reader independent of PdfForm: a mistake made alike in the form layer's writing and
        // reading would not show in values(), but it shows here.
        const QJsonDocument json =
            QJsonDocument::fromJson(tb::test::runProgram("qpdf", {"--json=2", "--json-key=acroform", pdf}).toUtf8());
        // Strings come as "u:text".
        auto tekst = [](const QJsonValue &v) {
            // "u:Drift" becomes "Drift", while a PDF name such as "/Ja" has no such prefix and
            // passes unchanged. A JSON null becomes an empty string.
            const QString t = v.toVariant().toString();
            return t.startsWith("u:") ? t.mid(2) : t;
        };
        for (const QJsonValue &v : json["acroform"]["fields"].toArray()) {
            const QJsonObject f = v.toObject();
            // The match is on the full dotted name, but T shows the field's own part of it. Giving
            // all five texts to one arg() call replaces them in a single pass, so a "%1" inside a
            // value is left alone.
            if (f["fullname"].toString() == name)
                return QStringLiteral("V=%1 AS=%2 DV=%3 Ff=%4 T=%5")
                    .arg(tekst(f["value"]), f["annotation"]["appearancestate"].toString(), tekst(f["defaultvalue"]),
                         QString::number(f["fieldflags"].toInt()), f["partialname"].toString());
        }
        // An unknown name gives an empty string, not a failure; an expectation that spells out the
        // whole line therefore also proves that the field exists.
        return QString();
    }

    QString caseDir;
    tb::KeyValueList si;
    tb::test::RecordingShellService shell;
};

// Looks codes up directly, without a PDF. The two leading letters do not matter (XX102 reads key
// 102), and a suffix picks a part of a comma-separated value counted from 0: SI300_00 is the name,
// SI300_02 the third part. A suffix that is no number gives an empty text. The named codes are
// accepted in upper, lower and mixed case.
TEST_F(PdfPage, GetSICodes)
{
    struct {
        const char *code;
        const char *text;
    } rader[] = {
        {"SI101", "Nordgarden"},
        {"XX102", "Åse"},
        {"SI1101", "Åse Nordgarden"},
        {"SI1201", "Kåre Bø"},
        {"SI1301", ""},
        {"SI358", "5. mars 2025"}, // the stored long form as Norwegian writes it
        {"SI114", ""},             // an empty date kept as its mask prints nothing
        {"SI300_00", "Nordgarden"},
        {"SI300_02", "3"},
        {"SI300-10", "Nord-Fron"},
        {"SI300_x", ""},
        {"SI300_", ""},
        {"eiendom.fylke", "Innlandet"},
        {"EIENDOM.INFO", "Nordgarden, 3436-12-3--"},
        // The postal place looked up from the postcode where the case lacks it.
        {"Selger.Adresse", "Nordgardsvegen 5, 2640 VINSTRA"},
        {"SELGER.POSTSTED", "2640 VINSTRA"},
        {"SELGER.GIFT", "True"},
        // A share that is no fraction of the whole, and properties of
        // different shares: what it is of each property's share.
        {"SELGER.MEDEIER", "Øystein Nordgarden, fødselsnummer 02026954321, ideell andel 50 av andelen i hver eiendom"},
        {"SELGER.ANDEL", ""},
        {"KJOPER.ANDEL", ""},
        {"BETALER", "Kjoper"},
        {"SKATTEKONTOR", "Skatteetaten, Innlandet"},
        {"EIENDOMMER", "Nordgarden, 3436 Nord-Fron, gnr. 12 bnr. 3, ideell andel 1/2, Innlandet\n"
                       "Bakkeli, 3436 Nord-Fron, gnr. 12 bnr. 7 fnr. 1, Innlandet"},
        {"KAARHAVERE", "Åse Nordgarden, fødselsnummer 01017012345\nØystein Nordgarden, fødselsnummer 02026954321"},
        {"KAARHAVERE2", ""}, // the other holder has no right in this case
        {"KAARRETT.TIDSBEGRENSET", "True"},
        {"ANNET", ""},
        {"", ""},
    };
    // EXPECT rather than ASSERT, so that one wrong code does not hide the rows after it; the code
    // is printed to tell which row failed.
    for (const auto &r : rader)
        EXPECT_EQ(PdfDokumentSide::GetSI(si, QString::fromUtf8(r.code)), QString::fromUtf8(r.text)) << r.code;
    // No seller's name: a single blank, which is written.
    EXPECT_EQ(PdfDokumentSide::GetSI(tb::KeyValueList(), "SI1101"), " ");
    // Split at the commas, part 0 is "Tun", parts 1 and 2 are 12 and 3, and part 9 is 3401. The
    // result is the name, then parts 9, 1 and 2, and two empty parts that still leave their
    // hyphens.
    tb::KeyValueList tun({"300=Tun,12,3,,,,,,,3401"});
    EXPECT_EQ(PdfDokumentSide::GetSI(tun, "EIENDOM.INFO"), "Tun, 3401-12-3--");
}

// The steps build on one another: the same working file is read empty, filled, filled again and
// then filled with a small map of its own. Moving a step changes what the later ones start from.
TEST_F(PdfPage, ShippedFormsAreFilledFromTheCentralData)
{
    const QString pdf = copy("PDF1.pdf");
    const tb::KeyValueList before = values(pdf);
    // Kinds as read: text 0, check box 1, radio 2, push button 3, signature 4, combo 7.
    EXPECT_EQ(before.lines(),
              QStringList({"Soker_Etternavn=0:", "Soker_Navn=0:", "Soker_Fnr=0:", "Soker_Andel=0:",
                           "Selger_Medeier=0:", "Selger_Adresse=0:", "Kjoper_Navn=0:", "Skjemanr=0:LMD-2025-04 Søknad",
                           "Kjoper_Fnr=0:", "Kjoper_Andel=0:", "Kjoper_Medeier=0:", "Eiendom_Info=0:", "Ukjent=0:",
                           "Gift=1:False", "AnnenEiendom=1:False", "Betaler=2:Off", "Formaal=7:Drift som eget bruk",
                           "Adr.Poststed=0:", "Skriv_ut=3:Skriv ut skjemaet", "Underskrift=4:"}));
    // Taken before filling. The push button, signature and combo box are compared with these whole
    // lines afterwards, so a change in value, look, default, flags or name would show.
    const QString radio = objekt(pdf, "Betaler"), knapp = objekt(pdf, "Skriv_ut"),
                  signatur = objekt(pdf, "Underskrift"), valg = objekt(pdf, "Formaal");
    ASSERT_TRUE(radio.startsWith("V=/Off AS=/Off DV= Ff=49152")) << radio.toStdString();
    // The starting point for the check on this field further down: here it has a default value and
    // flag 1, the read-only mark, and after filling both are gone while the value stays.
    EXPECT_EQ(objekt(pdf, "Skjemanr"), "V=LMD-2025-04 Søknad AS= DV=LMD-2025-04 Søknad Ff=1 T=Skjemanr");

    // The function returns the error text, so an empty string means that the form was filled and
    // saved.
    EXPECT_EQ(PdfDokumentSide::ImporterSentraleData(si, prog + "/Dokumenter/ImportPDF.txt", pdf), "");
    const tb::KeyValueList after = values(pdf);
    // The whole list is compared, so a field changed by mistake fails as well as one not filled.
    // Two properties go into the single field Eiendom_Info with a line break between them.
    EXPECT_EQ(after.lines(),
              QStringList({"Soker_Etternavn=0:Nordgarden", "Soker_Navn=0:Åse Nordgarden", "Soker_Fnr=0:01017012345",
                           "Soker_Andel=0:",
                           "Selger_Medeier=0:Øystein Nordgarden, fødselsnummer 02026954321, ideell andel 50 av "
                           "andelen i hver eiendom",
                           "Selger_Adresse=0:Nordgardsvegen 5, 2640 VINSTRA", "Kjoper_Navn=0:Kåre Bø",
                           "Skjemanr=0:LMD-2025-04 Søknad", "Kjoper_Fnr=0:03039011223", "Kjoper_Andel=0:",
                           "Kjoper_Medeier=0:",
                           "Eiendom_Info=0:Nordgarden, 3436 Nord-Fron, gnr. 12 bnr. 3, ideell andel 1/2, Innlandet\n"
                           "Bakkeli, 3436 Nord-Fron, gnr. 12 bnr. 7 fnr. 1, Innlandet",
                           "Ukjent=0:Skatteetaten, Innlandet", "Gift=1:True", "AnnenEiendom=1:False",
                           "Betaler=2:Kjoper", "Formaal=7:Drift som eget bruk", "Adr.Poststed=0:2640 VINSTRA",
                           "Skriv_ut=3:Skriv ut skjemaet", "Underskrift=4:"}));

    // Check boxes on their own on-state, value and look alike.
    const QString gift = objekt(pdf, "Gift"), annen = objekt(pdf, "AnnenEiendom");
    // V is the stored value and AS the look a viewer draws, so the two must change together. The
    // on-state here is named Ja; writing a fixed name such as Yes would leave the box without a
    // look to draw.
    EXPECT_EQ(gift, "V=/Ja AS=/Ja DV= Ff=0 T=Gift");
    EXPECT_EQ(annen, "V=/Off AS=/Off DV= Ff=0 T=AnnenEiendom");
    // The radio group on the payer's button; the push button, combo box and
    // signature as they were.
    EXPECT_TRUE(objekt(pdf, "Betaler").startsWith("V=/Kjoper")) << objekt(pdf, "Betaler").toStdString();
    EXPECT_EQ(objekt(pdf, "Skriv_ut"), knapp);
    EXPECT_EQ(objekt(pdf, "Underskrift"), signatur);
    EXPECT_EQ(objekt(pdf, "Formaal"), valg);

    // The read-only field keeps its value but loses its default and its mark;
    // the kid of a parent field keeps its partial name.
    const QString raw =
        QString::fromLatin1(tb::test::runProgram("qpdf", {"--qdf", "--object-streams=disable", pdf, "-"}).toLatin1());
    // qpdf's --qdf form without object streams writes the dictionaries as readable text, so a
    // plain search reaches all of them.
    EXPECT_FALSE(raw.contains("/DV")) << "default value left";
    // Tells a viewer to build the look of the fields from their values; without it the old, empty
    // look could be shown over the new text.
    EXPECT_TRUE(raw.contains("/NeedAppearances true"));
    // Poststed is a child of the field Adr, and readers join the names with a dot. Were the full
    // name written to the child's own /T, the field would become Adr.Adr.Poststed.
    EXPECT_TRUE(raw.contains("/T (Poststed)"));
    EXPECT_FALSE(raw.contains("Adr.Poststed"));
    EXPECT_EQ(objekt(pdf, "Skjemanr"), "V=LMD-2025-04 Søknad AS= DV= Ff=0 T=Skjemanr");

    // The filled form beside the screenshots, to be looked at.
    const QString dir = QString::fromLocal8Bit(qgetenv("TB_SCREENSHOT_DIR"));
    // Saved only when the variable names a folder. The old picture is removed first because
    // QFile::copy does not overwrite.
    if (!dir.isEmpty()) {
        QFile::remove(dir + "/PDF1-utfylt.pdf");
        QFile::copy(pdf, dir + "/PDF1-utfylt.pdf");
    }

    // What a reader sees: the filled form, flattened, as text (æøå included).
    const QString flat = tmp.path() + "/flat.pdf";
    // Two ways to the visible text: here qpdf draws the fields and makes them page content, and
    // below pdftotext draws them itself from the filled form.
    tb::test::runProgram("qpdf", {"--generate-appearances", "--flatten-annotations=all", pdf, flat});
    const QString tekst = tb::test::runProgram("pdftotext", {"-layout", flat, "-"});
    // Poppler draws the fields itself (NeedAppearances).
    const QString direkte = tb::test::runProgram("pdftotext", {"-layout", pdf, "-"});
    for (const char *want : {"Åse Nordgarden", "Kåre Bø", "Innlandet", "Nordgarden, 3436 Nord-Fron"}) {
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(want))) << want << "\n" << tekst.toStdString();
        EXPECT_TRUE(direkte.contains(QString::fromUtf8(want))) << want << "\n" << direkte.toStdString();
    }

    // Filling again changes nothing a reader sees.
    EXPECT_EQ(PdfDokumentSide::ImporterSentraleData(si, prog + "/Dokumenter/ImportPDF.txt", pdf), "");
    EXPECT_EQ(values(pdf).lines(), after.lines());

    // A mapped check box with "ja" keeps its state; "False" clears it.
    tb::TextFile::writeLines(tmp.path() + "/map.txt", {"[PDF1]", "Gift=SI119", "AnnenEiendom=SI353"});
    // The map's SI119 and SI353 look up the keys 119 and 353 in this small list. The file is the
    // one filled above, where Gift is already on.
    tb::KeyValueList ja({"119=ja", "353=False"});
    EXPECT_EQ(PdfDokumentSide::ImporterSentraleData(ja, tmp.path() + "/map.txt", pdf), "");
    EXPECT_EQ(values(pdf).value("Gift"), "1:True");
    EXPECT_EQ(values(pdf).value("AnnenEiendom"), "1:False");
    EXPECT_EQ(objekt(pdf, "AnnenEiendom"), "V=/Off AS=/Off DV= Ff=0 T=AnnenEiendom");

    // The second form: the right on the properties, from the case's life annuity.
    const QString pdf3 = copy("PDF3.pdf");
    EXPECT_EQ(PdfDokumentSide::ImporterSentraleData(si, prog + "/Dokumenter/ImportPDF.txt", pdf3), "");
    const tb::KeyValueList rett = values(pdf3);
    // Both values carry the kind in front, so this compares the field kind as well as the text of
    // the two forms.
    EXPECT_EQ(rett.value("Eiendom"), after.value("Eiendom_Info"));
    EXPECT_EQ(rett.value("Hjemmelshaver"), "0:Kåre Bø, fødselsnummer 03039011223");
    EXPECT_EQ(rett.value("Tidsbegrenset"), "1:True");
    EXPECT_EQ(rett.value("Sted"), "0:");
    EXPECT_EQ(rett.value("Underskrift"), "4:");
    // Without a map section the fields are written back with their own values.
    const QString pdf3b = copy("PDF3.pdf");
    tb::TextFile::writeLines(tmp.path() + "/map3.txt", {"[PDF1]", "Gift=SI119"});
    // copy() has put a fresh template on the very path of pdf3, so the form starts empty again;
    // rett was read before that. The map has only a section for PDF1, which is no error: the call
    // still returns an empty text.
    EXPECT_EQ(PdfDokumentSide::ImporterSentraleData(si, tmp.path() + "/map3.txt", pdf3b), "");
    EXPECT_EQ(values(pdf3b).value("Rettighetshaver"), "0:");
    EXPECT_EQ(values(pdf3b).value("Tidsbegrenset"), "1:False");
}

TEST_F(PdfPage, XfaPartIsDroppedAndOddNamesStayAsTheyWere)
{
    const QString pdf = copy("PDF1.pdf");
    {
        // The block closes the reader and the writer before the file is replaced. qpdf reads
        // objects from its input as they are needed, so the result goes to another file and is
        // moved into place afterwards.
        QPDF q;
        q.processFile(QFile::encodeName(pdf).constData());
        QPDFObjectHandle xfa = q.newStream("<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"/>");
        q.getRoot().getKey("/AcroForm").replaceKey("/XFA", xfa);
        // A field whose name holds a "=".
        QPDFObjectHandle fields = q.getRoot().getKey("/AcroForm").getKey("/Fields");
        for (int i = 0; i < fields.getArrayNItems(); ++i)
            if (fields.getArrayItem(i).getKey("/T").getUTF8Value() == "Ukjent")
                fields.getArrayItem(i).replaceKey("/T", QPDFObjectHandle::newUnicodeString("Ukjent=x"));
        // The writer keeps the name's pointer: the bytes must outlive it.
        const QByteArray out = QFile::encodeName(tmp.path() + "/xfa.pdf");
        QPDFWriter w(q, out.constData());
        w.write();
    }
    // QFile::rename does not replace an existing file, so the old form must go first.
    QFile::remove(pdf);
    QFile::rename(tmp.path() + "/xfa.pdf", pdf);
    auto qdf = [&] { return tb::test::runProgram("qpdf", {"--qdf", "--object-streams=disable", pdf, "-"}); };
    // Proves that the XFA part really got into the file; otherwise the check after filling would
    // pass without testing anything.
    ASSERT_TRUE(qdf().contains("/XFA"));
    EXPECT_EQ(PdfDokumentSide::ImporterSentraleData(si, prog + "/Dokumenter/ImportPDF.txt", pdf), "");
    // A viewer that knows XFA may show that part instead of the ordinary fields, and would then
    // not show the values filled in.
    EXPECT_FALSE(qdf().contains("/XFA"));
    EXPECT_EQ(values(pdf).value("Kjoper_Navn"), "0:Kåre Bø");
    // The map's entry for Ukjent no longer matches the renamed field, which therefore stays empty,
    // and the name survives whole, not cut at the "=".
    EXPECT_EQ(objekt(pdf, "Ukjent=x"), "V= AS= DV= Ff=0 T=Ukjent=x");
}

TEST_F(PdfPage, BadFilesAreRefusedAndLeftAsTheyWere)
{
    const QString map = prog + "/Dokumenter/ImportPDF.txt";
    const QString pdf = copy("PDF1.pdf");
    const QByteArray good = tb::test::readBytes(pdf);
    struct {
        const char *name;
        QByteArray bytes;
        const char *message;
    } saker[] = {
        {"PDF1.pdf", "Dette er et brev, ikke en PDF.\r\n", "PDF-dokumentet kan ikke leses"},
        {"PDF1.pdf", good.left(good.size() / 2), "PDF-dokumentet kan ikke leses"},
        {"PDF1.pdf", QByteArray(), "PDF-dokumentet kan ikke leses"},
    };
    // Plain text, a form cut off halfway and an empty file. Each must give the message and keep
    // its exact bytes, so a refusal may not leave a repaired or half-written file behind.
    for (const auto &s : saker) {
        tb::test::writeBytes(pdf, s.bytes);
        const QString feil = PdfDokumentSide::ImporterSentraleData(si, map, pdf);
        EXPECT_TRUE(feil.startsWith(QString::fromUtf8(s.message))) << feil.toStdString();
        EXPECT_EQ(tb::test::readBytes(pdf), s.bytes);
    }
    // Encrypted (no password needed to open it): refused, not rewritten.
    tb::test::writeBytes(pdf, good);
    const QString kryptert = caseDir + "/Dokumenter/kryptert.pdf";
    // The empty first password is the user's, so this file opens without asking; the owner's
    // password still makes it an encrypted one.
    tb::test::runProgram("qpdf", {"--encrypt", "", "eier", "256", "--", pdf, kryptert});
    // Encrypted with a password to open it: the same.
    const QString passord = caseDir + "/Dokumenter/passord.pdf";
    tb::test::runProgram("qpdf", {"--encrypt", "bruker", "eier", "256", "--", pdf, passord});
    for (const QString &fil : {kryptert, passord}) {
        // The result of the qpdf run is not looked at, so this makes sure the encrypted file
        // exists before its refusal is tested.
        ASSERT_TRUE(QFileInfo(fil).isFile());
        const QByteArray krypt = tb::test::readBytes(fil);
        const QString feil = PdfDokumentSide::ImporterSentraleData(si, map, fil);
        EXPECT_TRUE(feil.startsWith("PDF-dokumentet er kryptert")) << feil.toStdString();
        EXPECT_EQ(tb::test::readBytes(fil), krypt);
    }

    // On the page: the message, nothing opened and nothing logged.
    tb::test::writeBytes(pdf, "ikke pdf");
    // A working file already lies in the case folder, and the page uses it as it is: had the
    // template been copied over it, the form would open without a message.
    auto p = page("PDF1", "Søknad om fylkesmannens godkjenning");
    p->btnOpneClick();
    EXPECT_TRUE(messages.lastText().startsWith("PDF-dokumentet kan ikke leses")) << messages.lastText().toStdString();
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(caseLog().isEmpty());
}

TEST_F(PdfPage, PageCopiesFillsOpensAndLogs)
{
    auto p = page("PDF1", "Søknad om fylkesmannens godkjenning");
    EXPECT_EQ(p->Status->text(), "Ikke opprettet på dette tunbyttet");
    EXPECT_FALSE(p->cbFerdig->isChecked());
    // The help text may be the document's own page or the general one for documents without help.
    EXPECT_TRUE(
        p->WebBrowser1->source().toLocalFile().endsWith("Dokumentene/Søknad om fylkesmannens godkjenning.htm") ||
        p->WebBrowser1->source().toLocalFile().endsWith("Ingen hjelp.htm"));
    p->resize(900, 520);
    tb::test::grabToPng(p.get(), "pdf-side");

    p->btnOpneClick();
    const QString working = caseDir + "/Dokumenter/PDF1.pdf";
    ASSERT_TRUE(QFileInfo(working).isFile());
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened.front().toLocalFile(), working);
    EXPECT_EQ(values(working).value("Soker_Navn"), "0:Åse Nordgarden");
    // The exact minute is expected, so the test depends on a clock that stands still. This page
    // writes two blanks around the date, unlike the supplementary page with its comma.
    EXPECT_EQ(p->Status->text(), "Åpnet sist  05.03.2025  14:07");
    EXPECT_EQ(logText(0), "Åpnet dokument Søknad om fylkesmannens godkjenning");

    // Done: the mark, the log line on ticking only, and no more filling.
    p->cbFerdig->setChecked(true);
    EXPECT_EQ(AktivtTunbytte->DokFerdig.value("PDF1"), "True");
    EXPECT_EQ(logText(0), "Ferdig med Søknad om fylkesmannens godkjenning");
    tb::TextFile::writeLines(caseDir + "/Sentral.txt", {"101=Endret"});
    // Key 101 has just been changed to "Endret" in the case, so a new filling would change the
    // form; unchanged bytes below prove that a done form is opened without one.
    auto q = page("PDF1", "Søknad om fylkesmannens godkjenning");
    EXPECT_TRUE(q->cbFerdig->isChecked());
    const QByteArray before = tb::test::readBytes(working);
    q->btnOpneClick();
    EXPECT_EQ(tb::test::readBytes(working), before);
    EXPECT_EQ(shell.opened.size(), 2u);
    const int lines = caseLog().size();
    q->cbFerdig->setChecked(false);
    EXPECT_EQ(caseLog().size(), lines);
    EXPECT_EQ(AktivtTunbytte->DokFerdig.value("PDF1"), "False");

    // Reset: the question, the working file gone.
    messages.answers.push_back(tb::MessageService::Answer::Yes);
    // The answer is queued before the click because the question is asked and answered within the
    // call.
    q->btnTilbakestillClick();
    EXPECT_FALSE(QFileInfo(working).exists());
    EXPECT_EQ(q->Status->text(), "Dokumentet er tilbakestilt");
    EXPECT_EQ(messages.entries.back().text, "Vil du tilbakestille dokumentet til den orginale malen?");
}

// A Sentral.txt over the limit every reader keeps is not read: the form is
// neither filled nor opened, and the message is the case window's.
TEST_F(PdfPage, ACentralDataFileOverTheLimitIsNotRead)
{
    const QString sentral = caseDir + "/Sentral.txt";
    QByteArray stor = "101=Nordgarden\r\n";
    // The first line is 16 bytes, so MaxBytes + 1 - 16 bytes of padding make the file exactly one
    // byte too long. Removing that byte further down gives a file at the limit, which is still
    // accepted.
    stor += QByteArray(tb::SentralFil::MaxBytes + 1 - stor.size(), 'x');
    tb::test::writeBytes(sentral, stor);
    auto p = page("PDF1", "Søknad om fylkesmannens godkjenning");
    p->btnOpneClick();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], tb::SentralFil::forStor(sentral));
    EXPECT_TRUE(messages.texts()[0].contains("er på 8 MB og er for stor til å være tunbyttets sentrale data"));
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(caseLog().isEmpty());

    // At the limit it is read as before.
    stor.chop(1);
    tb::test::writeBytes(sentral, stor);
    // Clears the message of the refused file, so that the empty list below speaks for the second
    // attempt alone.
    messages.clear();
    auto q = page("PDF1", "Søknad om fylkesmannens godkjenning");
    q->btnOpneClick();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.lastText().toStdString();
    EXPECT_EQ(shell.opened.size(), 1u);
}

TEST_F(PdfPage, DoneFormIsCopiedButNotFilled)
{
    // Set before the page is made, which then ticks its box from the stored mark without logging
    // it as newly done.
    AktivtTunbytte->DokFerdig.setValue("PDF1", "True");
    auto p = page("PDF1", "Søknad om fylkesmannens godkjenning");
    EXPECT_TRUE(p->cbFerdig->isChecked());
    EXPECT_TRUE(caseLog().isEmpty());
    p->btnOpneClick();
    const QString working = caseDir + "/Dokumenter/PDF1.pdf";
    // Equality with the template shows both halves at once: the working file was made, and no
    // field was written.
    EXPECT_EQ(tb::test::readBytes(working), tb::test::readBytes(prog + "/Dokumenter/Maler/PDF1.pdf"));
    EXPECT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(logText(0), "Åpnet dokument Søknad om fylkesmannens godkjenning");
}

TEST_F(PdfPage, MissingTemplateIsNamedAndNothingIsLogged)
{
    // Removes the test's own copy under prog; the staged folder keeps its template.
    QFile::remove(prog + "/Dokumenter/Maler/PDF3.pdf");
    auto p = page("PDF3", "Erklæring om rettighet i fast eiendom");
    p->btnOpneClick();
    EXPECT_EQ(messages.lastText(),
              "Finner ikke fil:\r\n" + QDir::toNativeSeparators(prog + "/Dokumenter/Maler/PDF3.pdf"));
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_TRUE(caseLog().isEmpty());
    EXPECT_EQ(p->Status->text(), "Ikke opprettet på dette tunbyttet");
}

// Fixture for the supplementary document, which opens through the engine's editor hook and not
// through the shell service. The hook only notes the path in shown and reports success, so no
// editor is started.
class TilleggPage : public PdfPage {
protected:
    void SetUp() override
    {
        PdfPage::SetUp();
        tb::word::EngineConfig::reset();
        tb::word::EngineConfig::instance().openInEditor = [this](const QString &path) {
            shown << path;
            return true;
        };
        AktivtDokument->FDokument = caseDir + "/Dokumenter/Tilleggsdokument.doc";
        AktivtDokument->FKnappValgt = "Tilleggsdokument";
        AktivtDokument->KnappCaption = "Tilleggsdokument";
    }
    void TearDown() override
    {
        // The configuration is shared by the whole process and its hook holds a pointer to this
        // fixture, so it must be reset before the fixture is destroyed.
        tb::word::EngineConfig::reset();
        PdfPage::TearDown();
    }
    QStringList shown;
};

TEST_F(TilleggPage, OpensTheBlankDocumentAndMarksDone)
{
    // Made directly, since page() builds a PDF page; SetUp has already set the active document.
    auto p = std::make_unique<TilleggDokumentSide>(CaseContext::active());
    EXPECT_EQ(p->Status->text(), "Ikke opprettet på dette tunbyttet");
    EXPECT_EQ(p->Memo1->toPlainText().split('\n').size(), 7);
    EXPECT_TRUE(p->Memo1->isReadOnly());
    p->resize(900, 520);
    tb::test::grabToPng(p.get(), "tillegg-side");

    p->btnOpneClick();
    const QString working = caseDir + "/Dokumenter/Tilleggsdokument.doc";
    ASSERT_TRUE(QFileInfo(working).isFile());
    EXPECT_EQ(shown, QStringList{working});
    EXPECT_EQ(p->btnOpne->text(), "Åpne");
    EXPECT_EQ(p->Status->text(), "Åpnet sist 05.03.2025, 14:07");
    EXPECT_EQ(logText(0), "Åpnet Tilleggsdokument");

    // Ticking logs, unticking does not.
    p->cbFerdig->setChecked(true);
    EXPECT_EQ(logText(0), "Ferdig med Tilleggsdokument");
    EXPECT_EQ(AktivtTunbytte->DokFerdig.value("Tilleggsdokument"), "True");
    const int lines = caseLog().size();
    p->cbFerdig->setChecked(false);
    EXPECT_EQ(caseLog().size(), lines);
    EXPECT_EQ(AktivtTunbytte->DokFerdig.value("Tilleggsdokument"), "False");

    // A page on a document stored as done logs its line again.
    AktivtTunbytte->DokFerdig.setValue("Tilleggsdokument", "True");
    // Here the two pages differ: this one logs a line when made on a done document, where the PDF
    // page logs none.
    auto q = std::make_unique<TilleggDokumentSide>(CaseContext::active());
    EXPECT_TRUE(q->cbFerdig->isChecked());
    EXPECT_EQ(caseLog().size(), lines + 1);
    EXPECT_TRUE(q->Status->text().startsWith("Endret sist ")) << q->Status->text().toStdString();
    // "Endret sist " is 12 characters and a date such as 05.03.2025 is 10, so the comma comes at
    // index 22. This checks the layout without naming the date.
    EXPECT_EQ(q->Status->text().indexOf(','), 22);
}

TEST_F(TilleggPage, MissingTemplateReachesTheErrorBox)
{
    QFile::remove(prog + "/Dokumenter/Maler/Tilleggsdokument.doc");
    auto p = std::make_unique<TilleggDokumentSide>(CaseContext::active());
    // This page throws when its template is missing, where the PDF page shows a message itself.
    // FAIL is reached only if nothing was thrown.
    try {
        p->btnOpneClick();
        FAIL() << "no error";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Finner ikke fil:")) << e.what();
    }
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(caseLog().isEmpty());
}

} // namespace

TB_GUI_TEST_MAIN()
