/*
 * Judges a level file line by line and collects each fault as text instead of stopping at the
 * first. checkLevelFile cuts the bytes at each LF, parseLine turns a line into numbers and
 * screenOrder turns those into reading order, on which the parity, goal and difficulty tests all
 * work. Difficulties are gathered per block of ten lines and compared once the whole file is read.
 * The 3 x 3 distance table is built once and then only read; solve walks down it from a board to
 * the goal.
 */
#include "tools/sliding_levels/HRLevelCheck.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <set>

namespace sliding {

namespace {

// The line length worked out here, apart from the game's own rule.
size_t expectedLineLength(int n) {
    size_t length = 1;  // CR
    // Every permutation has the same total of digits, so n alone fixes the length: n = 3 gives 9 *
    // 2 + 1 = 19, n = 4 gives 10 * 2 + 6 * 3 + 1 = 39.
    for (int k = 0; k < n * n; ++k) length += std::to_string(k).size() + 1;
    return length;
}

// Parses one line (without its LF) into numbers; "" when sound, else what is wrong.
std::string parseLine(const std::string& line, int n, std::vector<int>& numbers) {
    numbers.clear();
    // This test comes first because it rules out an empty line, on which back() below would be
    // undefined.
    if (line.size() != expectedLineLength(n))
        return "is " + std::to_string(line.size()) + " bytes before its LF, not " +
               std::to_string(expectedLineLength(n));
    if (line.back() != '\r') return "does not end in CR LF";
    const int cells = n * n;
    size_t at = 0;
    while (at + 1 < line.size()) {
        size_t end = at;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
        // Digits that run right up to the last byte have no comma after them, so that is refused
        // as well as an empty run.
        if (end == at || end >= line.size() - 1 || line[end] != ',')
            return "has no decimal number and comma at byte " + std::to_string(at + 1);
        const std::string digits = line.substr(at, end - at);
        if (digits.size() > 1 && digits[0] == '0') return "writes " + digits + " with a leading zero";
        // At most three digits reach atoi, so it cannot overflow; the range is settled by the
        // sorted comparison below.
        if (digits.size() > 3) return "has the number " + digits;
        numbers.push_back(std::atoi(digits.c_str()));
        at = end + 1;
    }
    if (static_cast<int>(numbers.size()) != cells)
        return "holds " + std::to_string(numbers.size()) + " numbers, not " + std::to_string(cells);
    std::vector<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, a permutation equals its own indices, so one comparison catches both repeats and
    // numbers out of range. The count was checked above, which keeps the index in bounds.
    for (int k = 0; k < cells; ++k)
        if (sorted[static_cast<size_t>(k)] != k) return "is not a permutation of 0 … " + std::to_string(cells - 1);
    return "";
}

bool isGoal(const std::vector<int>& screen) {
    const int cells = static_cast<int>(screen.size());
    for (int k = 0; k + 1 < cells; ++k)
        if (screen[static_cast<size_t>(k)] != k + 1) return false;
    return screen.back() == 0;
}

// Conflicts along one line of tiles that all belong to it: `goals` are
// their goal places along the line, in their order on it. The fewest tiles
// to take out of the line so that the rest stand in goal order.
int lineConflicts(std::vector<int> goals) {
    // Each pass drops the tile that is out of order with the most others, the first one on a tie,
    // until no pair is out of order. For {2, 0, 1} the conflicts are 2, 1, 1; dropping the 2
    // leaves {0, 1}, so the result is 1.
    int removed = 0;
    for (;;) {
        const size_t count = goals.size();
        std::vector<int> conflicts(count, 0);
        int most = 0;
        size_t worst = 0;
        for (size_t i = 0; i < count; ++i)
            for (size_t j = i + 1; j < count; ++j)
                if (goals[i] > goals[j]) {
                    ++conflicts[i];
                    ++conflicts[j];
                }
        for (size_t i = 0; i < count; ++i)
            if (conflicts[i] > most) {
                most = conflicts[i];
                worst = i;
            }
        if (most == 0) return removed;
        goals.erase(goals.begin() + static_cast<std::ptrdiff_t>(worst));
        ++removed;
    }
}

// Permutation rank (Lehmer code) of nine values 0 … 8.
int rankOfNine(const int* cells) {
    // Entry i is (8 - i)!, the number of ways to arrange what follows place i, so ranks run
    // without gaps from 0 to 362879. The goal 1 … 8, 0 has one smaller value after each tile:
    // 40320 + 5040 + … + 1 = 46233.
    static const int factorial[9] = {40320, 5040, 720, 120, 24, 6, 2, 1, 1};
    int rank = 0;
    for (int i = 0; i < 9; ++i) {
        int smaller = 0;
        for (int j = i + 1; j < 9; ++j) smaller += cells[j] < cells[i] ? 1 : 0;
        rank += smaller * factorial[i];
    }
    return rank;
}

}  // namespace

std::vector<int> screenOrder(int n, const std::vector<int>& lineNumbers) {
    std::vector<int> screen(static_cast<size_t>(n * n), 0);
    // k climbs each column from the bottom: for n = 3, k = 0 lands in cell 6 (bottom left) and k =
    // 5 in cell 1 (top of the middle column). Cells that a short list does not reach stay 0.
    for (int k = 0; k < n * n && k < static_cast<int>(lineNumbers.size()); ++k) {
        const int column = k / n;
        const int rowFromBottom = k % n;
        screen[static_cast<size_t>((n - 1 - rowFromBottom) * n + column)] = lineNumbers[static_cast<size_t>(k)];
    }
    return screen;
}

int64_t inversions(const std::vector<int>& screen) {
    int64_t count = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        if (screen[i] == 0) continue;
        for (size_t j = i + 1; j < screen.size(); ++j)
            if (screen[j] != 0 && screen[j] < screen[i]) ++count;
    }
    return count;
}

bool solvableByParity(int n, const std::vector<int>& screen) {
    const int64_t inv = inversions(screen);
    // A sideways slide leaves the reading order alone; a vertical one carries a tile past n - 1
    // others. For odd n that is an even number, so the parity of the inversions never changes. For
    // even n it flips together with the blank's row, so the parity of their sum is kept. The goal
    // has 0 for both.
    if (n % 2 == 1) return inv % 2 == 0;
    const auto blank = std::find(screen.begin(), screen.end(), 0) - screen.begin();
    const int64_t rowFromBottom = n - 1 - blank / n;
    return (inv + rowFromBottom) % 2 == 0;
}

int manhattanLinearConflict(int n, const std::vector<int>& screen) {
    int manhattan = 0;
    for (int k = 0; k < n * n; ++k) {
        const int t = screen[static_cast<size_t>(k)];
        if (t == 0) continue;
        // Tile t belongs in cell t - 1: on 3 x 3, tile 8 standing in cell 0 is 2 rows and 1 column
        // away and adds 3. The blank is skipped because each move shifts exactly one tile.
        manhattan += std::abs(k / n - (t - 1) / n) + std::abs(k % n - (t - 1) % n);
    }
    int conflicts = 0;
    for (int line = 0; line < n; ++line) {
        std::vector<int> rowGoals;
        std::vector<int> columnGoals;
        for (int along = 0; along < n; ++along) {
            const int inRow = screen[static_cast<size_t>(line * n + along)];
            if (inRow != 0 && (inRow - 1) / n == line) rowGoals.push_back((inRow - 1) % n);
            const int inColumn = screen[static_cast<size_t>(along * n + line)];
            if (inColumn != 0 && (inColumn - 1) % n == line) columnGoals.push_back((inColumn - 1) / n);
        }
        conflicts += lineConflicts(rowGoals) + lineConflicts(columnGoals);
    }
    // A tile that leaves its line to let another pass must also come back, two moves the Manhattan
    // distance does not count. A top row 2 1 3 has distance 2 and one conflict, so it gives 4.
    return manhattan + 2 * conflicts;
}

const ThreeByThree& ThreeByThree::instance() {
    static const ThreeByThree table;
    return table;
}

// One entry for each of the 9! ranks. During the search -1 means not reached yet; afterwards it
// marks the half of the boards that have no path to the goal.
ThreeByThree::ThreeByThree() : _distance(362880, -1) {
    int goal[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    std::deque<std::vector<int>> queue;
    _distance[static_cast<size_t>(rankOfNine(goal))] = 0;
    queue.emplace_back(goal, goal + 9);
    while (!queue.empty()) {
        std::vector<int> board = std::move(queue.front());
        queue.pop_front();
        const int d = _distance[static_cast<size_t>(rankOfNine(board.data()))];
        const int blank = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
        const int r = blank / 3;
        const int c = blank % 3;
        const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& s : steps) {
            const int nr = r + s[0];
            const int nc = c + s[1];
            // Without the column test, nr * 3 + nc would wrap to a cell in the neighbouring row.
            if (nr < 0 || nr > 2 || nc < 0 || nc > 2) continue;
            std::vector<int> next = board;
            std::swap(next[static_cast<size_t>(blank)], next[static_cast<size_t>(nr * 3 + nc)]);
            int8_t& seen = _distance[static_cast<size_t>(rankOfNine(next.data()))];
            if (seen >= 0) continue;
            // The distance is set when a board is queued, not when it is taken out, so no board is
            // queued twice. Breadth-first order makes this first value the smallest.
            seen = static_cast<int8_t>(d + 1);
            queue.push_back(std::move(next));
        }
    }
}

int ThreeByThree::distance(const std::vector<int>& screen) const {
    if (screen.size() != 9) return -1;
    // With repeated or foreign values the rank would borrow another board's distance, so only a
    // permutation of 0 … 8 gets as far as the table.
    std::vector<int> sorted = screen;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < 9; ++k)
        if (sorted[static_cast<size_t>(k)] != k) return -1;
    return _distance[static_cast<size_t>(rankOfNine(screen.data()))];
}

std::vector<ThreeByThree::Slide> ThreeByThree::solve(const std::vector<int>& screen) const {
    std::vector<Slide> slides;
    int d = distance(screen);
    if (d <= 0) return slides;
    std::vector<int> board = screen;
    while (d > 0) {
        const int blank = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
        const int r = blank / 3;
        const int c = blank % 3;
        // The tile beside the blank, and the way it slides into it.
        const struct {
            int dr, dc;
            Direction direction;
        } options[4] = {{0, 1, Direction::Left}, {0, -1, Direction::Right}, {-1, 0, Direction::Down}, {1, 0, Direction::Up}};
        bool stepped = false;
        for (const auto& o : options) {
            const int tr = r + o.dr;
            const int tc = c + o.dc;
            if (tr < 0 || tr > 2 || tc < 0 || tc > 2) continue;
            std::swap(board[static_cast<size_t>(blank)], board[static_cast<size_t>(tr * 3 + tc)]);
            // Every board d moves from the goal has a neighbour at d - 1, so stepping down the
            // table gives exactly d slides. The first match wins, so the order of the options
            // decides between equally short solutions.
            if (distance(board) == d - 1) {
                // The tile is recorded where it stood before the slide; 2 - tr turns the row from
                // the top into the row from the bottom.
                slides.push_back({HRCell{tc, 2 - tr}, o.direction});
                --d;
                stepped = true;
                break;
            }
            std::swap(board[static_cast<size_t>(blank)], board[static_cast<size_t>(tr * 3 + tc)]);
        }
        if (!stepped) return {};
    }
    return slides;
}

FileCheck checkLevelFile(int n, const std::string& bytes) {
    FileCheck check;
    check.n = n;
    const size_t lineLength = expectedLineLength(n);
    const size_t fileLength = 100 * (lineLength + 1);
    if (bytes.size() != fileLength)
        check.faults.push_back("the file is " + std::to_string(bytes.size()) + " bytes, not " +
                               std::to_string(fileLength));
    if (!bytes.empty() && bytes.back() != '\n') check.faults.push_back("the file does not end in LF");

    std::set<std::string> seen;
    std::vector<int> numbers;
    std::vector<int> blockDifficulty[10];
    size_t at = 0;
    while (at < bytes.size()) {
        size_t lf = bytes.find('\n', at);
        // A last line without LF runs to the end of the text; at then passes the size and ends the
        // loop.
        if (lf == std::string::npos) lf = bytes.size();
        const std::string line = bytes.substr(at, lf - at);
        at = lf + 1;
        ++check.lines;
        const std::string where = "line " + std::to_string(check.lines) + " ";
        // Further lines are counted but not parsed, which also keeps the block index (lines - 1) /
        // 10 below 10.
        if (check.lines > 100) {
            check.faults.push_back(where + "is past the hundredth");
            continue;
        }
        const std::string fault = parseLine(line, n, numbers);
        if (!fault.empty()) {
            check.faults.push_back(where + fault);
            continue;
        }
        const std::vector<int> screen = screenOrder(n, numbers);
        if (!solvableByParity(n, screen)) check.faults.push_back(where + "cannot be solved (parity)");
        if (isGoal(screen)) check.faults.push_back(where + "is already solved");
        if (!seen.insert(line).second) check.faults.push_back(where + "repeats an earlier line");
        const int difficulty = n == 3 ? ThreeByThree::instance().distance(screen) : manhattanLinearConflict(n, screen);
        // Parity and the table judge separately, so an unsolvable 3 x 3 line gets both faults and
        // enters its block as -1.
        if (n == 3 && difficulty < 0) check.faults.push_back(where + "cannot be solved (no path)");
        check.difficulty.push_back(difficulty);
        blockDifficulty[(check.lines - 1) / 10].push_back(difficulty);
    }
    if (check.lines != 100) check.faults.push_back(std::to_string(check.lines) + " lines, not 100");
    for (int block = 1; block < 10; ++block) {
        const auto& before = blockDifficulty[block - 1];
        const auto& here = blockDifficulty[block];
        if (before.empty() || here.empty()) continue;
        const int hardestBefore = *std::max_element(before.begin(), before.end());
        const int easiestHere = *std::min_element(here.begin(), here.end());
        // Order inside a block is free and equal values pass: a block whose hardest is 12 may be
        // followed by one whose easiest is 12, but not 11.
        if (easiestHere < hardestBefore)
            check.faults.push_back("levels " + std::to_string(block * 10 + 1) + " … " + std::to_string(block * 10 + 10) +
                                   " are easier (" + std::to_string(easiestHere) + ") than levels " +
                                   std::to_string(block * 10 - 9) + " … " + std::to_string(block * 10) + " (" +
                                   std::to_string(hardestBefore) + ")");
    }
    return check;
}

}  // namespace sliding
