/*
 * Looks for the active modal window from a timer, which also fires inside the nested event loop of
 * a dialog's exec(). A new window is recorded in seen, reported through onSeen and then given to
 * the answer function. Later looks at the same window only count, and close it when the answer did
 * not reach it.
 */
#include "ModalWatch.h"

#include "ProgressWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

namespace tb::test {

ModalWatch::ModalWatch(std::function<bool(QWidget *)> answer)
    : m_answer(answer ? std::move(answer)
                      : std::function<bool(QWidget *)>([](QWidget *w) { return !isWait(w) && pressReturn(w); }))
{
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start();
}

ModalWatch::~ModalWatch()
{
    m_timer.stop();
}

bool ModalWatch::pressReturn(QWidget *w)
{
    // Keys go to the child with the focus, as typing would; without one the window itself gets the
    // key.
    QWidget *target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(target, Qt::Key_Return);
    return true;
}

bool ModalWatch::clickButton(QWidget *w, const QString &objectName)
{
    auto *b = w->findChild<QAbstractButton *>(objectName);
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

bool ModalWatch::isWait(const QWidget *w)
{
    return w->objectName() == QLatin1String("ProcessWaitDialog");
}

void ModalWatch::look()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Forgetting the window here lets it count as new when it is shown again.
    if (!modal || !modal->isVisible() || tb::ProgressWindows::shown().contains(modal)) {
        m_current = nullptr;
        return;
    }
    // Looks come 20 ms apart, so a window has roughly 100 ms after its answer before the fifth one
    // rejects it.
    if (modal == m_current) {
        // Answered before and still up: the answer did not reach it.
        if (!m_left && ++m_tries >= 5) {
            seen.last().answered = false;
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->done(QDialog::Rejected);
            else
                modal->close();
            m_current = nullptr;
        }
        return;
    }
    m_current = modal;
    m_tries = 0;
    // A box on the stack may be followed by the next one at the same address.
    auto gone = [this, modal] {
        if (m_current == modal)
            m_current = nullptr;
    };
    // With m_timer as context object these connections end with the watch, so a window that
    // outlives it cannot call into it.
    QObject::connect(modal, &QObject::destroyed, &m_timer, gone);
    if (auto *d = qobject_cast<QDialog *>(modal))
        QObject::connect(d, &QDialog::finished, &m_timer, gone);
    Seen s;
    s.className = QString::fromLatin1(modal->metaObject()->className());
    s.objectName = modal->objectName();
    s.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        s.text = box->text();
    } else {
        QStringList labels;
        for (QLabel *l : modal->findChildren<QLabel *>())
            labels << l->text();
        s.text = labels.join(QLatin1Char('\n'));
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == modal || !w->isVisible() || w->isAncestorOf(modal))
            continue;
        const bool progress = tb::ProgressWindows::shown().contains(w);
        const bool blocks = w->windowModality() == Qt::ApplicationModal ||
                            w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (progress || blocks)
            s.blockers << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                     : w->objectName());
    }
    // The entry is complete and m_current is set before the callbacks run, because an answer can
    // open another dialog in which look() is called again.
    s.answered = true;
    seen.append(s);
    if (onSeen)
        onSeen(modal, s);
    m_left = !m_answer(modal);
}

} // namespace tb::test
