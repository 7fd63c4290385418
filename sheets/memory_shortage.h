// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory that ran short, told as that and not as a damaged file. qpdf takes some failures of
// its own for damage: an allocation that fails while it parses an object makes the object
// unreadable, the file "damaged" or its pages lost. A count of the allocations that failed,
// kept by the program's new-handler, tells the two apart.

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

#include "sheets/sheet_error.h"

namespace listoran::sheets {

// Notes whether an allocation fails from its making on, in any thread. The first watch
// installs the counting new-handler.
class MemoryWatch {
public:
    MemoryWatch();
    bool ranShort() const;

private:
    std::uint64_t m_before;
};

// The failure of work that ran out of memory: «не хватило памяти», followed by ", чтобы " and
// `doing` when it is given.
SheetError outOfMemory(const std::string& doing = {});

// Runs work that reads or writes a document: std::bad_alloc, and any failure of it or even a
// success while an allocation failed, is outOfMemory(doing). A success is not kept then:
// qpdf may have dropped what it could not read. Cancelled work stays cancelled.
template <typename Work>
decltype(auto) tellingMemoryShortage(const std::string& doing, Work&& work) {
    const MemoryWatch memory;
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            if (memory.ranShort()) throw outOfMemory(doing);
        } else {
            auto result = work();
            if (memory.ranShort()) throw outOfMemory(doing);
            return result;
        }
    } catch (const std::bad_alloc&) {
        throw outOfMemory(doing);
    } catch (const SheetError& e) {
        const bool told = e.failure() == Failure::OutOfMemory || e.failure() == Failure::Cancelled;
        if (!told && memory.ranShort()) throw outOfMemory(doing);
        throw;
    } catch (...) {
        if (memory.ranShort()) throw outOfMemory(doing);
        throw;
    }
}

}  // namespace listoran::sheets
