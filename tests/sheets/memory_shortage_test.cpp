// SPDX-License-Identifier: GPL-3.0-or-later
// Work that ran short of memory is told as that, whatever else it failed with.

#include "sheets/memory_shortage.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace listoran::sheets {
namespace {

// What operator new does when the system gives no memory: it calls the new-handler, which
// throws. Here the exception is caught, as qpdf catches some and goes on as if the file were
// damaged.
void failAnAllocationQuietly() {
    try {
        if (std::new_handler handler = std::get_new_handler()) handler();
    } catch (const std::bad_alloc&) {
    }
}

TEST(TellingMemoryShortage, TurnsWhatAFailedAllocationCausedIntoOutOfMemory) {
    struct Case {
        const char* name;
        std::function<int()> work;
        Failure failure;  // what the work ends with
        std::string message;
    };
    const std::string shortage = "не хватило памяти, чтобы прочитать «a.pdf»";
    const Case cases[] = {
        {"std::bad_alloc", []() -> int { throw std::bad_alloc(); }, Failure::OutOfMemory, shortage},
        {"damage after a failed allocation",
         []() -> int {
             failAnAllocationQuietly();
             throw SheetError(Failure::NotPdf, "файл повреждён");
         },
         Failure::OutOfMemory, shortage},
        {"another error after a failed allocation",
         []() -> int {
             failAnAllocationQuietly();
             throw std::runtime_error("object 5 not found");
         },
         Failure::OutOfMemory, shortage},
        {"a success after a failed allocation",
         [] {
             failAnAllocationQuietly();
             return 1;
         },
         Failure::OutOfMemory, shortage},
        {"damage alone", []() -> int { throw SheetError(Failure::NotPdf, "файл повреждён"); },
         Failure::NotPdf, "файл повреждён"},
        {"a cancel after a failed allocation",
         []() -> int {
             failAnAllocationQuietly();
             throw SheetError(Failure::Cancelled, "отменено");
         },
         Failure::Cancelled, "отменено"},
        {"a shortage told by an inner step",
         []() -> int {
             failAnAllocationQuietly();
             throw outOfMemory("записать «b.pdf»");
         },
         Failure::OutOfMemory, "не хватило памяти, чтобы записать «b.pdf»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            tellingMemoryShortage("прочитать «a.pdf»", c.work);
            ADD_FAILURE() << "no failure";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.failure(), c.failure);
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(TellingMemoryShortage, KeepsWhatSucceededOrFailedWithMemoryToSpare) {
    EXPECT_EQ(tellingMemoryShortage("прочитать «a.pdf»", [] { return 7; }), 7);
    failAnAllocationQuietly();  // before the work: none of its business
    EXPECT_EQ(tellingMemoryShortage("прочитать «a.pdf»", [] { return 8; }), 8);
    EXPECT_THROW(tellingMemoryShortage("прочитать «a.pdf»",
                                       [] { throw std::runtime_error("object 5 not found"); }),
                 std::runtime_error);
}

}  // namespace
}  // namespace listoran::sheets
