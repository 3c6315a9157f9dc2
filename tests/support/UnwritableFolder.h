#pragma once

// For the life of the object, files cannot be written in a folder, even by
// root: as a read-only folder (its write bits cleared and, for root, the
// calling thread's right to override file permissions set aside), or as a
// full disk (no file of the process can grow past a limit, 0 bytes unless
// given: a write past it fails with EFBIG).

#include <QFile>
#include <QString>

#include <csignal>
#include <cstring>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tb::test {

class UnwritableFolder {
public:
    enum class Art { ReadOnly, Full };

    UnwritableFolder(const QString &folder, Art art, rlim_t fullAt = 0)
        : m_folder(folder)
        , m_art(art)
    {
        if (art == Art::Full) {
            m_sigxfsz = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_limit);
            const rlimit none{fullAt, m_limit.rlim_max};
            setrlimit(RLIMIT_FSIZE, &none);
            return;
        }
        m_permissions = QFile::permissions(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::ExeOther);
        if (geteuid() != 0)
            return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, m_caps) != 0)
            return;
        __user_cap_data_struct caps[2];
        std::memcpy(caps, m_caps, sizeof caps);
        caps[CAP_DAC_OVERRIDE / 32].effective &= ~(1u << (CAP_DAC_OVERRIDE % 32));
        m_dropped = syscall(SYS_capset, &header, caps) == 0;
    }
    ~UnwritableFolder()
    {
        if (m_art == Art::Full) {
            setrlimit(RLIMIT_FSIZE, &m_limit);
            std::signal(SIGXFSZ, m_sigxfsz);
            return;
        }
        if (m_dropped) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            syscall(SYS_capset, &header, m_caps);
        }
        QFile::setPermissions(m_folder, m_permissions);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    // A file with content cannot be written in the folder now.
    bool holds() const
    {
        QFile f(m_folder + QStringLiteral("/.skriveprove"));
        const bool ok = f.open(QIODevice::WriteOnly) && f.write("x", 1) == 1 && f.flush();
        f.close();
        QFile::remove(f.fileName());
        return !ok;
    }

private:
    QString m_folder;
    Art m_art;
    QFile::Permissions m_permissions;
    __user_cap_data_struct m_caps[2]{};
    bool m_dropped = false;
    rlimit m_limit{};
    void (*m_sigxfsz)(int) = SIG_DFL;
};

} // namespace tb::test
