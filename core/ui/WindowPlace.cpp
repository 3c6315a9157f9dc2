/*
 * Stores a window's position, client size and maximised flag under its name, and brings them back
 * adjusted to the screens present now. Saving and restoring must agree on one convention: the
 * position is the outer corner of the frame, while the size leaves the frame out. Both go through
 * the same settings opener, so a file set for it applies to both.
 */
#include "WindowPlace.h"

#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace tb {

namespace {

QString &settingsFile()
{
    static QString file;
    return file;
}

std::unique_ptr<QSettings> open(const QString &name)
{
    std::unique_ptr<QSettings> s;
    if (settingsFile().isEmpty())
        s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tunbytte"),
                                        QStringLiteral("Vinduer"));
    else
        s = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    // The groups nest, so a key is stored as Vinduer/name/X and each window name has its own set.
    s->beginGroup(QStringLiteral("Vinduer"));
    s->beginGroup(name);
    return s;
}

// The frame around the client area: its real extent once the window
// exists, else a usual one.
QSize frameExtent(const QWidget *w)
{
    if (w->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {0, 0};
    if (w->testAttribute(Qt::WA_WState_Created))
        return w->frameGeometry().size() - w->geometry().size();
    return {16, 40};
}

} // namespace

bool WindowPlace::restore(QWidget *window, const QString &name)
{
    if (!window || name.isEmpty())
        return false;
    const auto s = open(name);
    bool ok[4] = {};
    const int x = s->value(QStringLiteral("X")).toInt(&ok[0]);
    const int y = s->value(QStringLiteral("Y")).toInt(&ok[1]);
    const int w = s->value(QStringLiteral("Bredde")).toInt(&ok[2]);
    const int h = s->value(QStringLiteral("Hoyde")).toInt(&ok[3]);
    // A missing or unreadable number, or an empty size, ends here before the window has been
    // changed.
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || w <= 0 || h <= 0)
        return false;
    const bool maksimert = s->value(QStringLiteral("Maksimert")).toBool();

    const QSize frame = frameExtent(window);
    // The frame is added because the stored size is the client area, while the whole window has to
    // fit the screen.
    QRect r(QPoint(x, y), QSize(w, h) + frame);
    // The centre picks the screen, so a window lying across two goes to the one holding its
    // middle. When the centre is on no screen, the window's present one is used.
    QScreen *screen = QGuiApplication::screenAt(r.center());
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : availableScreenArea(window);
    QSize size(w, h);
    if (!area.contains(r)) {
        // Too large or partly off the screen: fitted to it, kept where it
        // can be.
        size = fittedSize(size, area);
        r.setSize(size + frame);
        // On an area 1024 wide from 0, a frame 816 wide kept at 500 moves to 1023 - 816 + 1 = 208.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    }
    // Qt holds resize to the minimum size, so a minimum larger than the fitted size has to be
    // lowered first.
    const QSize min = window->minimumSize();
    if (min.width() > size.width() || min.height() > size.height())
        window->setMinimumSize(std::min(min.width(), size.width()), std::min(min.height(), size.height()));
    window->resize(size);
    window->move(r.topLeft());
    // Comes after resize and move, so that the window has its normal place to return to.
    if (maksimert)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void WindowPlace::save(const QWidget *window, const QString &name)
{
    if (!window || name.isEmpty())
        return;
    const auto s = open(name);
    const bool maksimert = window->isMaximized() || window->isFullScreen();
    // Written before the early return below, so the flag is renewed even when the kept place stays
    // as it is.
    s->setValue(QStringLiteral("Maksimert"), maksimert);
    QPoint pos = window->pos();
    QSize size = window->size();
    if (maksimert) {
        // The place it goes back to: kept from before, or the normal one.
        const QRect normal = window->normalGeometry();
        if (s->contains(QStringLiteral("Bredde")) || !normal.isValid())
            return;
        // normalGeometry leaves the frame out, while the stored position includes it. With a
        // client area 8 right of and 31 below the frame corner, a normal place of (108, 131) is
        // stored as (100, 100).
        pos = normal.topLeft() - (window->geometry().topLeft() - window->pos());
        size = normal.size();
    }
    s->setValue(QStringLiteral("X"), pos.x());
    s->setValue(QStringLiteral("Y"), pos.y());
    s->setValue(QStringLiteral("Bredde"), size.width());
    s->setValue(QStringLiteral("Hoyde"), size.height());
}

void WindowPlace::setSettingsFile(const QString &path)
{
    settingsFile() = path;
}

} // namespace tb
