#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tb {

// Raised where a range-checked whole-number operation leaves 32 bits.
class EIntOverflow : public std::overflow_error {
public:
    EIntOverflow()
        : std::overflow_error("Integer overflow")
    {}
};

inline std::int32_t checkedAdd(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

inline std::int32_t checkedSub(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

inline std::int32_t checkedMul(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

// Rounds to the nearest whole number, a half to the even neighbour
// (the default rounding mode), on extended precision.
inline long double roundHalfEven(long double x)
{
    return std::nearbyint(x);
}

// Rounds and converts to a whole-kroner amount; out of range raises.
inline std::int32_t roundToInt32(long double x)
{
    const long double r = std::nearbyint(x);
    if (!(r >= -2147483648.0L && r <= 2147483647.0L))
        throw EIntOverflow();
    return static_cast<std::int32_t>(r);
}

} // namespace tb
