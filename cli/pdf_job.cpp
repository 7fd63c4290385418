// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_job.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "exit_status.h"
#include "layout_output.h"
#include "pdf_pages.h"
#include "pending_file.h"
#include "quoted.h"

namespace listoran::cli {

namespace fs = std::filesystem;

namespace {

// "1 страница", "3 страницы", "12 страниц".
std::string pagesWord(std::int32_t n) {
    const std::int32_t lastTwo = n % 100;
    const std::int32_t last = n % 10;
    std::string word = "страниц";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) word = "страница";
        if (last >= 2 && last <= 4) word = "страницы";
    }
    return std::to_string(n) + " " + word;
}

[[noreturn]] void badInput(const std::string& message) { throw JobError(kExitBadInput, message); }

void checkInputFile(const fs::path& input) {
    std::error_code ec;
    const fs::file_status status = fs::status(input, ec);
    if (!fs::exists(status)) badInput("нет файла " + quotedPath(input));
    if (fs::is_directory(status)) badInput(quotedPath(input) + " — папка, а не PDF-файл");
}

fs::path outputFolder(const Options& options, const fs::path& input) {
    if (!options.outDir) return input.parent_path();
    const fs::path folder = *options.outDir;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) badInput("нет папки " + quotedPath(folder));
    if (!fs::is_directory(status)) badInput(quotedPath(folder) + " — не папка");
    return folder;
}

void checkTarget(const fs::path& target, bool force) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::exists(status)) return;
    if (fs::is_directory(status)) {
        badInput("на месте " + quotedPath(target) + " — папка, её нельзя заменить файлом");
    }
    if (!force) {
        badInput("файл " + quotedPath(target) + " уже есть; чтобы заменить его, укажите --force");
    }
}

}  // namespace

std::vector<std::string> runPdfJob(const Options& options) {
    const fs::path input = options.pdf;
    checkInputFile(input);
    PdfSource source(options.pdf);

    const std::int32_t count = source.pageCount();
    if (count == 0) badInput("в документе " + quotedPath(input) + " нет страниц");
    if (!options.first && count > kMaxPage) {
        badInput("в документе " + quotedPath(input) + " " + pagesWord(count) + ", больше " +
                 std::to_string(kMaxPage) + ": укажите первую и последнюю страницы");
    }
    const std::int32_t first = options.first.value_or(1);
    const std::int32_t last = options.last.value_or(count);
    if (last > count) {
        badInput("страницы " + std::to_string(last) + " нет в документе " + quotedPath(input) +
                 ": в нём " + pagesWord(count));
    }

    const Layout layout = layoutWithEveryPage({first, last, options.perSheet, options.twoSided});

    const fs::path folder = outputFolder(options, input);
    const std::string name = input.stem().string();
    std::vector<std::pair<fs::path, Side>> sides{{folder / (name + "-front.pdf"), Side::Front}};
    if (options.twoSided) sides.emplace_back(folder / (name + "-back.pdf"), Side::Back);
    for (const auto& side : sides) checkTarget(side.first, options.force);

    std::vector<std::unique_ptr<PendingFile>> files;
    for (const auto& [target, side] : sides) {
        files.push_back(std::make_unique<PendingFile>(target));
        PendingFile& file = *files.back();
        source.writePages(listedPages(layout, side), file.stream(), target.string());
        file.finishWriting();
    }
    std::vector<std::string> written;
    for (const auto& file : files) {
        file->commit();
        written.push_back(file->target().string());
    }
    return written;
}

}  // namespace listoran::cli
