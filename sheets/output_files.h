// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New documents written all or none: every target is checked before the first file is
// created, and they get their names only when all of them are complete, so a failed, cancelled
// or interrupted job leaves no new file and no partial one.

#include <filesystem>
#include <functional>
#include <vector>

namespace listoran::sheets {

class PendingFile;

// A document to write: its path, and what writes it into the pending file.
struct OutputDocument {
    std::filesystem::path target;
    std::function<void(PendingFile&)> write;
};

// Raises SheetError for a folder that cannot take documents: NotFound when it does not exist,
// CannotRead when it cannot be searched or is no folder.
void checkFolder(const std::filesystem::path& folder);

// The targets that a file (or a link, even a broken one) already stands on, in their order.
std::vector<std::filesystem::path> existingTargets(
    const std::vector<std::filesystem::path>& targets);

// Removes the files; returns those that could not be removed (one already gone counts as
// removed).
std::vector<std::filesystem::path> removeFiles(const std::vector<std::filesystem::path>& files);

// Writes the documents, all or none; replace: existing files of those names may be replaced,
// but never the file source, the document they are made from, whatever names lead to it (a
// link, a second hard link). Returns their paths. Raises SheetError: TargetIsSource,
// TargetExists for a target that exists and may not be replaced, FolderInTheWay, CannotWrite,
// and whatever a document's writing raises (Cancelled among them).
std::vector<std::filesystem::path> writeDocuments(const std::vector<OutputDocument>& documents,
                                                  const std::filesystem::path& source,
                                                  bool replace);

}  // namespace listoran::sheets
