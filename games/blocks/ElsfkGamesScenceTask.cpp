// The play screen's task mode: the level's widgets, the step count and the
// offers of more steps, the goal, the end bonus and the result screens.
#include <algorithm>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "games/blocks/ElsfkBackgroundBoard.h"
#include "games/blocks/ElsfkEffect.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkGamesScence.h"
#include "games/blocks/ElsfkKeys.h"
#include "games/blocks/ElsfkLevel.h"
#include "games/blocks/ElsfkLevelData.h"
#include "games/blocks/ElsfkLook.h"
#include "shell/HostBridge.h"

using engine::ui::Helper;
using engine::ui::Widget;
using Hold = blocks::WellHolds::Hold;
namespace look = blocks::look;

namespace {

// The name is the timer's only handle: playSchedule() starts the timer under it, and NumUpdateF()
// and isVictory() stop it by the same name.
constexpr char kBonusSchedule[] = "NumUpdateF1";
// calculateNums() derives its wait for the result from this value too, so changing it keeps the
// count and the wait in step.
constexpr float kBonusTick = 0.3f;

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

// A null root or a name the layout lacks is skipped, so callers may list widgets without checking
// the layout.
void showWidget(Widget* root, const char* name, bool visible) {
    if (Widget* w = root ? Helper::seekWidgetByName(root, name) : nullptr) w->setVisible(visible);
}

// Delay and call form one sequence, so several of these inside an outer Sequence run one after
// another and their delays add up.
engine::FiniteTimeAction* after(float seconds, std::function<void()> step) {
    return engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(step)), nullptr);
}

}  // namespace

int ElsfkGamesScence::levelType(int level) { return blocks::levelType(level); }

// Fails before anything is added when the layout can't be loaded. The star thresholds must be read
// before setStartPo(), which places the marks by them.
bool ElsfkGamesScence::buildTask() {
    _root = engine::GUIReader::getInstance()->widgetFromJsonFile(look::kTaskLayout);
    if (!_root) return false;
    addChild(_root, 0);
    // A stored level outside the table is played as the nearest one.
    _level = blocks::clampLevel(settings()->getIntegerForKey(blocks::keys::kAtPresentLevel, 1));
    const blocks::LevelInfo& info = *blocks::levelInfo(_level);
    // From here isTaskMode() is true; setStepNum(), addStep() and taskLines() do nothing while
    // _task is empty.
    _task.emplace(info);
    _star1 = info.star1;
    _star2 = info.star2;
    _star3 = info.star3;
    setStartPo();
    showText("guangNum", std::to_string(_level));
    const bool rows = levelType(_level) == 1;
    showWidget(_root, "renWuContent1", rows);
    showWidget(_root, "renWuContent", !rows);
    showWidget(_root, "huiBlock", !rows);
    showText("countDele", std::to_string(info.target));
    showText("stepNum", info.steps);
    showText("NowDele", "0");
    showText("totalNum", "0");
    setProgressBar(0);
    return true;
}

// Places the first two star marks along the bar in proportion to the third threshold, which stands
// for the full width. A bar 200 wide centred at x 300 starts at 200, so star1 = 500 with star3 =
// 1000 lands at 300. The third mark keeps its layout position, and a zero _star3 returns early
// rather than divide by it.
void ElsfkGamesScence::setStartPo() {
    Widget* bar = widget("ProgressBar");
    if (!bar || _star3 <= 0) return;
    const float w = bar->getContentSize().width * bar->getScaleX();
    const float left = bar->getPositionX() - w / 2;
    for (const char* name : {"xing", "Lxing"}) {
        if (Widget* star = widget(name)) star->setPositionX(left + w * _star1 / _star3);
    }
    for (const char* name : {"xing1", "Lxing1"}) {
        if (Widget* star = widget(name)) star->setPositionX(left + w * _star2 / _star3);
    }
}

// All three marks are set on each call, so a lower score also puts stars out again.
void ElsfkGamesScence::setStartVi(int score) {
    const int lit = gameOverStart(score);
    showWidget(_root, "Lxing", lit >= 1);
    showWidget(_root, "Lxing1", lit >= 2);
    showWidget(_root, "Lxing2", lit >= 3);
}

void ElsfkGamesScence::setProgressBar(float value) {
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(widget("ProgressBar"))) bar->setPercent(value);
}

int ElsfkGamesScence::gameOverStart(int score) const { return blocks::starsFor(score, _star1, _star2, _star3); }

// Counts the new block as a step. Returns true when the game has ended or more steps are offered,
// false when play goes on or no task is running.
bool ElsfkGamesScence::setStepNum() {
    if (!_task) return false;
    const blocks::TaskGame::StepOutcome outcome = _task->onSpawn();
    showText("stepNum", std::to_string(_task->stepsLeft()));
    if (outcome == blocks::TaskGame::StepOutcome::Continue) return false;
    // taskGameOver() picks its result by isWin, so it is cleared before the end is announced.
    blocks::isWin = false;
    if (outcome == blocks::TaskGame::StepOutcome::OutOfSteps) onGameOver();
    else addStep();
    return true;
}

void ElsfkGamesScence::addStep() {
    // An offer already on screen blocks a second one, which would overwrite the pointer to the
    // first.
    if (!_task || _gameOver || _offerDialog) return;
    stopSideMove();
    _offerDialog = addDialog(look::kOfferLayout, kOfferZ);
    if (!_offerDialog) return;
    // The hold is taken only once the dialog exists; without a dialog no button could release it.
    holdWell(Hold::kOffer);
    const bool rows = levelType(_level) == 1;
    Helper::setString(Helper::seekWidgetByName(_offerDialog, "levels"), std::to_string(_level));
    showWidget(_offerDialog, "hang", rows);
    for (const char* name : {"block", "light", "specicalBlock"}) showWidget(_offerDialog, name, !rows);
    Helper::setString(Helper::seekWidgetByName(_offerDialog, "countBlock"), std::to_string(_task->info().target));
    Helper::setString(Helper::seekWidgetByName(_offerDialog, "nowDele"), std::to_string(_task->progress()));
    // With no offer made yet bugJewel5 shows, and after that bugJewel10. The count is read before
    // offerOpened() is called.
    const bool first = _task->offersMade() == 0;
    showWidget(_offerDialog, "bugJewel5", first);
    showWidget(_offerDialog, "bugJewel10", !first);
    _task->offerOpened();
    // Both buttons share this handler. The result of release() is ignored on purpose: the fall
    // must not restart here, because awaitPurchase() keeps the game held until the answer comes.
    auto buy = [this] {
        closeDialog(_offerDialog);
        _holds.release(Hold::kOffer);
        awaitPurchase(kStepsItem);
    };
    bindClick(_offerDialog, "bugJewel5", buy);
    bindClick(_offerDialog, "bugJewel10", buy);
    // Declining ends the game as a loss, so the hold is released without restarting the fall.
    bindClick(_offerDialog, "back", [this] {
        closeDialog(_offerDialog);
        _holds.release(Hold::kOffer);
        blocks::isWin = false;
        onGameOver();
    });
}

// Books the cleared rows and refreshes the labels, bar and stars before testing the goal, so the
// final numbers are on screen when the game ends.
void ElsfkGamesScence::taskLines(int n) {
    if (!_task) return;
    const bool met = _task->onLines(n, blocks::NowSpecicalBlocks);
    showText("totalNum", std::to_string(_task->score()));
    setProgressBar(_task->barPercent(_task->score()));
    setStartVi(_task->score());
    showText("NowDele", std::to_string(_task->progress()));
    // After the end, a goal met late must not turn isWin back to true.
    if (!met || _gameOver) return;
    blocks::isWin = true;
    onGameOver();
}

// A loss goes straight to the fail screen. A win with 0 steps left is judged at once, while one
// with, say, 4 left first plays the bonus through calculateNums().
void ElsfkGamesScence::taskGameOver() {
    if (!blocks::isWin) {
        gameOverFail();
        return;
    }
    if (_task->stepsLeft() < 1) {
        isVictory();
        return;
    }
    calculateNums();
}

// Times the whole bonus as one chain. With 4 steps the banner comes at 0.8 s, the count starts at
// 2.0 s and the result follows (4 + 1) * 0.3 = 1.5 s later, at 3.5 s. The extra tick leaves room
// for the last count to show.
void ElsfkGamesScence::calculateNums() {
    _task->startBonus();
    const int steps = _task->bonusSteps();
    runAction(engine::Sequence::create(after(0.8f, [this] { bonusTime(); }), after(1.2f, [this] { playSchedule(); }),
                                       after((steps + 1) * kBonusTick, [this] { isVictory(); }), nullptr));
}

// The banner grows for 0.7 s, which fits in the 1.2 s before playSchedule() removes it.
void ElsfkGamesScence::bonusTime() {
    if (Widget* banner = widget("bonusTime")) {
        banner->setVisible(true);
        banner->runAction(engine::ScaleTo::create(0.7f, 1));
    }
    audio()->playEffect(look::kBonusTimeSound);
}

void ElsfkGamesScence::playSchedule() {
    if (Widget* banner = widget("bonusTime")) banner->removeFromParent();
    schedule([this](float dt) { NumUpdateF(dt); }, kBonusTick, kBonusSchedule);
}

// One tick of the bonus count. The label shows the real score, while the bar and stars follow
// bonusDisplayValue().
void ElsfkGamesScence::NumUpdateF(float) {
    if (!_task || !_task->bonusTick()) {
        unschedule(kBonusSchedule);
        return;
    }
    showText("totalNum", std::to_string(_task->score()));
    showText("stepNum", std::to_string(_task->bonusStepsShown()));
    const int shown = _task->bonusDisplayValue();
    setProgressBar(_task->barPercent(shown));
    setStartVi(shown);
    ElsfkEffect::gameSuc(this);
    audio()->playEffect(look::kAddNumSound);
    // Stops right after the last counted tick instead of waiting for an empty one.
    if (!_task->bonusRunning()) unschedule(kBonusSchedule);
}

// Stops the count first so no tick can change the score under the result. The task's own
// isVictory() then decides, overwriting the isWin that taskLines() set.
void ElsfkGamesScence::isVictory() {
    unschedule(kBonusSchedule);
    if (_task && _task->isVictory()) {
        blocks::isWin = true;
        gameOverSucc();
    } else {
        blocks::isWin = false;
        gameOverFail();
    }
}

void ElsfkGamesScence::gameOverFail() {
    xGetInsert(_level);
    Widget* screen = addDialog(look::kTaskFailLayout, kTaskResultZ);
    blocks::NowSpecicalBlocks = 0;
    audio()->playEffect(look::kFailSound);
    // Sound and music are handled before the null check, so they run even when the result layout
    // fails to load.
    runAction(after(5.8f, [this] { setBJMusic(); }));
    if (!screen) return;
    Helper::setString(Helper::seekWidgetByName(screen, "levels"), std::to_string(_level));
    Helper::setString(Helper::seekWidgetByName(screen, "stepNum"), "0");
    bindClick(screen, "rect", [this] {
        setBJMusic();
        // The argument of leaveTo() builds the next scene, so the reset must come first or it
        // would hit the new game's state.
        blocks::reset();
        leaveTo(ElsfkGamesScence::scene());
    });
    bindClick(screen, "backHall", [this] {
        setBJMusic();
        blocks::reset();
        leaveTo(ElsfkLevel::createScene());
    });
}

void ElsfkGamesScence::gameOverSucc() {
    xGetInsert(_level);
    Widget* screen = addDialog(look::kTaskWinLayout, kTaskResultZ);
    // Every success adds one, replays too: the key is shared with the other
    // game that keeps its level progress under that name.
    settings()->setIntegerForKey(blocks::keys::kMaxLevel, settings()->getIntegerForKey(blocks::keys::kMaxLevel, 1) + 1);
    settings()->flush();
    blocks::NowSpecicalBlocks = 0;
    // Stars are rated on the score after any bonus, since the bonus has run by now.
    const int stars = gameOverStart(_task->score());
    if (screen) {
        Helper::setString(Helper::seekWidgetByName(screen, "levels"), std::to_string(_level));
        // Hidden first; runStarAnimation() then reveals just the earned ones.
        for (const char* name : {"start1", "start2", "start3"}) showWidget(screen, name, false);
    }
    if (screen) runStarAnimation(screen, stars);
    // The delays add up: with 3 stars the victory sound plays at 0.6 s and the music returns 4.6 s
    // later, at 5.2 s.
    runAction(engine::Sequence::create(after(stars * 0.2f, [] { audio()->playEffect(look::kVictorySound); }),
                                       after(stars * 0.2f + 4, [this] { setBJMusic(); }), nullptr));
    if (!screen) return;
    // The stored level is left alone, so the new scene plays the same level again.
    bindClick(screen, "rect", [this] {
        blocks::reset();
        leaveTo(ElsfkGamesScence::scene());
        setBJMusic();
    });
    bindClick(screen, "next", [this] {
        blocks::reset();
        setBJMusic();
        if (_level >= blocks::kLevelCount) {
            // No level follows the last: back to the map, which answers a
            // level past the last with its all-levels-done tip.
            leaveTo(ElsfkLevel::createScene());
            return;
        }
        // buildTask() reads this key, so it must be written before scene() builds the next game.
        settings()->setIntegerForKey(blocks::keys::kAtPresentLevel, _level + 1);
        settings()->flush();
        leaveTo(ElsfkGamesScence::scene());
    });
    bindClick(screen, "backHall", [this] {
        setBJMusic();
        blocks::reset();
        leaveTo(ElsfkLevel::createScene());
    });
}

// One star pops at once and two pop together; with three, the second and third follow at 0.2 s and
// 0.4 s.
void ElsfkGamesScence::runStarAnimation(Widget* screen, int stars) {
    // Makes a callback that keeps only the name's pointer, so pass string literals, which outlive
    // the delay.
    auto pop = [screen](const char* name) {
        return [screen, name] {
            Widget* star = Helper::seekWidgetByName(screen, name);
            if (!star) return;
            star->setVisible(true);
            auto* grow = engine::ScaleBy::create(0.1f, 1.3f);
            // The reverse undoes the 1.3 times growth, so the star ends at its layout size.
            star->runAction(engine::Sequence::create(grow, grow->reverse(), nullptr));
            audio()->playEffect(look::kStarSound);
        };
    };
    if (stars >= 1) pop("start1")();
    if (stars == 2) pop("start2")();
    if (stars >= 3) {
        // Run on the result screen itself, so the delayed pops end with the widgets they search.
        screen->runAction(engine::Sequence::create(after(0.2f, pop("start2")), after(0.2f, pop("start3")), nullptr));
    }
}
