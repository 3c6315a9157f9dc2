/*
 * Decides whether work on files may go on although lock files lie beside them. Locks flagged as
 * held here refuse at once with an error; the remaining ones are listed in a yes/no question, and
 * a yes deletes the lock files of other machines. The folder check gathers the locks of a folder,
 * passes them through that same decision and then also refuses if this program's own document
 * engine holds something open there.
 */
#include "LaasSporsmal.h"

#include "FileSystem.h"
#include "Konstanter.h"
#include "MessageService.h"

#include <QDir>

namespace tb {

QString LaasSporsmal::filAv(const FilLaas::Eier &laas, const QString &base)
{
    const QString navn = fs::fileName(laas.laas);
    // For ".~lock.brev.odt#" (16 characters) this takes 8 from index 7, giving "brev.odt".
    const QString fil = fs::parentPath(laas.laas) + QLatin1Char('/') + navn.mid(7, navn.size() - 8); // ".~lock.", "#"
    const QString rel = QDir(fs::resolve(base)).relativeFilePath(fil);
    // A file outside base would read as a "../" path, so its full path is shown instead.
    return rel.startsWith(QLatin1String("..")) ? fil : rel;
}

QString LaasSporsmal::linje(const FilLaas::Eier &laas, const QString &base)
{
    const QString siden = laas.siden();
    return filAv(laas, base) + QStringLiteral(": ") + laas.hvor() +
           (siden.isEmpty() ? QString() : QStringLiteral(", ") + siden);
}

bool LaasSporsmal::godta(const QList<FilLaas::Eier> &laaser, const QString &base, const QString &refused,
                         const QString &question, QWidget *parent)
{
    QStringList her, andre;
    for (const FilLaas::Eier &e : laaser) {
        if (e.art == FilLaas::Eier::Art::Ingen)
            continue;
        (e.her ? her : andre) << QStringLiteral("  ") + linje(e, base);
    }
    // One lock held here refuses the whole list, before any question is asked and before any lock
    // is removed.
    if (!her.isEmpty()) {
        msg::error(refused + QStringLiteral("\r\n\r\n") + her.join(QStringLiteral("\r\n")), parent);
        return false;
    }
    if (andre.isEmpty())
        return true;
    if (!msg::yesNo(sporsmal(laaser, base, question), parent, true))
        return false;
    // Reached only after a yes, so a no leaves every lock file in place.
    taOver(laaser);
    return true;
}

QString LaasSporsmal::sporsmal(const QList<FilLaas::Eier> &laaser, const QString &base, const QString &question)
{
    QStringList andre;
    for (const FilLaas::Eier &e : laaser)
        if (e.annenMaskin())
            andre << QStringLiteral("  ") + linje(e, base);
    const bool en = andre.size() == 1;
    return (en ? QStringLiteral("Filen er \u00e5pen p\u00e5 en annen maskin, eller ble ikke lukket riktig der:\r\n")
               : QStringLiteral("Filer er \u00e5pne p\u00e5 en annen maskin, eller ble ikke lukket riktig der:\r\n")) +
           andre.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nOm ") +
           (en ? QStringLiteral("den") : QStringLiteral("de")) +
           QStringLiteral(" fortsatt er i bruk, kan ikke sjekkes herfra. ") + question;
}

void LaasSporsmal::taOver(const QList<FilLaas::Eier> &laaser)
{
    for (const FilLaas::Eier &e : laaser)
        if (e.annenMaskin())
            FilLaas::taBort(e.laas);
}

bool LaasSporsmal::mappeFri(const QString &folder, const QString &question, QWidget *parent)
{
    // A path that is not a folder counts as free, without any message.
    if (!fs::isDir(folder))
        return true;
    if (!godta(FilLaas::iMappe(folder), folder, VXRes::DokumenterOppe, question, parent))
        return false;
    // Documents the document engine of this program holds open.
    if (fs::treeHasOpenDocuments(folder)) {
        msg::error(VXRes::DokumenterOppe, parent);
        return false;
    }
    return true;
}

} // namespace tb
