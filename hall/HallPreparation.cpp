/*
 * Readies search paths, sounds and stored defaults before the hall is shown. The name and key
 * lists are built once, on first use, and handed out by reference, so the loops here and other
 * callers read the same data. Everything can run again at each hall build: paths already present
 * are skipped, progress is only raised, and the gifts are guarded by a stored flag. The search
 * paths should be added before the sounds are preloaded, as the sound names are relative.
 */
#include "hall/HallPreparation.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "hall/GameNames.h"

namespace hall {

namespace {

void setIntAndFlush(const std::string& key, int value) {
    auto* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(key, value);
    store->flush();
}

}  // namespace

void addHallSearchPaths() {
    auto* files = engine::FileUtils::getInstance();
    // The list is searched for the name with its slash, "res/" for "res", while addSearchPath gets
    // the bare name. Comparing the bare name would miss an entry stored with the slash, and the
    // path would be added again at each build.
    for (const char* path : {"res", "hallscene"}) {
        const std::vector<std::string> present = files->getSearchPaths();
        const std::string stored = std::string(path) + "/";
        if (std::find(present.begin(), present.end(), stored) == present.end()) files->addSearchPath(path);
    }
}

const std::vector<std::string>& preloadedMusic() {
    static const std::vector<std::string> music = [] {
        // One theme, nine songs, nine ".1" songs and nine prizes make the 28 names; n = 5, for
        // example, gives audio/song5.mp3 in the first loop and audio/song5.1.mp3 in the second.
        std::vector<std::string> names = {"Music/bgm.mp3"};
        const int songs[] = {1, 2, 3, 5, 6, 7, 8, 9, 10};  // there is no song 4
        for (int n : songs) names.push_back("audio/song" + std::to_string(n) + ".mp3");
        for (int n : songs) names.push_back("audio/song" + std::to_string(n) + ".1.mp3");
        for (int n = 1; n <= 9; ++n) names.push_back("audio/prize" + std::to_string(n) + ".mp3");
        return names;
    }();
    return music;
}

const std::vector<std::string>& preloadedEffects() {
    // Both "Music/" and "music/" occur, and a case-sensitive file system treats them as two
    // folders, so the spelling of each entry matters.
    static const std::vector<std::string> effects = {
        "Music/Ending.mp3",     "Music/Fuhuo.mp3",        "Music/Guoguan.mp3",     "Music/Click.mp3",
        "Music/Clock.mp3",      "Music/Remove.mp3",       "Music/Hit.mp3",         "Music/Bomb.mp3",
        "Music/start.mp3",      "Music/end.mp3",          "music/fail.mp3",        "music/victory.mp3",
        "music/readygo.mp3",    "music/shejian.mp3",      "music/shejishiwu.mp3",  "music/win.mp3",
        "sound/merge.wav",      "sound/move.wav",         "sound/gameover.mp3",    "music/shudu1.mp3",
        "music/shudu2.mp3",     "music/move.wav",         "music/hrdao1.mp3",      "music/hrdao2.mp3",
        "music/true.mp3",       "music/bonus_time.mp3",   "music/defeat.mp3",      "music/grade_win.mp3",
        "music/great.mp3",      "music/over_win.mp3",     "music/pop_star.mp3",    "music/ready_go.mp3",
        "music/unbelievable.mp3", "music/fail.mp3",       "music/victory.mp3",     "music/move.mp3",
        "music/down.mp3",       "music/clean.mp3",        "music/speed.mp3",       "music/bonusTime.mp3",
        "music/addNum.mp3",     "audio/cheersSong.mp3",   "audio/touchFail.mp3",   "audio/fail.mp3",
        "audio/victory.mp3",    "audio/xingxing.mp3",
    };
    return effects;
}

void preloadSounds() {
    auto* audio = engine::AudioEngine::getInstance();
    for (const std::string& name : preloadedMusic()) audio->preloadBackgroundMusic(name);
    for (const std::string& name : preloadedEffects()) audio->preloadEffect(name);
}

const std::vector<std::string>& sudokuProgressKeys() {
    static const std::vector<std::string> list = {keys::kSuFourMaxLevel, keys::kSuSixMaxLevel,
                                                  keys::kSuNineMaxLevel, keys::kSuXMaxLevel};
    return list;
}

void raiseSudokuProgress() {
    auto* store = engine::SettingsStore::getInstance();
    for (const std::string& key : sudokuProgressKeys()) {
        // Progress above zero is left alone: a stored 0 becomes 1, a stored 7 stays 7, and
        // repeated hall builds cannot set a player back.
        if (store->getIntegerForKey(key) <= 0) setIntAndFlush(key, 1);
    }
}

const std::vector<std::string>& giftKeys() {
    static const std::vector<std::string> list = {
        keys::kBoomPresentation, keys::kExchangePresentation, keys::kBackPresentation,  // merge-number games
        keys::kGivePresent,                                                             // sudoku hints
        keys::kBoomProperty,     keys::kOneExchProperty,      keys::kAllExchProperty,   // pop-the-stars
    };
    return list;
}

bool giveFirstRunGifts() {
    auto* store = engine::SettingsStore::getInstance();
    if (store->getBoolForKey(kNewPlayerKey)) return false;
    for (const std::string& key : giftKeys()) setIntAndFlush(key, kGiftCount);
    // The flag is stored after the gifts. If the program stops halfway through the loop, the next
    // run starts over, and since each key is set to 3 rather than increased by 3, no prop is given
    // twice. With the flag first, the remaining props would be lost.
    store->setBoolForKey(kNewPlayerKey, true);
    store->flush();
    return true;
}

}  // namespace hall
