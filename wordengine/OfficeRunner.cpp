/*
 * Runs LibreOffice to convert documents and lp to print PDF files, and turns their failures into
 * EOleException. convertBytes() writes its input to a temporary file and hands it to convert(),
 * which returns the content of the file LibreOffice made. Both programs start in a process group
 * of their own and are waited for through ProcessWaiter, which can end the wait by a time limit or
 * by cancelling; the whole group is then killed before the error is raised.
 */
#include "OfficeRunner.h"

#include "EOleException.h"
#include "EngineConfig.h"
#include "ExternalProgram.h"
#include "ProcessWaiter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace tb::word {

namespace {

// LibreOffice's launcher starts its worker (soffice.bin) as a child; both run
// in a process group of their own, so a run that hangs is ended whole.
void startInOwnGroup(QProcess &proc)
{
#ifdef Q_OS_UNIX
    // Runs in the child before the program is loaded. setsid() makes the child the leader of a new
    // group whose id equals its pid, which killGroup() relies on.
    proc.setChildProcessModifier([] { ::setsid(); });
#else
    Q_UNUSED(proc);
#endif
}

void killGroup(QProcess &proc)
{
#ifdef Q_OS_UNIX
    // A negative pid addresses the whole group. The pid is 0 when no process is running, and
    // kill() with 0 would hit this program's own group, hence the test.
    const qint64 pid = proc.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
#endif
    // Covers platforms without process groups, and the wait of up to 5 seconds lets QProcess
    // collect the ended child before it is destroyed.
    proc.kill();
    proc.waitForFinished(5000);
}

} // namespace

QString OfficeRunner::workTemplate()
{
    return QDir::tempPath() + QStringLiteral("/tb-office-XXXXXX");
}

QString OfficeRunner::sofficeProgram()
{
    const QString configured = EngineConfig::instance().sofficeProgram;
    // A configured program that cannot be executed gives an empty result instead of falling back
    // to PATH, and convert() then reports OfficeMissing. The value is tested as a file path, so a
    // bare name is not looked up in PATH.
    if (!configured.isEmpty())
        return QFileInfo(configured).isExecutable() ? configured : QString();
    QString found = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return found;
}

QByteArray OfficeRunner::convert(const QString &inputPath, const QString &filter, const QString &outputExtension)
{
    const QString program = sofficeProgram();
    const QString input = QFileInfo(inputPath).absoluteFilePath();
    if (program.isEmpty())
        EOleException::raise(err::OfficeMissing, input);
    // Declared before the process and the output file, so it is destroyed after them, also when an
    // exception leaves the function. The profile and the converted file are deleted with it.
    QTemporaryDir work(workTemplate());
    if (!work.isValid())
        EOleException::raise(err::ConversionFailed, input);
    // A profile of its own keeps this run apart from a LibreOffice the user has open; with a
    // shared profile the new process would pass the request to the running one and exit.
    const QString profile = work.filePath(QStringLiteral("profile"));
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    const QStringList args{QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
                           QStringLiteral("--headless"),
                           QStringLiteral("--norestore"),
                           QStringLiteral("--nolockcheck"),
                           QStringLiteral("--convert-to"),
                           filter,
                           QStringLiteral("--outdir"),
                           outDir,
                           input};
    const QString name = QFileInfo(input).fileName();
    QProcess proc;
    // Error output joins standard output, so one readAll() below collects everything for the
    // message.
    proc.setProcessChannelMode(QProcess::MergedChannels);
    startInOwnGroup(proc);
    proc.start(program, args);
    if (!proc.waitForStarted(30000))
        EOleException::raise(err::OfficeMissing, input + QStringLiteral(" (") + program + QLatin1Char(')'));
    const int limit = EngineConfig::instance().officeTimeoutMs;
    const auto waited = ProcessWaiter::instance().wait(
        proc, limit, QStringLiteral("Venter p\u00e5 LibreOffice, som gj\u00f8r om dokumentet \u2026"));
    if (waited != ProcessWaiter::Result::Finished) {
        qCDebug(lcWordEngine) << "LibreOffice ended early" << proc.readAll();
        killGroup(proc);
        if (waited == ProcessWaiter::Result::Cancelled)
            EOleException::raise(err::Cancelled, QStringLiteral("LibreOffice ble stoppet f\u00f8r \u00ab%1\u00bb var "
                                                                 "ferdig.").arg(name));
        EOleException::raise(err::ConversionFailed,
                             input + QStringLiteral("\r\nLibreOffice svarte ikke p\u00e5 %1 sekunder og ble stoppet.")
                                         .arg(limit / 1000));
    }
    // LibreOffice names the result after the input with the last suffix replaced: "brev.v2.docx"
    // with the extension "pdf" becomes "brev.v2.pdf". The extension must therefore fit the filter,
    // or the file is not found.
    const QString out =
        outDir + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QLatin1Char('.') + outputExtension;
    QFile f(out);
    // The exit code alone does not decide: a normal exit counts as success when the output file
    // can be opened. The code is used just for the message.
    if (proc.exitStatus() != QProcess::NormalExit || !f.open(QIODevice::ReadOnly)) {
        const QString said = QString::fromLocal8Bit(proc.readAll()).trimmed();
        qCDebug(lcWordEngine) << "conversion failed" << said;
        QString why = proc.exitStatus() != QProcess::NormalExit
                          ? QStringLiteral("LibreOffice stoppet uventet.")
                          : QStringLiteral("LibreOffice avsluttet med kode %1 uten \u00e5 lage filen.").arg(proc.exitCode());
        // Keeps the last 600 characters of a long output.
        if (!said.isEmpty())
            why += QStringLiteral("\r\n") + said.right(600);
        EOleException::raise(err::ConversionFailed, input + QStringLiteral("\r\n") + why);
    }
    return f.readAll();
}

QByteArray OfficeRunner::convertBytes(const QByteArray &input, const QString &fileName, const QString &filter,
                                      const QString &outputExtension)
{
    QTemporaryDir work(workTemplate());
    if (!work.isValid())
        EOleException::raise(err::ConversionFailed, fileName);
    const QString path = work.filePath(fileName);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
        EOleException::raise(err::ConversionFailed, fileName);
    // Flushes the buffered data to disk, since another process reads the file next.
    f.close();
    // The temporary directory lives until convert() has returned, so the input stays in place for
    // the whole run.
    return convert(path, filter, outputExtension);
}

QString PrintJob::pageRange() const
{
    // Zero or less means no limit on that side. From 0 to 4 gives "1-4", from 3 with no end gives
    // "3-", and an end before the start is raised to it, so 5 to 2 gives "5-5". With neither limit
    // the result is empty, which callers take as the whole document.
    if (fromPage <= 0 && toPage <= 0)
        return QString();
    const int from = std::max(1, fromPage);
    return toPage > 0 ? QStringLiteral("%1-%2").arg(from).arg(std::max(from, toPage))
                      : QStringLiteral("%1-").arg(from);
}

QString OfficeRunner::pdfFilter(const PrintJob &job)
{
    const QString range = job.pageRange();
    if (range.isEmpty())
        return QStringLiteral("pdf");
    // The filter options are JSON. The range holds just digits and a hyphen, so it needs no
    // escaping inside the quotes.
    return QStringLiteral("pdf:writer_pdf_Export:{\"PageRange\":{\"type\":\"string\",\"value\":\"%1\"}}").arg(range);
}

void OfficeRunner::printPdf(const QString &pdfPath, const PrintJob &job)
{
    const EngineConfig &cfg = EngineConfig::instance();
    const QString where = job.printer.isEmpty() ? QStringLiteral("standardskriveren") : job.printer;
    const QString lp = tb::ExternalProgram::find(cfg.lpProgram);
    if (lp.isEmpty())
        EOleException::raise(err::PrintFailed, tb::ExternalProgram::missingText(cfg.lpProgram));
    QStringList args;
    // Without -d, lp chooses the default printer; the name in `where` serves the messages alone.
    if (!job.printer.isEmpty())
        args << QStringLiteral("-d") << job.printer;
    args << QStringLiteral("-n") << QString::number(std::max(1, job.copies));
    // When collate is false nothing is passed, which leaves the choice to the print system's own
    // settings.
    if (job.collate)
        args << QStringLiteral("-o") << QStringLiteral("collate=true");
    if (!job.pageRange().isEmpty())
        args << QStringLiteral("-P") << job.pageRange();
    args << QFileInfo(pdfPath).absoluteFilePath();
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    startInOwnGroup(proc);
    proc.start(lp, args);
    if (!proc.waitForStarted(10000))
        EOleException::raise(err::PrintFailed, where + QStringLiteral("\r\nProgrammet \u00ab%1\u00bb kunne ikke startes.")
                                                           .arg(lp));
    const auto waited =
        ProcessWaiter::instance().wait(proc, cfg.printTimeoutMs, QStringLiteral("Sender utskriften til %1 \u2026").arg(where));
    if (waited != ProcessWaiter::Result::Finished) {
        killGroup(proc);
        if (waited == ProcessWaiter::Result::Cancelled)
            EOleException::raise(err::Cancelled, QStringLiteral("Utskriften til %1 ble ikke sendt.").arg(where));
        EOleException::raise(err::PrintFailed, where + QStringLiteral("\r\nUtskriftsprogrammet svarte ikke p\u00e5 %1 "
                                                                      "sekunder og ble stoppet.")
                                                           .arg(cfg.printTimeoutMs / 1000));
    }
    // lp leaves no output file to look for, so here a non-zero exit code counts as failure, unlike
    // in convert().
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(proc.readAll()).trimmed();
        QString why = proc.exitStatus() != QProcess::NormalExit
                          ? QStringLiteral("%1 stoppet uventet.").arg(QFileInfo(lp).fileName())
                          : QStringLiteral("%1 avsluttet med kode %2.").arg(QFileInfo(lp).fileName()).arg(proc.exitCode());
        if (!said.isEmpty())
            why += QStringLiteral("\r\n") + said.right(600);
        EOleException::raise(err::PrintFailed, where + QStringLiteral("\r\n") + why);
    }
}

} // namespace tb::word
