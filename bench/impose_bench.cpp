// SPDX-License-Identifier: GPL-3.0-or-later
// The imposed sheets as a user makes them: the whole `listoran-layout --impose` command, from
// exec to exit, next to `qpdf IN OUT` on the same document.
//
// The documents are made first, in a folder of their own: a 1000-page PDF whose weight is in
// images, Ghostscript text PDFs of 1000 and 2000 pages (ps2pdf of generated PostScript, fonts
// embedded), 1000, 10,000 and 100,000 A4 pages with one line of text each (the time per page
// should not grow with their number), a page whose several content streams inflate to 2 GiB,
// and a page with 10,000 printable annotations. Each is imposed 4 per sheet on A4 one-sided,
// two-sided (fronts and backs files) and as the duplex document, and rewritten by qpdf; the
// jobs take turns, and the report gives the medians of each against qpdf's.
//
// Each command runs under /usr/bin/time, which gives its processor time (user + system) and
// its maximum resident set as the kernel counts them for the whole process, start-up and exit
// included. Time is processor time: on a machine that other work shares, wall-clock time also
// counts the waits for a free core. After each job its files are measured and removed and the
// disk synced, outside the timing, so that no job waits on another's write-back.
//
//   listoran-bench-impose [ROUNDS]     (5 by default; the two largest documents get at most 3)

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_documents.h"

namespace {

namespace fs = std::filesystem;
using namespace listoran::bench;

constexpr int kDefaultRounds = 5;
// The documents that take a minute or more per round get fewer.
constexpr int kLargeRounds = 3;
constexpr double kTimeTarget = 1.2;
constexpr double kMemoryTarget = 1.2;
constexpr double kSizeTarget = 1.05;

// --- The documents ---------------------------------------------------------------------------

std::string deflated(const std::string& data) {
    std::string out;
    Pl_String sink("deflated", nullptr, out);
    Pl_Flate flate("deflate", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    return out;
}

// A4 pages with one line of text each and one font that all of them share.
void makeLines(const fs::path& path, int count) {
    makeTextPages(path, count, [](int k) {
        return "BT /F1 12 Tf 72 770 Td (Page " + std::to_string(k) +
               " of the document, one line of text.) Tj ET";
    });
}

// One page whose content streams inflate to `streams` times 256 MiB: the same drawing over and
// over, which zlib packs about a thousand to one.
void makeLargeStreams(const fs::path& path, int streams) {
    const std::string unit = "q 0 0 m 1 1 l S Q\n";
    std::string plain;
    plain.reserve(256u << 20);
    while (plain.size() + unit.size() <= (256u << 20)) plain += unit;
    plain.append((256u << 20) - plain.size(), '\n');
    const std::string packed = deflated(plain);
    plain = {};
    RawPdf pdf(path);
    std::string contents;
    for (int s = 0; s < streams; ++s) {
        contents += ref(pdf.addStream("/Filter /FlateDecode", packed)) + ' ';
    }
    const int tree = pdf.next() + 1;
    const int page =
        pdf.add("<< /Type /Page /Parent " + ref(tree) +
                " /MediaBox [0 0 595 842] /Resources << >> /Contents [ " + contents + "] >>");
    pdf.finish(finishPageTree(pdf, tree, {page}));
}

// One page with `count` printable square annotations, each with an appearance of its own.
void makeAnnotations(const fs::path& path, int count) {
    RawPdf pdf(path);
    std::string annotations;
    for (int k = 0; k < count; ++k) {
        const int x = 20 + (k % 100) * 5;
        const int y = 20 + (k / 100) % 150 * 5;
        const std::string colour = std::to_string(k % 7 / 7.0).substr(0, 4);
        const int appearance =
            pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 4 4]",
                          colour + " 0 1 rg 0 0 4 4 re f % annotation " + std::to_string(k));
        annotations +=
            ref(pdf.add("<< /Type /Annot /Subtype /Square /F 4 /Rect [" + std::to_string(x) + ' ' +
                        std::to_string(y) + ' ' + std::to_string(x + 4) + ' ' +
                        std::to_string(y + 4) + "] /AP << /N " + ref(appearance) + " >> >>")) +
            ' ';
    }
    const int contents = pdf.addStream("", "BT /F1 12 Tf 72 800 Td (Annotations) Tj ET");
    const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int tree = pdf.next() + 1;
    const int page =
        pdf.add("<< /Type /Page /Parent " + ref(tree) +
                " /MediaBox [0 0 595 842] /Resources << /Font << /F1 " + ref(font) +
                " >> >> /Contents " + ref(contents) + " /Annots [ " + annotations + "] >>");
    pdf.finish(finishPageTree(pdf, tree, {page}));
}

// An image of its own for each page: a gradient with a pattern that depends on the page, so
// that it compresses about as well as a small picture does.
std::string imagePixels(int page, int side) {
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(side * side * 3));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int pattern = (x * 7 + y * 13 + page * 31) % 5;
            pixels += static_cast<char>((x * 4 + page) & 0xff);
            pixels += static_cast<char>((y * 4 + pattern) & 0xff);
            pixels += static_cast<char>((x * y + page * 5 + pattern * 3) & 0xff);
        }
    }
    return pixels;
}

std::string imagePageText(int page) {
    std::string text = "BT /F1 11 Tf 72 770 Td 14 TL (Page " + std::to_string(page) + ") Tj\n";
    for (int line = 1; line <= 30; ++line) {
        text += "(Line " + std::to_string(line) +
                " of a page of text: the quick brown fox jumps over the lazy dog, "
                "and the pages are put on sheets.) '\n";
    }
    return text + "ET\n";
}

// Pages of text with a 64 x 64 image of their own, written by qpdf.
void makeImages(const fs::path& path, int count) {
    constexpr int kSide = 64;
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Helvetica"));
    font = pdf.makeIndirectObject(font);
    QPDFPageDocumentHelper pages(pdf);
    for (int k = 1; k <= count; ++k) {
        QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, imagePixels(k, kSide));
        QPDFObjectHandle imageDict = image.getDict();
        imageDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        imageDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        imageDict.replaceKey("/Width", QPDFObjectHandle::newInteger(kSide));
        imageDict.replaceKey("/Height", QPDFObjectHandle::newInteger(kSide));
        imageDict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
        imageDict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));

        pages.addPage(
            imagePage(pdf, font, image, "q 96 0 0 96 427 700 cm /Im1 Do Q\n" + imagePageText(k)),
            false);
    }
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// Runs a command, its output and notes thrown away; raises when it fails.
void run(const std::vector<std::string>& command, const fs::path& output = "/dev/null") {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (std::freopen(output.c_str(), "w", stdout) == nullptr) _exit(126);
        if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
        ::execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string text;
        for (const std::string& arg : command) text += arg + ' ';
        throw std::runtime_error("failed: " + text);
    }
}

// Text pages in two fonts, as PostScript for Ghostscript to make a PDF of, with its fonts
// embedded.
void makeGhostscriptText(const fs::path& path, int count) {
    const fs::path ps = fs::path(path).replace_extension(".ps");
    {
        std::ofstream out(ps);
        out << "%!PS-Adobe-3.0\n%%Pages: " << count << "\n%%EndComments\n";
        for (int k = 1; k <= count; ++k) {
            out << "%%Page: " << k << ' ' << k << "\n/Times-Bold findfont 16 scalefont setfont\n"
                << "72 780 moveto (Chapter " << (k + 9) / 10 << ", page " << k << ") show\n"
                << "/Times-Roman findfont 11 scalefont setfont\n";
            for (int line = 0; line < 45; ++line) {
                out << "72 " << 750 - line * 15 << " moveto (Line " << line + 1
                    << ": the pages of a book are put on sheets, four to a sheet, folded "
                       "and cut.) show\n";
            }
            out << "showpage\n";
        }
        out << "%%EOF\n";
    }
    run({"ps2pdf", ps.string(), path.string()});
    fs::remove(ps);
}

// --- The jobs --------------------------------------------------------------------------------

struct Document {
    std::string name;  // as the table shows it
    fs::path path;
    int rounds;
};

struct Mode {
    std::string name;
    std::vector<std::string> options;  // empty: qpdf's rewrite
};

const std::vector<Mode>& modes() {
    static const std::vector<Mode> all{
        {"qpdf IN OUT", {}},
        {"one-sided", {"-n", "4"}},
        {"two-sided", {"-n", "4", "-2"}},
        {"duplex", {"-n", "4", "-2", "--duplex"}},
    };
    return all;
}

struct Run {
    double cpu = 0;                     // seconds, user + system
    double peak = 0;                    // MB, maximum resident set
    std::vector<std::uintmax_t> files;  // the sizes of the files written, in name order
};

// Runs one job under /usr/bin/time in an empty folder, and measures what it wrote.
Run runJob(const Mode& mode, const fs::path& source, const fs::path& folder) {
    const fs::path out = folder / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    const fs::path timing = folder / "time.txt";
    std::vector<std::string> command{"/usr/bin/time", "-f", "%U %S %M", "-o", timing.string()};
    if (mode.options.empty()) {
        command.insert(command.end(), {"qpdf", source.string(), (out / "rewrite.pdf").string()});
    } else {
        command.insert(command.end(), {LISTORAN_LAYOUT_PROGRAM, "--impose", source.string(),
                                       "--paper", "a4", "--out-dir", out.string()});
        command.insert(command.end(), mode.options.begin(), mode.options.end());
    }
    run(command);
    Run result;
    double user = 0, system = 0;
    long peakKb = 0;
    std::ifstream in(timing);
    std::string line;
    // /usr/bin/time puts a line of its own first when the command was ended by a signal.
    while (std::getline(in, line)) {
        if (std::sscanf(line.c_str(), "%lf %lf %ld", &user, &system, &peakKb) == 3) break;
    }
    if (peakKb == 0) throw std::runtime_error("no timing from /usr/bin/time");
    result.cpu = user + system;
    result.peak = static_cast<double>(peakKb) / 1024.0;
    std::vector<fs::path> files;
    for (const fs::directory_entry& file : fs::directory_iterator(out)) files.push_back(file);
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) result.files.push_back(fs::file_size(file));
    fs::remove_all(out);
    ::sync();
    return result;
}

std::string megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
    return text;
}

std::string fixed(double value, int decimals, const char* unit = "") {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f%s", decimals, value, unit);
    return text;
}

// The files of a job against the source: "1.01", or "0.98 / 0.97" for fronts and backs.
std::string sizeRatios(const std::vector<std::uintmax_t>& files, std::uintmax_t source,
                       double& largest) {
    std::string text;
    largest = 0;
    // Written in name order: ...-back.pdf before ...-front.pdf; the table gives fronts first.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const double ratio = static_cast<double>(*it) / static_cast<double>(source);
        largest = std::max(largest, ratio);
        text += (text.empty() ? "" : " / ") + fixed(ratio, 2);
    }
    return text;
}

int runBenchmark(int rounds) {
    std::string folderName = (fs::temp_directory_path() / "listoran-bench-impose-XXXXXX").string();
    if (::mkdtemp(folderName.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    const fs::path folder = folderName;
    const int large = std::min(rounds, kLargeRounds);

    std::vector<Document> documents{
        {"1000 pages, text and an image each", folder / "images.pdf", rounds},
        {"1000 pages, Ghostscript text", folder / "text-1000.pdf", rounds},
        {"2000 pages, Ghostscript text", folder / "text-2000.pdf", rounds},
        {"1000 pages, a line each", folder / "lines-1000.pdf", rounds},
        {"10,000 pages, a line each", folder / "lines-10000.pdf", rounds},
        {"100,000 pages, a line each", folder / "lines-100000.pdf", large},
        {"1 page, contents inflating to 2 GiB", folder / "streams.pdf", large},
        {"1 page, 10,000 annotations", folder / "annotations.pdf", rounds},
    };
    std::fprintf(stderr, "making the documents in %s\n", folder.c_str());
    makeImages(documents[0].path, 1000);
    makeGhostscriptText(documents[1].path, 1000);
    makeGhostscriptText(documents[2].path, 2000);
    makeLines(documents[3].path, 1000);
    makeLines(documents[4].path, 10000);
    makeLines(documents[5].path, 100000);
    makeLargeStreams(documents[6].path, 8);
    makeAnnotations(documents[7].path, 10000);

    std::string table;
    std::ostringstream rows;
    rows << "| document (input) | job | CPU | × qpdf | peak memory | × qpdf | output / input |\n"
         << "|---|---|---|---|---|---|---|\n";
    table = rows.str();
    rows.str({});
    bool met = true;
    std::vector<double> msPerPageOneSided;
    for (const Document& document : documents) {
        std::fprintf(stderr, "%s: %d rounds\n", document.name.c_str(), document.rounds);
        const std::uintmax_t sourceSize = fs::file_size(document.path);
        std::vector<std::vector<Run>> runs(modes().size());
        for (int round = 0; round < document.rounds; ++round) {
            for (std::size_t m = 0; m < modes().size(); ++m) {
                runs[m].push_back(runJob(modes()[m], document.path, folder));
            }
        }
        std::vector<double> cpu(modes().size()), peak(modes().size());
        for (std::size_t m = 0; m < modes().size(); ++m) {
            std::vector<double> c, p;
            for (const Run& r : runs[m]) {
                c.push_back(r.cpu);
                p.push_back(r.peak);
            }
            cpu[m] = median(c);
            peak[m] = median(p);
        }
        for (std::size_t m = 0; m < modes().size(); ++m) {
            double largest = 0;
            const std::string sizes = sizeRatios(runs[m].back().files, sourceSize, largest);
            const std::string name =
                m == 0 ? document.name + " (" + megabytes(sourceSize) + ")" : std::string();
            rows << "| " << name << " | " << modes()[m].name << " | "
                 << fixed(cpu[m] * 1e3, 0, " ms") << " | ";
            if (m == 0) {
                rows << " | " << fixed(peak[m], 1, " MB") << " | | " << sizes << " |\n";
                continue;
            }
            // /usr/bin/time counts in hundredths of a second: a job that takes a few of them
            // meets the time target when it is within one of qpdf's.
            const bool timeMet = cpu[m] <= kTimeTarget * cpu[0] || cpu[m] <= cpu[0] + 0.01;
            const double memoryRatio = peak[m] / peak[0];
            const bool modeMet = timeMet && memoryRatio <= kMemoryTarget && largest <= kSizeTarget;
            met = met && modeMet;
            rows << (cpu[0] > 0 ? fixed(cpu[m] / cpu[0], 2, "×") : std::string("–")) << " | "
                 << fixed(peak[m], 1, " MB") << " | " << fixed(memoryRatio, 2, "×") << " | "
                 << sizes << (modeMet ? "" : " ✗") << " |\n";
        }
        if (document.path.filename().string().rfind("lines-", 0) == 0) {
            msPerPageOneSided.push_back(cpu[1] * 1e3 /
                                        std::stod(document.path.stem().string().substr(6)));
        }
        std::fputs(rows.str().c_str(), stderr);
        table += rows.str();
        rows.str({});
    }
    std::printf(
        "The whole listoran-layout --impose command (-n 4, --paper a4) against qpdf IN OUT on "
        "the same document, each under /usr/bin/time: processor time (user + system) and "
        "maximum resident set, medians of %d runs taking turns (%d for the 100,000 pages and "
        "the 2 GiB contents); the ratios are against qpdf's. Two-sided: fronts / backs.\n\n%s\n",
        rounds, large, table.c_str());
    if (msPerPageOneSided.size() == 3) {
        std::printf(
            "One-sided, processor time per page: %.3f ms at 1000 pages, %.3f ms at 10,000, "
            "%.3f ms at 100,000.\n",
            msPerPageOneSided[0], msPerPageOneSided[1], msPerPageOneSided[2]);
    }
    std::printf(
        "\nTargets, for every document and job: processor time (or within 10 ms, the "
        "resolution of /usr/bin/time) and peak memory within %.1fx qpdf's, each file within "
        "%.2fx the input: %s\n",
        kTimeTarget, kSizeTarget, met ? "met" : "MISSED (✗)");
    fs::remove_all(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return listoran::bench::runWithCount(argc, argv, "ROUNDS", kDefaultRounds, runBenchmark);
}
