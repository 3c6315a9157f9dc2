/*
 * Answers the current time through one replaceable clock; the built-in one asks Qt for UTC
 * directly, a substitute converts its own now().
 */
#include "Clock.h"

namespace tb {

namespace {
const Clock g_system;
const Clock *g_clock = &g_system;
} // namespace

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

QDateTime Clock::nowUtc() const
{
    if (this == &g_system)
        return QDateTime::currentDateTimeUtc();
    return now().toUTC();
}

const Clock &Clock::instance()
{
    return *g_clock;
}

void Clock::setInstance(const Clock *clock)
{
    g_clock = clock ? clock : &g_system;
}

} // namespace tb
