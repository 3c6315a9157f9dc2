/*
 * Polls a file's date and calls back when it is later than the one last seen; the owner calls
 * merkLest after reading the file and starts the timer itself.
 */
#include "FilVakt.h"

#include "FileSystem.h"

#include <QFileInfo>
#include <QTimeZone>

namespace tb::kalk {

QDateTime FilDato(const QString &path)
{
    const QString found = tb::fs::resolve(path);
    const QFileInfo fi(found);
    if (found.isEmpty() || !fi.isFile())
        return {};
    const qint64 s = fi.lastModified().toSecsSinceEpoch();
    // The remainder is 0 or 1 for negative times too: 7 becomes 6 and -3 becomes -4.
    return QDateTime::fromSecsSinceEpoch(s - (s % 2 + 2) % 2, Qt::UTC);
}

FilVakt::FilVakt(const QString &path, std::function<void()> changed, QObject *parent)
    : QObject(parent)
    , FPath(path)
    , FChanged(std::move(changed))
{
    FTimer.setInterval(IntervallMs);
    connect(&FTimer, &QTimer::timeout, this, [this] { sjekk(); });
}

void FilVakt::merkLest()
{
    FSist = FilDato(FPath);
}

bool FilVakt::sjekk()
{
    const QDateTime d = FilDato(FPath);
    // A missing file is no change; without a date seen before, an existing one is.
    if (!d.isValid() || (FSist.isValid() && d <= FSist))
        return false;
    FSist = d;
    if (FChanged)
        FChanged();
    return true;
}

} // namespace tb::kalk
