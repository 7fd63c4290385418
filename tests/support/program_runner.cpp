// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace listoran::test {

namespace {

// Starts the program as a child process with its output on two pipes, and gathers what it prints
// and how it ended. The RunningProgram constructor prepares everything, forks, and lets the child
// set up its streams, folder and limits before it executes the program. wait() then drains both
// pipes and collects the child, which may be done once for each object; the destructor kills and
// collects a child nobody waited for. This helper turns a failed system call into an exception and
// must directly follow that call, as errno may change afterwards.
void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string(what) + " failed, errno " + std::to_string(errno));
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& args, const RunSettings& settings) {
    int outPipe[2];
    int errPipe[2];
    check(::pipe(outPipe) == 0 && ::pipe(errPipe) == 0, "pipe");

    std::vector<std::string> argvText = settings.launcher;
    argvText.push_back(LISTORAN_LAYOUT);
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into argvText, which must not change from here on. This and the file
    // name below are made before the fork, as the child must not allocate memory.
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string stdoutFile = settings.stdoutFile.string();

    m_pid = ::fork();
    check(m_pid >= 0, "fork");
    if (m_pid == 0) {
        // The child: only async-signal-safe calls until exec.
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        // The copies on the standard streams stay open. A leftover write end in the program would
        // keep the parent from seeing the end of output.
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
        if (settings.closeStdout) ::close(STDOUT_FILENO);
        if (settings.stdoutReaderGone) {
            int gone[2];
            // Status 126 tells that the setup failed, and 127 below that the program could not be
            // executed; wait() reports both like any exit status.
            if (::pipe(gone) != 0 || ::dup2(gone[1], STDOUT_FILENO) < 0) _exit(126);
            ::close(gone[0]);
            ::close(gone[1]);
            // As a shell starts a program: a write to the pipe raises SIGPIPE.
            ::signal(SIGPIPE, SIG_DFL);
        }
        if (!stdoutFile.empty()) {
            // The file must exist, as it is not created here. It is opened before the change of
            // folder, so a relative path counts from the test's own folder.
            const int fd = ::open(stdoutFile.c_str(), O_WRONLY);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) _exit(126);
            ::close(fd);
        }
        if (!settings.workingDir.empty() && ::chdir(settings.workingDir.c_str()) != 0) _exit(126);
        if (settings.fileSizeLimit >= 0) {
            // Writes past the limit fail with EFBIG instead of ending the program.
            ::signal(SIGXFSZ, SIG_IGN);
            // The soft and the hard limit are equal, so an ordinary process cannot raise its limit
            // again.
            const rlimit limit{static_cast<rlim_t>(settings.fileSizeLimit),
                               static_cast<rlim_t>(settings.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        if (settings.memoryLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(settings.memoryLimit),
                               static_cast<rlim_t>(settings.memoryLimit)};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        // The alarm stays set across exec.
        if (settings.timeLimit > 0) ::alarm(settings.timeLimit);
        ::execvp(argv[0], argv.data());
        _exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent's write ends are closed by now, so these report the end of output as soon as the
    // child's side has closed its own.
    m_out = outPipe[0];
    m_err = errPipe[0];
}

RunningProgram::~RunningProgram() {
    // After wait() the pid is -1 and nothing is left to do. Otherwise the killed child still has
    // to be collected, or it would remain as a zombie with its pipes open here.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
}

RunResult RunningProgram::wait() {
    RunResult result;
    // Both pipes are watched together: reading one to its end first could block for ever, with the
    // program stuck on writing to the other, full one.
    pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            check(errno == EINTR, "poll");
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            // Any event leads to a read, a hang-up too, as data may still be waiting in the pipe;
            // the read returns 0 once it is empty.
            if (fds[k].fd < 0 || fds[k].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[k]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[k].fd);
                // poll() skips negative descriptors, so the other pipe can go on alone.
                fds[k].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0) check(errno == EINTR, "waitpid");
    // Keeps the destructor from signalling a pid that the system may since have given to another
    // process.
    m_pid = -1;
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

RunResult runProgram(const std::vector<std::string>& args, const RunSettings& settings) {
    return RunningProgram(args, settings).wait();
}

}  // namespace listoran::test
