#pragma once

// The lock a window holds on a file it has open for writing back later:
// ".~lock.<name>#" beside the file, the name the office programs use, so the
// case's open-document checks see it. It records the process, its program
// and its machine; a lock whose process on this machine has ended (a crash)
// is taken over.

#include <QLockFile>
#include <QString>

#include <memory>

namespace tb {

class FilLaas {
public:
    explicit FilLaas(const QString &file);
    ~FilLaas();
    FilLaas(const FilLaas &) = delete;
    FilLaas &operator=(const FilLaas &) = delete;

    // Takes the lock unless a live process holds it; true when held now.
    bool ta();
    // Takes it whatever holds it (the user chose to, for a lock from
    // another machine whose process cannot be checked from here).
    bool taOver();
    bool holdes() const { return m_lock && m_lock->isLocked(); }
    void slipp();

    // Who holds the file's lock, for a message: "denne maskinen" or the
    // machine's name; empty when nobody holds it.
    static QString holder(const QString &file, bool *dennemaskinen = nullptr);
    // A live process holds the lock of file.
    static bool erLaast(const QString &file);
    static QString laasFil(const QString &file);

private:
    QString m_file;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace tb
