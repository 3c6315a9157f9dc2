/*
 * Adds dated entries at the top of a text log by reading the whole file, extending it in memory
 * and saving it again.
 */
#include "Logg.h"
#include "Paths.h"

#include "Clock.h"
#include "FileError.h"
#include "FileSystem.h"
#include "TextFile.h"
#include "Konstanter.h"

QString LoggPrefiks(const QDateTime &moment)
{
    // QDate/QTime::toString with a format are locale-independent.
    return moment.date().toString(QStringLiteral("dd.MM.yy")) + QStringLiteral(", ") +
           moment.time().toString(QStringLiteral("hh.mm")) + QStringLiteral(", ");
}

void LoggFoerFil(const QString &fil, const QString &aLoggElement)
{
    const QString path = tb::fs::resolve(fil);
    tb::TextFile tf;
    // A missing file starts an empty log. One that exists but cannot be read stops here, before
    // the save below could replace its old entries.
    if (tb::fs::exists(path) && !tf.load(path))
        throw tb::EFileError(path);
    const QStringList nye = tb::TextFile::splitLines(LoggPrefiks(tb::now()) + aLoggElement);
    // Prepending from the last line to the first keeps the order of a text of several lines, of
    // which only the first has the date.
    for (qsizetype i = nye.size() - 1; i >= 0; --i)
        tf.lines.prepend(nye.at(i));
    if (!tf.save(path))
        throw tb::EFileError(path);
}

void LoggFoerTunbytte(const QString &aLoggElement)
{
    const QString dir = KvernloKonstanter->GetCurrTunbytteDir();
    if (dir.isEmpty())
        return;
    LoggFoerFil(tb::Paths::logFile(dir), aLoggElement);
}
