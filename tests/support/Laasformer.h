#pragma once

// Every kind of lock a file can meet beside it, for tables of tests: this
// system's lock of a running process of this machine, of one that has
// ended, empty, unreadable or in no known format, of another machine, and
// an office program's lock of this and of another machine. Each says how a
// place that checks locks must answer it.

#include "MessageService.h"

#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tb::test {

class Laasformer {
public:
    enum class Svar {
        Fri,      // nothing holds the file: the action goes on unasked
        Nektet,   // a lock of this machine: refused with a message
        Sporsmal, // a lock of another machine: the user is asked
    };
    struct Form {
        const char *navn;
        Svar svar;
        std::function<void(const QString &fil)> lag; // puts the lock beside fil
        QStringList tekst;                           // the message or question names these
    };

    // Starts the running process the live lock names.
    Laasformer();
    ~Laasformer();
    Laasformer(const Laasformer &) = delete;
    Laasformer &operator=(const Laasformer &) = delete;

    const std::vector<Form> &former() const { return m_former; }

    // The time the locks carry: 04.03.2025 09.15, and as the messages name it.
    static QDateTime tid();
    static QString tidVist();
    // An office program's lock naming bruker on maskin (this machine when empty).
    static QByteArray kontorLaas(const QString &bruker, const QString &maskin = QString());

    // Where only the machine matters: an office program's lock of this
    // machine (refused), and of another machine ("kontor-pc-7") answered No
    // and Yes; utfort: the action goes on.
    struct Maskintilfelle {
        const char *navn;
        QString maskin; // empty: this one
        MessageService::Answer svar;
        bool utfort;
    };
    static const std::vector<Maskintilfelle> &maskintilfeller();

private:
    QProcess m_levende;
    std::vector<Form> m_former;
};

} // namespace tb::test
