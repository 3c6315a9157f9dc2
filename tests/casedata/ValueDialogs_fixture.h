#pragma once

// What the tests of the values page and its dialogs share: UTF-8 texts and
// a hook on the next modal dialog.

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace valuetest {

inline QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Runs f on the modal dialog of type D once it is shown.
template <class D>
void naarApen(std::function<void(D *)> f)
{
    QTimer::singleShot(0, [f] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal dialog";
            if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        f(d);
    });
}

} // namespace valuetest
