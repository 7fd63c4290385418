// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --impose job: the sheets themselves, each page of a new document one side of one
// printed sheet with its pages placed in their cells, written as <name>-sheets-front.pdf and,
// two-sided, <name>-sheets-back.pdf, or with --duplex as one <name>-sheets-duplex.pdf; or,
// with --print, sent to a printer instead.

#include "cli/options.h"
#include "cli/pdf_job.h"
#include "sheets/print_service.h"

namespace listoran::cli {

// Writes the documents all or none; a side without sheets gets no document and a note. With a
// printer, sends the chosen side's sheets (or the duplex document) through `printing` as one
// job and writes nothing; a note names the job. Raises JobError (kExitPrintFailed when the
// printing system does not take the job) and LostPagesError for a two-sided job that would
// leave pages out without --pad.
PdfJobResult runImposeJob(const Options& options, const sheets::PrintService& printing);

}  // namespace listoran::cli
