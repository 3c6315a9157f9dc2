#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tb {

namespace {
// Room for the window manager's frame and title bar.
constexpr int FrameMarginW = 16;
constexpr int FrameMarginH = 40;
} // namespace

QRect availableScreenArea(const QWidget *w)
{
    QScreen *s = nullptr;
    if (w) {
        s = w->screen();
        if (const QWidget *p = w->parentWidget())
            if (!w->isVisible() && p->window()->screen())
                s = p->window()->screen();
    }
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize fittedSize(QSize wanted, const QRect &area)
{
    const int maxW = std::max(200, area.width() - FrameMarginW);
    const int maxH = std::max(150, area.height() - FrameMarginH);
    return {std::min(wanted.width(), maxW), std::min(wanted.height(), maxH)};
}

void fitToScreen(QWidget *window, QSize wanted)
{
    if (!window)
        return;
    const QRect area = availableScreenArea(window);
    const QSize size = fittedSize(wanted, area);
    const QSize min = window->minimumSize();
    if (min.width() > size.width() || min.height() > size.height())
        window->setMinimumSize(std::min(min.width(), size.width()), std::min(min.height(), size.height()));
    window->resize(size);

    QRect r(QPoint(0, 0), size);
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (parent && parent->isVisible())
        r.moveCenter(parent->frameGeometry().center());
    else
        r.moveCenter(area.center());
    // Keep the whole frame inside the area.
    const int left = std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - size.width() - FrameMarginW + 1));
    const int top = std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - size.height() - FrameMarginH + 1));
    window->move(left, top);
}

void fitToScreen(QWidget *window)
{
    if (window)
        fitToScreen(window, window->size());
}

} // namespace tb
