#pragma once

// The case window's navigation bar: fixed groups, each a heading over its
// items. An item is a flat button whose object name is the item's name; its
// tag picks its small image (0 normal, 1 done, 2 a third look).

#include <QIcon>
#include <QList>
#include <QString>
#include <QToolButton>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class NavBarGroup;

class NavBarItem : public QToolButton {
    Q_OBJECT
public:
    NavBarItem(const QString &name, const QString &caption, QWidget *parent = nullptr);

    // The full caption; the button shows it whole, on more lines when the
    // bar is narrower (the tooltip holds it too).
    QString Caption() const { return FCaption; }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    // The small image shown: 0, 1 or 2.
    int SmallImageIndex() const { return FImage; }
    void SetSmallImageIndex(int index);
    // Bold blue text on white (underlined while hot-tracked), or the normal look.
    void SetSelectedStyle(bool selected);
    bool IsSelectedStyle() const { return FSelected; }

    // The group the item is linked into, or none.
    NavBarGroup *Group() const { return FGroup; }

    // The caption as shown; the height grows with its lines. The minimum
    // leaves room for the image and a few characters.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The width that shows the whole caption in the selected (bold) look.
    int SelectedWidth() const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    friend class NavBarGroup;
    void updateStyle();
    void updateText();
    // Width of everything but the text.
    int chromeWidth() const;
    // The caption broken into lines of at most room pixels in the bold
    // look (a word longer than that keeps a line of its own).
    QString wrapped(int room) const;
    // The button's size around text.
    QSize sizeFor(const QString &text) const;

    QString FCaption;
    int FTag = 0;
    int FImage = 0;
    bool FSelected = false;
    NavBarGroup *FGroup = nullptr;
};

class NavBarGroup : public QWidget {
    Q_OBJECT
public:
    NavBarGroup(const QString &name, const QString &caption, QWidget *parent = nullptr);

    QString Caption() const;
    // Groups stay expanded: the user cannot collapse them.
    bool Expanded() const { return true; }

    // Links item at the end (the group takes it into its layout).
    void AddItem(NavBarItem *item);
    // Unlinks item; the caller frees it.
    void RemoveItem(NavBarItem *item);
    const QList<NavBarItem *> &Items() const { return FItems; }

private:
    QLabel *FHeading = nullptr;
    QVBoxLayout *FLayout = nullptr;
    QList<NavBarItem *> FItems;
};

class NavBar : public QWidget {
    Q_OBJECT
public:
    explicit NavBar(QWidget *parent = nullptr);

    NavBarGroup *AddGroup(const QString &name, const QString &caption);
    const QList<NavBarGroup *> &Groups() const { return FGroups; }

    // A new item, not yet linked into a group; clicks reach itemClicked.
    NavBarItem *CreateItem(const QString &name, const QString &caption);
    // Every item of the bar (linked or not), found by name.
    NavBarItem *Item(const QString &name) const;
    QList<NavBarItem *> AllItems() const;

    // The group of the item clicked last, or none.
    NavBarGroup *PressedGroup() const { return FPressedGroup; }

    // Every item's image from its tag.
    void ImagesFromTags();

    // The small image for tag 0, 1 or 2.
    static QIcon ImageForTag(int tag);

signals:
    void itemClicked(NavBarItem *item);

private:
    QScrollArea *FScroll = nullptr;
    QWidget *FContent = nullptr;
    QVBoxLayout *FLayout = nullptr;
    QList<NavBarGroup *> FGroups;
    NavBarGroup *FPressedGroup = nullptr;
};
