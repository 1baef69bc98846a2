#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/error.h"

namespace quillora::bench {

/// Runs `measure` in a process of its own, forked from this one, so that what it measures starts with nothing that
/// this process holds; call it while this process holds no app whose memory the fork would share. Answers what
/// `measure` returned, or nothing when it raised, after saying why on the error stream.
template <class Figures>
std::optional<Figures> InOwnProcess(const std::function<Figures()>& measure) {
    static_assert(std::is_trivially_copyable_v<Figures>, "the figures come back through a pipe as bytes");
    int result[2];
    if (pipe(result) != 0) {
        throw Error("no pipe to a process of its own");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        ssize_t written = 0;
        try {
            const Figures figures = measure();
            written = write(result[1], &figures, sizeof figures);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "The measure failed: %s\n", error.what());
        }
        _exit(written == sizeof(Figures) ? 0 : 1);
    }
    close(result[1]);
    Figures figures{};
    const ssize_t got = read(result[0], &figures, sizeof figures);
    close(result[0]);
    waitpid(child, nullptr, 0);
    return got == sizeof figures ? std::optional(figures) : std::nullopt;
}

}  // namespace quillora::bench
