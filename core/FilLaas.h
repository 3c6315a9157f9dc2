#pragma once

// The lock a window holds on a file it has open for writing back later:
// ".~lock.<name>#" beside the file, the name the office programs use, so the
// case's open-document checks see it. It records the process, its program
// and its machine, one line each, and is written whole before it is put in
// place, so a kill never leaves it empty. A lock that names no process
// running on this machine (its program crashed) or names nobody (empty or
// unreadable) is stale: it is taken over and counts as no lock.

#include <QString>

namespace tb {

class FilLaas {
public:
    enum class Utfall {
        Tatt,          // held now
        ApenHer,       // a running process of this machine holds it
        ApenAnnenMaskin, // another machine holds it; cannot be checked from here
        KanIkkeSkrive, // the folder cannot be written (read-only, full disk); see feil()
    };

    explicit FilLaas(const QString &file);
    ~FilLaas();
    FilLaas(const FilLaas &) = delete;
    FilLaas &operator=(const FilLaas &) = delete;

    // Takes the lock unless a live process holds it.
    Utfall ta();
    // Takes it whatever holds it (the user chose to, for a lock from
    // another machine whose process cannot be checked from here).
    bool taOver();
    bool holdes() const { return m_holdes; }
    // Lets the lock go; one another process has taken over stays.
    void slipp();
    // Why the folder could not be written, after KanIkkeSkrive (a Norwegian
    // phrase: "disken er full", "mappen er skrivebeskyttet", ...).
    const QString &feil() const { return m_feil; }

    // Who holds the file's lock, for a message: "denne maskinen" or the
    // machine's name; empty when nobody does (a stale lock included).
    static QString holder(const QString &file, bool *dennemaskinen = nullptr);
    // A live process holds the lock of file (of this or another machine).
    static bool erLaast(const QString &file);
    static QString laasFil(const QString &file);
    // The lock file at lockPath names nobody (empty, only zero bytes,
    // unreadable) or a process of this machine that no longer runs. An
    // editor's lock in another format is never stale.
    static bool erForeldet(const QString &lockPath);

private:
    QString m_file;
    QString m_feil;
    bool m_holdes = false;
};

} // namespace tb
