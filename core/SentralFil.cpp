/*
 * Reads the central data file into a key-value list after a size check. les calls forStor before
 * loading, so an oversized file is refused unread, and both kinds of failure reach the caller as
 * ESentralFil.
 */
#include "SentralFil.h"

#include "FileError.h"
#include "FileSystem.h"
#include "KeyValueList.h"

#include <QDir>
#include <QFileInfo>

namespace tb {

QString SentralFil::forStor(const QString &path)
{
    const QFileInfo fi(fs::resolve(path));
    // Exactly 8388608 bytes still passes.
    if (!fi.isFile() || fi.size() <= MaxBytes)
        return QString();
    return QStringLiteral("Filen \"%1\" er p\u00e5 %2 MB og er for stor til \u00e5 v\u00e6re tunbyttets sentrale data. "
                          "Den er trolig skadet, og blir verken lest eller lagret. Hent den fra en sikkerhetskopi.")
        .arg(QDir::toNativeSeparators(fi.filePath()))
        .arg(fi.size() / (1024 * 1024));
}

bool SentralFil::les(const QString &path, KeyValueList &list)
{
    // Emptied first, so no earlier case's data remain on any way out.
    list = KeyValueList();
    if (!fs::isFile(path))
        return false;
    const QString stor = forStor(path);
    if (!stor.isEmpty())
        throw ESentralFil(stor);
    if (!list.load(path)) {
        // A failed load may have left something in the list.
        list = KeyValueList();
        throw ESentralFil(fileErrorText(path));
    }
    return true;
}

} // namespace tb
