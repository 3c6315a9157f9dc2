#include "OfficeRunner.h"
#include "WordEngine.h"
#include "wordengine_testutil.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tb::word;

namespace {

const std::string kBody =
    "<w:p><w:r><w:t xml:space=\"preserve\">Selger: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"SI1101\"/>"
    "<w:r><w:t>XXXX</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
    "<w:p><w:r><w:t xml:space=\"preserve\">Kjøper: </w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name "
    "w:val=\"SI1201\"/><w:enabled/><w:textInput/></w:ffData></w:fldChar></w:r>"
    "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r><w:r><w:fldChar "
    "w:fldCharType=\"separate\"/></w:r>"
    "<w:r><w:t>     </w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";

class WordEngineOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OfficeRunner::officeAvailable())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    QTemporaryDir dir;

    QString filled(Application &app)
    {
        const QString path = dir.filePath(QStringLiteral("Dok12.doc"));
        wordtest::writeFile(path, wordtest::makeDocx(kBody));
        Document &d = app.documents().open(path);
        d.bookmarks().item(QStringLiteral("SI1101")).range().setText(QStringLiteral("Åse Ødegård"));
        d.formFields().item(QStringLiteral("SI1201")).setResult(QStringLiteral("Bjørn Ærlig"));
        d.save();
        return path;
    }
};

TEST_F(WordEngineOffice, FilledDocumentConvertsToTextAndPdfWithTheValues)
{
    Application app;
    const QString path = filled(app);
    const QString text = QString::fromUtf8(
        OfficeRunner::convert(path, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("Selger: Åse Ødegård"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kjøper: Bjørn Ærlig"))) << text.toStdString();

    const QString pdf = dir.filePath(QStringLiteral("Dok12.pdf"));
    app.activeDocument()->exportAsPdf(pdf);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString pdfText = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Åse Ødegård"))) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Bjørn Ærlig"))) << pdfText.toStdString();
}

TEST_F(WordEngineOffice, BinaryDocMadeByLibreOfficeOpensThroughConversion)
{
    const QString docx = dir.filePath(QStringLiteral("kilde.docx"));
    wordtest::writeFile(docx, wordtest::makeDocx(kBody));
    const QByteArray binary = OfficeRunner::convert(docx, QStringLiteral("doc:MS Word 97"), QStringLiteral("doc"));
    ASSERT_TRUE(binary.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    const QString path = dir.filePath(QStringLiteral("Gammel.DOC"));
    wordtest::writeFile(path, binary);
    Application app;
    Document &d = app.documents().open(path);
    EXPECT_TRUE(d.bookmarks().exists(QStringLiteral("SI1101")));
    d.bookmarks().item(QStringLiteral("SI1101")).range().setText(QStringLiteral("æøå"));
    EXPECT_TRUE(d.content().text().contains(QStringLiteral("Selger: æøå")));
    d.save(); // saved as OOXML under its old name
    EXPECT_TRUE(wordtest::readFile(path).startsWith("PK"));
}

TEST(WordEngineOfficeMissing, ConversionWithoutLibreOfficeIsAClearError)
{
    QTemporaryDir dir;
    EngineConfig::instance().sofficeProgram = dir.filePath(QStringLiteral("finnes-ikke"));
    const QString path = dir.filePath(QStringLiteral("a.doc"));
    wordtest::writeFile(path, QByteArray("{\\rtf1 hei}"));
    Application app;
    try {
        app.documents().open(path);
        FAIL() << "no error";
    } catch (const EOleException &e) {
        EXPECT_EQ(e.errorCode(), err::OfficeMissing);
        EXPECT_TRUE(e.message().contains(QStringLiteral("LibreOffice")));
    }
    EngineConfig::reset();
}

TEST(WordEngineVisible, ShowingSavesFirstAndRefusesAFileTheEditorHolds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dok1.doc"));
    wordtest::writeFile(path, wordtest::makeDocx(kBody));
    QStringList opened;
    QByteArray onDiskWhenOpened;
    EngineConfig::instance().openInEditor = [&](const QString &p) {
        opened << p;
        onDiskWhenOpened = wordtest::partOf(p, QStringLiteral("word/document.xml"));
        return true;
    };
    Application app;
    Document &d = app.documents().open(path);
    d.bookmarks().item(QStringLiteral("SI1101")).range().setText(QStringLiteral("Verdi på disk"));
    app.setVisible(true);
    EXPECT_TRUE(app.visible());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(onDiskWhenOpened.contains("Verdi på disk"));
    EXPECT_TRUE(d.saved());

    wordtest::writeFile(dir.filePath(QStringLiteral(".~lock.Dok1.doc#")), ",x,y,z,;");
    try {
        app.setVisible(true);
        FAIL() << "no error";
    } catch (const EOleException &e) {
        EXPECT_EQ(e.errorCode(), err::HeldByEditor);
        EXPECT_TRUE(e.message().contains(QStringLiteral("tekstbehandleren")));
    }
    EXPECT_EQ(opened.size(), 1);
    EngineConfig::reset();
}

TEST(WordEnginePrint, PrintsThroughLpWithCopiesAndCollation)
{
    if (!OfficeRunner::officeAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    // A stand-in for lp that records its arguments.
    const QString fakeLp = dir.filePath(QStringLiteral("lp"));
    const QString log = dir.filePath(QStringLiteral("lp.log"));
    wordtest::writeFile(fakeLp, ("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log + "'\n").toUtf8());
    QFile::setPermissions(fakeLp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EngineConfig::instance().lpProgram = fakeLp;
    const QString path = dir.filePath(QStringLiteral("Dok1.doc"));
    wordtest::writeFile(path, wordtest::makeDocx(kBody));
    Application app;
    app.documents().open(path);
    app.setActivePrinter(QStringLiteral("Kontor-skriver"));
    app.printOut(2, true);
    const QStringList args = QString::fromUtf8(wordtest::readFile(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(args.size(), 7);
    EXPECT_EQ(args.mid(0, 6), (QStringList{"-d", "Kontor-skriver", "-n", "2", "-o", "collate=true"}));
    EXPECT_TRUE(args[6].endsWith(QStringLiteral(".pdf")));
    EngineConfig::reset();
}

} // namespace
