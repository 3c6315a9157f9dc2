#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tb {

// Every message box, question, input box and file dialog of the programs
// goes through the installed service, so tests can answer and record them.
class MessageService {
public:
    enum class Icon { Information, Warning, Error, Question, None };
    enum class Answer { Yes, No, Ok, Cancel };

    virtual ~MessageService() = default;

    // A message with one OK button.
    virtual void show(const QString &caption, const QString &text, Icon icon, QWidget *parent) = 0;
    // A question; returns Yes or No (or Cancel when withCancel and cancelled).
    virtual Answer ask(const QString &caption, const QString &text, bool withCancel, Answer defaultAnswer,
                       QWidget *parent) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt, const QString &defaultText,
                                         QWidget *parent) = 0;
    // File dialogs; empty when cancelled. filter uses Qt's "Text (*.txt);;All (*)" form.
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter,
                                 QWidget *parent) = 0;
    virtual QStringList openFileNames(const QString &caption, const QString &folder, const QString &filter,
                                      QWidget *parent) = 0;
    virtual QString saveFileName(const QString &caption, const QString &fileName, const QString &filter,
                                 QWidget *parent) = 0;
    virtual QString existingFolder(const QString &caption, const QString &folder, QWidget *parent) = 0;

    static MessageService &instance();
    // Installs service (not owned); nullptr restores the default service.
    static void setInstance(MessageService *service);
    // The service used when none is installed (not owned): the programs set
    // their dialogs; without one, messages go to the debug output and
    // questions take their default answer. nullptr restores that fallback.
    static void setDefault(MessageService *service);

    // The caption of the main program's message boxes.
    static QString appTitle() { return QStringLiteral("Tunbytte"); }
};

// Short forms with the caption "Tunbytte".
namespace msg {
void info(const QString &text, QWidget *parent = nullptr);
void warning(const QString &text, QWidget *parent = nullptr);
void error(const QString &text, QWidget *parent = nullptr);
// Yes/No question; true for Yes.
bool yesNo(const QString &text, QWidget *parent = nullptr, bool defaultNo = false);
// Yes/No question with its own caption.
bool yesNo(const QString &caption, const QString &text, QWidget *parent, bool defaultNo = false);
} // namespace msg

} // namespace tb
