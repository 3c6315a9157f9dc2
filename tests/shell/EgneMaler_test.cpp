// The office's own templates without a window: the types and their Word
// rows, the titles in both standards, the own templates made, kept and
// deleted, and the template case made again when a part of it is missing.

#include "EgneMaler.h"

#include "FileSystem.h"
#include "KeyValueList.h"
#include "ProgramDataTest.h"
#include "TestSupport.h"
#include "Datamappe.h"
#include "AktivTilstand.h"
#include "Laasformer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using tb::test::readBytes;
using tb::test::writeBytes;
using tb::test::writeText1252;

namespace {

// Builds an office with three usable types, titles in both standards and a template case. The
// tests vary one part at a time and read the result from disk or from a new EgneMaler.
class EgneMalerTest : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        // Must run first, because prog, data and the folders below them come from the base
        // fixture.
        ProgramDataTest::SetUp();
        writeText1252(prog + "/Dokumenter/Navn.txt",
                      {"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eiendom", "DOK12=Brev til skattefogden"});
        writeText1252(prog + "/Dokumenter/NNavn.txt",
                      {"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eigedom", "DOK12=Brev til skattefuten"});
        // The contents name the standard, so a copy shows where it came from. DOK4 is the one
        // shipped template made here; DOK1 has none, which a later test relies on.
        writeBytes(prog + "/Dokumenter/Maler/DOK4.doc", "bokmaal");
        writeBytes(prog + "/Dokumenter/NMaler/DOK4.doc", "nynorsk");
        LagNyBruker(true, true, false, "kontor", "Kari Kontor", 0);
        AktivBruker->HentBrukerAttributter();
        typer = data + "/DATA/BRUKERE/Bruker0/Typer/";
        // The first line is the type's title and the rest are its rows, here mixed with PDF rows
        // and an empty one.
        writeText1252(typer + "Type1.txt", {"Generasjonsskifte", "DOK1", "PDF1", "DOK4", "", "Dok4pdf"});
        writeText1252(typer + "Type2.txt", {"Salg", "DOK12"});
        writeText1252(typer + "Type3.txt", {"Andel", "DOK4", "DOK12", "DOK1"});
        // Not counted: Type4.txt is missing.
        writeText1252(typer + "Type5.txt", {"Etter hullet", "DOK1"});
        LagAdminTunbytte(QString());
        mal = data + "/DATA/TUNBYTTER/Tunbytte9999";
    }

    // Changes the loaded attribute in memory and not on disk. An EgneMaler has to be made after
    // the call to start from the new value.
    void settBokmaal(const QString &verdi)
    {
        AktivBruker->BrukerAttributter.setValue(QStringLiteral("Bokm\u00e5l"), verdi);
    }

    QString typer, mal;
};

TEST_F(EgneMalerTest, TypesFromOneOnWithTheirWordRowsAndTitlesInBothStandards)
{
    EgneMaler m;
    // Reading stops at the first missing number, so Type5.txt is not reached although it exists.
    ASSERT_EQ(m.typer().size(), 3);
    EXPECT_EQ(m.typer()[0].tittel, "Generasjonsskifte");
    // PDF rows in any letter case and empty rows have no Word template.
    EXPECT_EQ(m.typer()[0].dokNavn, (QStringList{"DOK1", "DOK4"}));
    EXPECT_EQ(m.typer()[1].dokNavn, QStringList{"DOK12"});
    // The longest type decides: Type3 has three Word rows, while Type1 keeps two of its five.
    EXPECT_EQ(m.maksRader(), 3);
    EXPECT_TRUE(m.manglendeFiler().isEmpty());

    EXPECT_FALSE(m.nynorsk());
    EXPECT_EQ(m.tittel("dok4"), "Kjøpekontrakt fast eiendom");
    m.settNynorsk(true);
    EXPECT_EQ(m.tittel("DOK4"), "Kjøpekontrakt fast eigedom");
    // An unknown document gives an empty title and no error.
    EXPECT_EQ(m.tittel("DOK99"), QString());
    m.settNynorsk(false);
    EXPECT_EQ(m.tittel("DOK12"), "Brev til skattefogden");
}

TEST_F(EgneMalerTest, TheUsersAttributeChoosesTheStartingStandardAndTheTemplateCopied)
{
    settBokmaal("False");
    EgneMaler m;
    EXPECT_TRUE(m.nynorsk());
    EXPECT_FALSE(m.brukerBokmaal());
    EXPECT_EQ(m.tittel("DOK12"), "Brev til skattefuten");

    // The window's standard does not decide; the user's attribute does.
    m.settNynorsk(false);
    const QString egen = EgneMaler::OpprettEgenMal("DOK4", m.brukerBokmaal());
    EXPECT_EQ(egen, mal + "/Dokumenter/DOK4.doc");
    EXPECT_EQ(readBytes(egen), "nynorsk");

    // An existing own template is never copied over.
    writeBytes(egen, "kontorets versjon");
    // The other standard is asked for here, so a fresh copy would have replaced the text with
    // "bokmaal".
    EXPECT_EQ(EgneMaler::OpprettEgenMal("DOK4", true), egen);
    EXPECT_EQ(readBytes(egen), "kontorets versjon");

    // A value that is no boolean keeps bokmål.
    settBokmaal("kanskje");
    EXPECT_TRUE(EgneMaler().brukerBokmaal());
}

TEST_F(EgneMalerTest, AMissingShippedTemplateLeavesNothingBehind)
{
    const QString egen = EgneMaler::OpprettEgenMal("DOK1", true);
    // The path comes back even when nothing could be copied, so a caller has to check that the
    // file exists before opening it.
    EXPECT_EQ(egen, mal + "/Dokumenter/DOK1.doc");
    EXPECT_FALSE(QFileInfo::exists(egen));
    EXPECT_FALSE(EgneMaler::HarEgenMal("DOK1"));
}

TEST_F(EgneMalerTest, DeletingKeepsATemplateThatIsOpenAndSaysSo)
{
    const QString egen = EgneMaler::OpprettEgenMal("DOK4", true);
    ASSERT_TRUE(EgneMaler::HarEgenMal("dok4"));

    // The editor's lock file beside it.
    const QString lock = mal + "/Dokumenter/.~lock.DOK4.doc#";
    writeBytes(lock, tb::test::Laasformer::kontorLaas("kari"));
    EXPECT_FALSE(EgneMaler::SlettEgenMal("DOK4"));
    EXPECT_TRUE(QFileInfo::exists(egen));
    // Removed so that the next refusal can come only from the open document probe.
    QFile::remove(lock);

    // The document engine holds it.
    static QString holdt;
    // The lambda below captures nothing and reaches this variable because it is static. It is
    // assigned separately since a static initialiser would run once, even if the test is repeated
    // in the same process.
    holdt = QFileInfo(egen).absoluteFilePath();
    tb::fs::setOpenDocumentProbe([](const QString &p) { return p == holdt; });
    EXPECT_FALSE(EgneMaler::SlettEgenMal("DOK4"));
    EXPECT_TRUE(QFileInfo::exists(egen));
    // The probe is set through a free function and is not tied to this test, so it would stay in
    // force for the tests that follow.
    tb::fs::setOpenDocumentProbe(nullptr);

    EXPECT_TRUE(EgneMaler::SlettEgenMal("Dok4"));
    EXPECT_FALSE(QFileInfo::exists(egen));
    // Already gone: nothing to do, and the marks may go.
    EXPECT_TRUE(EgneMaler::SlettEgenMal("DOK4"));
}

TEST_F(EgneMalerTest, ANameThatLeadsOutOfTheTemplateFolderIsNeverWrittenOrDeleted)
{
    const QString utenfor = data + "/DATA/TUNBYTTER/Offer.doc";
    writeBytes(utenfor, "ikke min");
    writeBytes(prog + "/Dokumenter/Maler/Offer.doc", "mal");
    for (const QString &navn : {QStringLiteral("../Offer"), QStringLiteral("..\\Offer")}) {
        EXPECT_FALSE(EgneMaler::SlettEgenMal(navn)) << navn.toStdString();
        EgneMaler::OpprettEgenMal(navn, true);
        EXPECT_EQ(readBytes(utenfor), "ikke min") << navn.toStdString();
    }

    // A link in the template folder is not written through.
    const QString maal = tmp.path() + "/annet.doc";
    // The link's target does not exist, so a plain existence check says that no own template is
    // there. The copy must notice the link itself, or it would create the file outside the folder.
    ASSERT_TRUE(QFile::link(maal, mal + "/Dokumenter/DOK4.doc"));
    EgneMaler::OpprettEgenMal("DOK4", true);
    EXPECT_FALSE(QFileInfo::exists(maal));
}

TEST_F(EgneMalerTest, TheTemplateCaseIsMadeAgainWhenAPartIsMissing)
{
    // Pairs a label for the failure text with the step that removes one part of the template case.
    struct Tilfelle {
        const char *navn;
        std::function<void(const QString &)> fjern;
    };
    const Tilfelle tilfeller[] = {
        {"folder", [](const QString &m) { QDir(m).removeRecursively(); }},
        {"Dokumenter", [](const QString &m) { QDir(m + "/Dokumenter").removeRecursively(); }},
        {"Info.txt", [](const QString &m) { QFile::remove(m + "/Info.txt"); }},
    };
    for (const Tilfelle &t : tilfeller) {
        // Written anew in each round, because the first two removals take the Dokumenter folder
        // and this file with them.
        writeBytes(mal + "/Dokumenter/DOK4.doc", "egen");
        t.fjern(mal);
        EgneMaler::SikreMalTunbytte();
        EXPECT_TRUE(QFileInfo(mal + "/Dokumenter").isDir()) << t.navn;
        tb::KeyValueList info;
        ASSERT_TRUE(info.load(mal + "/Info.txt")) << t.navn;
        EXPECT_EQ(info.value("Navn"), "Min mal") << t.navn;
        EXPECT_EQ(info.value("Aktiv"), "False") << t.navn;
        // Own templates that are there stay.
        if (QByteArray(t.navn) == "Info.txt") {
            EXPECT_EQ(readBytes(mal + "/Dokumenter/DOK4.doc"), "egen");
        }
    }
}

TEST_F(EgneMalerTest, AMissingTitleFileIsNamedAndTheTypesStillRead)
{
    QFile::remove(prog + "/Dokumenter/NNavn.txt");
    EgneMaler m;
    // With bokmål chosen, the missing nynorsk file is not yet reported; it shows up once
    // settNynorsk(true) asks for it.
    EXPECT_TRUE(m.manglendeFiler().isEmpty());
    m.settNynorsk(true);
    ASSERT_EQ(m.manglendeFiler().size(), 1);
    EXPECT_TRUE(m.manglendeFiler()[0].endsWith("/NNavn.txt"));
    EXPECT_EQ(m.tittel("DOK4"), QString());
    EXPECT_EQ(m.typer().size(), 3);
}

} // namespace
