#pragma once

#include <QString>
#include <QStringList>

// Case-insensitive file and folder lookup. Paths may use "\" or "/"; every
// open, exists-check, listing and delete of the system goes through here.
namespace tb::fs {

// Turns "\" into "/" and folds repeated separators (a leading "//" is kept).
QString normalize(const QString &path);

// Resolves path segment by segment: an exact name first, otherwise the one
// entry whose name equals the segment without regard to letter case (the
// first in name order when several do). Segments that do not exist are kept
// as written, so the result is also the path to create. "." and ".." are
// folded by their spelling first, as Windows does; a leading "//" is kept.
QString resolve(const QString &path);
// The name of folder's entry that equals name without regard to letter case
// (exact spelling first, else the first in name order); empty when there is
// none. folder is taken as spelled; *folderRead (when given) tells whether
// it could be read.
QString entryName(const QString &folder, const QString &name, bool *folderRead = nullptr);
// Whether a "/"-separated path has a "." or ".." segment.
bool hasDotSegment(const QString &path);

// Joins parts with "/" and resolves the result.
QString join(const QString &base, const QString &part);
QString join(const QString &base, const QString &part1, const QString &part2);

// True only for an existing regular file (a folder is never a file).
bool isFile(const QString &path);
bool isDir(const QString &path);
bool exists(const QString &path);

// Windows mask matching: "*" and "?", letter case ignored, "*.*" also
// matches names without a dot.
bool matchesMask(const QString &name, const QString &mask);

enum class Entries { Files = 1, Dirs = 2, All = 3 };

// Names (not paths) in folder that match mask, sorted by name without regard
// to letter case. Dot-files (".~lock..", ".directory") are skipped.
QStringList list(const QString &folder, const QString &mask = QStringLiteral("*"), Entries which = Entries::Files);

// Every entry name of folder (resolved) but "." and "..", dot-files too,
// unsorted and without looking at what each entry is: for callers that open
// what they find anyway. Empty when the folder cannot be read.
QStringList entryNames(const QString &folder);
// The order list() sorts names in: without regard to letter case, ties by
// the exact spelling.
bool nameLess(const QString &a, const QString &b);

// Creates the folder and any missing parents (existing ones are reused in
// whatever spelling they have). Returns true when the folder exists after.
bool mkpath(const QString &path);
// Creates exactly this folder; false when it already exists or cannot be made.
// Used where two workstations race for the same name.
bool mkdirExclusive(const QString &path);

bool removeFile(const QString &path);
// Removes a folder with everything in it; true when it is gone afterwards.
bool removeTree(const QString &path);

// The last segment of a path, and the path without it.
QString fileName(const QString &path);
QString parentPath(const QString &path);

// A text (a case's name, say) as the name of one file on Linux and Windows:
// every "/", "\", ":", "*", "?", '"', "<", ">", "|" and control character
// becomes "-", blanks and points at either end go, a name Windows keeps for
// a device gets "_" in front; fallback when nothing is left.
QString oneFileName(const QString &text, const QString &fallback);

// The editor's lock file beside a document (".~lock.<name>#") or the
// in-process registry of open documents says the file is in use.
bool isOpenByEditor(const QString &path);
// Hook through which the document engine reports its own open files.
using OpenDocumentProbe = bool (*)(const QString &path);
void setOpenDocumentProbe(OpenDocumentProbe probe);
// True when any file in folder (not recursive) is in use as above.
bool folderHasOpenDocuments(const QString &folder);
// The same for the whole tree below folder; links to folders are not followed.
bool treeHasOpenDocuments(const QString &folder);

} // namespace tb::fs
