// songs_tables: authors and checks the built-in song tables.
//   songs_tables generate [--seed N] [--out FILE]   prints the authored tables' C++ source
//   songs_tables check                              holds all eleven tables to their summary
// check exits 1 when a table fails.
#include <cstdio>
#include <cstring>

#include "tools/command_line/CommandLine.h"
#include "tools/songs_tables/SongAuthor.h"
#include "tools/songs_tables/SongChecker.h"

namespace {

// Returns 2, so a bad command line can be told from a failed run, which returns 1.
int usage() {
    std::fprintf(stderr, "usage: songs_tables generate [--seed N] [--out FILE] | songs_tables check\n");
    return 2;
}

int generate(int argc, char** argv) {
    songs::AuthorOptions options;
    const char* outPath = nullptr;
    // Options start at index 2, after the program name and the command. An argument that neither
    // helper accepts ends in the usage text before any song is authored.
    for (int i = 2; i < argc; ++i) {
        if (tools::seedOption(argc, argv, &i, &options.seed)) continue;
        if (const char* out = tools::optionValue(argc, argv, &i, "--out")) outPath = out;
        else return usage();
    }
    const auto authored = songs::authorSongs(options);
    // An empty start-row list marks a song that no construction fitted. One such song ends the run
    // before any source is written, so a partial set of tables is never output.
    for (const auto& a : authored) {
        if (a.table.segmentStartRows.empty()) {
            std::fprintf(stderr, "songs_tables: song %d did not add up; try another seed\n", a.number);
            return 1;
        }
        // Progress goes to stderr to keep it out of source printed on stdout.
        std::fprintf(stderr, "song %2d: made in %d attempts\n", a.number, a.attempts);
    }
    return tools::writeOutput("songs_tables", songs::authoredSource(authored, options), outPath) ? 0 : 1;
}

int check() {
    const tools::Stopwatch clock;
    const songs::CheckReport report = songs::checkAllSongs();
    // Read before printing, so the time covers the building and checking but not the output.
    const double ms = clock.milliseconds();
    std::printf("song | builder | segments | entries (holds) | R | tap rows | two-tile rows (period) | "
                "hold tiles (rows) | pass-1 s/row | pass-2 s/row | bonus rows | first row of pass 2 | song length, rows\n");
    // Measures are printed for failing tables too, so a PROBLEM line can be read against the
    // song's full row.
    for (const auto& m : report.measures) std::printf("%s\n", songs::summaryLine(m).c_str());
    for (const auto& p : report.problems) std::printf("PROBLEM %s\n", p.c_str());
    std::printf("%zu tables, %zu problems, checked in %.2f ms\n", report.measures.size(), report.problems.size(), ms);
    return report.problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (!std::strcmp(argv[1], "generate")) return generate(argc, argv);
    // check takes no options, so any further argument falls through to the usage text.
    if (!std::strcmp(argv[1], "check") && argc == 2) return check();
    return usage();
}
