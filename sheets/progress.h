// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a piece of work is, for a progress bar and a cancel button.

#include <cstdint>
#include <functional>

namespace listoran::sheets {

// done out of total (total > 0, done grows to it; the units mean nothing else). Called on the
// working thread, often enough for a cancel to be felt within about a second; returning false
// cancels the work, which then raises SheetError (Failure::Cancelled) and leaves nothing behind.
using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;

// A step of a larger piece of work, the part [from, to) of `total`: the step's own progress,
// told to `whole` as its share. Empty when `whole` is.
//   Progress first = partOf(whole, 0, 1, 2);  // the first half
inline Progress partOf(const Progress& whole, std::int64_t from, std::int64_t to,
                       std::int64_t total) {
    if (!whole) return {};
    return [=](std::int64_t done, std::int64_t of) {
        return whole(from * 1000 + (of > 0 ? done * (to - from) * 1000 / of : 0), total * 1000);
    };
}

}  // namespace listoran::sheets
