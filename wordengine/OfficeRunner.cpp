#include "OfficeRunner.h"

#include "EOleException.h"
#include "EngineConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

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
    proc.setChildProcessModifier([] { ::setsid(); });
#else
    Q_UNUSED(proc);
#endif
}

void killGroup(QProcess &proc)
{
#ifdef Q_OS_UNIX
    const qint64 pid = proc.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
#endif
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
    QTemporaryDir work(workTemplate());
    if (!work.isValid())
        EOleException::raise(err::ConversionFailed, input);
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
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    startInOwnGroup(proc);
    proc.start(program, args);
    if (!proc.waitForStarted(30000))
        EOleException::raise(err::OfficeMissing, input);
    if (!proc.waitForFinished(EngineConfig::instance().officeTimeoutMs)) {
        qCDebug(lcWordEngine) << "LibreOffice timed out" << proc.readAll();
        killGroup(proc);
        EOleException::raise(err::ConversionFailed, input);
    }
    const QString out =
        outDir + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QLatin1Char('.') + outputExtension;
    QFile f(out);
    if (proc.exitStatus() != QProcess::NormalExit || !f.open(QIODevice::ReadOnly)) {
        qCDebug(lcWordEngine) << "conversion failed" << proc.readAll();
        EOleException::raise(err::ConversionFailed, input);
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
    f.close();
    return convert(path, filter, outputExtension);
}

void OfficeRunner::printPdf(const QString &pdfPath, const QString &printer, int copies, bool collate)
{
    const EngineConfig &cfg = EngineConfig::instance();
    QStringList args{QStringLiteral("-d"), printer, QStringLiteral("-n"), QString::number(std::max(1, copies))};
    if (collate)
        args << QStringLiteral("-o") << QStringLiteral("collate=true");
    args << QFileInfo(pdfPath).absoluteFilePath();
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(cfg.lpProgram, args);
    if (!proc.waitForStarted(10000))
        EOleException::raise(err::PrintFailed, printer);
    if (!proc.waitForFinished(cfg.printTimeoutMs)) {
        proc.kill();
        proc.waitForFinished(5000);
        EOleException::raise(err::PrintFailed, printer);
    }
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        EOleException::raise(err::PrintFailed, printer + QStringLiteral(" (") +
                                                   QString::fromLocal8Bit(proc.readAll()).trimmed() + QLatin1Char(')'));
}

} // namespace tb::word
