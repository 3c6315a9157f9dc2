#pragma once

#include "Clock.h"
#include "MessageService.h"
#include "ShellService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tb::test {

// Records every message and answers questions from a queue (default: Yes).
class RecordingMessageService : public MessageService {
public:
    struct Entry {
        QString kind; // "show", "ask", "input", "open", "save", "folder"
        QString caption;
        QString text; // the folder or file name a file dialog starts with
        Icon icon = Icon::None;
    };

    RecordingMessageService() { MessageService::setInstance(this); }
    ~RecordingMessageService() override { MessageService::setInstance(nullptr); }

    void show(const QString &caption, const QString &text, Icon icon, QWidget *parent) override;
    Answer ask(const QString &caption, const QString &text, bool withCancel, Answer defaultAnswer,
               QWidget *parent) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &defaultText,
                                 QWidget *parent) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter,
                         QWidget *parent) override;
    QStringList openFileNames(const QString &caption, const QString &folder, const QString &filter,
                              QWidget *parent) override;
    QString saveFileName(const QString &caption, const QString &fileName, const QString &filter,
                         QWidget *parent) override;
    QString existingFolder(const QString &caption, const QString &folder, QWidget *parent) override;

    // Queued answers; when a queue is empty: Yes, the default text, "" for files.
    std::deque<Answer> answers;
    // Queued input answers; a null QString() cancels the box.
    std::deque<QString> inputs;
    std::deque<QString> files;

    std::vector<Entry> entries;
    // Texts of all entries of kind ("show" or "ask"), in order.
    QStringList texts(const QString &kind = QString()) const;
    QString lastText() const { return entries.empty() ? QString() : entries.back().text; }
    void clear() { entries.clear(); }
};

// Records started programs and opened addresses instead of running them.
class RecordingShellService : public ShellService {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString folder;
    };
    RecordingShellService() { ShellService::setInstance(this); }
    ~RecordingShellService() override { ShellService::setInstance(nullptr); }

    bool startDetached(const QString &program, const QStringList &arguments, const QString &folder) override;
    bool openUrl(const QUrl &url) override;

    std::vector<Start> started;
    std::vector<QUrl> opened;
    bool result = true;
};

// Fixes the clock for the lifetime of the object.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime &moment)
        : m_clock(moment)
    {
        Clock::setInstance(&m_clock);
    }
    ~ScopedClock() { Clock::setInstance(nullptr); }
    void set(const QDateTime &moment) { m_clock.set(moment); }

private:
    FixedClock m_clock;
};

// File helpers over a temporary folder.
QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes); // makes parent folders
void writeText1252(const QString &path, const QStringList &lines);
QStringList readText(const QString &path);

// The repository's source folder (for fixtures and programdir/).
QString sourceDir();

// Runs a program and returns its standard output (empty on failure).
QString runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000);
bool haveProgram(const QString &program);

} // namespace tb::test
