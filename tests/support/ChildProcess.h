#pragma once
// Runs part of a test in a child process, so that a fault which kills a
// process (a signal) fails the test instead of ending the test program, and
// so that process-wide settings (limits, mounts) stay in the child.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

struct TChildResult {
    int signal = 0;      // the signal that ended the child, or 0
    int exitCode = 0;    // its exit code otherwise
    std::string message; // what `body` returned: empty when all went well
    bool Ok() const { return signal == 0 && exitCode == 0 && message.empty(); }
    std::string Describe() const {
        if (signal) return "the child was killed by signal " + std::to_string(signal);
        if (exitCode) return "the child ended with code " + std::to_string(exitCode);
        return message;
    }
};

// `body` returns an empty text when all went well, otherwise what went wrong.
inline TChildResult RunInChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {0, 1, "no pipe"};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        std::string message;
        try {
            message = body();
        } catch (const std::exception& e) {
            message = std::string("exception: ") + e.what();
        }
        if (!message.empty() && write(pipeEnds[1], message.data(), message.size()) < 0)
            std::_Exit(3);
        std::_Exit(0); // no exit handlers: the parent's state is not the child's to clean up
    }
    close(pipeEnds[1]);
    TChildResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0)
            result.message.append(buffer, std::size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    else
        result.exitCode = WEXITSTATUS(status);
    return result;
}
