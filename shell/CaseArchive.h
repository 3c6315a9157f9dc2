#pragma once

// A case folder as one zip archive, and back.
//
// Writing: every file below the folder (dot-files and symbolic links left
// out), stored under its path relative to the folder with "/" and UTF-8
// names; the archive replaces the target file whole or not at all.
//
// Reading is outside input. The whole archive is examined before anything is
// written: an entry with an absolute path, a drive letter, a ".." segment, a
// link or another special file, an encrypted entry, too many entries, an
// entry that expands far beyond its packed size, or more data than the
// limits or the free disk space allow refuses the whole archive. Names are
// read with "/" or "\"; a name that is not UTF-8 is decoded from the DOS or
// the Windows code page, whichever gives letters. The entries are unpacked
// into a fresh folder; the caller moves it into place only when all is done.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tb {

class ECaseArchive : public std::runtime_error {
public:
    explicit ECaseArchive(const QString &melding)
        : std::runtime_error(melding.toStdString())
    {}
    QString Melding() const { return QString::fromStdString(what()); }
};

struct CaseArchiveLimits {
    qint64 maxEntries = 100000;
    qint64 maxTotalBytes = qint64(4) << 30; // all entries unpacked
    // An entry, or all entries together, larger than ratioFloor that unpack
    // to more than maxRatio times their packed size are taken for a bomb.
    qint64 ratioFloor = qint64(16) << 20;
    qint64 maxRatio = 200;
};

class CaseArchive {
public:
    // Zips folder into zipPath. Throws ECaseArchive.
    static void Pakk(const QString &folder, const QString &zipPath);

    // The checked entry names of zipPath ("/"-separated, folders end in "/").
    // Throws ECaseArchive when the archive would be refused.
    static QStringList Undersok(const QString &zipPath, const CaseArchiveLimits &limits = {});

    // Unpacks zipPath into target, which must not exist yet; on any failure
    // target is removed again. Lock files (".~lock.<name>#") are left out.
    // Throws ECaseArchive.
    static void Pakkut(const QString &zipPath, const QString &target, const CaseArchiveLimits &limits = {});

    // A stored name decoded: UTF-8 when flagged or valid, else DOS (865) or
    // Windows-1252 by which one gives more letters.
    static QString DekodNavn(const QByteArray &raw, bool utf8Flag);
};

} // namespace tb
