/*
 * Answers message, question, input and file requests with modal Qt dialogs, each call returning
 * once the user has closed the dialog. The calls share one pattern: a ProgressWindows::Suspend is
 * held for the length of the call, parentOrActive picks the owner window, then the dialog runs and
 * its outcome becomes a plain return value. No state is kept between calls. install must have run
 * before the program's default service leads here.
 */
#include "DialogMessageService.h"

#include "ProgressWindows.h"
#include "ScreenFit.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tb {

namespace {
// The shown window the box belongs to, so it opens centred over it even
// when asked for by a window that is not shown yet. A modal window that is up
// (progress windows are suspended first) and does not hold parent becomes the
// owner: the box then comes over it, where the user can answer it.
QWidget *parentOrActive(QWidget *parent)
{
    QWidget *owner = shownOwnerWindow(parent);
    QWidget *modal = QApplication::activeModalWidget();
    // Four cases: no modal window up gives owner; a modal window with no owner gives the modal; an
    // owner inside the modal stays owner; an owner outside it gives way to the modal. isAncestorOf
    // is false for a widget and itself, hence the separate modal != owner test.
    if (modal && modal->isVisible() && (!owner || !modal->isAncestorOf(owner)) && modal != owner)
        return modal;
    return owner;
}
} // namespace

void DialogMessageService::install()
{
    // A function static, so the pointer handed to setDefault stays valid until the program exits;
    // later calls pass the same object again.
    static DialogMessageService dialogs;
    MessageService::setDefault(&dialogs);
}

void DialogMessageService::show(const QString &caption, const QString &text, Icon icon, QWidget *parent)
{
    // Comes before parentOrActive, which could otherwise take a modal progress window as the owner
    // of the box. The destructor ends the suspension after the box is gone, since locals are
    // destroyed in reverse order.
    ProgressWindows::Suspend suspend;
    QMessageBox box(parentOrActive(parent));
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// Escape gives Cancel when that button is there; with only Yes and No, Qt takes the single No
// button as the escape button, so the answer is No.
MessageService::Answer DialogMessageService::ask(const QString &caption, const QString &text, bool withCancel,
                                                 Answer defaultAnswer, QWidget *parent)
{
    ProgressWindows::Suspend suspend;
    QMessageBox box(parentOrActive(parent));
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    box.setStandardButtons(buttons);
    // button() finds only buttons already added, so the texts must be set after
    // setStandardButtons; it returns null for a missing one, which is why the Cancel text is set
    // only under withCancel.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nei"));
    if (withCancel)
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Avbryt"));
    // Cancel can be the default only when its button exists: defaultAnswer Cancel with withCancel
    // false falls through to Yes.
    box.setDefaultButton(defaultAnswer == Answer::No                     ? QMessageBox::No
                         : defaultAnswer == Answer::Cancel && withCancel ? QMessageBox::Cancel
                                                                         : QMessageBox::Yes);
    const int r = box.exec();
    if (r == QMessageBox::Yes)
        return Answer::Yes;
    if (r == QMessageBox::Cancel)
        return Answer::Cancel;
    return Answer::No;
}

std::optional<QString> DialogMessageService::input(const QString &caption, const QString &prompt,
                                                   const QString &defaultText, QWidget *parent)
{
    ProgressWindows::Suspend suspend;
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentOrActive(parent), caption, prompt, QLineEdit::Normal, defaultText, &ok);
    // ok tells a cancelled dialog from an accepted empty text: the first gives nullopt, the second
    // an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

QString DialogMessageService::openFileName(const QString &caption, const QString &folder, const QString &filter,
                                           QWidget *parent)
{
    ProgressWindows::Suspend suspend;
    // A cancelled dialog gives an empty string, so callers must test for that before using the
    // name.
    return QFileDialog::getOpenFileName(parentOrActive(parent), caption, folder, filter);
}

QStringList DialogMessageService::openFileNames(const QString &caption, const QString &folder, const QString &filter,
                                                QWidget *parent)
{
    ProgressWindows::Suspend suspend;
    // Cancelling gives an empty list.
    return QFileDialog::getOpenFileNames(parentOrActive(parent), caption, folder, filter);
}

QString DialogMessageService::saveFileName(const QString &caption, const QString &fileName, const QString &filter,
                                           QWidget *parent)
{
    ProgressWindows::Suspend suspend;
    // fileName goes in as Qt's start path: a name in it is preselected, a bare folder only opens
    // there. Qt asks before an existing file is chosen; the file itself is not written here.
    return QFileDialog::getSaveFileName(parentOrActive(parent), caption, fileName, filter);
}

QString DialogMessageService::existingFolder(const QString &caption, const QString &folder, QWidget *parent)
{
    ProgressWindows::Suspend suspend;
    return QFileDialog::getExistingDirectory(parentOrActive(parent), caption, folder);
}

} // namespace tb
