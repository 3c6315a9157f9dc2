#pragma once

#include <QDate>
#include <QDateTime>

namespace tb {

// The date and time the system works with; tests replace it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
    // now() in UTC; the system clock reads it without a time-zone lookup.
    QDateTime nowUtc() const;

    static const Clock &instance();
    // Installs clock (not owned); nullptr restores the system clock.
    static void setInstance(const Clock *clock);
};

// A clock that always answers the same moment.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment)
        : m_moment(std::move(moment))
    {}
    QDateTime now() const override { return m_moment; }
    void set(const QDateTime &moment) { m_moment = moment; }

private:
    QDateTime m_moment;
};

inline QDateTime now()
{
    return Clock::instance().now();
}
inline QDate today()
{
    return Clock::instance().now().date();
}

} // namespace tb
