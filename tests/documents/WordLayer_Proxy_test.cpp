/*
 * Exercises WordInterfaceProxy against a gmock implementation, with no real Word behind it. The
 * fixture wraps a strict mock in a proxy; a test states which call the mock must receive, then
 * makes the matching call on the proxy and compares arguments, results or errors. Logging is
 * checked differently: a callback given to the proxy collects lines in a local list, which is then
 * compared as a whole. The tests after the fixture's cover the trace category and a proxy built on
 * a null implementation.
 */
#include "EOleException.h"
#include "EngineConfig.h"
#include "WordInterface.h"
#include "WordInterfaceProxyUnit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;

namespace {

// Mocks the full parameter list of both OpenDocument overloads, so a test can tell which of the
// two the proxy picked.
class MockWord : public IWordInterface {
public:
    MOCK_METHOD(void, AddBookmark, (const QString &), (override));
    MOCK_METHOD(void, AddCommentForAllBookmarks, (const QString &), (override));
    MOCK_METHOD(void, AddDocument, (), (override));
    MOCK_METHOD(void, CloseDocument, (bool), (override));
    MOCK_METHOD(void, Copy, (), (override));
    MOCK_METHOD(void, DeleteAllComments, (), (override));
    MOCK_METHOD(void, SetAllCommentsInline, (), (override));
    MOCK_METHOD(bool, DeleteBookmark, (const QString &), (override));
    MOCK_METHOD(void, DeletePage, (int), (override));
    MOCK_METHOD(void, DocumentScrollToTop, (), (override));
    MOCK_METHOD(void, EnsureAllFormFieldsHaveAName, (bool), (override));
    MOCK_METHOD(QString, ExtensionsFilter, (), (override));
    MOCK_METHOD(bool, BookmarkNameExists, (const QString &), (override));
    MOCK_METHOD(int, GetActiveDocumentProtectionType, (), (override));
    MOCK_METHOD(QStringList, GetAllBookmarkNames, (bool), (override));
    MOCK_METHOD(QStringList, GetAllFormFieldNames, (bool), (override));
    MOCK_METHOD(QString, GetText, (), (override));
    MOCK_METHOD(quint8, GetWordMajorVersion, (), (const, override));
    MOCK_METHOD(void, EnsureAllFormFieldsHaveProperBookmarkName_Word2007Only, (), (override));
    MOCK_METHOD(bool, GetHasActiveDocument, (), (override));
    MOCK_METHOD(WordLogEvent, GetOnLog, (), (const, override));
    MOCK_METHOD(void, HideBookmarks, (), (override));
    MOCK_METHOD(void, HideWord, (), (override));
    MOCK_METHOD(void, InsertText, (const QString &), (override));
    MOCK_METHOD(void, MaximizeWord, (), (override));
    MOCK_METHOD(void, OpenDocument, (const QString &), (override));
    MOCK_METHOD(void, OpenDocument, (const QString &, const QString &), (override));
    MOCK_METHOD(void, Paste, (), (override));
    MOCK_METHOD(void, PrintDocument, (const QString &, int, bool, const QString &, int, int), (override));
    MOCK_METHOD(void, Protect, (int, bool, const QString &), (override));
    MOCK_METHOD(void, RenameBookmark, (const QString &, const QString &), (override));
    MOCK_METHOD(void, RenameFormField, (const QString &, const QString &), (override));
    MOCK_METHOD(void, SaveActiveDocument, (), (override));
    MOCK_METHOD(void, SaveActiveDocumentAsPdf, (const QString &), (override));
    MOCK_METHOD(void, SaveAs, (const QString &), (override));
    MOCK_METHOD(void, SelectBookmark, (const QString &), (override));
    MOCK_METHOD(void, SetBookmarkComment, (const QString &, const QString &), (override));
    MOCK_METHOD(void, SetBookmarkTextValue, (const QString &, const QString &, const QString &, const QString &),
                (override));
    MOCK_METHOD(void, SetCaption, (const QString &), (override));
    MOCK_METHOD(void, SetFocus, (), (override));
    MOCK_METHOD(void, SetFormFieldCheckBoxValue, (const QString &, bool), (override));
    MOCK_METHOD(void, SetFormFieldTextValue, (const QString &, const QString &), (override));
    MOCK_METHOD(void, SetOnLog, (const WordLogEvent &), (override));
    MOCK_METHOD(void, SetRevisionModeToInline, (), (override));
    MOCK_METHOD(void, ShowWord, (), (override));
    MOCK_METHOD(void, UnProtect, (const QString &), (override));
};

// Gives each test a fresh mock and proxy, so expectations and a stored log handler do not carry
// over.
class Proxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine settings are reached through a shared instance and would otherwise keep
        // values from an earlier test.
        tb::word::EngineConfig::reset();
        // StrictMock turns a call without an expectation into a failure, so these tests also catch
        // extra calls made by the proxy.
        mock = std::make_shared<::testing::StrictMock<MockWord>>();
        // Has to come before the proxy is built: a version query during construction would
        // otherwise fail on the strict mock. WillRepeatedly accepts any number of queries,
        // including none.
        EXPECT_CALL(*mock, GetWordMajorVersion()).WillRepeatedly(Return(quint8(10)));
        proxy = std::make_unique<WordInterfaceProxy>(mock);
    }
    // The fixture keeps its own reference so that tests can add expectations after the proxy has
    // been given the mock. Unmet expectations are reported when the mock is destroyed.
    std::shared_ptr<::testing::StrictMock<MockWord>> mock;
    std::unique_ptr<WordInterfaceProxy> proxy;
};

// Each expectation stands before the proxy call it belongs to, because gmock matches a call only
// against expectations that already exist.
TEST_F(Proxy, TakesTheImplementationsVersionAndForwards)
{
    EXPECT_EQ(proxy->GetWordMajorVersion(), 10);
    // The names are deliberately out of alphabetical order, so a proxy that sorted the list would
    // fail the comparison.
    EXPECT_CALL(*mock, GetAllBookmarkNames(true)).WillOnce(Return(QStringList{"B", "A"}));
    EXPECT_EQ(proxy->GetAllBookmarkNames(true), QStringList({"B", "A"}));
    // Four different strings make any swap of two arguments visible.
    EXPECT_CALL(*mock, SetBookmarkTextValue(QString("X"), QString("tekst"), QString("k"), QString("Y")));
    proxy->SetBookmarkTextValue("X", "tekst", "k", "Y");
    EXPECT_CALL(*mock, PrintDocument(QString("PDF"), 2, true, QString("/tmp/ut.pdf"), 2, 3));
    proxy->PrintDocument("PDF", 2, true, "/tmp/ut.pdf", 2, 3);
    // The names differ on the two sides: CloseDoc on the proxy must arrive as CloseDocument on the
    // implementation, with the flag kept.
    EXPECT_CALL(*mock, CloseDocument(true));
    proxy->CloseDoc(true);
    // The Boolean is not passed on.
    EXPECT_CALL(*mock, EnsureAllFormFieldsHaveAName(false));
    // Called with true while the mock expects false; forwarding the argument would break the
    // match.
    proxy->EnsureAllFormFieldsHaveAName(true);
}

TEST_F(Proxy, OpenWithCaptionForwardsFourCallsInOrder)
{
    // While this object lives, the expectations below belong to one sequence, so the right calls
    // in another order also fail.
    InSequence order;
    EXPECT_CALL(*mock, OpenDocument(QString("/a/b.docx")));
    EXPECT_CALL(*mock, SetCaption(QString("Skjøte")));
    EXPECT_CALL(*mock, HideBookmarks());
    EXPECT_CALL(*mock, SetRevisionModeToInline());
    // The overload with a caption is split up: the path goes to the one-argument OpenDocument and
    // the caption to SetCaption. Forwarding the two-argument overload directly would be an
    // unexpected call on the strict mock.
    proxy->OpenDocument("/a/b.docx", "Skjøte");
}

TEST_F(Proxy, ErrorsOfTheImplementationPassUnchanged)
{
    // The action throws from inside the mocked call, so the exception has to travel through the
    // proxy's own frame to reach the catch below.
    EXPECT_CALL(*mock, SelectBookmark(QString("Mangler"))).WillOnce([](const QString &) {
        tb::word::EOleException::raise(tb::word::err::MemberMissing);
    });
    try {
        proxy->SelectBookmark("Mangler");
        // Reached only if nothing was thrown. An exception of another type would miss the catch
        // and be reported by gtest as a failure.
        FAIL();
    } catch (const tb::word::EOleException &e) {
        EXPECT_EQ(e.errorCode(), tb::word::err::MemberMissing);
    }
}

TEST_F(Proxy, OnLogIsKeptAndPassedOn)
{
    QStringList lines;
    // Captures the local list by reference, so the handler may only be called while this test body
    // runs.
    WordLogEvent ev = [&](const QString &l) { lines << l; };
    // Any handler is accepted here; the check is that the implementation receives one, exactly
    // once.
    EXPECT_CALL(*mock, SetOnLog(_));
    proxy->SetOnLog(ev);
    // The proxy answers from its own copy: the mock has no expectation for GetOnLog, so a
    // forwarded call would fail. ASSERT ends the test here if no handler was kept, since the lines
    // below depend on it.
    ASSERT_TRUE(bool(proxy->GetOnLog()));
    proxy->Log("name", "value");
    EXPECT_EQ(lines, QStringList{"name=value"});
}

TEST_F(Proxy, LogOfAnAutomationErrorAddsCodeSourceAndHelpFile)
{
    QStringList lines;
    EXPECT_CALL(*mock, SetOnLog(_));
    proxy->SetOnLog([&](const QString &l) { lines << l; });
    // The code is written as 0x and eight uppercase hex digits. No help file is given, yet its
    // line still appears with nothing after the equals sign.
    proxy->Log(tb::word::EOleException(0x800A1098, "Ingen dokumenter", "Word.Application"));
    EXPECT_EQ(lines, QStringList({"EOleException=Ingen dokumenter", "ErrorCode=0x800A1098", "Source=Word.Application",
                                  "HelpFile="}));
    lines.clear();
    // An exception that is not an automation error gives a single entry, and the line break inside
    // its message does not split it.
    proxy->Log(EWordInterface("Finner ikke fil:\r\nx.docx"));
    EXPECT_EQ(lines, QStringList({"EWordInterface=Finner ikke fil:\r\nx.docx"}));
    lines.clear();
    // A small code shows the padding: 0x1F becomes 0x0000001F. The lookup with value(1) takes the
    // second entry and returns an empty string if the list is too short, so the check fails
    // without an index error.
    proxy->Log(tb::word::EOleException(0x1F, "lav"));
    EXPECT_EQ(lines.value(1), QStringLiteral("ErrorCode=0x0000001F"));
}

// Holds as long as no Qt logging rule in the environment switches the category on.
TEST(WordTrace, OffByDefault)
{
    // Traces carry document texts (identity numbers among them).
    EXPECT_FALSE(lcWordTrace().isDebugEnabled());
}

TEST(ProxyNil, FirstForwardedCallRaises)
{
    tb::word::EngineConfig::reset();
    // Stands outside the try block because construction with a null pointer must succeed; only the
    // first forwarded call raises.
    WordInterfaceProxy p(nullptr);
    try {
        p.ShowWord();
        FAIL();
    } catch (const ENotSupportedException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TWordInterfaceProxy does not work with a nil Actual"));
    }
}

} // namespace
