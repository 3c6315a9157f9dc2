/*
 * Builds a table of lock situations, each with the answer expected to it. The constructor starts a
 * real process, puts its id into the live lock and fills the table; a row's lock is written only
 * when its function is called with a file. The destructor ends that process, so the object must
 * outlive the tests that use the live row.
 */
#include "Laasformer.h"

#include "ChildProcess.h"
#include "FilLaas.h"
#include "TestSupport.h"

#include <QFile>
#include <QSysInfo>

namespace tb::test {

namespace {

// The time is set after the content, because writing would move it to now. ReadWrite keeps the
// content just written, where WriteOnly alone would truncate it.
void skriv(const QString &lock, const QByteArray &innhold)
{
    writeBytes(lock, innhold);
    QFile f(lock);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(Laasformer::tid(), QFileDevice::FileModificationTime);
}

} // namespace

QDateTime Laasformer::tid()
{
    return QDateTime(QDate(2025, 3, 4), QTime(9, 15));
}

QString Laasformer::tidVist()
{
    return QStringLiteral("l\u00e5st 04.03.2025 kl. 09.15");
}

// For per on kontor-pc-9 the text begins ",per,kontor-pc-9,04.03.2025 09:15,". The time is spelled
// out here and must stay equal to tid() and tidVist().
QByteArray Laasformer::kontorLaas(const QString &bruker, const QString &maskin)
{
    const QString m = maskin.isEmpty() ? QSysInfo::machineHostName() : maskin;
    return (QStringLiteral(",") + bruker + QLatin1Char(',') + m + QStringLiteral(",04.03.2025 09:15,file:///home/") +
            bruker + QStringLiteral("/.config/libreoffice/4;"))
        .toUtf8();
}

const std::vector<Laasformer::Maskintilfelle> &Laasformer::maskintilfeller()
{
    using Answer = MessageService::Answer;
    // The first row queues Yes and still expects no action: a lock of this machine is refused
    // whatever the answer would be.
    static const std::vector<Maskintilfelle> t = {
        {"denne maskinen", QString(), Answer::Yes, false},
        {"annen maskin, nei", QStringLiteral("kontor-pc-7"), Answer::No, false},
        {"annen maskin, ja", QStringLiteral("kontor-pc-7"), Answer::Yes, true},
    };
    return t;
}

Laasformer::Laasformer()
{
    m_levende.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    m_levende.waitForStarted();
    const QByteArray pid = QByteArray::number(m_levende.processId());
    const QByteArray her = QSysInfo::machineHostName().toUtf8();
    // The content is captured by value, since the rows call the inner function long after this
    // argument is gone.
    auto laas = [](const QByteArray &innhold) {
        return [innhold](const QString &fil) { skriv(FilLaas::laasFil(fil), innhold); };
    };
    m_former = {
        {"ingen laas", Svar::Fri, [](const QString &) {}, {}},
        {"levende her", Svar::Nektet, laas(pid + "\nsleep\n" + her + "\n"), {}},
        {"prosessen er avsluttet",
         Svar::Fri,
         [](const QString &fil) {
             // A window that took the lock and ended without letting it go.
             runInChild([&] {
                 // Never deleted: the child leaves through _exit, so no destructor runs that could
                 // let the lock go.
                 auto *l = new FilLaas(fil);
                 return l->ta() == FilLaas::Utfall::Tatt ? 0 : 1;
             });
         },
         {}},
        {"tom laas", Svar::Fri, laas(QByteArray()), {}},
        {"uleselig laas", Svar::Fri, laas(QByteArray("\n\0\0\0", 4)), {}},
        {"ukjent format", Svar::Fri, laas("ikke en laas"), {}},
        {"annen maskin",
         Svar::Sporsmal,
         laas("4242\nKalk\nkontor-pc-7\n"),
         {QStringLiteral("p\u00e5 maskinen kontor-pc-7"), tidVist()}},
        {"annet program her",
         Svar::Nektet,
         laas(kontorLaas(QStringLiteral("kari"))),
         {QStringLiteral("i et annet program, av brukeren kari, p\u00e5 denne maskinen"), tidVist()}},
        {"annet program, annen maskin",
         Svar::Sporsmal,
         laas(kontorLaas(QStringLiteral("per"), "kontor-pc-9")),
         {QStringLiteral("i et annet program, av brukeren per, p\u00e5 maskinen kontor-pc-9"), tidVist()}},
    };
}

Laasformer::~Laasformer()
{
    // Waiting after the kill keeps QProcess from being destroyed while its process still runs.
    m_levende.kill();
    m_levende.waitForFinished();
}

} // namespace tb::test
