// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/print_queue.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace listoran::test {

namespace {

// Reports on print jobs from two sources: the CUPS server, asked for the ids and states of all
// users' jobs, and the folder where the test queue leaves its files. Two environment variables
// name the queues and the folder. The waiting functions ask these sources again and again until a
// condition holds or time runs out. When CUPS cannot answer, the count is negative and the map of
// states comes out empty, just as with no jobs.
std::map<int, int> jobStates(int which) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, which);
    std::map<int, int> states;
    for (int i = 0; i < count; ++i) states[jobs[i].id] = jobs[i].state;
    cupsFreeJobs(count, jobs);
    return states;
}

}  // namespace

std::optional<std::vector<std::string>> serverQueues() {
    const char* queues = std::getenv("LISTORAN_PRINT_QUEUES");
    // Unset and empty differ here: a variable that is set but holds no names gives an empty list.
    if (queues == nullptr) return std::nullopt;
    std::vector<std::string> names;
    std::istringstream in(queues);
    for (std::string name; in >> name;) names.push_back(name);
    return names;
}

std::optional<std::filesystem::path> jobsFolder() {
    const char* folder = std::getenv("LISTORAN_PRINT_JOBS");
    // An empty value counts as unset here, unlike in serverQueues.
    if (folder == nullptr || *folder == '\0') return std::nullopt;
    return std::filesystem::path(folder);
}

std::vector<int> activeJobs() {
    std::vector<int> ids;
    for (const auto& [id, state] : jobStates(CUPS_WHICHJOBS_ACTIVE)) ids.push_back(id);
    return ids;
}

std::map<int, int> allJobStates() { return jobStates(CUPS_WHICHJOBS_ALL); }

std::vector<int> arrivals() {
    std::vector<int> ids;
    // Needs the jobs folder to be set, as the optional is dereferenced unchecked. Before the file
    // exists the list is simply empty, so a wait may start ahead of the first job.
    std::ifstream in(*jobsFolder() / "arrivals");
    for (int id = 0; in >> id;) ids.push_back(id);
    return ids;
}

namespace {

// Asks `done` every 50 ms for half a minute; whether it said yes.
template <typename Condition>
bool waitFor(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is asked before the clock, so it gets at least one try, and one more after the
    // last sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> waitForArrival(int jobId) {
    // The backend lists a job only once its document is in place.
    const bool arrived = waitFor([jobId] {
        const std::vector<int> ids = arrivals();
        return std::find(ids.begin(), ids.end(), jobId) != ids.end();
    });
    if (!arrived) return std::nullopt;
    return *jobsFolder() / (std::to_string(jobId) + ".pdf");
}

bool waitUntilNoActiveJobs() {
    return waitFor([] { return activeJobs().empty(); });
}

std::map<std::string, std::string> jobArguments(int jobId) {
    std::map<std::string, std::string> arguments;
    std::ifstream in(*jobsFolder() / (std::to_string(jobId) + ".args"));
    for (std::string line; std::getline(in, line);) {
        // Splits at the first equals sign, so a value may hold more of them: "options=a=b" gives
        // "options" the value "a=b". Lines without one are skipped, and a repeated name keeps its
        // last value.
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            arguments[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return arguments;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    // Copies the bytes unchanged; a file that cannot be opened reads as an empty string.
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace listoran::test
