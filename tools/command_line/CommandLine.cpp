/*
 * Reads option values from a command line and moves whole files in and out for the tools. The
 * option readers share the caller's index: optionValue steps it onto the value when it matches,
 * and seedOption and intOption convert that value.
 */
#include "tools/command_line/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tools {

const char* optionValue(int argc, char** argv, int* i, const char* name) {
    if (std::strcmp(argv[*i], name) != 0 || *i + 1 >= argc) return nullptr;
    // The index moves onto the value, so the caller's own ++i goes on to the next argument.
    return argv[++*i];
}

bool seedOption(int argc, char** argv, int* i, std::uint32_t* seed) {
    const char* value = optionValue(argc, argv, i, "--seed");
    if (!value) return false;
    *seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
    return true;
}

bool intOption(int argc, char** argv, int* i, const char* name, int* value) {
    const char* text = optionValue(argc, argv, i, name);
    if (!text) return false;
    *value = std::atoi(text);
    return true;
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeOutput(const char* tool, const std::string& text, const char* path) {
    FILE* out = path ? std::fopen(path, "wb") : stdout;
    bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose flushes buffered bytes and can fail, so its result counts; it stands before `&& ok`
    // so that the file is closed even after a failed write.
    if (out && path) ok = std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "%s: cannot write %s\n", tool, path ? path : "standard output");
    return ok;
}

}  // namespace tools
