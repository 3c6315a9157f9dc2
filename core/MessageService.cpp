/*
 * Routes messages, questions and file dialogs to the service in force and gives the msg functions
 * their short forms. Each call looks the service up anew: the one from setInstance comes first,
 * then the default, which starts out as a fallback that opens no window. Neither pointer owns its
 * service, so a caller must keep a service alive until another has taken its place.
 */
#include "MessageService.h"

#include <QtDebug>

namespace tb {

namespace {

// Until a program installs its dialogs: messages go to the debug output,
// questions take their default answer and dialogs are cancelled.
class FallbackMessageService : public MessageService {
public:
    void show(const QString &caption, const QString &text, Icon, QWidget *) override
    {
        // Without noquote, QDebug would put the strings in quotation marks and escape their line
        // breaks.
        qWarning().noquote() << caption << ":" << text;
    }
    Answer ask(const QString &caption, const QString &text, bool, Answer defaultAnswer, QWidget *) override
    {
        qWarning().noquote() << caption << ":" << text;
        // With this service yesNo therefore gives true unless its caller passed defaultNo.
        return defaultAnswer;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &, QWidget *) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    QStringList openFileNames(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    QString existingFolder(const QString &, const QString &, QWidget *) override { return {}; }
};

FallbackMessageService g_fallback;
// Never null, since setDefault turns nullptr into the fallback; instance() relies on this when it
// dereferences the pointer.
MessageService *g_default = &g_fallback;
// Null means that no service is installed and the default one answers.
MessageService *g_service = nullptr;

} // namespace

MessageService &MessageService::instance()
{
    return g_service ? *g_service : *g_default;
}

void MessageService::setInstance(MessageService *service)
{
    g_service = service;
}

void MessageService::setDefault(MessageService *service)
{
    g_default = service ? service : &g_fallback;
}

namespace msg {

void info(const QString &text, QWidget *parent)
{
    MessageService::instance().show(MessageService::appTitle(), text, MessageService::Icon::Information, parent);
}

void warning(const QString &text, QWidget *parent)
{
    MessageService::instance().show(MessageService::appTitle(), text, MessageService::Icon::Warning, parent);
}

void error(const QString &text, QWidget *parent)
{
    MessageService::instance().show(MessageService::appTitle(), text, MessageService::Icon::Error, parent);
}

bool yesNo(const QString &text, QWidget *parent, bool defaultNo)
{
    return yesNo(MessageService::appTitle(), text, parent, defaultNo);
}

// No Cancel is offered, and any answer other than Yes counts as false.
bool yesNo(const QString &caption, const QString &text, QWidget *parent, bool defaultNo)
{
    return MessageService::instance().ask(caption, text, false,
                                          defaultNo ? MessageService::Answer::No : MessageService::Answer::Yes,
                                          parent) == MessageService::Answer::Yes;
}

} // namespace msg

} // namespace tb
