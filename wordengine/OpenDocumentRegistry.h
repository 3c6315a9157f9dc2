#pragma once

#include <QString>

namespace tb::word {

// The process-wide list of documents the engine holds open, Word's "file in
// use". A second open of a path is read-only.
class OpenDocumentRegistry {
public:
    // Registers path; returns the key it is held under (the file it leads
    // to, letter case folded), for releaseKey(). key: the key of path when
    // known (from isDocumentOpen), else it is found.
    static QString acquire(const QString &path, const QString &key = QString());
    // Releases what acquire() registered under key: the path need not be
    // looked up again, and a link changed since does not lead elsewhere.
    static void releaseKey(const QString &key);
    // The key of a file known by its real path (links followed, as a save
    // reports the file it wrote), without looking it up.
    static QString keyOfRealPath(const QString &real);
    static bool isOpenInEngine(const QString &path);
    // The editor's lock file beside the document (".~lock.<name>#").
    static QString lockFilePath(const QString &path);
    static bool isLockedByEditor(const QString &path);
    // Registers isOpenInEngine as the core's open-document probe (done when
    // the first Application is created).
    static void installCoreProbe();
};

// Is this document open, in the engine or in the desktop's editor? key, when
// given, receives the key the registry holds path under (see acquire()).
bool isDocumentOpen(const QString &path, QString *key = nullptr);
// The same for a path already looked up with tb::fs::resolve.
bool isResolvedDocumentOpen(const QString &resolved, QString *key = nullptr);

} // namespace tb::word
