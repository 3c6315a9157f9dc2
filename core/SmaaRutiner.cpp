/*
 * Reads a leading number from a text and starts the help viewer. Hjelp and StartHjelp build the
 * program path and a single ";"-joined argument from the program folder, then hand both to
 * ShellService.
 */
#include "SmaaRutiner.h"

#include "FileSystem.h"
#include "ShellService.h"
#include "Konstanter.h"

#include <climits>

int GetTheNumbers(const QString &s)
{
    long long v = 0;
    qsizetype i = 0;
    for (; i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9'; ++i) {
        v = v * 10 + (s.at(i).unicode() - u'0');
        // Checked after each digit, so v cannot overflow however many digits follow.
        if (v > INT_MAX)
            return 8;
    }
    // "12b" gives 12 and "b" gives 8, so a result of 8 can also be a real 8.
    return i == 0 ? 8 : int(v);
}

namespace FileUtils {

QString HjelpProgram(const QString &progDir)
{
#ifdef Q_OS_WIN
    return tb::fs::join(progDir, QStringLiteral("Hjelp.exe"));
#else
    // Exact name: the help folder beside it differs only in letter case.
    return tb::fs::resolve(progDir) + QStringLiteral("/Hjelp");
#endif
}

QString HjelpKatalog(const QString &progDir)
{
    // The folder, not the viewer's program file of the same name.
    const QString dir = tb::fs::resolve(progDir);
    // Only folders are listed, which leaves out the viewer's file.
    const QStringList found = tb::fs::list(dir, QStringLiteral("Hjelp"), tb::fs::Entries::Dirs);
    return dir + QLatin1Char('/') + (found.isEmpty() ? QStringLiteral("HJELP") : found.first());
}

QString HjelpParameter(const QString &progDir, const QString &favoritter, const QString &Emne)
{
    // An empty favoritter still keeps its place, as in "<folder>;;<page>".
    return HjelpKatalog(progDir) + QLatin1Char(';') + favoritter + QLatin1Char(';') + Emne;
}

void StartHjelp(const QString &progDir, const QString &favoritter, const QString &Emne)
{
    // The result is dropped; a failure shows only in the service's lastError.
    tb::ShellService::instance().startDetached(HjelpProgram(progDir), {HjelpParameter(progDir, favoritter, Emne)});
}

void Hjelp(const QString &Emne)
{
    StartHjelp(KvernloKonstanter->GetProgDir(), QString(), Emne);
}

} // namespace FileUtils
