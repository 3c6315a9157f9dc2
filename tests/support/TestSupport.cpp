/*
 * Stands in for the user and the desktop, and helps tests with files and programs. The message
 * service logs its calls in order and takes replies from queues the test fills beforehand; the
 * open, save and folder dialogs share one queue, so their paths must be queued in the order the
 * dialogs appear. With an empty queue a question gets Yes, an input its default text, and a file
 * dialog counts as cancelled.
 */
#include "TestSupport.h"

#include "FileSystem.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tb::test {

void RecordingMessageService::show(const QString &caption, const QString &text, Icon icon, QWidget *)
{
    entries.push_back({QStringLiteral("show"), caption, text, icon});
}

MessageService::Answer RecordingMessageService::ask(const QString &caption, const QString &text, bool, Answer,
                                                    QWidget *)
{
    entries.push_back({QStringLiteral("ask"), caption, text, Icon::Question});
    // The default button the caller asked for is ignored, so a test that wants No must queue it.
    if (answers.empty())
        return Answer::Yes;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> RecordingMessageService::input(const QString &caption, const QString &prompt,
                                                      const QString &defaultText, QWidget *)
{
    entries.push_back({QStringLiteral("input"), caption, prompt, Icon::None});
    if (inputs.empty())
        return defaultText;
    const QString a = inputs.front();
    inputs.pop_front();
    // A queued null string means the user cancelled; a queued empty but non-null string is
    // returned as typed text.
    if (a.isNull())
        return std::nullopt;
    return a;
}

QString RecordingMessageService::openFileName(const QString &caption, const QString &folder, const QString &,
                                             QWidget *)
{
    entries.push_back({QStringLiteral("open"), caption, folder, Icon::None});
    if (files.empty())
        return QString();
    const QString f = files.front();
    files.pop_front();
    return f;
}

QStringList RecordingMessageService::openFileNames(const QString &caption, const QString &folder, const QString &filter,
                                                   QWidget *parent)
{
    // Recorded as kind "open" by the call below, and gives one file at most.
    const QString f = openFileName(caption, folder, filter, parent);
    return f.isEmpty() ? QStringList() : QStringList{f};
}

QString RecordingMessageService::saveFileName(const QString &caption, const QString &fileName, const QString &,
                                             QWidget *)
{
    entries.push_back({QStringLiteral("save"), caption, fileName, Icon::None});
    if (files.empty())
        return QString();
    const QString f = files.front();
    files.pop_front();
    return f;
}

QString RecordingMessageService::existingFolder(const QString &caption, const QString &, QWidget *)
{
    // The starting folder is not recorded, so texts("folder") yields one empty string per call.
    entries.push_back({QStringLiteral("folder"), caption, QString(), Icon::None});
    if (files.empty())
        return QString();
    const QString f = files.front();
    files.pop_front();
    return f;
}

QStringList RecordingMessageService::texts(const QString &kind) const
{
    QStringList out;
    for (const auto &e : entries) {
        if (kind.isEmpty() || e.kind == kind)
            out.append(e.text);
    }
    return out;
}

bool RecordingShellService::startDetached(const QString &program, const QStringList &arguments, const QString &folder)
{
    // Recorded even when result is set to false, so a test can check what a failed start was
    // given.
    started.push_back({program, arguments, folder});
    return result;
}

bool RecordingShellService::openUrl(const QUrl &url)
{
    // A refused address is not recorded, which tells it apart from an allowed one that fails
    // because result is false.
    if (!isAllowedUrl(url))
        return false;
    opened.push_back(url);
    return result;
}

QByteArray readBytes(const QString &path)
{
    // The path goes through fs::resolve here, while writeBytes uses it as given. A file that can't
    // be opened reads like an empty one.
    QFile f(fs::resolve(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are created first, since opening a file doesn't make them. Existing
    // content is replaced.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void writeText1252(const QString &path, const QStringList &lines)
{
    writeBytes(path, TextFile::encode(lines, TextEncoding::Windows1252));
}

QStringList readText(const QString &path)
{
    return TextFile::readLines(path);
}

QString sourceDir()
{
    // The environment variable wins over the path compiled in, and the current folder is used only
    // when neither is set.
    const QByteArray env = qgetenv("TB_SOURCE_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
#ifdef TB_SOURCE_DIR
    return QStringLiteral(TB_SOURCE_DIR);
#else
    return QDir::currentPath();
#endif
}

QString runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.start(program, arguments);
    // False both on a timeout and when the program can't start, so either gives an empty string.
    // The exit code is not looked at: a program that fails in time still has its output returned.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool haveProgram(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace tb::test
