#pragma once
// The counting rules of one falling-block game as plain values: the endless
// mode's score, rows and speed tiers; the task mode's steps, offers, goal,
// end bonus and stars.
#include "games/blocks/ElsfkLevelData.h"
#include "games/blocks/ElsfkRules.h"

namespace blocks {

// Endless mode. A lock that cleared n > 0 rows adds n to the rows total and
// lineScore(n) to the score; the tier follows the score.
class EndlessGame {
public:
    struct Lines {
        int score = 0;
        int rowsTotal = 0;
        SpeedTier tier;
        bool tierUp = false;  // above the tier shown before: the speed-up notice runs
    };
    Lines onLines(int n);

    int score() const { return _score; }
    int rowsTotal() const { return _rows; }
    int tierShown() const { return _tierShown; }

private:
    int _score = 0;
    int _rows = 0;
    int _tierShown = 1;
};

// Task mode on one level of the table.
class TaskGame {
public:
    // Steps an accepted offer adds.
    static constexpr int kOfferSteps = 5;
    // Offers made before running out ends the game.
    static constexpr int kMaxOffers = 2;

    explicit TaskGame(const LevelInfo& info);

    const LevelInfo& info() const { return _info; }

    // After each spawn (the owner skips it once the goal is met): the first
    // spawn of a game is free, each later one takes a step. Below 0 the steps
    // have run out: an offer, or the end after two offers.
    enum class StepOutcome { Continue, Offer, OutOfSteps };
    StepOutcome onSpawn();
    int stepsLeft() const { return _steps; }
    // The offer dialog opened; an accepted one adds kOfferSteps.
    void offerOpened() { ++_offers; }
    int offersMade() const { return _offers; }
    void addOfferSteps() { _steps += kOfferSteps; }

    // A lock cleared n > 0 rows; `specialsCleared` is the game's count of
    // special cells cleared so far. True when the goal is met now.
    bool onLines(int n, int specialsCleared);
    int score() const { return _score; }
    int rowsTotal() const { return _rows; }
    // What the screen shows as progress: rows for a row goal, special cells
    // otherwise.
    int progress() const { return _progress; }
    bool goalMet() const { return _progress >= _info.target; }

    // End bonus: the steps left when the goal was met are paid one tick each.
    void startBonus();
    int bonusSteps() const { return _bonusSteps; }
    int bonusTicksDone() const { return _bonusTicks; }
    bool bonusRunning() const { return _bonusTicks < _bonusSteps; }
    // One tick: +kBonusPerStep. False when every tick was paid.
    bool bonusTick();
    // Steps shown during the count: one less per tick, never below 0.
    int bonusStepsShown() const;
    // The value the bar and the lit stars show during the count: the score
    // plus the bonus base (50·S + 10) divided by S.
    int bonusDisplayValue() const;

    // Won when the goal is met and the score (bonus in) reaches star 1.
    bool isVictory() const { return goalMet() && _score >= _info.star1; }
    int stars() const { return starsFor(_score, _info.star1, _info.star2, _info.star3); }
    // The bar's percent of star 3.
    float barPercent(int value) const;

private:
    LevelInfo _info;
    int _steps = 0;
    bool _firstSpawn = true;
    int _offers = 0;
    int _score = 0;
    int _rows = 0;
    int _progress = 0;
    int _bonusSteps = 0;
    int _bonusTicks = 0;
};

}  // namespace blocks
