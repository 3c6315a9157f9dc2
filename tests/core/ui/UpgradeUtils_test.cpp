/*
 * Two helpers are tested against real objects: FileToStr reads files from a temporary folder, and
 * the list item functions keep one hidden text per row of a tree widget. A missing file, a folder,
 * a row out of range or a null list gives an empty string.
 */
#include "ListeTekster.h"

#include "TestSupport.h"
#include "gui_main.h"

#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(FileToStr, WholeFileWithCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Kontakt.txt"));
    // \xC5 is one byte for Å, so the file is not UTF-8. The bare \n after it must come back as
    // \r\n, and the unfinished last line gains an ending.
    tb::test::writeBytes(path, QByteArray("Navn=\xC5se\nTlf=123\r\n\r\nSiste"));
    EXPECT_EQ(FileToStr(path), QStringLiteral("Navn=Åse\r\nTlf=123\r\n\r\nSiste\r\n"));
    // The name is matched without regard to letter case.
    EXPECT_EQ(FileToStr(dir.filePath(QStringLiteral("KONTAKT.TXT"))), FileToStr(path));
    EXPECT_EQ(FileToStr(dir.filePath(QStringLiteral("mangler.txt"))), QString());
    EXPECT_EQ(FileToStr(dir.path()), QString()); // a folder is not a file

    tb::test::writeBytes(dir.filePath(QStringLiteral("tom.txt")), QByteArray());
    EXPECT_EQ(FileToStr(dir.filePath(QStringLiteral("tom.txt"))), QString());
}

TEST(ListItemStr, RowsOwnOneText)
{
    QTreeWidget list;
    list.setColumnCount(2);
    auto *owned = new QTreeWidgetItem(&list, QStringList{QStringLiteral("Ola"), QStringLiteral("Hansen")});
    owned->setData(0, ListItemStrRole, QStringLiteral("Ola;Hansen;123"));
    auto *plain = new QTreeWidgetItem(&list, QStringList{QStringLiteral("Kari")});
    auto *second = new QTreeWidgetItem(&list, QStringList{QStringLiteral("Per")});
    second->setData(0, ListItemStrRole, QStringLiteral("Per;Berg"));

    EXPECT_EQ(GetListItemStr(&list, 0), QStringLiteral("Ola;Hansen;123"));
    EXPECT_EQ(GetListItemStr(&list, 1), QString());
    EXPECT_EQ(GetListItemStr(&list, 3), QString());
    EXPECT_EQ(GetListItemStr(&list, -2), QString());
    EXPECT_EQ(GetListItemStr(&list, -1), QString()); // nothing selected
    EXPECT_EQ(GetListItemStr(nullptr, 0), QString());

    // Row 1 never had a text under this role, so setting one leaves it without.
    SetListItemStr(&list, 1, QStringLiteral("x"));
    EXPECT_FALSE(plain->data(0, ListItemStrRole).isValid());
    SetListItemStr(&list, 7, QStringLiteral("x"));

    // From here row -1 means the selected row, which is row 2, for reading and writing alike.
    second->setSelected(true);
    EXPECT_EQ(GetListItemStr(&list, -1), QStringLiteral("Per;Berg"));
    SetListItemStr(&list, -1, QStringLiteral("Per;Bakke"));
    EXPECT_EQ(GetListItemStr(&list, 2), QStringLiteral("Per;Bakke"));
    SetListItemStr(&list, 0, QString());
    EXPECT_EQ(GetListItemStr(&list, 0), QString());
    EXPECT_EQ(owned->text(0), QStringLiteral("Ola")); // the shown text is untouched
}

TB_GUI_TEST_MAIN()
