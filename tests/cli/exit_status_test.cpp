// SPDX-License-Identifier: GPL-3.0-or-later
// The sheets' failures as the command line ends with them.

#include "cli/exit_status.h"

#include <gtest/gtest.h>

#include <string>

namespace listoran::cli {
namespace {

using sheets::Failure;

TEST(JobErrorOfASheetFailure, HasItsStatusAndOnlyAReplaceableFileTheForceHint) {
    struct Case {
        Failure failure;
        int status;
        bool forceHint;
    };
    // TargetExists is the one row with the hint. FolderInTheWay and TargetIsSource end with the
    // same status but must not offer --force. A new Failure is tested once it has a row here.
    const Case cases[] = {
        {Failure::NotFound, kExitBadInput, false},
        {Failure::CannotRead, kExitBadInput, false},
        {Failure::NotPdf, kExitBadInput, false},
        {Failure::Encrypted, kExitBadInput, false},
        {Failure::DocumentChanged, kExitBadInput, false},
        {Failure::PrintForbidden, kExitBadInput, false},
        {Failure::NotInDocument, kExitBadInput, false},
        {Failure::BadPaper, kExitBadInput, false},
        {Failure::TargetExists, kExitBadInput, true},
        {Failure::FolderInTheWay, kExitBadInput, false},
        {Failure::TargetIsSource, kExitBadInput, false},
        {Failure::NothingToPrint, kExitBadInput, false},
        {Failure::CannotWrite, kExitWriteFailed, false},
        {Failure::Cancelled, kExitWriteFailed, false},
        {Failure::PrintSystem, kExitPrintFailed, false},
        {Failure::NoPrinters, kExitPrintFailed, false},
        {Failure::UnknownPrinter, kExitPrintFailed, false},
        {Failure::PrinterRefuses, kExitPrintFailed, false},
        {Failure::SendFailed, kExitPrintFailed, false},
        {Failure::ServerCancelled, kExitPrintFailed, false},
        {Failure::OutOfMemory, kExitOutOfMemory, false},
    };
    for (const Case& c : cases) {
        // The text is the same in each row, so the number of the failure is what tells which row
        // went wrong.
        SCOPED_TRACE(static_cast<int>(c.failure));
        const JobError error = jobError(sheets::SheetError(c.failure, "что-то не так"));
        EXPECT_EQ(error.status(), c.status);
        // The std::string makes EXPECT_EQ compare text, as two char pointers would be compared by
        // address. The hint follows the failure's own message after a semicolon, so that message
        // must come through unchanged in both cases.
        EXPECT_EQ(
            std::string(error.what()),
            c.forceHint ? "что-то не так; чтобы заменить его, укажите --force" : "что-то не так");
    }
}

}  // namespace
}  // namespace listoran::cli
