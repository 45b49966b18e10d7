// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

// The command line of a benchmark program: --help (or -h) prints the usage
// and the program ends without running; an option it does not know ends it
// with the usage on stderr. Returns the exit status in those cases, nothing
// when the program should run.
inline std::optional<int> AnswerUsage(int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "unknown option %s\n%s", argv[i], usage);
            return 2;
        }
    }
    return std::nullopt;
}

// A positive whole number argument, or `fallback` when it is not given;
// nothing when it is given but not a positive whole number.
inline std::optional<long long> PositiveArgument(int argc, char** argv, int index, long long fallback)
{
    if (index >= argc)
        return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(argv[index], &end, 10);
    if (end == argv[index] || *end != '\0' || value < 1)
        return std::nullopt;
    return value;
}
