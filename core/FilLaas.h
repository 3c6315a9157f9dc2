#pragma once

// The lock a window holds on a file it has open for writing back later:
// ".~lock.<name>#" beside the file, the name the office programs use, so the
// case's open-document checks see it. It records the process, its program
// and its machine, one line each, and is written whole before it is put in
// place, so a kill never leaves it empty. A lock that names no process
// running on this machine (its program crashed) or names nobody (empty,
// unreadable, or in no format known here) is stale: it is taken over and
// counts as no lock. The office programs' own lock of a file names a user
// and a machine; whether it is still in use cannot be told.

#include <QDateTime>
#include <QList>
#include <QString>

namespace tb {

class FilLaas {
public:
    enum class Utfall {
        Tatt,             // held now
        ApenHer,          // a running process of this machine holds it
        ApenAnnenMaskin,  // another machine holds it; cannot be checked from here
        ApenAnnetProgram, // another program's lock holds it; see eier()
        KanIkkeSkrive,    // the folder cannot be written (read-only, full disk); see feil()
    };

    // Who a lock file names.
    struct Eier {
        enum class Art {
            Ingen,        // no lock, or a stale one
            Program,      // this system's lock: a running process of this
                          // machine, or a process of another machine
            AnnetProgram, // an office program's lock: a user and a machine
        };
        Art art = Art::Ingen;
        QString laas;    // the lock file
        QString maskin;  // the machine it names ("" in an old lock: this one)
        bool her = true; // that machine is this one
        QString bruker;  // the user an office program's lock names
        QDateTime tid;   // when it was taken: its own time, else the file's

        // Held, and nobody here can tell whether its program still runs: a
        // lock of another machine.
        bool annenMaskin() const { return art != Art::Ingen && !her; }
        // Where the lock comes from, for a message: "på maskinen
        // kontor-pc-7", "i et annet program, av brukeren Kari, på denne
        // maskinen".
        QString hvor() const;
        // "låst 05.03.2025 kl. 14.07"; empty when the time is not known.
        QString siden() const;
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
    // name is the name of a lock file (".~lock.<name>#").
    static bool erLaasNavn(const QString &name);
    // The lock file at lockPath names nobody (empty, only zero bytes,
    // unreadable, in no known format) or a process of this machine that no
    // longer runs. An office program's lock is never stale.
    static bool erForeldet(const QString &lockPath);
    // Who holds the lock at lockPath; Ingen when nobody does.
    static Eier lesLaas(const QString &lockPath);
    static Eier eier(const QString &file) { return lesLaas(laasFil(file)); }
    // The held locks of the files in folder and below (links not followed).
    static QList<Eier> iMappe(const QString &folder);
    // Removes the lock at lockPath, which the user chose to take over (a
    // lock of another machine); a lock put there meanwhile by a running
    // process of this machine stays.
    static void taBort(const QString &lockPath);

private:
    QString m_file;
    QString m_feil;
    bool m_holdes = false;
};

} // namespace tb
