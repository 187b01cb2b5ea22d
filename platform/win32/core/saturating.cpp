// Sums and spans of LONG held at its limits.
#include "platform/win32/core/saturating.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace win32 {

namespace {

LONG Clamp(std::int64_t value) {
    return static_cast<LONG>(
        std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

}  // namespace

LONG SaturatedAdd(LONG a, LONG b) { return Clamp(std::int64_t{a} + b); }

LONG SaturatedSpan(LONG from, LONG to) { return Clamp(std::int64_t{to} - from); }

}  // namespace win32
