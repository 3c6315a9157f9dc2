#pragma once

// What the tests of the values page and its dialogs share: UTF-8 texts and
// a hook on the next modal dialog.

#include <QApplication>
#include <QDir>
#include <QFile>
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

// Copies the generated program folder's guides (HJELP/pdf/Info) into the
// program folder prog; returns that folder, empty when there are none to copy.
inline QString kopierVeiledere(const QString &prog)
{
    const QString built = QStringLiteral(TB_BINARY_DIR "/programdir/HJELP/pdf/Info");
    const QString info = prog + QStringLiteral("/HJELP/pdf/Info");
    const QStringList filer = QDir(built).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QDir().mkpath(info);
    for (const QString &f : filer)
        if (!QFile::copy(built + QLatin1Char('/') + f, info + QLatin1Char('/') + f))
            return QString();
    return filer.isEmpty() ? QString() : info;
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
