#pragma once

// Keeps top-level windows and dialogs inside the screen's available area, so
// that a 1024 x 768 laptop reaches every control.

#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

namespace tb {

// The available area of the screen the widget stands on (or, before it is
// shown, of the screen of its parent window, else the primary screen).
QRect availableScreenArea(const QWidget *w);

// Shrinks a wanted size to what fits in the available area (a small margin
// left for the window frame).
QSize fittedSize(QSize wanted, const QRect &area);

// Resizes the window to `wanted` shrunk to the screen, lowers its minimum
// size where that would not fit, and centres it over its parent window (or
// the screen) so it lies wholly inside the available area.
void fitToScreen(QWidget *window, QSize wanted);

// The same with the window's current size as the wanted size.
void fitToScreen(QWidget *window);

// The window a message or dialog for `w` belongs to: w's own window when it
// is shown, else the nearest shown window it was opened from, else the
// active window (nullptr when there is none).
QWidget *shownOwnerWindow(QWidget *w);

// A scroll area around content whose size hint is the content's whole size
// (a plain scroll area caps it), so the window holding it opens at full size
// where the screen allows and scrolls where it does not.
QScrollArea *wholeScrollArea(QWidget *content, QWidget *parent = nullptr);

// From now on every dialog, the first time it is shown, is fitted to the
// screen and centred over the window it belongs to. Installed once by the
// programs' application object.
void fitDialogsWhenShown();

} // namespace tb
