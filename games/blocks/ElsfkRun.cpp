/*
 * Counts score, rows and steps from what the owner reports about spawns and locks. In task mode,
 * once onLines reports the goal met, startBonus fixes the number of ticks and bonusTick pays them;
 * isVictory and stars give the final result only after the last tick.
 */
#include "games/blocks/ElsfkRun.h"

namespace blocks {

EndlessGame::Lines EndlessGame::onLines(int n) {
    Lines lines;
    if (n > 0) {
        _rows += n;
        _score += lineScore(n);
    }
    lines.score = _score;
    lines.rowsTotal = _rows;
    lines.tier = speedTier(_score);
    if (n > 0 && lines.tier.tier > _tierShown) {
        lines.tierUp = true;
        _tierShown = lines.tier.tier;
    }
    return lines;
}

TaskGame::TaskGame(const LevelInfo& info) : _info(info), _steps(stepLimit(info)) {}

TaskGame::StepOutcome TaskGame::onSpawn() {
    if (!_firstSpawn) --_steps;
    _firstSpawn = false;
    // Zero steps still play on: with a limit of 20, spawn 21 reaches 0 and spawn 22 runs out.
    if (_steps >= 0) return StepOutcome::Continue;
    return _offers >= kMaxOffers ? StepOutcome::OutOfSteps : StepOutcome::Offer;
}

bool TaskGame::onLines(int n, int specialsCleared) {
    if (n <= 0) return false;
    _rows += n;
    _score += lineScore(n);
    // Assigned, not added, because both sources are already running totals.
    _progress = _info.rowGoal ? _rows : specialsCleared;
    return goalMet();
}

void TaskGame::startBonus() {
    _bonusSteps = _steps > 0 ? _steps : 0;
    _bonusTicks = 0;
}

bool TaskGame::bonusTick() {
    if (!bonusRunning()) return false;
    ++_bonusTicks;
    _score += kBonusPerStep;
    return true;
}

int TaskGame::bonusStepsShown() const {
    const int shown = _bonusSteps - _bonusTicks;
    return shown > 0 ? shown : 0;
}

int TaskGame::bonusDisplayValue() const {
    if (_bonusSteps <= 0) return _score;
    // Integer division: 3 steps add 160 / 3 = 53, 20 steps add 50.
    return _score + (kBonusPerStep * _bonusSteps + 10) / _bonusSteps;
}

float TaskGame::barPercent(int value) const {
    return _info.star3 > 0 ? static_cast<float>(value) / static_cast<float>(_info.star3) * 100.0f : 0.0f;
}

}  // namespace blocks
