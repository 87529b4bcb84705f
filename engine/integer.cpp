#include "engine/extended.h"

#include <cmath>

namespace {

// Checked before converting: casting an out-of-range value is undefined behaviour.
std::int32_t ToInt32(Extended truncated) {
    if (!(truncated >= -2147483648.0L && truncated <= 2147483647.0L)) throw EMathError{};
    return static_cast<std::int32_t>(truncated);
}

} // namespace

std::int32_t Round(Extended x) {
    Extended shifted = x > 0 ? x + 0.5L : x - 0.5L;
    return ToInt32(std::trunc(shifted));
}

std::int32_t Trunc(Extended x) { return ToInt32(std::trunc(x)); }
