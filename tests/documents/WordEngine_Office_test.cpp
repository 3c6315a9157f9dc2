/*
 * Exercises the word engine together with external programs: document conversion, PDF export,
 * printing and handing a file to an editor. Each test writes a small document into its own
 * temporary folder, drives an Application or OfficeRunner on it, then judges the text, files or
 * errors that come out. Some tests need a real LibreOffice and skip themselves without it; others
 * put shell scripts or a callback in its place through EngineConfig. That configuration is one
 * shared instance, so a test that changes it calls reset() at its end or in TearDown, or later
 * tests in the same process would inherit the settings.
 */
#include "OfficeRunner.h"
#include "WordEngine.h"
#include "wordengine_testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace tb::word;

namespace {

// Two paragraphs with one fillable spot each: bookmark SI1101 around XXXX, and a legacy text form
// field SI1201 whose result is blank. The tests search for label and value together, such as
// "Selger: " followed by the new text, so changing a label or its trailing space breaks them.
const std::string kBody =
    "<w:p><w:r><w:t xml:space=\"preserve\">Selger: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"SI1101\"/>"
    "<w:r><w:t>XXXX</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
    "<w:p><w:r><w:t xml:space=\"preserve\">Kjøper: </w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name "
    "w:val=\"SI1201\"/><w:enabled/><w:textInput/></w:ffData></w:fldChar></w:r>"
    "<w:r><w:instrText xml:space=\"preserve\"> FORMTEXT </w:instrText></w:r><w:r><w:fldChar "
    "w:fldCharType=\"separate\"/></w:r>"
    "<w:r><w:t>     </w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";

// googletest builds a new fixture for each test, so each gets its own folder. A skip in SetUp also
// keeps the test body from running.
class WordEngineOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OfficeRunner::officeAvailable())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    QTemporaryDir dir;

    // Fills the bookmark and the form field and saves. The caller owns the Application, so the
    // document is still open on return and can be exported as the active one, while the returned
    // path serves readers of the saved file.
    QString filled(Application &app)
    {
        // The name says .doc although the content written is a zipped OOXML document.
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
    // The converter works from the path, which is why filled() has to save first. The filter asks
    // for UTF-8 explicitly so that the Norwegian letters decode correctly here.
    const QString text = QString::fromUtf8(
        OfficeRunner::convert(path, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("Selger: Åse Ødegård"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kjøper: Bjørn Ærlig"))) << text.toStdString();

    const QString pdf = dir.filePath(QStringLiteral("Dok12.pdf"));
    app.activeDocument()->exportAsPdf(pdf);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    // The final "-" sends the extracted text to standard output instead of a file.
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
    // This is the signature of an OLE compound file. Without the check, a conversion that produced
    // some other format could let the test pass without a binary document ever being opened.
    ASSERT_TRUE(binary.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    const QString path = dir.filePath(QStringLiteral("Gammel.DOC"));
    wordtest::writeFile(path, binary);
    Application app;
    Document &d = app.documents().open(path);
    EXPECT_TRUE(d.bookmarks().exists(QStringLiteral("SI1101")));
    d.bookmarks().item(QStringLiteral("SI1101")).range().setText(QStringLiteral("æøå"));
    EXPECT_TRUE(d.content().text().contains(QStringLiteral("Selger: æøå")));
    d.save(); // saved as OOXML under its old name
    // "PK" begins a zip archive, so the binary content has been replaced although the file is
    // still called Gammel.DOC.
    EXPECT_TRUE(wordtest::readFile(path).startsWith("PK"));
}

TEST(WordEngineOfficeMissing, ConversionWithoutLibreOfficeIsAClearError)
{
    QTemporaryDir dir;
    // The folder is new and empty, so this program cannot exist and the test gives the same result
    // on machines that do have LibreOffice.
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
    // Reads the file inside the callback, because the test must know what was on disk at the
    // moment of opening. Reading it after setVisible() returned would not show whether the save
    // came before or after.
    EngineConfig::instance().openInEditor = [&](const QString &p) {
        opened << p;
        onDiskWhenOpened = wordtest::partOf(p, QStringLiteral("word/document.xml"));
        return true;
    };
    Application app;
    Document &d = app.documents().open(path);
    d.bookmarks().item(QStringLiteral("SI1101")).range().setText(QStringLiteral("Verdi på disk"));
    // The test never calls save() itself; the new bookmark text has to reach the disk through this
    // call.
    app.setVisible(true);
    EXPECT_TRUE(app.visible());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(onDiskWhenOpened.contains("Verdi på disk"));
    EXPECT_TRUE(d.saved());

    // LibreOffice marks an open document with a lock file of this name pattern beside it, so this
    // makes Dok1.doc look held by an editor.
    wordtest::writeFile(dir.filePath(QStringLiteral(".~lock.Dok1.doc#")), ",x,y,z,;");
    try {
        app.setVisible(true);
        FAIL() << "no error";
    } catch (const EOleException &e) {
        EXPECT_EQ(e.errorCode(), err::HeldByEditor);
        EXPECT_TRUE(e.message().contains(QStringLiteral("tekstbehandleren")));
    }
    // Still one: the refused call must not have reached the editor callback.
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
    // Writes one argument per line, so an argument containing blanks stays whole. It appends, so
    // several calls would all show up in the log.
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
    // Six option words plus the file name make seven; stopping here keeps args[6] below within
    // range.
    ASSERT_GE(args.size(), 7);
    EXPECT_EQ(args.mid(0, 6), (QStringList{"-d", "Kontor-skriver", "-n", "2", "-o", "collate=true"}));
    EXPECT_TRUE(args[6].endsWith(QStringLiteral(".pdf")));
    EngineConfig::reset();
}

// Kalk names itself after its window caption, and a temporary folder may
// hold blanks; LibreOffice takes its profile folder as a URL.
class OfficeRunAwkwardNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldName = QCoreApplication::applicationName();
        // qgetenv gives a null array when the variable is unset and an empty one when it is set to
        // nothing. TearDown relies on that difference to unset or restore it.
        oldTmp = qgetenv("TMPDIR");
        QCoreApplication::setApplicationName(QStringLiteral("Tunbytte  |  Kari Nordmann  |  Skattepliktig gevinst"));
        tmp = dir.filePath(QStringLiteral("midl  mappe"));
        ASSERT_TRUE(QDir().mkpath(tmp));
        // Qt takes its temporary folder from TMPDIR on Unix, so temporary folders created from now
        // on land under the path with blanks. The fixture's own dir was created earlier and lies
        // outside it.
        qputenv("TMPDIR", QFile::encodeName(tmp));
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationName(oldName);
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
        EngineConfig::reset();
    }
    // A stand-in for soffice: records its arguments, leaves a worker behind
    // (its pid in worker.pid) and hangs.
    QString hangingOffice()
    {
        const QString fake = dir.filePath(QStringLiteral("soffice"));
        // The worker's pid is written before the script's own sleep. Both sleeps last 300 seconds,
        // far beyond the 2000 ms timeout the tests set, so the script cannot finish by itself in
        // time.
        wordtest::writeFile(fake, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.filePath("args.log") +
                                   "'\nsleep 300 &\necho $! > '" + dir.filePath("worker.pid") + "'\nsleep 300\n")
                                      .toUtf8());
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return fake;
    }
    QTemporaryDir dir;
    QString tmp, oldName;
    QByteArray oldTmp;
};

TEST_F(OfficeRunAwkwardNames, LibreOfficeConvertsAndPrints)
{
    if (!OfficeRunner::officeAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString path = dir.filePath(QStringLiteral("Dok12.doc"));
    wordtest::writeFile(path, wordtest::makeDocx(kBody));
    const QString text = QString::fromUtf8(
        OfficeRunner::convert(path, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("Selger: XXXX"))) << text.toStdString();

    const QString fakeLp = dir.filePath(QStringLiteral("lp"));
    const QString printed = dir.filePath(QStringLiteral("skrevet.pdf"));
    // The empty loop leaves f holding the last argument, the file to print. It is copied because
    // the work folders must be gone once printing is over.
    wordtest::writeFile(fakeLp, ("#!/bin/sh\nfor f; do :; done\ncp \"$f\" '" + printed + "'\n").toUtf8());
    QFile::setPermissions(fakeLp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EngineConfig::instance().lpProgram = fakeLp;
    Application app;
    app.documents().open(path);
    app.setActivePrinter(QStringLiteral("Kontor"));
    app.printOut(1, false);
    EXPECT_TRUE(wordtest::readFile(printed).startsWith("%PDF"));
    EXPECT_TRUE(QDir(tmp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()) << "work folders are removed";
}

TEST_F(OfficeRunAwkwardNames, ProfileIsAnEncodedUrlOfASafelyNamedFolder)
{
    EngineConfig::instance().sofficeProgram = hangingOffice();
    EngineConfig::instance().officeTimeoutMs = 2000;
    const QString path = dir.filePath(QStringLiteral("Dok1.doc"));
    wordtest::writeFile(path, wordtest::makeDocx(kBody));
    // The script hangs, so the conversion must fail, but its arguments have been logged by then.
    EXPECT_THROW(OfficeRunner::convert(path, QStringLiteral("pdf"), QStringLiteral("pdf")), EOleException);
    const QStringList args = QString::fromUtf8(wordtest::readFile(dir.filePath("args.log"))).split(QLatin1Char('\n'));
    ASSERT_FALSE(args.isEmpty());
    const QString env = args.first();
    ASSERT_TRUE(env.startsWith(QStringLiteral("-env:UserInstallation=file:///"))) << env.toStdString();
    const QString url = env.mid(env.indexOf(QLatin1Char('=')) + 1);
    EXPECT_FALSE(url.contains(QLatin1Char(' ')) || url.contains(QLatin1Char('|'))) << url.toStdString();
    // Decoding turns the escaped blanks back into real ones, so the result can be compared with
    // tmp as a plain path.
    const QString profile = QUrl(url, QUrl::StrictMode).toLocalFile();
    EXPECT_TRUE(profile.startsWith(tmp + QLatin1Char('/'))) << profile.toStdString();
    // Takes the first folder below tmp: for tmp + "/abc/profile" this gives "abc".
    const QString workFolder = profile.mid(tmp.size() + 1).section(QLatin1Char('/'), 0, 0);
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9._-]+$"));
    EXPECT_TRUE(safe.match(workFolder).hasMatch()) << workFolder.toStdString();
}

// Signal 0 delivers nothing and merely tests whether the pid can be signalled. A zombie still
// answers it, hence the second look at the process state in /proc.
bool processGone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    // Killed but not yet reaped by its new parent.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    return status.open(QIODevice::ReadOnly) && status.readAll().contains("State:\tZ");
}

TEST_F(OfficeRunAwkwardNames, ATimeOutEndsLibreOfficeWithItsWorker)
{
    EngineConfig::instance().sofficeProgram = hangingOffice();
    EngineConfig::instance().officeTimeoutMs = 2000;
    const QString path = dir.filePath(QStringLiteral("Dok1.doc"));
    wordtest::writeFile(path, wordtest::makeDocx(kBody));
    try {
        OfficeRunner::convert(path, QStringLiteral("pdf"), QStringLiteral("pdf"));
        FAIL() << "no error";
    } catch (const EOleException &e) {
        EXPECT_EQ(e.errorCode(), err::ConversionFailed);
    }
    bool ok = false;
    const qint64 worker = QString::fromUtf8(wordtest::readFile(dir.filePath("worker.pid"))).trimmed().toLongLong(&ok);
    // A missing or unreadable pid would come out as 0, and kill() with pid 0 signals the test's
    // own process group, so the test must stop here.
    ASSERT_TRUE(ok);
    QElapsedTimer waited;
    waited.start();
    // The worker may take a moment to disappear, so poll every 50 ms for up to ten seconds.
    while (!processGone(worker) && waited.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_TRUE(processGone(worker)) << "the worker " << worker << " was left running";
    // Keeps a failed run from leaving the sleeping worker behind for the rest of its 300 seconds.
    if (!processGone(worker))
        ::kill(pid_t(worker), SIGKILL);
}

} // namespace
