/*
 * Declares the MessageService whose calls block in a modal dialog until the user answers, so they
 * belong on the GUI thread. The object has no fields, and one shared instance can serve the whole
 * program.
 */
#pragma once

#include "MessageService.h"

namespace tb {

// The real service over QMessageBox, QInputDialog and QFileDialog.
class DialogMessageService : public MessageService {
public:
    // Makes the dialogs the default service of the program.
    static void install();

    void show(const QString &caption, const QString &text, Icon icon, QWidget *parent) override;
    // A defaultAnswer of Cancel counts only together with withCancel; otherwise Yes is the
    // default.
    Answer ask(const QString &caption, const QString &text, bool withCancel, Answer defaultAnswer,
               QWidget *parent) override;
    // No value means cancelled; an empty string is a real answer.
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &defaultText,
                                 QWidget *parent) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter,
                         QWidget *parent) override;
    QStringList openFileNames(const QString &caption, const QString &folder, const QString &filter,
                              QWidget *parent) override;
    QString saveFileName(const QString &caption, const QString &fileName, const QString &filter,
                         QWidget *parent) override;
    QString existingFolder(const QString &caption, const QString &folder, QWidget *parent) override;
};

} // namespace tb
