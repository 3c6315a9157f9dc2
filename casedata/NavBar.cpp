/*
 * Shows a scrolling column of headed groups whose buttons wrap their captions to the width
 * available. The bar creates an item hidden and unlinked, a group takes it into its layout and
 * shows it, and a click is noted with its group before it is passed on as the bar's signal. A new
 * width makes an item break its caption again, which changes its height and so the layout around
 * it. Tags do not alter the images until the bar is told to apply them.
 */
#include "NavBar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Draws the sheet first and the mark for the tag on top of it; a tag other than 1 or 2 gives the
// plain sheet. A QPixmap needs the running application object, so this cannot be called during
// static initialisation.
QPixmap drawImage(int tag)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet of paper with a folded corner.
    QPainterPath sheet;
    sheet.moveTo(3, 1);
    sheet.lineTo(10, 1);
    sheet.lineTo(13, 4);
    sheet.lineTo(13, 15);
    sheet.lineTo(3, 15);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x60, 0x6c, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setPen(QPen(QColor(0xa0, 0xa8, 0xb8), 1));
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(5, y, 11, y);
    if (tag == 1) {
        // Done: a green tick over the sheet.
        p.setPen(QPen(QColor(0x1e, 0x90, 0x32), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(std::array<QPointF, 3>{QPointF(4, 9), QPointF(7.5, 12.5), QPointF(14, 4)}.data(), 3);
    } else if (tag == 2) {
        // The third look: an orange dot.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf0, 0x8c, 0x00));
        p.drawEllipse(QPointF(11.5, 11.5), 3.5, 3.5);
    }
    return pm;
}

} // namespace

// ---------------------------------------------------------------------------

NavBarItem::NavBarItem(const QString &name, const QString &caption, QWidget *parent)
    : QToolButton(parent)
    , FCaption(caption)
{
    // The object name is the key that NavBar::Item searches by.
    setObjectName(name);
    updateText();
    setToolTip(caption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(16, 16));
    SetSmallImageIndex(0);
    updateStyle();
}

// An index other than 1 or 2 becomes 0, so 7 shows the normal image. The tag is not changed, and a
// later ImagesFromTags replaces what is set here.
void NavBarItem::SetSmallImageIndex(int index)
{
    FImage = (index == 1 || index == 2) ? index : 0;
    setIcon(NavBar::ImageForTag(FImage));
}

void NavBarItem::SetSelectedStyle(bool selected)
{
    FSelected = selected;
    updateStyle();
}

// Both looks use the same border and padding, so only the bold text differs in size. Setting a
// style sheet makes Qt send a style change, which changeEvent answers by breaking the caption
// again.
void NavBarItem::updateStyle()
{
    if (FSelected)
        setStyleSheet(QStringLiteral("QToolButton { text-align: left; border: none; padding: 2px 4px;"
                                     " background: white; color: #1f4e9c; font-weight: bold; }"
                                     "QToolButton:hover { text-decoration: underline; }"));
    else
        setStyleSheet(QStringLiteral("QToolButton { text-align: left; border: none; padding: 2px 4px;"
                                     " background: transparent; color: #1a1a1a; }"
                                     "QToolButton:hover { color: #1f4e9c; text-decoration: underline; }"));
}

namespace {

// A caption as button text: "&" is not a mnemonic.
QString utenSnarvei(const QString &s)
{
    QString r = s;
    return r.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// Measures the given text, not the one the button has now; the option supplies the icon size and
// the style. QFontMetrics::size counts line breaks, so a caption on two lines gets the height of
// two.
QSize NavBarItem::sizeFor(const QString &text) const
{
    // As QToolButton sizes its text beside its icon.
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const QFontMetrics fm = fontMetrics();
    QSize t = fm.size(Qt::TextShowMnemonic, text);
    t.setWidth(t.width() + fm.horizontalAdvance(QLatin1Char(' ')) * 2);
    const int w = opt.iconSize.width() + 4 + t.width();
    const int h = std::max(opt.iconSize.height(), t.height());
    return style()->sizeFromContents(QStyle::CT_ToolButton, &opt, QSize(w, h), this);
}

// Found as a difference: the button size around "A" less the width of "A" itself. What remains is
// the icon, the gap, the two spaces and the padding from the style.
int NavBarItem::chromeWidth() const
{
    const QString a = QStringLiteral("A");
    return sizeFor(a).width() - fontMetrics().size(Qt::TextShowMnemonic, a).width();
}

QString NavBarItem::wrapped(int room) const
{
    // Broken as the bold look needs, selected or not: a selection never
    // adds a line and moves the items below.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    QStringList lines;
    QString line;
    // Fills each line with as many words as fit. With words 40 pixels wide, spaces of 4 and a room
    // of 90, two words take 84 and share a line, while a third would need 128 and starts the next.
    // The first word of a line is accepted untested, so a small or negative room still ends with
    // one word per line.
    for (const QString &word : FCaption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || fm.horizontalAdvance(longer) <= room)
            line = longer;
        else {
            lines << line;
            line = word;
        }
    }
    lines << line;
    // The ampersands are doubled after the measuring, since the doubled sign is drawn as one.
    return utenSnarvei(lines.join(QLatin1Char('\n')));
}

QSize NavBarItem::sizeHint() const
{
    return sizeFor(text());
}

QSize NavBarItem::minimumSizeHint() const
{
    return QSize(chromeWidth() + fontMetrics().horizontalAdvance(QStringLiteral("Abcdef")), sizeFor(text()).height());
}

// Breaks the caption for the width asked about, which need not be the present one. It shares
// wrapped() and chromeWidth() with updateText, so the height promised to the layout fits the text
// set after the resize.
int NavBarItem::heightForWidth(int width) const
{
    return sizeFor(wrapped(width - chromeWidth())).height();
}

int NavBarItem::SelectedWidth() const
{
    // Applies the style sheet's font before it is measured.
    ensurePolished();
    QFont f = font();
    f.setBold(true);
    return chromeWidth() + QFontMetrics(f).horizontalAdvance(FCaption) + 1;
}

// With no width yet the caption goes on one line. Only a changed text starts a new layout, so a
// resize that leaves the line breaks alone ends here instead of causing another.
void NavBarItem::updateText()
{
    // Before the first layout the item has no width of its own yet.
    const int room = testAttribute(Qt::WA_Resized) || isVisible() ? width() - chromeWidth() : QWIDGETSIZE_MAX;
    const QString t = wrapped(room);
    if (t != text()) {
        setText(t);
        updateGeometry();
    }
}

void NavBarItem::resizeEvent(QResizeEvent *e)
{
    QToolButton::resizeEvent(e);
    updateText();
}

void NavBarItem::changeEvent(QEvent *e)
{
    QToolButton::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        updateText();
}

// ---------------------------------------------------------------------------

NavBarGroup::NavBarGroup(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 6);
    FLayout->setSpacing(0);
    FHeading = new QLabel(caption, this);
    FHeading->setObjectName(name + QStringLiteral("_Caption"));
    FHeading->setStyleSheet(QStringLiteral("QLabel { background: #dfe6f1; color: #15315e; font-weight: bold;"
                                           " padding: 4px 6px; border-bottom: 1px solid #b9c6db; }"));
    FLayout->addWidget(FHeading);
}

QString NavBarGroup::Caption() const
{
    return FHeading->text();
}

void NavBarGroup::AddItem(NavBarItem *item)
{
    // An item is in one group at most. The unlinking must come before FGroup is set, because
    // RemoveItem clears it. Adding an item to its own group again moves it to the end.
    if (item->FGroup)
        item->FGroup->RemoveItem(item);
    item->FGroup = this;
    FItems.append(item);
    FLayout->addWidget(item);
    item->show();
}

// An item of another group is left as it is. A removed item is hidden but keeps its parent widget,
// so NavBar::AllItems finds it until it is freed.
void NavBarGroup::RemoveItem(NavBarItem *item)
{
    if (!FItems.removeOne(item))
        return;
    FLayout->removeWidget(item);
    item->FGroup = nullptr;
    item->hide();
}

// ---------------------------------------------------------------------------

NavBar::NavBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dxNavBar"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FScroll = new QScrollArea(this);
    FScroll->setWidgetResizable(true);
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FContent = new QWidget(FScroll);
    FContent->setObjectName(QStringLiteral("dxNavBarContent"));
    FContent->setStyleSheet(QStringLiteral("#dxNavBarContent { background: #f3f6fa; }"));
    FLayout = new QVBoxLayout(FContent);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FLayout->addStretch();
    FScroll->setWidget(FContent);
    outer->addWidget(FScroll);
}

NavBarGroup *NavBar::AddGroup(const QString &name, const QString &caption)
{
    auto *g = new NavBarGroup(name, caption, FContent);
    // The last layout entry is the stretch that holds the groups at the top, and new groups go in
    // before it: the first at index 0, the second at index 1.
    FLayout->insertWidget(FLayout->count() - 1, g);
    FGroups.append(g);
    return g;
}

NavBarItem *NavBar::CreateItem(const QString &name, const QString &caption)
{
    auto *item = new NavBarItem(name, caption, FContent);
    item->hide();
    connect(item, &QToolButton::clicked, this, [this, item] {
        // Set before the signal, so that a receiver can already ask for PressedGroup().
        FPressedGroup = item->Group();
        emit itemClicked(item);
    });
    return item;
}

// Upper and lower case count as equal; the first match is returned, or null when there is none.
NavBarItem *NavBar::Item(const QString &name) const
{
    for (NavBarItem *item : AllItems())
        if (item->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

// The search goes through all levels, so it finds both the items inside groups and the unlinked
// ones directly under the content widget.
QList<NavBarItem *> NavBar::AllItems() const
{
    return FContent->findChildren<NavBarItem *>();
}

void NavBar::ImagesFromTags()
{
    for (NavBarItem *item : AllItems())
        item->SetSmallImageIndex(item->Tag());
}

QIcon NavBar::ImageForTag(int tag)
{
    // Drawn once, at the first call, and shared by the items after that.
    static const std::array<QIcon, 3> icons{QIcon(drawImage(0)), QIcon(drawImage(1)), QIcon(drawImage(2))};
    return icons[size_t((tag == 1 || tag == 2) ? tag : 0)];
}
