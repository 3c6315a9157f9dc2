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

const Clock &Clock::instance()
{
    return *g_clock;
}

void Clock::setInstance(const Clock *clock)
{
    g_clock = clock ? clock : &g_system;
}

} // namespace tb
