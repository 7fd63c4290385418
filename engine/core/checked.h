// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 32-bit arithmetic of the page rules and the layout: every sum, difference and product is
// checked, and division truncates toward zero (a remainder has the sign of the dividend).

#include <cstdint>
#include <limits>

#include "engine/core/errors.h"

namespace listoran {

inline std::int32_t checkedAdd(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r)) throw IntegerOverflowError();
    return r;
}

inline std::int32_t checkedSub(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) throw IntegerOverflowError();
    return r;
}

inline std::int32_t checkedMul(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw IntegerOverflowError();
    return r;
}

// div: -7 div 2 = -3.
inline std::int32_t truncDiv(std::int32_t a, std::int32_t b) {
    if (b == 0) throw DivisionByZeroError();
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1) throw IntegerOverflowError();
    return a / b;
}

// mod: -7 mod 2 = -1.
inline std::int32_t truncMod(std::int32_t a, std::int32_t b) {
    if (b == 0) throw DivisionByZeroError();
    if (b == -1) return 0;
    return a % b;
}

}  // namespace listoran
