// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests' private print server did with the jobs: the active jobs it holds, and the
// files its test queue wrote (see tests/support/print_server.sh).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace listoran::test {

// The names of the server's queues; nothing when the tests were not started with the private
// print server.
std::optional<std::vector<std::string>> serverQueues();

// The folder the test queue's jobs land in.
std::optional<std::filesystem::path> jobsFolder();

// The ids of the jobs the server holds that are not finished (what `lpstat -o` lists).
std::vector<int> activeJobs();

// The id and state (IPP job state) of every job the server remembers, finished ones included.
std::map<int, int> allJobStates();

// The ids of the jobs the test queue has written out, in the order they came out.
std::vector<int> arrivals();

// Waits until the job has come out of the test queue; its document, or nothing after half a
// minute.
std::optional<std::filesystem::path> waitForArrival(int jobId);

// Waits until the server holds no unfinished job; whether it came to that within half a minute.
bool waitUntilNoActiveJobs();

// The arguments the queue's backend got for the job: user, title, copies, options.
std::map<std::string, std::string> jobArguments(int jobId);

std::string readFile(const std::filesystem::path& path);

}  // namespace listoran::test
