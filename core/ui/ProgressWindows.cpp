/*
 * Keeps a list of progress windows and hides the visible ones while a Suspend lives. Suspends may
 * nest: the counter tracks them, and each shows again only what it hid itself.
 */
#include "ProgressWindows.h"

namespace tb {

namespace {
QList<QWidget *> &registered()
{
    static QList<QWidget *> list;
    return list;
}
int g_suspended = 0;
} // namespace

void ProgressWindows::add(QWidget *w)
{
    if (w && !registered().contains(w))
        registered().append(w);
}

void ProgressWindows::remove(QWidget *w)
{
    registered().removeAll(w);
}

bool ProgressWindows::suspended()
{
    return g_suspended > 0;
}

QList<QWidget *> ProgressWindows::shown()
{
    QList<QWidget *> out;
    for (QWidget *w : registered())
        if (w->isVisible())
            out.append(w);
    return out;
}

ProgressWindows::Suspend::Suspend()
{
    ++g_suspended;
    for (QWidget *w : shown()) {
        m_hidden.append(w);
        w->hide();
    }
}

ProgressWindows::Suspend::~Suspend()
{
    --g_suspended;
    // The QPointer is null if the window was deleted meanwhile; one that has left the list stays
    // hidden.
    for (const QPointer<QWidget> &w : m_hidden)
        if (w && registered().contains(w.data()))
            w->show();
}

} // namespace tb
