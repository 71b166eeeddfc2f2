#pragma once
// A draw source for rules that take one (`const Draw& draw = engine::crand`):
// it gives the scripted draws in turn, from the start again after the last,
// and counts what it gave.
//
//     testsupport::ScriptedDraws draws({3, 0, 7});
//     board.deal(draws.source());
//     EXPECT_EQ(draws.drawn(), 3u);
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<int> draws) : _draws(std::move(draws)) {}
    std::function<int()> source() {
        return [this] { return _draws[_next++ % _draws.size()]; };
    }
    std::size_t drawn() const { return _next; }

private:
    std::vector<int> _draws;
    std::size_t _next = 0;
};

}  // namespace testsupport
