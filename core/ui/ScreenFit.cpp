#include "ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace tb {

namespace {
// Room for the window manager's frame and title bar.
constexpr int FrameMarginW = 16;
constexpr int FrameMarginH = 40;

const char *const FittedProperty = "tbScreenFitted";

// Fits each dialog once, when it is first shown.
class DialogFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if ((e->type() == QEvent::Show || e->type() == QEvent::ShowToParent) && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            // A message box takes its size in its own show handling: it is
            // placed once it has it (a long text placed by the size it had
            // before would end at the screen's edge).
            const bool box = qobject_cast<QMessageBox *>(w) != nullptr;
            if (w->isWindow() && qobject_cast<QDialog *>(w) && (e->type() == QEvent::ShowToParent) == box &&
                !w->property(FittedProperty).toBool()) {
                w->setProperty(FittedProperty, true);
                // Qt opens a window at two thirds of the screen at most:
                // give it the room its content asks for where that fits (a
                // message box has fixed its own).
                fitToScreen(w, box ? w->size() : w->size().expandedTo(w->sizeHint()));
            }
        }
        return false;
    }
};
class WholeScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int f = 2 * frameWidth();
        return widget()->sizeHint() + QSize(f, f);
    }
};
} // namespace

QScrollArea *wholeScrollArea(QWidget *content, QWidget *parent)
{
    auto *s = new WholeScrollArea(parent);
    s->setFrameShape(QFrame::NoFrame);
    s->setWidgetResizable(true);
    s->setWidget(content);
    return s;
}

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

QWidget *shownOwnerWindow(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        QWidget *win = p->window();
        if (win->isVisible())
            return win;
        p = win;
    }
    return QApplication::activeWindow();
}

void fitToScreen(QWidget *window, QSize wanted)
{
    if (!window)
        return;
    const QRect area = availableScreenArea(window);
    const bool frameless = window->windowFlags().testFlag(Qt::FramelessWindowHint);
    // The frame's real extent once the window exists, else a usual one.
    const QSize frame = frameless ? QSize(0, 0)
                        : window->testAttribute(Qt::WA_WState_Created)
                            ? window->frameGeometry().size() - window->geometry().size()
                            : QSize(FrameMarginW, FrameMarginH);
    const QSize size = frameless ? wanted.boundedTo(area.size()) : fittedSize(wanted, area);
    const QSize min = window->minimumSize();
    if (min.width() > size.width() || min.height() > size.height())
        window->setMinimumSize(std::min(min.width(), size.width()), std::min(min.height(), size.height()));
    window->resize(size);

    // The whole frame centred over the parent window (or the screen) and
    // kept inside the area.
    QRect r(QPoint(0, 0), size + frame);
    const QWidget *parent = window->parentWidget() ? shownOwnerWindow(window->parentWidget()) : nullptr;
    if (parent && parent != window && parent->isVisible())
        r.moveCenter(parent->frameGeometry().center());
    else
        r.moveCenter(area.center());
    const int left = std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1));
    const int top = std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1));
    window->move(left, top);
}

void fitToScreen(QWidget *window)
{
    if (window)
        fitToScreen(window, window->size());
}

void fitDialogsWhenShown()
{
    static DialogFitter *fitter = nullptr;
    if (fitter || !qApp)
        return;
    fitter = new DialogFitter(qApp);
    qApp->installEventFilter(fitter);
}

} // namespace tb
