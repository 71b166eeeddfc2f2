/*
 * Shows how a run ended and starts whatever the player picks next. It depends on songs::startNums
 * and songs::gameOverCounts, which the play layer must set before this layer is made, because init
 * chooses the layout and fills in the score from them at once. Each way out empties the tile list,
 * zeroes both values and stops the effects. Replay and next find their song through the stored
 * number.
 */
#include "games/songs/DtwGameOver.h"

#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "games/songs/DtwBlock.h"
#include "games/songs/DtwGame.h"
#include "games/songs/DtwKeys.h"
#include "games/songs/DtwLayerGame.h"
#include "games/songs/DtwLook.h"
#include "games/songs/DtwSelectQU.h"

using engine::ui::Helper;

namespace {

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

// The play layer stores this number when it is made; song 1 is the fallback when nothing is
// stored.
int storedSong() { return engine::SettingsStore::getInstance()->getIntegerForKey(songs::keys::kNum, 1); }

void openSongList() {
    if (engine::Scene* list = DtwSelectQU::scene()) engine::Director::getInstance()->replaceScene(list);
}

// A missing root or widget is passed over, so a layout without one of the buttons still works with
// the others.
void onClick(engine::ui::Widget* root, const char* name, std::function<void()> action) {
    if (engine::ui::Widget* w = root ? Helper::seekWidgetByName(root, name) : nullptr)
        w->addClickEventListener([action](engine::Ref*) { action(); });
}

}  // namespace

DtwGameOver* DtwGameOver::create() { return engine::createWithInit<DtwGameOver>(); }

bool DtwGameOver::init() {
    if (!Layer::init()) return false;
    _success = songs::startNums > 0;
    _layout = engine::GUIReader::getInstance()->widgetFromJsonFile(_success ? songs::look::kSuccessLayout
                                                                             : songs::look::kFailLayout);
    if (!_layout) return false;
    addChild(_layout);
    // The cast gives null for a missing widget as well as for one of another type, and the score
    // is then left out.
    if (auto* nums = dynamic_cast<engine::ui::TextAtlas*>(Helper::seekWidgetByName(_layout, "nums")))
        nums->setString(std::to_string(songs::gameOverCounts));
    onClick(_layout, "rect", [this] { toReset(); });
    onClick(_layout, "backHall", [this] { goBack(1); });
    if (_success) {
        onClick(_layout, "next", [this] { nextSong(); });
        audio()->playEffect(songs::look::kVictorySound, false, 1, 0, 1);
        // The stars one after the other, a second apart.
        for (int k = 1; k <= songs::startNums && k <= 3; ++k) {
            // The first star lights at once, while star k waits k - 1 seconds: star 2 lights after
            // 1 second and star 3 after 2.
            if (k == 1) {
                lightStar(1);
                continue;
            }
            runAction(engine::Sequence::create(engine::DelayTime::create(k - 1.0f),
                                               engine::CallFunc::create([this, k] { lightStar(k); })));
        }
    } else {
        audio()->playEffect(songs::look::kFailSound, false, 1, 0, 1);
    }
    return true;
}

void DtwGameOver::lightStar(int k) {
    const std::string name = "startLight" + std::to_string(k);
    engine::ui::Widget* star = Helper::seekWidgetByName(_layout, name);
    if (!star) return;
    star->setVisible(true);
    // The two factors cancel, 1.5 x 1/1.5 = 1, so the star ends at the scale it had before.
    star->runAction(engine::Sequence::create(engine::ScaleBy::create(0.5f, 1.5f),
                                             engine::ScaleBy::create(0.5f, 1 / 1.5f)));
    audio()->playEffect(songs::look::kStarSound, false, 1, 0, 1);
}

void DtwGameOver::toReset() {
    DtwBlock::clearBlocksArray();
    songs::gameOverCounts = 0;
    songs::startNums = 0;
    audio()->stopAllEffects();
    // No scene comes back when the stored song is not in the song list, and the list opens
    // instead.
    if (engine::Scene* again = DtwLayerGame::scene(storedSong())) engine::Director::getInstance()->replaceScene(again);
    else openSongList();
}

void DtwGameOver::goBack(int) {
    DtwBlock::clearBlocksArray();
    audio()->stopAllEffects();
    openSongList();
    songs::gameOverCounts = 0;
    songs::startNums = 0;
}

void DtwGameOver::nextSong() {
    DtwBlock::clearBlocksArray();
    songs::gameOverCounts = 0;
    songs::startNums = 0;
    audio()->stopAllEffects();
    // The next song takes the place of this one in the running scene; past
    // the last song of the list there is none, and the list opens instead.
    DtwLayerGame* next = DtwLayerGame::create(storedSong() + 1);
    // The play layer stores its number only after it has found the song, so a failed next leaves
    // the stored number on the song just played.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!next || !running) {
        openSongList();
        return;
    }
    // This takes the result screen itself out of the scene along with the old play layer, so only
    // local variables are used from here on.
    running->removeAllChildren();
    running->addChild(next);
}
