// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/memory_shortage.h"

#include <atomic>
#include <new>

namespace listoran::sheets {
namespace {

std::atomic<std::uint64_t> failedAllocations{0};
std::new_handler previousHandler = nullptr;

// Called by operator new when the allocation failed; a handler that returns makes it try again.
void countFailedAllocation() {
    failedAllocations.fetch_add(1, std::memory_order_relaxed);
    if (previousHandler == nullptr) throw std::bad_alloc();
    previousHandler();
}

std::uint64_t countedShortages() {
    static const bool installed = [] {
        previousHandler = std::set_new_handler(countFailedAllocation);
        return true;
    }();
    (void)installed;
    return failedAllocations.load(std::memory_order_relaxed);
}

}  // namespace

MemoryWatch::MemoryWatch() : m_before(countedShortages()) {}

bool MemoryWatch::ranShort() const { return countedShortages() != m_before; }

SheetError outOfMemory(const std::string& doing) {
    return SheetError(Failure::OutOfMemory,
                      doing.empty() ? "не хватило памяти" : "не хватило памяти, чтобы " + doing);
}

}  // namespace listoran::sheets
