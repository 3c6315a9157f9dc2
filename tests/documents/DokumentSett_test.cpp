// The shipped document set in <build>/programdir: every template's bookmarks
// and form fields against Bokmerker.txt after Alias.txt, the PDF field maps,
// every id of every case type, LibreOffice and qpdf over the files, and the
// generator's output the same on a second run.

#include "DocxBuilder.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "TestSupport.h"
#include "TextFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// TB_BINARY_DIR is a string literal pasted onto the path at compile time, so the tests read the
// built tree. kDok is made from kProg, and globals of one source file are initialized from top to
// bottom, so kProg must stay first.
const QString kProg = QStringLiteral(TB_BINARY_DIR "/programdir");
const QString kDok = kProg + "/Dokumenter";

QStringList linjer(const QString &fil)
{
    return tb::TextFile::readLines(fil);
}

// A QSet has no fixed order. Sorting before joining makes equal sets give equal strings, and a
// failed comparison prints the names of both sides in readable order.
std::string liste(const QSet<QString> &s)
{
    QStringList l(s.begin(), s.end());
    l.sort();
    return l.join(' ').toStdString();
}

// The pattern must have a capture group, since group 1 is what is collected. A name found twice is
// kept once, so a caller that looks for duplicates can't use this.
QSet<QString> navnI(const QString &xml, const QString &pattern)
{
    QSet<QString> s;
    auto it = QRegularExpression(pattern).globalMatch(xml);
    while (it.hasNext())
        s.insert(it.next().captured(1));
    return s;
}

// The expected names come from the text files and the found ones from document.xml. They are
// compared as whole sets, so a missing bookmark fails as much as one too many.
TEST(DokumentSett, TemplatesMatchTheirCodes)
{
    ASSERT_TRUE(tb::fs::isFile(kDok + "/Bokmerker.txt")) << "build the target programdir";
    tb::KeyValueList alias;
    alias.load(kDok + "/Alias.txt");
    for (const QString &l : linjer(kDok + "/Bokmerker.txt")) {
        const QString id = tb::KeyValueList::nameOf(l);
        SCOPED_TRACE(id.toStdString());
        // A value is a head field followed by codes, split at semicolons, and empty parts are
        // dropped so that a trailing semicolon adds no code. takeFirst needs a nonempty list, so a
        // line must have at least its head.
        QStringList koder = tb::KeyValueList::valueOf(l).split(';', Qt::SkipEmptyParts);
        const QString hode = koder.takeFirst();
        QMap<QString, QString> omdop;
        // An alias value holds pairs such as "SIA@SIB": the text before the first @ is the name to
        // replace, and all text after it is the new name.
        for (const QString &a : alias.value(id).split(';', Qt::SkipEmptyParts))
            omdop.insert(a.section('@', 0, 0), a.section('@', 1));
        QSet<QString> ventet;
        // Codes are listed without their prefix. "A07300" is looked up as "SIA07300" and stays so
        // unless the alias line of this document gives it another name.
        for (const QString &k : koder)
            ventet.insert(omdop.value("SI" + k, "SI" + k));
        for (const char *mappe : {"/Maler/", "/NMaler/"}) {
            // The id "DOK28" gives the file "Dok28.doc". A template missing from a folder is
            // passed over here; EveryTypeIdHasTitleAndTemplate checks that the files the case
            // types need are there.
            const QString fil = kDok + mappe + "Dok" + id.mid(3) + ".doc";
            if (!QFile::exists(fil))
                continue;
            const QString xml = QString::fromUtf8(tb::test::docxEntry(fil, "word/document.xml"));
            // Only names that begin with SI are collected, so bookmarks with other names don't
            // disturb the comparison.
            const QSet<QString> bokmerker = navnI(xml, "w:bookmarkStart [^>]*w:name=\"(SI[^\"]*)\"");
            EXPECT_EQ(liste(bokmerker), liste(ventet)) << fil.toStdString();
            const QSet<QString> felt = navnI(xml, "<w:ffData><w:name w:val=\"([^\"]*)\"");
            // Head "2" requires a form field for every expected name, besides the bookmark. With
            // another head the template must have no form fields at all.
            if (hode == "2")
                EXPECT_EQ(liste(felt), liste(ventet)) << fil.toStdString();
            else
                EXPECT_TRUE(felt.isEmpty()) << fil.toStdString();
            // Form field names are held to 20 characters and bookmark names to 40, the longest
            // bookmark name Word accepts. An alias is the way to shorten a name that would be
            // longer.
            for (const QString &f : felt)
                EXPECT_LE(f.size(), 20);
            for (const QString &b : bokmerker)
                EXPECT_LE(b.size(), 40);
        }
    }
}

// A second bookmark of a name stays empty when the document is filled.
TEST(DokumentSett, NoTemplateHoldsTwoBookmarksOfOneName)
{
    int maler = 0;
    // The report templates lie beside Dokumenter, not in it, so their path starts from kProg.
    for (const QString &mappe : {kDok + "/Maler", kDok + "/NMaler", kProg + "/RAPPORTER"})
        for (const QString &f : tb::fs::list(mappe, "*.doc")) {
            const QString xml = QString::fromUtf8(tb::test::docxEntry(mappe + "/" + f, "word/document.xml"));
            // The names are kept in a list because navnI would merge the very duplicates sought.
            // The pattern also takes names without the SI prefix.
            QStringList navn;
            auto it = QRegularExpression("w:bookmarkStart [^>]*w:name=\"([^\"]*)\"").globalMatch(xml);
            while (it.hasNext())
                navn << it.next().captured(1);
            // A name that occurs three times is reported once, which keeps the failure message
            // short.
            QStringList doble;
            for (const QString &n : navn)
                if (navn.count(n) > 1 && !doble.contains(n))
                    doble << n;
            EXPECT_TRUE(doble.isEmpty()) << (mappe + "/" + f).toStdString() << ": " << doble.join(' ').toStdString();
            ++maler;
        }
    // Without a lower limit on the count, empty folders would let the test pass without having
    // looked at a single template.
    EXPECT_GT(maler, 20);
}

TEST(DokumentSett, EveryTypeIdHasTitleAndTemplate)
{
    const tb::KeyValueList navn(linjer(kDok + "/Navn.txt")), nnavn(linjer(kDok + "/NNavn.txt"));
    int typer = 0;
    // The files are numbered from 1 without gaps, and the loop ends at the first missing number.
    // If Type3.txt were gone, typer would stop at 2 and the check on 4 below would fail.
    for (int i = 1; QFile::exists(kProg + QString("/MALER/Typer/Type%1.txt").arg(i)); ++i, ++typer) {
        const QStringList t = linjer(kProg + QString("/MALER/Typer/Type%1.txt").arg(i));
        // The first line of a type file is its title, so the ids start at the second.
        for (const QString &id : t.mid(1)) {
            SCOPED_TRACE(id.toStdString());
            EXPECT_FALSE(navn.value(id).isEmpty());
            const QString fil = id.startsWith("PDF") ? id + ".pdf" : "Dok" + id.mid(3) + ".doc";
            EXPECT_TRUE(tb::fs::isFile(kDok + "/Maler/" + fil));
            // A nynorsk title in NNavn.txt is what makes a nynorsk file compulsory. A document
            // without such a title may exist in bokmål alone.
            if (!nnavn.value(id).isEmpty())
                EXPECT_TRUE(tb::fs::isFile(kDok + "/NMaler/" + fil));
        }
    }
    // A new case type changes this number and needs a row in EachCaseTypeListsTheDocumentsItNeeds.
    EXPECT_EQ(typer, 4);
    for (const char *f : {"Tilleggsdokument.doc", "Fraser.doc"}) {
        EXPECT_TRUE(tb::fs::isFile(kDok + "/Maler/" + f));
        EXPECT_TRUE(tb::fs::isFile(kDok + "/NMaler/" + f));
    }
    // Koblinger.txt holds every four-character template the rules call.
    const tb::KeyValueList kob(linjer(kDok + "/Koblinger.txt"));
    for (const char *k : {"1101", "1110", "2110", "4110", "5110", "1201", "1210", "2210", "4210"})
        EXPECT_FALSE(kob.value(k).isEmpty()) << k;
    // The data files are Windows-1252 with CR LF.
    const QByteArray b = tb::test::readBytes(kDok + "/Navn.txt");
    // In Windows-1252 ø is the single byte F8, while UTF-8 would write two bytes. This one search
    // therefore proves both the encoding and the CR LF line end.
    EXPECT_TRUE(b.contains("Kj\xf8pekontrakt fast eiendom\r\n"));
}

// Each case type lists the documents its transfer needs: a contract and a
// deed always, the concession declaration where the buyer is family, the
// mortgage's attachment only with the mortgage, the declaration of title
// transfer (used without a deed, from an undivided estate) only where family
// inherits, no marriage settlement for a share between co-owners.
TEST(DokumentSett, EachCaseTypeListsTheDocumentsItNeeds)
{
    const struct {
        const char *tittel;
        // Ids in med must be listed and ids in uten must not be. An id in neither may come or go
        // without failing the test.
        QStringList med, uten;
    } typer[] = {
        {"Generasjonsskifte i familien",
         {"DOK4", "DOK8", "DOK28", "DOK27", "DOK46", "DOK22", "DOK11", "DOK31", "DOK33"},
         {}},
        {"Salg til andre enn familie", {"DOK4", "DOK8", "PDF1"}, {"DOK28", "DOK31", "DOK22", "DOK11", "DOK33"}},
        {"Overdragelse med f\u00f8der\u00e5d (k\u00e5r)", {"DOK4", "DOK8", "DOK28", "PDF3"}, {"DOK31", "DOK46"}},
        {"Overdragelse av andel i sameie", {"DOK4", "DOK8", "DOK27", "DOK46", "DOK28"}, {"DOK39", "DOK31", "PDF3"}},
    };
    int i = 1;
    // Rows are matched to files by position: the first row is checked against Type1.txt, the
    // second against Type2.txt, and so on. Reordering the table breaks the test.
    for (const auto &t : typer) {
        // This local list hides the function linjer, even inside its own initializer, so the file
        // is read through TextFile directly.
        const QStringList linjer = tb::TextFile::readLines(kProg + QString("/MALER/Typer/Type%1.txt").arg(i++));
        ASSERT_FALSE(linjer.isEmpty());
        EXPECT_EQ(linjer.first(), QString::fromUtf8(t.tittel));
        QStringList ider = linjer.mid(1);
        for (const QString &id : t.med)
            EXPECT_TRUE(ider.contains(id)) << t.tittel << " lacks " << id.toStdString();
        for (const QString &id : t.uten)
            EXPECT_FALSE(ider.contains(id)) << t.tittel << " lists " << id.toStdString();
        // DOK46 requires DOK27 in the same type. A type without DOK46 passes whether or not it has
        // DOK27.
        EXPECT_TRUE(!ider.contains("DOK46") || ider.contains("DOK27")) << t.tittel;
        EXPECT_EQ(ider.removeDuplicates(), 0) << t.tittel; // a document stands once
    }
}

// The property tables (municipality, numbers, share) stand on tab stops of
// their own, so that a long municipality name does not run into the numbers.
TEST(DokumentSett, PropertyTablesHaveTheirOwnTabStops)
{
    for (const char *mappe : {"/Maler/", "/NMaler/"})
        for (const char *dok : {"Dok8.doc", "Dok28.doc"}) {
            const QString xml = QString::fromUtf8(tb::test::docxEntry(kDok + mappe + dok, "word/document.xml"));
            int tabeller = 0;
            // Splitting at the bare opening tag gives one piece per paragraph. The pieces that
            // count are those with the column heading or the SIA07300 bookmark, and a template
            // must give two of them, each with two left tab stops.
            for (const QString &p : xml.split("<w:p>"))
                if (p.contains("Gnr-Bnr-Fnr-Snr") || p.contains("w:name=\"SIA07300\"")) {
                    ++tabeller;
                    EXPECT_EQ(p.count("<w:tab w:val=\"left\""), 2) << mappe << dok;
                }
            EXPECT_EQ(tabeller, 2) << mappe << dok;
        }
}

TEST(DokumentSett, PdfFormsOpenInQpdfAndHoldTheirMappedFields)
{
    if (!tb::test::haveProgram("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    const QStringList imp = linjer(kDok + "/ImportPDF.txt");
    for (const char *pdf : {"PDF1", "PDF3"}) {
        SCOPED_TRACE(pdf);
        const QString fil = kDok + "/Maler/" + pdf + ".pdf";
        const QString check = tb::test::runProgram("qpdf", {"--check", fil});
        EXPECT_TRUE(check.contains("No syntax or stream encoding errors")) << check.toStdString();
        const QString json = tb::test::runProgram("qpdf", {"--json", "--json-key=acroform", fil});
        QSet<QString> felt = navnI(json, "\"fullname\": \"([^\"]*)\"");
        // This flag asks the PDF viewer to draw the field contents itself, so that values filled
        // in later become visible.
        EXPECT_TRUE(json.contains("\"needappearances\": true"));
        QSet<QString> mangler;
        bool i = false;
        // ImportPDF.txt has sections headed by a form name in brackets. While i is true the lines
        // belong to the current form; the next bracketed line turns it off again. For PDF3,
        // "[PDF1]" gives false and "[PDF3]" true.
        for (const QString &l : imp) {
            if (l.startsWith('['))
                i = l == QString("[%1]").arg(pdf);
            else if (i && !felt.contains(l.section('=', 0, 0)))
                mangler.insert(l.section('=', 0, 0));
        }
        // PDF1 maps one name its form lacks on purpose; it must change nothing.
        EXPECT_EQ(mangler, QString(pdf) == "PDF1" ? QSet<QString>{"FinnesIkke"} : QSet<QString>{});
        // The nynorsk form is its own, with the same fields.
        const QString nn = kDok + "/NMaler/" + pdf + ".pdf";
        // The bytes must differ, so a plain copy of the bokmål form fails, while equal field names
        // let one field map fit both forms.
        EXPECT_NE(tb::test::readBytes(nn), tb::test::readBytes(fil));
        EXPECT_EQ(liste(navnI(tb::test::runProgram("qpdf", {"--json", "--json-key=acroform", nn}),
                              "\"fullname\": \"([^\"]*)\"")),
                  liste(felt));
        // The search runs on raw bytes, so the phrase must stand uncompressed in the PDF, with å
        // as the single byte E5.
        if (QString(pdf) == "PDF1")
            EXPECT_TRUE(tb::test::readBytes(nn).contains("fr\xe5 statsforvaltaren"));
        if (QString(pdf) == "PDF1")
            for (const char *f : {"Gift", "Betaler", "Skriv_ut", "Skjemanr", "Formaal", "Adr.Poststed", "Underskrift"})
                EXPECT_TRUE(felt.contains(f)) << f;
    }
}

TEST(DokumentSett, LibreOfficeShowsEveryTemplate)
{
    if (!tb::test::haveProgram("soffice"))
        GTEST_SKIP() << "soffice missing";
    QTemporaryDir tmp;
    QStringList kopier;
    for (const char *mappe : {"Maler", "NMaler"})
        for (const QString &f : tb::fs::list(kDok + "/" + mappe, "*.doc")) {
            // The copy of Maler/Dok4.doc is called Maler_Dok4.docx. The prefix keeps files of the
            // same name in the two folders apart, since all of them go to one output folder.
            const QString k = tmp.path() + "/" + mappe + "_" + f + "x";
            QFile::copy(kDok + "/" + mappe + "/" + f, k);
            kopier.append(k);
        }
    // One soffice run converts all the copies, which spares a program start for each template.
    QStringList args{"--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", tmp.path()};
    tb::test::runProgram("soffice", args + kopier, 300000);
    for (const QString &k : kopier) {
        // Dropping five characters removes ".docx", and the name then matches the text file
        // soffice wrote.
        const QString txt = k.left(k.size() - 5) + ".txt";
        SCOPED_TRACE(txt.toStdString());
        ASSERT_TRUE(QFile::exists(txt));
        const QString t = QString::fromUtf8(tb::test::readBytes(txt));
        if (!k.contains("Tilleggsdokument"))
            EXPECT_GT(t.trimmed().size(), 40);
        // No markdown left in the text a reader sees.
        EXPECT_FALSE(t.contains('*')) << t.toStdString();
    }
    // The nynorsk phrase book holds every phrase of the bokmål one.
    auto fraser = [](const char *mappe) {
        // The count is taken from the generator's source texts. A heading is counted when a
        // newline stands before it, so one on the very first line of a file would not be.
        return QString::fromUtf8(
                   tb::test::readBytes(QString(TB_SOURCE_DIR "/tools/docgen/kilder/") + mappe + "/Fraser.txt"))
            .count(QStringLiteral("\n## "));
    };
    EXPECT_EQ(fraser("NMaler"), fraser("Maler"));
    EXPECT_GE(fraser("Maler"), 5);
    const QString dok4 = QString::fromUtf8(tb::test::readBytes(tmp.path() + "/Maler_Dok4.txt"));
    EXPECT_TRUE(dok4.contains("KJØPEKONTRAKT"));
    EXPECT_TRUE(dok4.contains("åsetesrett"));
    const QString nn = QString::fromUtf8(tb::test::readBytes(tmp.path() + "/NMaler_Dok22.txt"));
    EXPECT_TRUE(nn.contains("FRÅFALL AV ODELSRETT"));

    // A nynorsk template is written in nynorsk: none of the bokmål forms its
    // texts would otherwise use.
    const QRegularExpression bokmaal(
        "\\b(ikke|eiendom|eiendommen|eiendommer|selger|selgers|kjøper|kjøpers|følgende|undertegnede|hjemmel|"
        "hjemmelen|verdier|gjelder|overdragelse|overdragelsen|omkostninger|fradrag|"
        // and misspellings of earlier templates
        "laause|tunbyterettleiing|særeiga|bupliktan|maskiner)\\b",
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &k : kopier) {
        if (!k.contains("/NMaler_") || k.contains("Tilleggsdokument"))
            continue;
        SCOPED_TRACE(k.toStdString());
        const QString t = QString::fromUtf8(tb::test::readBytes(k.left(k.size() - 5) + ".txt"));
        // Whole words are matched, so inflected forms need entries of their own: "selger" does not
        // catch "selgers".
        const auto m = bokmaal.match(t);
        EXPECT_FALSE(m.hasMatch()) << m.captured(0).toStdString();
        // NMaler_Dok4.docx leads to Maler_Dok4.txt. The two texts must differ, which catches a
        // bokmål text put unchanged in the nynorsk folder. The replacement works on a copy because
        // replace changes its string.
        const QString bm =
            QString::fromUtf8(tb::test::readBytes(QString(k).replace("/NMaler_", "/Maler_").chopped(5) + ".txt"));
        EXPECT_NE(t, bm);
    }
}

TEST(DokumentSett, GeneratorIsReproducible)
{
    const QString gen = QStringLiteral(TB_BINARY_DIR "/tools/docgen/docgen");
    QTemporaryDir tmp;
    tb::test::runProgram(gen, {QStringLiteral(TB_SOURCE_DIR "/tools/docgen/kilder"), tmp.path()});
    for (const char *mappe : {"Maler", "NMaler"})
        for (const QString &f : tb::fs::list(kDok + "/" + mappe, "*")) {
            SCOPED_TRACE(f.toStdString());
            // Files are compared byte for byte, so the generator may not write the current time,
            // random ids or anything else that varies between runs.
            EXPECT_EQ(tb::test::readBytes(tmp.path() + "/" + mappe + "/" + f),
                      tb::test::readBytes(kDok + "/" + mappe + "/" + f));
        }
}

} // namespace
