/*
 * Tests how the installed Word's version is found and what is built from it. A test writes a
 * version text into EngineConfig; the probe starts the engine, reads build and version, takes the
 * major number from the text and caches the result, and MyWordInterface picks its implementation
 * by that number. Configuration, injected faults and the cache are shared state, so they must be
 * reset around each test that probes. Counting engine starts shows whether an answer came from the
 * cache or from a new probe.
 */
#include "BaseWordInterfaceUnit.h"
#include "EOleException.h"
#include "EngineConfig.h"
#include "WordEngineProbe.h"
#include "WordInterface.h"
#include "WordInterfaceUnit.h"

#include <gtest/gtest.h>

namespace {

// One version text and the major number expected from it.
struct VersionCase {
    const char *text;
    int major;
};

class MajorVersionParse : public ::testing::TestWithParam<VersionCase> {};

TEST_P(MajorVersionParse, GivesTheLeadingNumber)
{
    EXPECT_EQ(WordVersionInfo::GetMajorVersion(QString::fromLatin1(GetParam().text)), GetParam().major) << GetParam().text;
}

// Digits before a dot give the number, so 12.0.4518 gives 12. A bare 16 and an empty text give 0.
// Where no int can be read before the dot or from the text, as with .5, abc or 99999999999.0,
// which exceeds the int range, the answer is the default 14.
INSTANTIATE_TEST_SUITE_P(Texts, MajorVersionParse,
                         ::testing::Values(VersionCase{"16.0", 16}, VersionCase{"15.0", 15}, VersionCase{"12.0", 12},
                                           VersionCase{"16.0.1", 16}, VersionCase{"12.0.4518", 12},
                                           VersionCase{".5", 14}, VersionCase{"16", 0}, VersionCase{"", 0},
                                           VersionCase{"abc", 14}, VersionCase{"14 beta", 14},
                                           VersionCase{"99999999999.0", 14}));

// Each probe test starts from an empty cache and the engine's defaults.
class Probe : public ::testing::Test {
protected:
    void SetUp() override
    {
        tb::word::EngineConfig::reset();
        tb::word::FaultInjector::clear();
        // Without this, a version cached by an earlier test would be returned and the settings of
        // the current test never read.
        WordVersionInfo::ResetInstalledWordVersion();
    }
    // Repeats the reset afterwards, so tests outside this fixture do not inherit a changed
    // version, an armed fault or a cached result.
    void TearDown() override { SetUp(); }
};

TEST_F(Probe, ReadsBuildAndVersionOnceAndCaches)
{
    tb::word::EngineConfig::instance().version = QStringLiteral("16.0");
    tb::word::EngineConfig::instance().build = QStringLiteral("16.0.5378");
    // The counter is compared by difference, because earlier tests in the same process may already
    // have raised it.
    const int before = tb::wordlayer::probeWordStarts();
    const WordVersionInfo v = WordVersionInfo::GetInstalledWordVersion();
    EXPECT_EQ(v.FWordMajorVersion, 16);
    EXPECT_EQ(v.WordBuild(), QStringLiteral("16.0.5378"));
    EXPECT_EQ(v.WordVersion(), QStringLiteral("16.0"));
    EXPECT_EQ(v.ToString(), QStringLiteral("16 (Build 16.0.5378, Version 16.0)"));
    EXPECT_EQ(tb::wordlayer::probeWordStarts(), before + 1);

    // Another version now would not be seen: the cache answers.
    tb::word::EngineConfig::instance().version = QStringLiteral("12.0");
    // Still 16 although the engine now says 12.0. BaseWordInterface below gives the same number
    // with no further start, so it uses the cached result too.
    EXPECT_EQ(WordVersionInfo::GetInstalledWordVersion().FWordMajorVersion, 16);
    BaseWordInterface base;
    EXPECT_EQ(base.GetWordMajorVersion(), 16);
    EXPECT_EQ(tb::wordlayer::probeWordStarts(), before + 1);
}

TEST_F(Probe, UnreadableBuildGivesTheDefault14)
{
    // Only the read of the build is made to fail; the version text stays readable.
    tb::word::FaultInjector::failNext(QStringLiteral("Application.build"), 1, 0x80010108);
    // The failure does not reach the caller. The whole result falls back, so the version also
    // reads 14.default and no half-read mixture is returned.
    const WordVersionInfo v = WordVersionInfo::GetInstalledWordVersion();
    EXPECT_EQ(v.ToString(), QStringLiteral("14 (Build 14.default, Version 14.default)"));
    // The default is cached.
    const int starts = tb::wordlayer::probeWordStarts();
    EXPECT_EQ(WordVersionInfo::GetInstalledWordVersion().FWordBuild, QStringLiteral("14.default"));
    EXPECT_EQ(tb::wordlayer::probeWordStarts(), starts);
}

TEST_F(Probe, VersionParsedToZeroIsNotCached)
{
    // Without a dot this text parses to 0. The first call returns that 0 but does not store it, so
    // the second call probes again and finds 15, which makes two starts in all.
    tb::word::EngineConfig::instance().version = QStringLiteral("16");
    const int before = tb::wordlayer::probeWordStarts();
    EXPECT_EQ(WordVersionInfo::GetInstalledWordVersion().FWordMajorVersion, 0);
    tb::word::EngineConfig::instance().version = QStringLiteral("15.0");
    EXPECT_EQ(WordVersionInfo::GetInstalledWordVersion().FWordMajorVersion, 15);
    EXPECT_EQ(tb::wordlayer::probeWordStarts(), before + 2);
}

TEST_F(Probe, WordThatCannotStartRaisesTheAutomationErrorAndCachesNothing)
{
    // Makes the engine refuse to start. Unlike an unreadable build, this is not replaced by the
    // default 14 but raised to the caller.
    tb::word::EngineConfig::instance().failStart = true;
    try {
        WordVersionInfo::GetInstalledWordVersion();
        FAIL() << "no error";
    } catch (const tb::word::EOleException &e) {
        EXPECT_EQ(e.errorCode(), tb::word::err::StartFailed);
    }
    // The facade passes the same error on.
    EXPECT_THROW(MyWordInterface(), tb::word::EOleException);
    tb::word::EngineConfig::instance().failStart = false;
    // Shows that the failed attempts left nothing behind: once starting works again, the probe
    // returns 16 from the engine's default settings.
    EXPECT_EQ(WordVersionInfo::GetInstalledWordVersion().FWordMajorVersion, 16);
}

TEST_F(Probe, BaseObjectNamesItsVersion)
{
    tb::word::EngineConfig::instance().version = QStringLiteral("14.0");
    // Takes no version argument; the number comes from the probe, so the version has to be set
    // before this line.
    BaseWordInterface base;
    EXPECT_EQ(base.ToString(), QStringLiteral("Word Major Version 14"));
    EXPECT_EQ(base.GetWordVersjon(), 14);
}

// The factory for each installed version.
struct FactoryCase {
    const char *installed;
    int facadeMajor; // 0: creation fails
    const char *message;
};

// Adds the parameter through WithParamInterface because Probe already derives from Test;
// TestWithParam would bring in a second Test base.
class Factory : public Probe, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(Factory, PicksTheImplementationOrRefuses)
{
    tb::word::EngineConfig::instance().version = QString::fromLatin1(GetParam().installed);
    // Refused versions: creation must throw with the exact message, and the start count may rise
    // by one only, for the probe itself.
    if (GetParam().facadeMajor == 0) {
        const int starts = tb::wordlayer::probeWordStarts();
        try {
            MyWordInterface w;
            FAIL() << "created for " << GetParam().installed;
        } catch (const ENotImplemented &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(GetParam().message));
        }
        EXPECT_EQ(tb::wordlayer::probeWordStarts(), starts + 1) << "only the probe started Word";
        return;
    }
    MyWordInterface w;
    // Facade and implementation both report the implementation's number, not the installed one:
    // with 11.0 installed, both say 10.
    EXPECT_EQ(w.GetWordMajorVersion(), GetParam().facadeMajor);
    EXPECT_EQ(w.GetCurrentWordInterface()->GetWordMajorVersion(), GetParam().facadeMajor);
}

// Versions 10, 11 and 12 share implementation 10, and 14, 15 and 16 share implementation 14.
// Numbers between or outside these are refused. The text 16 without a dot parses to 0 and is
// therefore refused as version 0.
INSTANTIATE_TEST_SUITE_P(Installed, Factory,
                         ::testing::Values(FactoryCase{"10.0", 10, ""}, FactoryCase{"11.0", 10, ""},
                                           FactoryCase{"12.0.4518", 10, ""}, FactoryCase{"14.0", 14, ""},
                                           FactoryCase{"15.0", 14, ""}, FactoryCase{"16.0", 14, ""},
                                           FactoryCase{"13.0", 0, "Unsupported Word version 13"},
                                           FactoryCase{"17.0", 0, "Unsupported Word version 17"},
                                           FactoryCase{"9.0", 0, "Unsupported Word version 9"},
                                           FactoryCase{"16", 0, "Unsupported Word version 0"}));

TEST_F(Probe, GivenGenerationKeepsTheGivenNumber)
{
    // With an explicit number the two differ: the facade keeps 15 while the implementation chosen
    // for it reports 14. An unsupported number is refused with the same message as a probed one.
    MyWordInterface w(15);
    EXPECT_EQ(w.GetWordMajorVersion(), 15);
    EXPECT_EQ(w.GetCurrentWordInterface()->GetWordMajorVersion(), 14);
    try {
        MyWordInterface bad(13);
        FAIL();
    } catch (const ENotImplemented &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unsupported Word version 13"));
    }
}

TEST(WordExceptions, AccessViolationMessage)
{
    // Only the member name is passed in; the exception builds the sentence around it. The cast
    // below proves that handlers for EWordInterface catch this type as well.
    EWordInterfaceAccessViolation e(QStringLiteral("Selection"));
    EXPECT_EQ(e.Message(),
              QStringLiteral("Access violation accessing Word.Application.Selection. Did WinWord.exe exit?"));
    EXPECT_STREQ(e.what(), "Access violation accessing Word.Application.Selection. Did WinWord.exe exit?");
    EXPECT_NE(dynamic_cast<EWordInterface *>(&e), nullptr);
}

TEST(WordExceptions, ProxyWithoutImplementationRefuses)
{
    try {
        // The default constructor itself throws, so a proxy cannot be created without naming an
        // implementation.
        WordInterfaceProxy p;
        FAIL();
    } catch (const ENotImplemented &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Use parameterized constructor"));
    }
}

} // namespace
