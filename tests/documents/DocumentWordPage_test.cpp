// The Word document page over the shipped document set and the demo case:
// every shipped template filled without a missing field, the working copy,
// versions with their history and log lines, done marks, and hostile
// history and link lines.
#include "WordDokumentSide.h"

#include "DialogMessageService.h"
#include "EngineConfig.h"
#include "FieldEngine.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "OfficeRunner.h"
#include "ModalWatch.h"
#include "Nordgarden_fixture.h"
#include "Paths.h"
#include "ProgramDataTest.h"
#include "ProgressWindows.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "FilOperasjoner.h"
#include "DokumentHjelpeside.h"
#include "WordInterface.h"
#include "KopiereDataDialog.h"
#include "Laasformer.h"
#include "gui_main.h"
#include "wordengine_testutil.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <tuple>

#include <gtest/gtest.h>

namespace {

const QString kProgramdir = QStringLiteral(TB_BINARY_DIR "/programdir");

class DocumentPage : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        ASSERT_TRUE(QFileInfo(kProgramdir + "/Dokumenter/Bokmerker.txt").isFile()) << "build the programdir target";
        KopierKatalog(kProgramdir + "/Dokumenter", prog + "/Dokumenter");
        KopierKatalog(kProgramdir + "/TABELLER", prog + "/TABELLER");
        caseDir = data + "/DATA/TUNBYTTER/Tunbytte0001";
        QDir().mkpath(caseDir + "/Dokumenter");
        tb::TextFile::writeLines(caseDir + "/Sentral.txt", tb::test::nordgardenSentral());
        tb::TextFile::writeLines(caseDir + "/Logg.txt", {});
        konst->SetCurrTunbytteDir(caseDir);
        AktivBruker->BrukerAttributter.setValue("Navn", "Ola Rådgiver");
        AktivtTunbytte->TunbytteAttributter.setValue("Navn", "Åse Nordgarden");
        tb::word::EngineConfig::reset();
        tb::word::EngineConfig::instance().openInEditor = [this](const QString &path) {
            shown << path;
            return true;
        };
    }
    void TearDown() override
    {
        tb::word::EngineConfig::reset();
        ProgramDataTest::TearDown();
    }
    std::unique_ptr<WordDokumentSide> page(const QString &id, const QString &caption)
    {
        AktivtDokument->FDokument = caseDir + "/Dokumenter/" + id + ".doc";
        AktivtDokument->FKnappValgt = id;
        AktivtDokument->KnappCaption = caption;
        return std::make_unique<WordDokumentSide>(CaseContext::active());
    }
    QStringList caseLog() const { return tb::TextFile::readLines(caseDir + "/Logg.txt"); }
    QString logText(int i) const { return caseLog().value(i).section(", ", 2); }

    QString caseDir;
    QStringList shown;
};

// Every shipped Word template takes the demo case without a missing field.
TEST_F(DocumentPage, EveryShippedTemplateIsFilledWithoutMissingFields)
{
    tb::KeyValueList bokmerker;
    bokmerker.load(prog + "/Dokumenter/Bokmerker.txt");
    int filled = 0;
    for (const QString &line : bokmerker.lines()) {
        const QString id = tb::KeyValueList::nameOf(line);
        const QString file = QStringLiteral("Dok") + id.mid(3) + ".doc";
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(QFileInfo(prog + "/Dokumenter/Maler/" + file).isFile());
        QFile::copy(prog + "/Dokumenter/Maler/" + file, caseDir + "/Dokumenter/" + file);
        MyWordInterface word(16);
        word.OpenDoc(caseDir + "/Dokumenter/" + file, "Tittel");
        tb::SentralData s(caseDir);
        s.load();
        FieldEngine e(s, FieldEngine::Mapping::Les(prog + "/Dokumenter"), id, "Ola Rådgiver");
        e.LagBokmerkeListe();
        e.ImporterSentraleData(file, word, nullptr);
        EXPECT_EQ(e.Logg, QStringList({"Kl. 14.07, Eksport OK"}));
        word.SaveDoc();
        word.CloseDocument(false);
        ++filled;
    }
    EXPECT_GE(filled, 10);

    // The sale contract holds the names, the sum in figures and in words.
    const QString text = QString::fromUtf8(
        wordtest::Xml(wordtest::partOf(caseDir + "/Dokumenter/Dok4.doc", "word/document.xml")).text("//w:t").c_str());
    for (const QString &want :
         {QStringLiteral("Åse Nordgarden"), QStringLiteral("Kåre Bø"), QStringLiteral("3\u00a0251\u00a0234"),
          QStringLiteral("en-million-to-hundre-og-femti-tusen"), QStringLiteral("Nordgarden, Bakkeli")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString();
    // The renamed bookmark of the letter to the tax office got the first name.
    const QString brev = QString::fromUtf8(
        wordtest::Xml(wordtest::partOf(caseDir + "/Dokumenter/Dok12.doc", "word/document.xml")).text("//w:t").c_str());
    EXPECT_TRUE(brev.contains("Åse")) << brev.toStdString();
}

// A per-person waiver is filled from the person whose number its copy carries.
TEST_F(DocumentPage, APerPersonCopyIsFilledFromItsOwnPerson)
{
    for (const auto &[id, want, other] : {std::tuple{"DOK22_2", "Håkon", "Sigrid"}, {"DOK11_1", "Sigrid", "Håkon"}}) {
        SCOPED_TRACE(id);
        auto p = page(QString::fromLatin1(id), "Frafall");
        p->btnOpneClick();
        const QString working = caseDir + "/Dokumenter/" + id + ".doc";
        ASSERT_TRUE(QFileInfo(working).isFile());
        EXPECT_EQ(p->LoggOverforing->currentText(), "Kl. 14.07, Eksport OK");
        const QString text =
            QString::fromUtf8(wordtest::Xml(wordtest::partOf(working, "word/document.xml")).text("//w:t").c_str());
        EXPECT_TRUE(text.contains(QString::fromUtf8(want) + " Nordgarden")) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(other))) << text.toStdString();
    }
}

// Every shipped Word document opened through the page with the programs' real
// dialogs, answered by key as a user would: each message is the window that
// takes input (no progress or other blocking window over it), and the filled
// copy is on disk before it is shown.
TEST_F(DocumentPage, EveryShippedDocumentOpensWithMessagesTheUserCanAnswer)
{
    tb::DialogMessageService dialogs;
    tb::MessageService::setInstance(&dialogs);
    struct Tilbake {
        tb::MessageService *m;
        ~Tilbake() { tb::MessageService::setInstance(m); }
    } tilbake{&messages};
    tb::test::ModalWatch watch;
    QString aapnet; // the working copy being opened
    QStringList utfyltVedMelding;
    watch.onSeen = [&](QWidget *melding, const tb::test::ModalWatch::Seen &) {
        tb::test::grabToPng(melding, QStringLiteral("dokument_melding"));
        const QString xml = QString::fromUtf8(wordtest::partOf(aapnet, "word/document.xml"));
        utfyltVedMelding << (xml.contains("Nordgarden") ? "utfylt" : "tom");
    };

    tb::KeyValueList bokmerker;
    bokmerker.load(prog + "/Dokumenter/Bokmerker.txt");
    QStringList apnet;
    for (const QString &line : bokmerker.lines()) {
        const QString id = tb::KeyValueList::nameOf(line);
        SCOPED_TRACE(id.toStdString());
        const int foer = int(watch.seen.size());
        auto p = page(id, id);
        p->show();
        aapnet = caseDir + "/Dokumenter/" + id + ".doc";
        p->btnOpneClick();
        ASSERT_TRUE(QFileInfo(aapnet).isFile());
        EXPECT_EQ(shown.last(), aapnet);
        EXPECT_TRUE(tb::ProgressWindows::shown().isEmpty());
        EXPECT_TRUE(TUN_frmKopiereData.isNull());
        for (qsizetype i = foer; i < watch.seen.size(); ++i)
            apnet << id;
    }
    EXPECT_GE(shown.size(), 10);

    // The gift notice's message, and only that, came: over no other window,
    // answered by Return, after its filled copy was saved.
    ASSERT_EQ(apnet, QStringList{"DOK33"});
    const auto &m = watch.seen.first();
    EXPECT_EQ(m.className, "QMessageBox");
    EXPECT_TRUE(m.blockers.isEmpty()) << m.blockers.join(", ").toStdString();
    EXPECT_TRUE(m.answered);
    EXPECT_EQ(utfyltVedMelding, QStringList{"utfylt"});
    EXPECT_FALSE(m.text.contains("macro", Qt::CaseInsensitive)) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("sentrale data")) << m.text.toStdString();
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(DocumentPage, WorkingCopyIsMadeFilledShownAndLogged)
{
    auto p = page("DOK4", "Kjøpekontrakt fast eiendom");
    EXPECT_EQ(p->Status->text(), "Ikke opprettet på dette tunbyttet");
    // The status bar names what opens the document: the desktop's word
    // processor, not MS Word.
    EXPECT_TRUE(p->btnOpne->statusTip().contains("i tekstbehandleren")) << p->btnOpne->statusTip().toStdString();
    EXPECT_FALSE(p->btnOpne->statusTip().contains("Word"));
    EXPECT_GT(p->cgbFelter->count(), 0);
    p->btnVersjonClick();
    EXPECT_EQ(
        messages.lastText(),
        "Dokumentet er ikke opprettet.\r\nDu må opprette dokumentet før du kan opprette en versjon av dokumentet.");

    p->btnOpneClick();
    const QString working = caseDir + "/Dokumenter/DOK4.doc";
    ASSERT_TRUE(QFileInfo(working).isFile());
    EXPECT_EQ(shown, QStringList{working});
    EXPECT_EQ(p->Status->text(), "Åpnet sist  05.03.2025  14:07");
    EXPECT_EQ(logText(0), "Åpnet dokument Kjøpekontrakt fast eiendom");
    EXPECT_EQ(p->LoggOverforing->currentText(), "Kl. 14.07, Eksport OK");
    const std::string text = wordtest::Xml(wordtest::partOf(working, "word/document.xml")).text("//w:t");
    EXPECT_NE(text.find("Åse Nordgarden"), std::string::npos);

    // A done document opens as the user left it: no transfer, no change.
    p->cbFerdig->setChecked(true);
    EXPECT_EQ(logText(0), "Ferdig med Kjøpekontrakt fast eiendom");
    EXPECT_EQ(AktivtTunbytte->DokFerdig.value("DOK4"), "True");
    EXPECT_FALSE(p->panSentraleDataSomSkalOverfores->isEnabled());
    const QByteArray before = wordtest::readFile(working);
    tb::TextFile::writeLines(caseDir + "/Sentral.txt", {"101=Endret", "102=Navn"});
    p->btnOpneClick();
    EXPECT_EQ(wordtest::readFile(working), before);
    EXPECT_EQ(p->LoggOverforing->count(), 1);

    // Unticking logs nothing; a new page on a done document logs nothing either.
    const int lines = caseLog().size();
    p->cbFerdig->setChecked(false);
    EXPECT_EQ(AktivtTunbytte->DokFerdig.value("DOK4"), "False");
    EXPECT_EQ(caseLog().size(), lines);
    AktivtTunbytte->DokFerdig.setValue("DOK4", "True");
    auto again = page("DOK4", "Kjøpekontrakt fast eiendom");
    EXPECT_TRUE(again->cbFerdig->isChecked());
    EXPECT_EQ(caseLog().size(), lines);
}

// With no debt to the seller the mortgage and its attachment have nothing to
// secure: they are not made, and the user is told why; a copy the user
// marked done still opens as it was left.
TEST_F(DocumentPage, NoMortgageIsMadeWithoutSellerDebt)
{
    tb::KeyValueList si(tb::TextFile::readLines(caseDir + "/Sentral.txt"));
    si.setValue("514", "0");
    tb::TextFile::writeLines(caseDir + "/Sentral.txt", si.lines());
    for (const char *id : {"DOK27", "DOK46"}) {
        SCOPED_TRACE(id);
        messages.clear();
        auto p = page(QString::fromLatin1(id), "Pantedokument");
        p->btnOpneClick();
        EXPECT_FALSE(QFileInfo::exists(caseDir + "/Dokumenter/" + id + ".doc"));
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(messages.texts("show").size(), 1);
        EXPECT_TRUE(messages.lastText().contains("ingen gjeld til selger")) << messages.lastText().toStdString();
        EXPECT_TRUE(caseLog().isEmpty());
    }
    // Other documents of the case are made as before.
    auto kontrakt = page("DOK4", "Kjøpekontrakt fast eiendom");
    kontrakt->btnOpneClick();
    EXPECT_EQ(shown, QStringList{caseDir + "/Dokumenter/DOK4.doc"});

    QFile::copy(prog + "/Dokumenter/Maler/Dok27.doc", caseDir + "/Dokumenter/DOK27.doc");
    AktivtTunbytte->DokFerdig.setValue("DOK27", "True");
    auto p = page("DOK27", "Pantedokument");
    messages.clear();
    p->btnOpneClick();
    EXPECT_EQ(shown.last(), caseDir + "/Dokumenter/DOK27.doc");
    EXPECT_TRUE(messages.entries.empty());
}

// The user's written standard picks the template folder, and the texts the
// engine writes follow it.
TEST_F(DocumentPage, ANynorskUserGetsTheNynorskTemplateFilledInNynorsk)
{
    const struct {
        const char *bokmaal; // the user attribute; nullptr: missing
        const char *title;   // a label of the template copied
        const char *words;   // the debt to the seller in words
        const char *other;   // the other standard's words, never there
    } cases[] = {
        {"False", "Kjøpesum og oppgjer", "ein-million-to-hundre-og-femti-tusen", "en-million"},
        {"True", "Kjøpesum og oppgjør", "en-million-to-hundre-og-femti-tusen", "ein-million"},
        {nullptr, "Kjøpesum og oppgjør", "en-million-to-hundre-og-femti-tusen", "ein-million"},
    };
    const QString working = caseDir + "/Dokumenter/DOK4.doc";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bokmaal ? c.bokmaal : "missing");
        QFile::remove(working);
        if (c.bokmaal)
            AktivBruker->BrukerAttributter.setValue("Bokmål", c.bokmaal);
        else
            AktivBruker->BrukerAttributter.remove("Bokmål");
        page("DOK4", "Kjøpekontrakt fast eiendom")->btnOpneClick();
        const QString text =
            QString::fromUtf8(wordtest::Xml(wordtest::partOf(working, "word/document.xml")).text("//w:t").c_str());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.words))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.other)));
    }
}

// The adviser saved the working copy in LibreOffice as a binary .doc; the
// program's name holds blanks and "|" as a window caption does.
TEST_F(DocumentPage, ABinaryWorkingCopyOpensThroughLibreOfficeUnderACaptionOfBlanksAndBars)
{
    if (!tb::word::OfficeRunner::officeAvailable())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString working = caseDir + "/Dokumenter/DOK4.doc";
    ASSERT_TRUE(QFile::copy(prog + "/Dokumenter/Maler/Dok4.doc", working));
    QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
    wordtest::writeFile(working, tb::word::OfficeRunner::convert(working, "doc:MS Word 97", "doc"));
    ASSERT_TRUE(wordtest::readFile(working).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    const QString oldName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Tunbytte  |  Åse Nordgarden  |  Kjøpekontrakt fast eiendom");
    auto p = page("DOK4", "Kjøpekontrakt fast eiendom");
    p->btnOpneClick();
    QCoreApplication::setApplicationName(oldName);
    EXPECT_TRUE(messages.entries.empty()) << messages.lastText().toStdString();
    EXPECT_EQ(shown, QStringList{working});
    const std::string text = wordtest::Xml(wordtest::partOf(working, "word/document.xml")).text("//w:t");
    EXPECT_NE(text.find("Åse Nordgarden"), std::string::npos);
}

TEST_F(DocumentPage, VersionsHistoryImportResetAndExport)
{
    const QString working = caseDir + "/Dokumenter/DOK4.doc";
    QFile::copy(prog + "/Dokumenter/Maler/Dok4.doc", working);
    {
        auto p = page("DOK4", "Kjøpekontrakt fast eiendom");
        EXPECT_TRUE(p->Status->text().startsWith("Endret sist  "));
        messages.inputs = {"Første utkast", "Til advokat; med vedlegg", QString(), ""};
        p->btnVersjonClick();
        p->btnVersjonClick();
        p->btnVersjonClick(); // cancelled
        p->btnVersjonClick(); // empty text
        EXPECT_EQ(p->Versjoner().FilListe, QStringList({"1;05.03.2025;Første utkast;DOK4_v1.doc",
                                                        "2;05.03.2025;Til advokat, med vedlegg;DOK4_v2.doc"}));
        EXPECT_TRUE(QFileInfo(caseDir + "/Dokumenter/DOK4_v2.doc").isFile());
        EXPECT_EQ(logText(0), "Versjonere dokument Kjøpekontrakt fast eiendom(Til advokat; med vedlegg)");

        // Delete version 2: the next is number 2 again.
        p->FilListe->setCurrentRow(1);
        messages.answers.push_back(tb::MessageService::Answer::Yes);
        p->btnSlettClick();
        EXPECT_FALSE(QFileInfo(caseDir + "/Dokumenter/DOK4_v2.doc").exists());
        EXPECT_EQ(p->Versjoner().NesteVersjon(), 2);

        // Export version 1.
        p->FilListe->setCurrentRow(0);
        messages.files.push_back(tmp.path() + "/til advokat.doc");
        p->btnEksportereClick();
        EXPECT_TRUE(QFileInfo(tmp.path() + "/til advokat.doc").isFile());
        EXPECT_EQ(logText(0), "Eksportere dokumentet Kjøpekontrakt fast eiendom");

        // Import over the working file, then reset.
        tb::TextFile::writeLines(tmp.path() + "/fra advokat.doc", {"annet innhold"});
        messages.answers.push_back(tb::MessageService::Answer::Yes);
        messages.files.push_back(tmp.path() + "/fra advokat.doc");
        p->btnImportereClick();
        EXPECT_EQ(tb::TextFile::readLines(working), QStringList{"annet innhold"});
        EXPECT_EQ(logText(0), "Importere dokument Kjøpekontrakt fast eiendom");
        messages.answers.push_back(tb::MessageService::Answer::Yes);
        p->btnTilbakestillClick();
        EXPECT_FALSE(QFileInfo(working).exists());
        EXPECT_EQ(p->Status->text(), "Dokumentet er tilbakestilt");
        p->FormClose();
    }
    EXPECT_EQ(tb::TextFile::readLines(caseDir + "/DokHistorikk.txt"),
              QStringList{"DOK4=1;05.03.2025;Første utkast;DOK4_v1.doc"});
    EXPECT_EQ(GetHelpFileName("DOK12"), "Brev til skattefogden.htm");
    EXPECT_EQ(GetHelpFileName("PDF3"), "Erklæring om rettighet i fast eiendom.htm");
    EXPECT_EQ(GetHelpFileName("DOK2"), "");
    EXPECT_EQ(GetHelpFileName("DOK12X"), "");
}

// A history out of order, with an item number that is no number, and a
// version file it does not list: the new version takes the next free number
// above them all and every existing version keeps its content.
TEST_F(DocumentPage, ADamagedHistoryNeverOverwritesAVersion)
{
    const QString dok = caseDir + "/Dokumenter/";
    QFile::copy(prog + "/Dokumenter/Maler/Dok4.doc", dok + "DOK4.doc");
    for (int v = 1; v <= 4; ++v)
        tb::TextFile::writeLines(dok + QStringLiteral("DOK4_v%1.doc").arg(v), {QStringLiteral("versjon %1").arg(v)});
    tb::TextFile::writeLines(
        caseDir + "/DokHistorikk.txt",
        {"DOK4=3;01.01.2025;tre;DOK4_v3.doc", "DOK4=1;02.01.2025;en;DOK4_v1.doc", "DOK4=to;03.01.2025;to;DOK4_v2.doc"});
    auto p = page("DOK4", "Kjøpekontrakt fast eiendom");
    EXPECT_EQ(p->Versjoner().NesteVersjon(), 4);
    messages.inputs = {"Ny"};
    p->btnVersjonClick();
    for (int v = 1; v <= 4; ++v)
        EXPECT_EQ(tb::TextFile::readLines(dok + QStringLiteral("DOK4_v%1.doc").arg(v)),
                  QStringList{QStringLiteral("versjon %1").arg(v)});
    EXPECT_TRUE(QFileInfo(dok + "DOK4_v5.doc").isFile());
    EXPECT_EQ(p->Versjoner().FilListe.last(), "5;05.03.2025;Ny;DOK4_v5.doc");
}

TEST_F(DocumentPage, HostileHistoryAndLinkLinesTouchNoFile)
{
    const QString working = caseDir + "/Dokumenter/DOK4.doc";
    QFile::copy(prog + "/Dokumenter/Maler/Dok4.doc", working);
    QFile::copy(working, caseDir + "/Dokumenter/DOK4_v1.doc");
    tb::TextFile::writeLines(tmp.path() + "/utenfor_v1.doc", {"utenfor"});
    tb::TextFile::writeLines(caseDir + "/DokHistorikk.txt",
                             {"DOK4=1;01.01.2025;ok;DOK4_v1.doc", "DOK4=2;01.01.2025;sti;../../../../utenfor_v1.doc",
                              "DOK4=3;01.01.2025;abs;" + tmp.path() + "/utenfor_v1.doc",
                              "DOK4=4;01.01.2025;annet;Info.txt", "DOK12=1;01.01.2025;annet dokument;Dok12_v1.doc"});
    auto p = page("DOK4", "Kjøpekontrakt fast eiendom");
    EXPECT_EQ(p->Versjoner().FilListe, QStringList{"1;01.01.2025;ok;DOK4_v1.doc"});

    // A hostile item reaching the buttons anyway is refused.
    for (const QString &item : {QStringLiteral("2;x;y;../../Info.txt"), QStringLiteral("2;x;y;/etc/passwd"),
                                QStringLiteral("2;x;y;sub/DOK4_v1.doc")}) {
        p->Versjoner().FilListe = {item};
        QString feil;
        EXPECT_TRUE(p->Versjoner().VersjonsFil(0, feil).isEmpty()) << item.toStdString();
        EXPECT_FALSE(p->Versjoner().SlettVersjon(0).isEmpty());
        EXPECT_EQ(p->Versjoner().FilListe.size(), 1);
    }
    EXPECT_TRUE(QFileInfo(caseDir + "/Sentral.txt").isFile());
    EXPECT_TRUE(QFileInfo(tmp.path() + "/utenfor_v1.doc").isFile());
    p->Versjoner().FilListe = {"1;01.01.2025;ok;DOK4_v1.doc"};
    p->FormClose();
    // The other document's lines stay; the dropped ones go.
    EXPECT_EQ(tb::TextFile::readLines(caseDir + "/DokHistorikk.txt"),
              QStringList({"DOK12=1;01.01.2025;annet dokument;Dok12_v1.doc", "DOK4=1;01.01.2025;ok;DOK4_v1.doc"}));

    // A template link that is not a case number makes no working copy.
    QFile::remove(working);
    tb::TextFile::writeLines(caseDir + "/Linker.txt", {"DOK4=../../x"});
    auto q = page("DOK4", "Kjøpekontrakt fast eiendom");
    q->btnOpneClick();
    EXPECT_FALSE(QFileInfo(working).exists());
    EXPECT_TRUE(messages.lastText().startsWith("Malkoblingen til dokumentet er ikke et tunbyttenummer"))
        << messages.lastText().toStdString();
    EXPECT_TRUE(shown.isEmpty());

    // A link to another case takes that case's copy.
    const QString other = data + "/DATA/TUNBYTTER/Tunbytte0007/Dokumenter";
    QDir().mkpath(other);
    QFile::copy(prog + "/Dokumenter/Maler/Dok12.doc", other + "/Dok4.doc");
    tb::TextFile::writeLines(caseDir + "/Linker.txt", {"DOK4=0007"});
    QString feil;
    EXPECT_EQ(q->Versjoner().MalKilde(true, feil), tb::fs::resolve(other + "/Dok4.doc"));
}

TEST_F(DocumentPage, ACopyThatFailsIsReportedAndNotLogged)
{
    const QString working = caseDir + "/Dokumenter/DOK4.doc";
    QFile::copy(prog + "/Dokumenter/Maler/Dok4.doc", working);
    QDir().mkpath(caseDir + "/Dokumenter/DOK4_v1.doc"); // a folder where the version goes
    auto p = page("DOK4", "Kjøpekontrakt fast eiendom");
    const int lines = caseLog().size();
    messages.inputs.push_back("Utkast");
    p->btnVersjonClick();
    EXPECT_TRUE(messages.lastText().contains("DOK4_v1.doc")) << messages.lastText().toStdString();
    EXPECT_TRUE(p->Versjoner().FilListe.isEmpty());
    EXPECT_EQ(caseLog().size(), lines);
}

// Importing over a working file that is open: on this machine it is refused,
// naming who holds it; on another machine the user is asked, and Yes
// replaces it.
TEST_F(DocumentPage, ImportOverAnOpenWorkingFile)
{
    using Answer = tb::MessageService::Answer;
    const QString working = caseDir + "/Dokumenter/DOK4.doc";
    const QString laas = caseDir + "/Dokumenter/.~lock.DOK4.doc#";
    tb::TextFile::writeLines(tmp.path() + "/fra advokat.doc", {"annet innhold"});
    for (const auto &t : tb::test::Laasformer::maskintilfeller()) {
        SCOPED_TRACE(t.navn);
        tb::TextFile::writeLines(working, {"arbeidsversjon"});
        tb::test::writeBytes(laas, tb::test::Laasformer::kontorLaas("kari", t.maskin));
        auto p = page("DOK4", "Kjøpekontrakt fast eiendom");
        messages.clear();
        messages.answers = {Answer::Yes, t.svar};
        messages.files = {tmp.path() + "/fra advokat.doc"};
        p->btnImportereClick();
        const QString tekst = messages.texts().join(" | ");
        EXPECT_TRUE(tekst.contains(QStringLiteral("DOK4.doc: i et annet program, av brukeren kari, ") +
                                   (t.maskin.isEmpty() ? "på denne maskinen" : "på maskinen kontor-pc-7")))
            << tekst.toStdString();
        EXPECT_EQ(tb::TextFile::readLines(working),
                  QStringList{t.utfort ? "annet innhold" : "arbeidsversjon"});
        EXPECT_EQ(QFileInfo::exists(laas), !t.utfort);
        QFile::remove(laas);
    }
}

TEST_F(DocumentPage, Screenshot)
{
    auto p = page("DOK4", "Kjøpekontrakt fast eiendom");
    p->resize(1000, 620);
    p->show();
    const QString png = tb::test::grabToPng(p.get(), "DocumentWordPage");
    EXPECT_TRUE(QFileInfo(png).isFile());
}

} // namespace

TB_GUI_TEST_MAIN()
