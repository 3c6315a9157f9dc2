/*
 * Checks the store that empties the page header and footer texts while a window needs them blank
 * and puts the old ones back afterwards. Calls to blank and restore are counted in state shared by
 * the whole store, so each blank needs its own restore. The fixture points the store at a settings
 * file in a temporary folder and resets the path after each test.
 */
#include "PageSetupStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using tb::PageSetupStore;

namespace {

class PageSetupStoreTest : public ::testing::Test {
protected:
    void SetUp() override { PageSetupStore::setSettingsFile(dir.filePath(QStringLiteral("pagesetup.ini"))); }
    void TearDown() override { PageSetupStore::setSettingsFile(QString()); }
    QTemporaryDir dir;
};

TEST_F(PageSetupStoreTest, BlankWithoutAnyValuesCreatesThemAndRestoreRemovesThemAgain)
{
    PageSetupStore::blank();
    // The value is optional: this comparison holds only when a value exists and is empty, which
    // differs from the missing value checked after the restore.
    EXPECT_EQ(PageSetupStore::value(PageSetupStore::Header), QString());
    EXPECT_EQ(PageSetupStore::value(PageSetupStore::Footer), QString());
    PageSetupStore::restore();
    EXPECT_FALSE(PageSetupStore::value(PageSetupStore::Header).has_value());
    EXPECT_FALSE(PageSetupStore::value(PageSetupStore::Footer).has_value());
    EXPECT_EQ(PageSetupStore::blankers(), 0);
}

TEST_F(PageSetupStoreTest, RestorePutsBackTextsAndDeletesAValueThatWasEmpty)
{
    PageSetupStore::setValue(PageSetupStore::Header, QStringLiteral("&w&bSide &p av &P"));
    // Stored as an empty text, not left missing. The restore below does not keep that difference:
    // the footer is gone afterwards.
    PageSetupStore::setValue(PageSetupStore::Footer, QString());
    PageSetupStore::blank();
    EXPECT_EQ(PageSetupStore::value(PageSetupStore::Header), QString());
    PageSetupStore::restore();
    EXPECT_EQ(PageSetupStore::value(PageSetupStore::Header), QStringLiteral("&w&bSide &p av &P"));
    EXPECT_FALSE(PageSetupStore::value(PageSetupStore::Footer).has_value());
}

TEST_F(PageSetupStoreTest, OnlyTheLastOfOverlappingBlankersRestores)
{
    PageSetupStore::setValue(PageSetupStore::Header, QStringLiteral("topp"));
    PageSetupStore::setValue(PageSetupStore::Footer, QStringLiteral("bunn"));
    PageSetupStore::blank();   // the help viewer
    PageSetupStore::blank();   // a search window, opened later
    // The count drops from 2 to 1, so the texts stay blank for the window still open. The second
    // blank must not have saved the already emptied texts, or the last restore could not bring
    // back "topp" and "bunn".
    PageSetupStore::restore(); // the first one closes first
    EXPECT_EQ(PageSetupStore::value(PageSetupStore::Header), QString());
    EXPECT_EQ(PageSetupStore::blankers(), 1);
    PageSetupStore::restore();
    EXPECT_EQ(PageSetupStore::value(PageSetupStore::Header), QStringLiteral("topp"));
    EXPECT_EQ(PageSetupStore::value(PageSetupStore::Footer), QStringLiteral("bunn"));
}

TEST_F(PageSetupStoreTest, RestoreWithoutBlankLeavesTheValuesAlone)
{
    PageSetupStore::setValue(PageSetupStore::Header, QStringLiteral("topp"));
    // With no blank before it there is nothing saved to put back, and the current header must not
    // be deleted as if it had been missing.
    PageSetupStore::restore();
    EXPECT_EQ(PageSetupStore::value(PageSetupStore::Header), QStringLiteral("topp"));
}

} // namespace
