// SPDX-License-Identifier: GPL-3.0-or-later
// Imposed sheets of a 1000-page PDF in each of the six modes, next to qpdf's own rewrite of
// the same file (QPDFWriter with its default settings), all in one run.
//
// The document is made first: every page has some lines of text and a small image of its own.
// Then each job runs in a process of its own (this program, started again with --job) and
// reports its time, from opening the document to the last byte written, and its peak memory,
// the high-water mark of its resident set (VmHWM: the resident set before exec counts in the
// maximum that wait4 reports, so that would include the benchmark's own). The jobs take
// turns, five rounds by default, and the report gives the medians of each against the
// rewrite's. Targets: imposing at most 1.3x the rewrite's time and peak memory, and the
// documents of one mode together at most 1.1x the size of the source.
//
// Time is processor time, user and system: on a machine that other work shares, wall-clock
// time also counts the waits for a free core, which come and go with the other work. The
// wall-clock figures are printed too.
//
//   listoran-bench-impose [ROUNDS]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <string>
#include <vector>

#include "sheet_sides.h"
#include "layout.h"
#include "sheet_sides.h"
#include "sheet_imposer.h"

namespace {

namespace fs = std::filesystem;
using listoran::sheets::ImposedSide;

constexpr int kPages = 1000;
constexpr int kImageSide = 64;  // pixels
constexpr int kDefaultRounds = 5;
constexpr double kTimeTarget = 1.3;
constexpr double kMemoryTarget = 1.3;
constexpr double kSizeTarget = 1.1;

struct Mode {
    std::int32_t perSheet;
    bool twoSided;
};

constexpr std::array<Mode, 6> kModes{
    {{2, false}, {4, false}, {8, false}, {2, true}, {4, true}, {8, true}}};

std::string modeName(const Mode& m) {
    return std::string(m.twoSided ? "two-sided, " : "one-sided, ") + std::to_string(m.perSheet) +
           " per sheet";
}

// An image of its own for each page: a gradient with a pattern that depends on the page, so
// that it compresses about as well as a small picture does.
std::string imagePixels(int page) {
    std::string pixels;
    pixels.reserve(kImageSide * kImageSide * 3);
    for (int y = 0; y < kImageSide; ++y) {
        for (int x = 0; x < kImageSide; ++x) {
            const int pattern = (x * 7 + y * 13 + page * 31) % 5;
            pixels += static_cast<char>((x * 4 + page) & 0xff);
            pixels += static_cast<char>((y * 4 + pattern) & 0xff);
            pixels += static_cast<char>((x * y + page * 5 + pattern * 3) & 0xff);
        }
    }
    return pixels;
}

std::string pageText(int page) {
    std::string text = "BT /F1 11 Tf 72 770 Td 14 TL (Page " + std::to_string(page) + ") Tj\n";
    for (int line = 1; line <= 30; ++line) {
        text += "(Line " + std::to_string(line) +
                " of a page of text: the quick brown fox jumps over the lazy dog, "
                "and the pages are put on sheets.) '\n";
    }
    return text + "ET\n";
}

void makeDocument(const fs::path& path) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Helvetica"));
    font = pdf.makeIndirectObject(font);
    QPDFPageDocumentHelper pages(pdf);
    for (int k = 1; k <= kPages; ++k) {
        QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, imagePixels(k));
        QPDFObjectHandle imageDict = image.getDict();
        imageDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        imageDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        imageDict.replaceKey("/Width", QPDFObjectHandle::newInteger(kImageSide));
        imageDict.replaceKey("/Height", QPDFObjectHandle::newInteger(kImageSide));
        imageDict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
        imageDict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));

        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font);
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Im1", image);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        resources.replaceKey("/XObject", xobjects);

        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle({0, 0, 595, 842}));
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(
                                         &pdf, "q 96 0 0 96 427 700 cm /Im1 Do Q\n" + pageText(k)));
        pages.addPage(page, false);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// The sides of the engine's layout of pages 1..kPages: fronts in sheet order, backs last
// sheet first.
struct Sides {
    std::vector<ImposedSide> fronts;
    std::vector<ImposedSide> backs;
};

Sides layoutSides(const Mode& mode) {
    const listoran::Layout layout = listoran::layoutOf({1, kPages, mode.perSheet, mode.twoSided});
    return {listoran::sheets::imposedSides(layout, listoran::Side::Front, false),
            listoran::sheets::imposedSides(layout, listoran::Side::Back, false)};
}

// --- In the job's own process --------------------------------------------------------------

void writeImposed(listoran::sheets::SheetImposer& imposer, const std::vector<ImposedSide>& sides,
                  const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path.string());
    const bool written = imposer.write(sides, fd, path.string());
    ::close(fd);
    if (!written) throw std::runtime_error("cancelled");
}

// The high-water mark of this process's resident set, in kB.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    throw std::runtime_error("no VmHWM in /proc/self/status");
}

// Seconds of processor time, user and system, this process has used.
double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// job: "rewrite" or the index of a mode. Prints its wall-clock and processor seconds and its
// peak memory.
int runJob(const std::string& job, const fs::path& source, const fs::path& outDir) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    QPDF pdf;
    pdf.processFile(source.c_str());
    if (job == "rewrite") {
        QPDFWriter writer(pdf, (outDir / "rewrite.pdf").c_str());
        writer.write();
    } else {
        const Mode mode = kModes.at(std::stoul(job));
        const Sides sides = layoutSides(mode);
        listoran::sheets::SheetImposer imposer(
            pdf, source.string(), {mode.perSheet, mode.twoSided, listoran::sheets::kPaperA4});
        writeImposed(imposer, sides.fronts, outDir / "front.pdf");
        if (!sides.backs.empty()) writeImposed(imposer, sides.backs, outDir / "back.pdf");
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::printf("%.9f %.9f %ld\n", wall.count(), cpuSeconds() - cpuStart, peakResidentKb());
    return 0;
}

// --- In the benchmark's process -----------------------------------------------------------

struct Run {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds
    double peak = 0;  // MB
};

// Runs this program again with --job and returns what it measured.
Run runInChild(const std::string& job, const fs::path& source, const fs::path& outDir) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl("/proc/self/exe", "listoran-bench-impose", "--job", job.c_str(), source.c_str(),
                outDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Run run;
    long peakKb = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lf %lf %ld", &run.wall, &run.cpu, &peakKb) != 3) {
        throw std::runtime_error("job " + job + " failed");
    }
    run.peak = static_cast<double>(peakKb) / 1024.0;
    return run;
}

// Runs a job with a folder of its own for its documents, and adds up their size. Then the
// folder goes and the disk is brought up to date, outside the timing, so that no job starts
// while another one's documents are still being written back.
Run runJobOnce(const std::string& job, const fs::path& source, const fs::path& folder,
               std::uintmax_t& written) {
    const fs::path outDir = folder / ("out-" + job);
    fs::create_directories(outDir);
    const Run run = runInChild(job, source, outDir);
    written = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(outDir)) {
        written += file.file_size();
    }
    fs::remove_all(outDir);
    ::sync();
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The medians of one job's runs.
struct Figures {
    double wall;
    double cpu;
    double peak;
};

Figures medians(const std::vector<Run>& runs) {
    std::vector<double> wall, cpu, peak;
    for (const Run& r : runs) {
        wall.push_back(r.wall);
        cpu.push_back(r.cpu);
        peak.push_back(r.peak);
    }
    return {median(wall), median(cpu), median(peak)};
}

double megabytes(std::uintmax_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

int runBenchmark(int rounds) {
    std::string folderName = (fs::temp_directory_path() / "listoran-bench-impose-XXXXXX").string();
    if (::mkdtemp(folderName.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    const fs::path folder = folderName;
    const fs::path source = folder / "source.pdf";
    makeDocument(source);
    const std::uintmax_t sourceSize = fs::file_size(source);

    std::vector<std::string> jobs{"rewrite"};
    for (std::size_t m = 0; m < kModes.size(); ++m) jobs.push_back(std::to_string(m));
    std::vector<std::vector<Run>> runs(jobs.size());
    std::vector<std::uintmax_t> written(jobs.size());
    // One untimed round first: the page cache then holds the source for every job alike.
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        runJobOnce(jobs[j], source, folder, written[j]);
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            runs[j].push_back(runJobOnce(jobs[j], source, folder, written[j]));
        }
    }

    const Figures rewrite = medians(runs[0]);
    const std::uintmax_t rewriteSize = written[0];
    std::printf(
        "Imposing a %d-page PDF (%.2f MB: text and a %d x %d image on every page) on A4 "
        "sheets, against qpdf's rewrite of it (QPDFWriter defaults).\nMedians of %d runs, "
        "each job in a process of its own; time from opening the source to the last byte "
        "written,\nas processor time (user + system) and wall-clock time; peak memory: "
        "VmHWM.\n\n",
        kPages, megabytes(sourceSize), kImageSide, kImageSide, rounds);
    std::printf("  %-24s %9s %6s %9s %6s %9s %6s %9s %6s\n", "job", "CPU", "ratio", "wall", "ratio",
                "memory", "ratio", "output", "/input");
    std::printf("  %-24s %6.0f ms %6s %6.0f ms %6s %6.1f MB %6s %6.2f MB %6.2f\n", "rewrite",
                rewrite.cpu * 1e3, "", rewrite.wall * 1e3, "", rewrite.peak, "",
                megabytes(rewriteSize),
                static_cast<double>(rewriteSize) / static_cast<double>(sourceSize));
    bool met = true;
    for (std::size_t m = 0; m < kModes.size(); ++m) {
        const Figures f = medians(runs[m + 1]);
        const std::uintmax_t size = written[m + 1];
        const double cpuRatio = f.cpu / rewrite.cpu;
        const double wallRatio = f.wall / rewrite.wall;
        const double memoryRatio = f.peak / rewrite.peak;
        const double sizeRatio = static_cast<double>(size) / static_cast<double>(sourceSize);
        const bool modeMet =
            cpuRatio <= kTimeTarget && memoryRatio <= kMemoryTarget && sizeRatio <= kSizeTarget;
        met = met && modeMet;
        std::printf("  %-24s %6.0f ms %5.2fx %6.0f ms %5.2fx %6.1f MB %5.2fx %6.2f MB %6.2f%s\n",
                    modeName(kModes[m]).c_str(), f.cpu * 1e3, cpuRatio, f.wall * 1e3, wallRatio,
                    f.peak, memoryRatio, megabytes(size), sizeRatio,
                    modeMet ? "" : "  over a target");
    }
    std::printf(
        "\nTargets, in every mode processor time and peak memory within %.1fx the rewrite's, "
        "and the documents of a mode within %.1fx the source's size: %s\n",
        kTimeTarget, kSizeTarget, met ? "met" : "MISSED");
    fs::remove_all(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 5 && std::string(argv[1]) == "--job") return runJob(argv[2], argv[3], argv[4]);
        const int rounds = argc > 1 ? std::atoi(argv[1]) : kDefaultRounds;
        if (rounds < 1) {
            std::fprintf(stderr, "usage: %s [ROUNDS]\n", argv[0]);
            return 2;
        }
        // A missed target is a finding for the report, not a failed run.
        return runBenchmark(rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
