#pragma once
// What the tools' command lines share: options with a value (`--out FILE`,
// `--seed N`, `--seeds N`), a whole file read, the generated text written to
// a file or to standard output, and the time a check took.
//
//     for (int i = 2; i < argc; ++i) {
//         if (tools::seedOption(argc, argv, &i, &options.seed)) continue;
//         if (const char* v = tools::optionValue(argc, argv, &i, "--out")) outPath = v;
//         else return usage();
//     }
//     return tools::writeOutput("star_levels", source, outPath) ? 0 : 1;
#include <chrono>
#include <cstdint>
#include <string>

namespace tools {

// The value of the option `name` when argv[*i] is that option and a value
// follows it; *i then stands on the value. Null otherwise (*i unchanged).
const char* optionValue(int argc, char** argv, int* i, const char* name);

// `--seed N`: N read as an unsigned decimal number into *seed.
bool seedOption(int argc, char** argv, int* i, std::uint32_t* seed);

// The option `name` with a whole number (read as atoi reads it) into *value.
bool intOption(int argc, char** argv, int* i, const char* name, int* value);

// The whole file at `path` into `bytes`; false when it cannot be read.
bool readFile(const std::string& path, std::string& bytes);

// Writes `text` to the file at `path`, or to standard output when `path` is
// null. False, with "<tool>: cannot write <path>" on standard error, when
// the file cannot be opened or written.
bool writeOutput(const char* tool, const std::string& text, const char* path);

// The time since it was made.
class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count(); }
    double milliseconds() const { return seconds() * 1000; }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace tools
