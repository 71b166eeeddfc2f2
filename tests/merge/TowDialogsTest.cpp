// What both merge screens share, on the harness: the prop offer by the
// store type, "n75", "n76", "updateGameInfo", the video answer, the pause,
// the back key and the quit prompt, the new game, the game-over panel's
// buttons, the observers and the banner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "games/merge/TowGridItem.h"
#include "games/merge/TowLook.h"
#include "hall/HallScene.h"
#include "hall/PromptLayer.h"
#include "hall/Store.h"
#include "net/UserData.h"
#include "shell/HostGlobals.h"
#include "tests/merge/TowScreenSupport.h"

namespace {

using engine::Vec2;
using engine::testing::Harness;
using namespace merge_test;
namespace keys = merge::keys;

// The last dialog of that tag (a closed holder-form prompt stays behind
// as an empty layer).
PromptLayer* promptTagged(TowPlayLayer* layer, int tag) {
    PromptLayer* last = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (child->getTag() == tag)
            if (auto* prompt = dynamic_cast<PromptLayer*>(child)) last = prompt;
    return last;
}

// A closed prompt can remain a child of the layer, so finding it proves nothing. It counts as
// shown only while its holder is still attached to a parent. A null prompt counts as not shown.
bool holderShown(PromptLayer* prompt) { return prompt && prompt->getHolder() && prompt->getHolder()->getParent(); }

// The quit prompt: the play layer's dialog at its z-order.
PromptLayer* quitPrompt(TowPlayLayer* layer) {
    for (engine::Node* child : layer->getChildren())
        if (auto* prompt = dynamic_cast<PromptLayer*>(child))
            if (child->getLocalZOrder() == TowPlayLayer::kQuitZ) return prompt;
    return nullptr;
}

// The two games behind one interface.
enum class Game { Swipe, Tap };

// The two functions hide the different board types of the games. They hold the bare layer pointer,
// so they may be called only while that layer is alive.
struct Opened {
    TowPlayLayer* layer = nullptr;
    std::function<merge::TowGrid()> board;
    std::function<void(const std::vector<std::string>&)> setBoard;
};

// The board function returns a new grid by value. A test can therefore keep the result as a
// "before" picture while the game goes on changing its own board.
Opened open(Harness& h, Game game) {
    Opened o;
    if (game == Game::Swipe) {
        TowGameLayer* layer = openTow(h, 200);
        o.layer = layer;
        o.board = [layer] { return merge::TowGrid(layer->getPlay().board()); };
        o.setBoard = [layer](const std::vector<std::string>& rows) {
            // Replacing the board changes only the data; showBoard has to follow so that the
            // screen agrees with it.
            layer->getPlay().board() = merge::TowBoard::fromPicture(rows);
            layer->showBoard();
        };
    } else {
        CompoundLayer* layer = openCompound(h);
        o.layer = layer;
        o.board = [layer] { return merge::TowGrid(layer->getPlay().board()); };
        o.setBoard = [layer](const std::vector<std::string>& rows) {
            layer->getPlay().board() = merge::CompoundBoard::fromPicture(rows);
            layer->showBoard();
        };
    }
    return o;
}

// A touch on the board that changes it in either game: a swipe up on a
// 4 x 4 board with tiles at the bottom, a tap on a pair.
const std::vector<std::string> kSwipeBoard = {". . . .", ". . . .", ". . . .", "2 4 . ."};
// The only equal neighbours are the two 2s at the left end of the bottom row, so a tap on column
// 1, row 0 hits a pair and no other group is involved.
const std::vector<std::string> kTapBoard = {"4 2 8 2 4", "2 8 4 8 2", "8 4 8 2 8", "4 8 2 8 4", "2 2 8 4 2"};

void boardTouch(Harness& h, Game game) {
    if (game == Game::Swipe) {
        swipeUp(h);
    } else {
        const Vec2 p = cellPoint(5, 1, 0);
        h.tap(p.x, p.y);
        h.step();
    }
}

const std::vector<std::string>& touchBoard(Game game) { return game == Game::Swipe ? kSwipeBoard : kTapBoard; }

// Every test runs once per game, so a check in here must hold for both screens or branch on the
// parameter.
class TowDialogs : public ::testing::TestWithParam<Game> {
protected:
    // The store type and the replaced C generator are global and outlive the harness. Without this
    // reset, the values one test sets would leak into the next.
    void TearDown() override {
        game_store_type = 2;
        engine::setCRandFunction(nullptr);
    }
    Harness h;
};

std::string gameName(const ::testing::TestParamInfo<Game>& info) {
    return info.param == Game::Swipe ? "Swipe" : "Tap";
}

// All three offers share one tag and one panel layout, where button 0 is yes and button 1 is
// cancel. Each offer is cancelled before the next prop is pressed, so every text is read from a
// fresh offer.
TEST_P(TowDialogs, StoreTypeOneOffersEachPropForJewels) {
    game_store_type = 1;
    giveProps(h, 0, 0, 0);
    Opened o = open(h, GetParam());
    struct Case {
        std::function<void()> press;
        const char* text;
    };
    const std::vector<Case> cases = {
        {[&] { o.layer->boomClick(); }, "是否用5钻石购买5个'炸弹'道具?"},
        {[&] { o.layer->reorderClick(); }, "是否用5钻石购买5个'重新\n排列'道具?"},
        {[&] { o.layer->userContinue(); }, "是否用5钻石购买5个'返回\n上一步'道具?"},
    };
    for (const Case& c : cases) {
        c.press();
        h.step();
        PromptLayer* offer = promptTagged(o.layer, TowPlayLayer::kPropOfferTag);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getLocalZOrder(), TowPlayLayer::kOfferZ);
        EXPECT_EQ(offer->getText()->getString(), c.text);
        EXPECT_NE(spriteShowing(h, "isContinue/daoju_logo.png"), nullptr);
        EXPECT_NE(spriteShowing(h, "isContinue/tk_bg.png"), nullptr);
        const auto buttons = panelButtons(offer);
        ASSERT_EQ(buttons.size(), 2u);
        tapNode(h, buttons[1]);  // cancel
        EXPECT_FALSE(holderShown(offer));
    }
    // Yes asks the server for the prop and closes.
    o.layer->boomClick();
    h.step();
    // The cancelled offers may still be in the layer under the same tag, so the lookup must return
    // the newest one.
    PromptLayer* offer = promptTagged(o.layer, TowPlayLayer::kPropOfferTag);
    tapNode(h, panelButtons(offer)[0]);
    EXPECT_FALSE(holderShown(offer));
    // Buying for jewels must not start a video, which is the path of store type 2.
    EXPECT_FALSE(h.logContains("function:showRedioAdStatic"));
}

// A video answer counts only while a request is open, and any answer closes the request, good or
// bad. The test walks through the four situations: an answer nobody asked for, a failure followed
// by a late success, one success, and the same success twice.
TEST_P(TowDialogs, StoreTypeTwoOffersAVideoAndItsAnswerGivesTheProp) {
    game_store_type = 2;
    giveProps(h, 0, 0, 0);
    Opened o = open(h, GetParam());
    o.layer->boomClick();
    h.step();
    PromptLayer* offer = promptTagged(o.layer, TowPlayLayer::kPropOfferTag);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getText()->getString(),
              GetParam() == Game::Swipe ? merge::look::kTowVideoText : merge::look::kCompoundVideoText);
    EXPECT_NE(spriteShowing(h, "need_tips.png"), nullptr);
    const auto buttons = panelButtons(offer);
    ASSERT_EQ(buttons.size(), 2u);
    postVideo(true);
    EXPECT_EQ(o.layer->propCount(merge::kBomb), 0) << "no video was asked for";
    tapNode(h, buttons[0]);
    EXPECT_TRUE(h.logContains("function:showRedioAdStatic"));
    EXPECT_FALSE(holderShown(offer));
    // The failure uses up the request, so the success right after it finds nothing to reward.
    postVideo(false);
    postVideo(true);
    EXPECT_EQ(o.layer->propCount(merge::kBomb), 0) << "a failed video gives nothing, and its answer came";

    o.layer->boomClick();
    h.step();
    tapNode(h, panelButtons(promptTagged(o.layer, TowPlayLayer::kPropOfferTag))[0]);
    postVideo(true);
    // The second answer must not pay again: the count stays at 1.
    postVideo(true);
    EXPECT_EQ(o.layer->propCount(merge::kBomb), 1) << "one bomb, once";
    EXPECT_EQ(labelText(o.layer->getCountLabel(merge::kBomb)), "1");
    // Reading the settings again shows that the bomb reached the storage and not just the label.
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kBoomPresentation), 1);

    // The close corner only closes.
    o.layer->reorderClick();
    h.step();
    PromptLayer* again = promptTagged(o.layer, TowPlayLayer::kPropOfferTag);
    tapNode(h, panelButtons(again)[1]);
    EXPECT_FALSE(holderShown(again));
}

// Unlike the bomb, these two rewards are carried out at once. The counts must therefore still be 0
// afterwards, otherwise the player would get the action and the prop.
TEST_P(TowDialogs, TheRearrangeAndUndoVideosActOnTheBoardWithoutCounts) {
    giveProps(h, 0, 0, 0);
    Opened o = open(h, GetParam());
    o.setBoard(touchBoard(GetParam()));
    // A constant draw keeps whatever the move takes from the C generator the same on every run.
    engine::setCRandFunction([] { return 6; });
    const merge::TowGrid before = o.board();
    boardTouch(h, GetParam());
    // The wait lets the move finish before undo is asked for.
    h.advance(0.4f);
    // If the touch had changed nothing, the undo check below would pass without proving anything.
    ASSERT_NE(o.board(), before);

    o.layer->userContinue();
    h.step();
    tapNode(h, panelButtons(promptTagged(o.layer, TowPlayLayer::kPropOfferTag))[0]);
    postVideo(true);
    EXPECT_EQ(o.board(), before) << "the undo video restores the last board";
    EXPECT_EQ(o.layer->propCount(merge::kUndo), 0);

    o.layer->reorderClick();
    h.step();
    tapNode(h, panelButtons(promptTagged(o.layer, TowPlayLayer::kPropOfferTag))[0]);
    // The draw may not be 0, since index 0 each time leaves the order as it was. With 1, the
    // rearrange of the swipe board sends the first value of the scan to the end.
    engine::setCRandFunction([] { return 1; });
    postVideo(true);
    const merge::TowGrid shuffled = o.board();
    EXPECT_NE(shuffled, before) << "the rearrange video rearranges";
    // A rearrange only moves tiles, so the sum shows that none was lost or doubled.
    EXPECT_EQ(shuffled.tileSum(), before.tileSum());
    EXPECT_EQ(o.layer->propCount(merge::kReorder), 0);
}

// Type 0 selects neither the jewel panel nor the video panel. The prompt still exists and shows
// its backdrop, but it has no panel and so no button to close it; that is why touches have to pass
// through to the board.
TEST_P(TowDialogs, WithNeitherStoreTypeTheOfferIsItsBackdropAndBlocksNothing) {
    game_store_type = 0;
    giveProps(h, 0, 0, 0);
    Opened o = open(h, GetParam());
    o.setBoard(touchBoard(GetParam()));
    engine::setCRandFunction([] { return 6; });
    o.layer->boomClick();
    h.step();
    PromptLayer* offer = promptTagged(o.layer, TowPlayLayer::kPropOfferTag);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getPanel(), nullptr);
    EXPECT_NE(spriteShowing(h, "black_bg.png"), nullptr);
    const merge::TowGrid before = o.board();
    boardTouch(h, GetParam());
    EXPECT_NE(o.board(), before) << "the board still answers";
}

// The offer covers only part of the screen's controls. The touch is followed by a wait, so a
// change that arrives late would be noticed as well.
TEST_P(TowDialogs, AnOfferBlocksTheBoardButNotTheButtonsBesideIt) {
    game_store_type = 1;
    giveProps(h, 0, 0, 1);
    Opened o = open(h, GetParam());
    o.setBoard(touchBoard(GetParam()));
    o.layer->boomClick();
    h.step();
    const merge::TowGrid before = o.board();
    boardTouch(h, GetParam());
    h.advance(0.4f);
    EXPECT_EQ(o.board(), before) << "the board is covered";
    // The pause button beside the board still works.
    tapNamed(h, o.layer, TowPlayLayer::kPauseName);
    EXPECT_TRUE(o.layer->isPaused());
}

// Bomb and rearrange share the offer tag, so ten presses may leave only one offer between them.
// The pause and the jewel prompt are each asked for five times and must also exist once.
TEST_P(TowDialogs, PressesDoNotPileDialogsUp) {
    giveProps(h, 0, 0, 0);
    Opened o = open(h, GetParam());
    auto tagged = [&](int tag) {
        return h.findAll([tag](engine::Node* n) { return n->getTag() == tag; }).size();
    };
    for (int press = 0; press < 5; ++press) {
        o.layer->boomClick();
        o.layer->reorderClick();
        o.layer->callFun();
        engine::NotificationCenter::getInstance()->postNotification("n76", nullptr);
    }
    h.step();
    EXPECT_EQ(tagged(TowPlayLayer::kPropOfferTag), 1u);
    EXPECT_EQ(tagged(TowPlayLayer::kPauseTag), 1u);
    EXPECT_EQ(tagged(TowPlayLayer::kBuyJewelTag), 1u);
    // A single playFun has to be enough. A second pause hidden under the first would still be
    // found by its tag.
    o.layer->playFun();
    EXPECT_EQ(tagged(TowPlayLayer::kPauseTag), 0u) << "one continue closes the pause";
}

// Each message carries a new total, not an amount to add, and names the prop it is for. The label,
// the stored key and the count the bomb button uses must all follow it.
TEST_P(TowDialogs, N75SetsTheCountShowsItStoresItAndFlushes) {
    game_store_type = 1;
    giveProps(h, 0, 0, 0);
    Opened o = open(h, GetParam());
    h.clearLog();
    postN75(5, merge::kBomb);
    postN75(4, merge::kReorder);
    postN75(3, merge::kUndo);
    EXPECT_TRUE(h.logContains("tempBean:1,Bean 5"));
    EXPECT_EQ(labelText(o.layer->getCountLabel(merge::kBomb)), "5");
    EXPECT_EQ(labelText(o.layer->getCountLabel(merge::kReorder)), "4");
    EXPECT_EQ(labelText(o.layer->getCountLabel(merge::kUndo)), "3");
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kBoomPresentation), 5);
    EXPECT_EQ(getInt(h, keys::kExchangePresentation), 4);
    EXPECT_EQ(getInt(h, keys::kBackPresentation), 3);
    // The bomb button uses the new count.
    tapNamed(h, o.layer, TowPlayLayer::kBombName);
    EXPECT_TRUE(o.layer->isBombArmed());
    // Arming the bomb takes it from the count at once, before a tile is chosen: 5 becomes 4.
    // Because the count was above zero, no offer appears.
    EXPECT_EQ(o.layer->propCount(merge::kBomb), 4);
    EXPECT_EQ(o.layer->getChildByTag(TowPlayLayer::kPropOfferTag), nullptr);
}

// All props start at 2, so a wrongly accepted message shows up as a different count, including one
// that writes 0. The kinds run from 1 to 3, which makes 7 no prop.
TEST_P(TowDialogs, N75ThatIsNotForAPropOrIsDamagedChangesNothing) {
    giveProps(h, 2, 2, 2);
    Opened o = open(h, GetParam());
    postN75(9, 7);
    postN75(-4, merge::kBomb);
    // Another command under the name, and a body without the count.
    {
        // This package is built by hand because it has to lack the field with the count. The
        // command takes over the body through the move, so the body may not be used after that.
        auto body = std::make_unique<XLDataX>();
        body->PutInt(0xFDB2, 1);
        DataXCmd command("n75", 0, 0);
        command.set_datax(std::move(body));
        PokerInputPackage* package = PokerInputPackage::create();
        package->cmd.take_from(command);
        engine::NotificationCenter::getInstance()->postNotification("n75", package);
        package->release();
    }
    // A notification may arrive without an object, and the handler has to stand that.
    engine::NotificationCenter::getInstance()->postNotification("n75", nullptr);
    for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(o.layer->propCount(kind), 2);
    EXPECT_TRUE(h.logContains("n75 gives -4 of prop 1; ignored"));
}

// The message only opens the question. The store is created by the yes button, as a child of the
// play layer above the board, and the prompt is closed by the same press.
TEST_P(TowDialogs, N76OpensTheBuyJewelsPromptWhoseYesOpensTheStore) {
    Opened o = open(h, GetParam());
    engine::NotificationCenter::getInstance()->postNotification("n76", nullptr);
    h.step();
    PromptLayer* prompt = promptTagged(o.layer, TowPlayLayer::kBuyJewelTag);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getText()->getString(), "是否前往商城购买钻石?");
    EXPECT_NE(spriteShowing(h, "isContinue/jewel_logo.png"), nullptr);
    tapNode(h, panelButtons(prompt)[0]);
    EXPECT_FALSE(holderShown(prompt));
    Store* store = nullptr;
    for (engine::Node* child : o.layer->getChildren())
        if (auto* s = dynamic_cast<Store*>(child)) store = s;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getLocalZOrder(), TowPlayLayer::kStoreZ);
    EXPECT_EQ(store->getPosition(), Vec2(-25, -200));
}

TEST_P(TowDialogs, UpdateGameInfoShowsTheJewels) {
    // The amount is set before the screen opens, because the label is first filled then. The later
    // change has to come through the notification.
    UserData::getInstance()->gold = 7;
    Opened o = open(h, GetParam());
    EXPECT_EQ(labelText(o.layer->getJewelLabel()), "7");
    UserData::getInstance()->gold = 42;
    engine::NotificationCenter::getInstance()->postNotification("updateGameInfo", nullptr);
    EXPECT_EQ(labelText(o.layer->getJewelLabel()), "42");
    // The user data is a singleton, so the jewels are put back for the tests that follow.
    UserData::getInstance()->gold = 0;
}

// The pause panel has three buttons: 0 continues, 1 starts a new game and 2 is the close corner.
// The loop leaves out 1, because that one replaces the screen and has its own test.
TEST_P(TowDialogs, ThePauseCoversTheBoardAndEveryKeyOrButtonClosesIt) {
    Opened o = open(h, GetParam());
    o.setBoard(touchBoard(GetParam()));
    tapNamed(h, o.layer, TowPlayLayer::kPauseName);
    ASSERT_TRUE(o.layer->isPaused());
    PromptLayer* pause = promptTagged(o.layer, TowPlayLayer::kPauseTag);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getText()->getString(), "是否继续游戏?");
    EXPECT_EQ(pause->getText()->getSystemFontName(), merge::look::kMarkerFelt);
    EXPECT_FLOAT_EQ(pause->getText()->getSystemFontSize(), 35);
    const merge::TowGrid before = o.board();
    boardTouch(h, GetParam());
    EXPECT_EQ(o.board(), before);

    // Any key closes it; then the back key opens the quit prompt.
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_MENU);
    h.step();
    EXPECT_FALSE(o.layer->isPaused());
    EXPECT_EQ(o.layer->getChildByTag(TowPlayLayer::kPauseTag), nullptr);
    // The continue button, then the close corner.
    for (int button : {0, 2}) {
        o.layer->callFun();
        h.step();
        tapNode(h, panelButtons(promptTagged(o.layer, TowPlayLayer::kPauseTag))[button]);
        EXPECT_FALSE(o.layer->isPaused()) << button;
        EXPECT_EQ(o.layer->getChildByTag(TowPlayLayer::kPauseTag), nullptr);
        // The first back key must reach the quit prompt directly, which fails if a closed pause
        // still swallows a key. The second one closes the prompt again, so the next round starts
        // from the plain screen.
        backKey(h);
        EXPECT_TRUE(o.layer->isQuitPromptOpen()) << "the back key shows the quit prompt at once";
        backKey(h);
        EXPECT_FALSE(o.layer->isQuitPromptOpen());
    }
}

// The new game is a new layer, not a reset of the old one. Its pause state therefore has to start
// clean, and the key has to be stored before the old screen goes.
TEST_P(TowDialogs, ThePausesNewGameStartsANewScreenWithItsKeyFlushedAndNoPause) {
    Opened o = open(h, GetParam());
    o.layer->callFun();
    h.step();
    tapNode(h, panelButtons(promptTagged(o.layer, TowPlayLayer::kPauseTag))[1]);
    h.step();
    // Loading the settings again makes the check fail if the value was set in memory but never
    // written.
    h.reloadSettings();
    if (GetParam() == Game::Swipe) {
        EXPECT_EQ(getInt(h, keys::kTowIsContinu), 299);
    } else {
        EXPECT_EQ(getInt(h, keys::kTowComIsContinu), 305);
    }
    TowPlayLayer* fresh = GetParam() == Game::Swipe ? static_cast<TowPlayLayer*>(findLayer<TowGameLayer>(h))
                                                    : static_cast<TowPlayLayer*>(findLayer<CompoundLayer>(h));
    ASSERT_NE(fresh, nullptr);
    // The lookup goes by type, so it could also find the old layer; the comparison rules that out.
    ASSERT_NE(fresh, o.layer);
    EXPECT_FALSE(fresh->isPaused());
    backKey(h);
    EXPECT_TRUE(fresh->isQuitPromptOpen()) << "the first back key opens the quit prompt";
}

// The prompt must be usable more than once: after a cancel nothing is left at its z-order, and the
// next back key builds or shows it again.
TEST_P(TowDialogs, TheQuitPromptsCancelThenBackShowsItAgainAndYesGoesToTheHall) {
    Opened o = open(h, GetParam());
    backKey(h);
    PromptLayer* quit = quitPrompt(o.layer);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getText()->getString(), "确定退出本局游戏吗?");
    EXPECT_EQ(quit->getText()->getColor(), engine::Color3B(42, 123, 186));
    // The dark veil is the holder itself and not a separate child, so its colour and opacity are
    // read from there.
    auto* dim = dynamic_cast<engine::LayerColor*>(quit->getHolder());
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getColor(), engine::Color3B(60, 80, 60));
    EXPECT_EQ(dim->getOpacity(), 80);
    tapNode(h, panelButtons(quit)[1]);  // cancel
    EXPECT_FALSE(o.layer->isQuitPromptOpen());
    EXPECT_EQ(quitPrompt(o.layer), nullptr);
    backKey(h);
    ASSERT_TRUE(o.layer->isQuitPromptOpen());
    tapNode(h, panelButtons(quitPrompt(o.layer))[0]);  // yes
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

TEST_P(TowDialogs, TheGameOverPanelsButtonsGoBackOrStartAgain) {
    // Both buttons leave the screen, so each gets its own harness and its own game over.
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        Harness local;
        Opened o = open(local, GetParam());
        o.layer->gameOver();
        local.step();
        PromptLayer* panel = promptTagged(o.layer, TowPlayLayer::kGameOverTag);
        ASSERT_NE(panel, nullptr);
        tapNode(local, panelButtons(panel)[button]);
        local.step();
        local.reloadSettings();
        // The key is written whichever button is pressed, so going back to the hall must not leave
        // the finished game marked as one to continue.
        EXPECT_EQ(getInt(local, GetParam() == Game::Swipe ? keys::kTowIsContinu : keys::kTowComIsContinu),
                  GetParam() == Game::Swipe ? 299 : 305);
        if (button == 0) {
            EXPECT_NE(dynamic_cast<HallScene*>(local.runningScene()), nullptr);
        } else {
            TowPlayLayer* fresh = GetParam() == Game::Swipe
                                      ? static_cast<TowPlayLayer*>(findLayer<TowGameLayer>(local))
                                      : static_cast<TowPlayLayer*>(findLayer<CompoundLayer>(local));
            ASSERT_NE(fresh, nullptr);
            EXPECT_NE(fresh, o.layer);
            EXPECT_FALSE(fresh->isGameEnded());
        }
    }
}

// Observers and banner are tied to entering and leaving the scene, not to creating and destroying
// the layer.
TEST_P(TowDialogs, TheObserversAndTheBannerLiveWhileTheScreenIsOn) {
    Opened o = open(h, GetParam());
    auto* centre = engine::NotificationCenter::getInstance();
    for (const char* name : {"kEventVideoCallBack", "updateGameInfo", "n75", "n76"})
        EXPECT_TRUE(centre->hasObserver(o.layer, name)) << name;
    EXPECT_EQ(countLog(h, "function:showBannerStatic"), 1);
    // The extra reference keeps the layer alive after the scene is replaced. Without it the layer
    // could already be destroyed when the observers are asked for, and the test could not tell
    // leaving from destruction.
    engine::RefPtr<TowPlayLayer> keep(o.layer);
    h.director()->replaceScene(HallScene::createScene());
    // The steps give the director time to swap the scenes, as replaceScene only takes effect with
    // a later frame.
    h.step(2);
    for (const char* name : {"kEventVideoCallBack", "updateGameInfo", "n75", "n76"})
        EXPECT_FALSE(centre->hasObserver(o.layer, name)) << name;
    // Exactly one close must match the one show, so a banner is neither left standing in the hall
    // nor closed twice.
    EXPECT_EQ(countLog(h, "function:closeBannerStatic"), 1);
}

// The name function ends each test name with Swipe or Tap, so a failure tells which game it
// belongs to.
INSTANTIATE_TEST_SUITE_P(BothGames, TowDialogs, ::testing::Values(Game::Swipe, Game::Tap), gameName);

}  // namespace
