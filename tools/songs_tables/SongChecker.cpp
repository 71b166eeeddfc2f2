/*
 * Builds a song table into rows with a repeatable draw source, counts what came out, and compares
 * it with the song's summary and the tables' own rules. measureSong runs both passes through one
 * Sequence and gathers the numbers. checkSong turns each mismatch into a line of text and carries
 * on, so one run can report several faults of a table. checkAllSongs does both for songs 1 to 11,
 * and summaryLine prints a measure in the summary's columns.
 */
#include "tools/songs_tables/SongChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <set>

#include "engine/base/Random.h"
#include "games/songs/DtwDefine.h"
#include "games/songs/DtwSequence.h"
#include "tools/songs_tables/SongSummary.h"

namespace songs {

namespace {

constexpr float kRowHeight = 240;  // a quarter of the design height

// A fixed draw source, so every check builds the same columns.
class FixedDraws {
public:
    FixedDraws() {
        // The lambda captures this object's address, so the object must stay alive while anything
        // can draw; the destructor uninstalls the function for that reason.
        engine::setCRandFunction([this] {
            _state = _state * 1103515245u + 12345u;
            return static_cast<int>((_state >> 1) & 0x7fffffff);
        });
    }
    ~FixedDraws() { engine::setCRandFunction(nullptr); }

private:
    uint32_t _state = 20240519u;
};

// Counts the half-open range [from, to), which lets pass 2 be counted out of the vector it shares
// with pass 1. A hold is a single Row spanning r.rows rows: a hold of 4 rows adds 1 to holdTiles
// and 4 to holdRows.
PassCounts count(const std::vector<Row>& rows, std::size_t from, std::size_t to, std::set<int>* starts) {
    PassCounts c;
    for (std::size_t i = from; i < to; ++i) {
        const Row& r = rows[i];
        switch (r.kind) {
            case RowKind::Tap: ++c.tapRows; break;
            case RowKind::TwoTile: ++c.twoTileRows; break;
            case RowKind::Hold: ++c.holdTiles, c.holdRows += r.rows; break;
            case RowKind::Bonus: ++c.bonusRows; break;
        }
        if (starts && r.kind != RowKind::Bonus) starts->insert(r.row);
    }
    return c;
}

// The numbers arrive as doubles, so formats need %g or %f even for indexes and counts. A format
// with one conversion ignores b, and text beyond 159 characters is cut.
std::string text(const char* format, double a, double b = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

}  // namespace

SongMeasure measureSong(int number, const Song& song) {
    // Must exist before the sequence is built. Each call restarts from the same seed, so measuring
    // a table twice gives the same columns.
    FixedDraws draws;
    SongMeasure m;
    m.song = number;
    m.segmented = isSegmented(song);
    m.segments = segmentCount(song);
    m.entries = entryCount(song);
    m.holdEntries = static_cast<int>(std::count(song.holdFlags.begin(), song.holdFlags.end(), true));
    m.R = rowsPerPass(song);
    m.pass1SecondsPerRow = pass1SecondsPerRow(song);
    m.pass2SecondsPerRow = pass2SecondsPerRow(song);
    // The set drops repeats and sorts, so the result compares directly with the summary's
    // ascending list, such as 4 and 10 for song 1. Segments with period 0 have no two-tile rows to
    // report.
    std::set<int> periods;
    for (int p : song.twoTilePeriods)
        if (p > 0) periods.insert(p);
    m.periods.assign(periods.begin(), periods.end());

    Sequence seq(song, kRowHeight);
    seq.buildPass1();
    std::set<int> starts;
    m.pass1 = count(seq.rows, 0, seq.rows.size(), &starts);
    // Copied out of a set, so the rows are ascending, which the binary search in checkSong depends
    // on.
    m.groupStartRows.assign(starts.begin(), starts.end());
    m.pass2Row = seq.pass2Row;
    // Dividing by the height the sequence was built with turns the scroll distance into rows.
    m.songLengthRows = static_cast<double>(seq.songLength) / kRowHeight;
    // Takes the bonus rows and 16 further rows off the next free row. Song 1 has R = 271 and 15
    // bonus rows, so nextRow has to be 302 here: 302 - 15 - 16 = 271.
    m.pass1End = seq.nextRow - m.pass1.bonusRows - 16;
    m.nextRowBefore = seq.nextRow;

    // Pass 2 appends to the same vector, so the size before it marks where its rows begin. The
    // pass-1 values of pass2Row and nextRow are read above, before the second build can alter
    // them.
    const std::size_t pass1Rows = seq.rows.size();
    seq.bonusPhase = true;
    seq.buildPass2();
    m.pass2 = count(seq.rows, pass1Rows, seq.rows.size(), nullptr);
    m.pass2RowAfter = seq.pass2Row;
    m.nextRowAfter = seq.nextRow;
    return m;
}

std::vector<std::string> checkSong(int number, const Song& song) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& what) { problems.push_back("song " + std::to_string(number) + ": " + what); };
    // Compares exactly, seconds per row included: both sides are floats widened to double, so a
    // table must hold the very float the summary has. The name becomes part of a printf format and
    // must not contain a percent sign.
    auto same = [&](const char* what, double got, double want) {
        if (got != want) problem(text((std::string(what) + " is %g, not %g").c_str(), got, want));
    };
    // Returns early because songSummary throws for a number outside the table.
    if (number < 1 || number > 11) {
        problem("no summary");
        return problems;
    }
    const SongSummary& want = songSummary(number);
    const SongMeasure m = measureSong(number, song);

    // The summary, column by column.
    if (m.segmented != want.segmented) problem(want.segmented ? "is not segmented" : "is not simple");
    same("segments", m.segments, want.segments);
    same("entries", m.entries, want.entries);
    same("hold entries", m.holdEntries, want.holdEntries);
    same("R", m.R, want.R);
    same("tap rows", m.pass1.tapRows, want.tapRows);
    same("two-tile rows", m.pass1.twoTileRows, want.twoTileRows);
    if (m.periods != want.periods) problem("two-tile periods differ");
    same("hold tiles", m.pass1.holdTiles, want.holdTiles);
    same("hold rows", m.pass1.holdRows, want.holdRows);
    same("pass-1 seconds per row", m.pass1SecondsPerRow, want.pass1SecondsPerRow);
    same("pass-2 seconds per row", m.pass2SecondsPerRow, want.pass2SecondsPerRow);
    same("bonus rows", m.pass1.bonusRows, want.bonusRows);
    same("first row of pass 2", m.pass2Row, want.pass2Row);
    // The summary gives lengths to three decimals, so half of the last decimal is allowed.
    if (std::fabs(m.songLengthRows - want.songLengthRows) > 0.0005)
        problem(text("song length is %.4f rows, not %.3f", m.songLengthRows, want.songLengthRows));

    // The tables' invariants.
    const int S = m.segments, E = m.entries;
    const auto& start = song.segmentStartRows;
    if (song.secondsPerRowPass2.size() != 1) problem("needs one pass-2 seconds per row");
    if (song.secondsPerRow.empty()) problem("has no pass-1 seconds per row");
    if (static_cast<int>(song.runLengths.size()) != E) problem("run lengths are not one per entry");
    if (m.pass1End != m.R) problem(text("pass 1 ends at row %g, not at R = %g", m.pass1End, m.R));
    // Two of the R rows are lead-in and carry nothing. Song 1: 160 tap + 6 two-tile + 103 hold
    // rows = 269 = 271 - 2.
    if (m.pass1.tapRows + m.pass1.twoTileRows + m.pass1.holdRows != m.R - 2) problem("rows of a pass do not add up to R - 2");
    if (m.segmented) {
        // Each segment has one entry of its own plus its extras, so song 5 with 35 segments and 67
        // entries needs extras that sum to 32.
        const int extra = std::accumulate(song.extraEntries.begin(), song.extraEntries.end(), 0);
        if (static_cast<int>(song.secondsPerRow.size()) != S) problem("seconds per row are not one per segment");
        for (float s : song.secondsPerRow)
            if (s != m.pass1SecondsPerRow) problem("seconds per row differ between segments");
        for (const auto* per : {&song.extraEntries, &song.twoTilePeriods, &song.segmentRows})
            if (static_cast<int>(per->size()) != S) problem("a per-segment sequence is not one per segment");
        // The additional start row closes the last segment, so segment g always spans start[g] to
        // start[g + 1].
        if (static_cast<int>(start.size()) != S + 1) problem("start rows are not segments + 1");
        if (E != S + extra || static_cast<int>(song.holdLengths.size()) != E)
            problem("per-entry sequences are not segments + extra entries long");
        if (!start.empty() && start.front() != 0) problem("start rows do not begin at 0");
        // Start rows must rise strictly, and the first segment must reach beyond the two lead-in
        // rows to have any row of its own.
        for (std::size_t g = 1; g < start.size(); ++g)
            if (start[g] <= start[g - 1] || (g == 1 && start[g] <= 2)) problem(text("segment %g has no rows", g - 1));
        for (int g = 0; g < S && g < static_cast<int>(song.extraEntries.size()); ++g) {
            if (song.extraEntries[g] > 0 && g < static_cast<int>(song.twoTilePeriods.size()) && song.twoTilePeriods[g] > 0)
                problem(text("segment %g has both extra entries and a two-tile period", g));
            if (g + 1 < static_cast<int>(start.size())) {
                // End times run from the end of the lead-in. In song 1 a segment ending at row 18
                // lasts 16 * 0.34375 = 5.5 s, and its stored time may differ by 1.3 %, about 0.07
                // s.
                const double rowsTime = (start[g + 1] - 2) * static_cast<double>(m.pass1SecondsPerRow) *
                                        (number == 2 ? kSong2TimeFactor : 1.0f);
                if (std::fabs(song.segmentEndTimes[g] - rowsTime) > kEndTimeTolerance * rowsTime)
                    problem(text("segment %g ends at %g s, too far from its rows' time", g, song.segmentEndTimes[g]));
            }
        }
        for (int e = 0; e < static_cast<int>(song.holdLengths.size()); ++e)
            if (song.holdFlags[e] && song.holdLengths[e] < 1) problem(text("entry %g holds no row", e));
        // Every segment starts where a group starts: no group runs on into the next.
        for (std::size_t g = 1; g + 1 < start.size(); ++g)
            if (!std::binary_search(m.groupStartRows.begin(), m.groupStartRows.end(), start[g]))
                problem(text("a group runs past the end of segment %g", g - 1));
        if (m.nextRowAfter != m.nextRowBefore) problem("pass 2 changes the next row");
    } else {
        if (start.size() != 1) problem("a simple song has one start row");
        if (song.secondsPerRow.size() != 1) problem("a simple song has one pass-1 seconds per row");
        const int sum = std::accumulate(song.runLengths.begin(), song.runLengths.end(), 0);
        // The empty test comes first so that start[0] is read only when it exists.
        if (start.empty() || sum + 2 != start[0]) problem("run lengths + 2 are not the start row");
        for (int e = 0; e < static_cast<int>(song.runLengths.size()); ++e)
            if (song.runLengths[e] < 1) problem(text("entry %g has no rows", e));
    }
    if (m.pass2.bonusRows != 0) problem("pass 2 adds bonus rows");
    if (m.pass2RowAfter != m.pass2Row) problem("pass 2 changes the first row of pass 2");
    // Bonus rows belong to pass 1 alone and pass 2 is tested for them above, so they are cleared
    // before the two passes are compared.
    PassCounts repeated = m.pass1;
    repeated.bonusRows = 0;
    if (!(m.pass2 == repeated)) problem("pass 2 does not repeat pass 1");
    return problems;
}

// Each table is built twice, once for its measure and once inside checkSong; the fixed draws make
// both builds agree.
CheckReport checkAllSongs() {
    CheckReport report;
    const DtwDefine* tables = DtwDefine::getInstance();
    for (int n = 1; n <= 11; ++n) {
        const Song& song = tables->getSong(n);
        report.measures.push_back(measureSong(n, song));
        for (std::string& p : checkSong(n, song)) report.problems.push_back(std::move(p));
    }
    return report;
}

// A simple song shows "-" for segments, and periods appear only when there are some, as in "6 (4
// and 10)" for song 1.
std::string summaryLine(const SongMeasure& m) {
    std::string periods;
    for (int p : m.periods) periods += (periods.empty() ? "" : " and ") + std::to_string(p);
    char line[320];
    std::snprintf(line, sizeof line,
                  "%2d | %-9s | %2s | %3d (%2d) | %3d | %3d | %2d%s | %3d (%3d) | %g | %g | %2d | %3d | %.3f",
                  m.song, m.segmented ? "segmented" : "simple",
                  m.segmented ? std::to_string(m.segments).c_str() : "-", m.entries, m.holdEntries, m.R, m.pass1.tapRows,
                  m.pass1.twoTileRows, periods.empty() ? "" : (" (" + periods + ")").c_str(), m.pass1.holdTiles,
                  m.pass1.holdRows, m.pass1SecondsPerRow, m.pass2SecondsPerRow, m.pass1.bonusRows, m.pass2Row,
                  m.songLengthRows);
    return line;
}

}  // namespace songs
