/*
 * Holds the engine's one settings object and a table of planned failures. The settings come from
 * defaults and the environment. failNext() enters a failure under an operation name, and check()
 * uses it up, throwing once for each counted call; a mutex guards the table, and an atomic flag
 * lets check() return without locking while nothing is planned.
 */
#include "EngineConfig.h"

#include "EOleException.h"

#include <QHash>
#include <QMutex>

#include <atomic>

Q_LOGGING_CATEGORY(lcWordEngine, "tb.wordengine", QtWarningMsg)

namespace tb::word {

namespace {
EngineConfig fromEnvironment()
{
    EngineConfig c;
    const QByteArray v = qgetenv("TB_WORD_VERSION");
    if (!v.isEmpty()) {
        c.version = QString::fromUtf8(v);
        c.build = c.version;
    }
    c.failStart = qgetenv("TB_WORD_FAIL_START") == "1";
    return c;
}

struct Faults {
    QMutex mutex;
    QHash<QString, QPair<int, uint32_t>> pending;
};
Faults &faults()
{
    static Faults f;
    return f;
}
std::atomic<bool> g_anyFault{false};
} // namespace

EngineConfig &EngineConfig::instance()
{
    static EngineConfig config = fromEnvironment();
    return config;
}

void EngineConfig::reset()
{
    // Assigns over the same object, so references from instance() stay valid but see the new
    // values.
    instance() = fromEnvironment();
}

void FaultInjector::failNext(const QString &operation, int count, uint32_t code)
{
    QMutexLocker lock(&faults().mutex);
    if (count <= 0)
        faults().pending.remove(operation);
    else
        faults().pending.insert(operation, {count, code});
    g_anyFault = !faults().pending.isEmpty();
}

void FaultInjector::clear()
{
    QMutexLocker lock(&faults().mutex);
    faults().pending.clear();
    g_anyFault = false;
}

void FaultInjector::check(const char *operation)
{
    if (!g_anyFault)
        return;
    uint32_t code = 0;
    {
        QMutexLocker lock(&faults().mutex);
        auto it = faults().pending.find(QLatin1String(operation));
        if (it == faults().pending.end())
            return;
        code = it->second;
        // With a count of 2 the first call leaves 1 and the second removes the entry; both throw.
        if (--it->first <= 0)
            faults().pending.erase(it);
        g_anyFault = !faults().pending.isEmpty();
    }
    qCDebug(lcWordEngine) << "injected fault" << operation;
    // The standard text for this code says that the document is protected; an injected refusal
    // gets a text without that reason.
    if (code == 0x800A11FD)
        throw EOleException(code, QStringLiteral("Denne kommandoen er ikke tilgjengelig."));
    EOleException::raise(code, QString::fromLatin1(operation));
}

} // namespace tb::word
