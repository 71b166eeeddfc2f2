// From the hall's button to the end of a song and back to the song list, the
// continue paid through the real game-server program: the hall opens the
// list, a drag chooses song 8, the big button and the begin tile start it, a
// player that reads the tiles from the tree taps and holds them, lets one
// black tile go by, pays the continue (c82 item 1, answered "n75"), plays to
// the end, and the list then shows the merged stars, score and 100 %.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "engine/scene/Menu.h"
#include "engine/ui/Text.h"
#include "games/songs/DtwBlock.h"
#include "games/songs/DtwGame.h"
#include "games/songs/DtwGameOver.h"
#include "hall/HallScene.h"
#include "net/CGameNetBean.h"
#include "net/UserData.h"
#include "net/codec/IDataX.h"
#include "tests/net/support/NetFixture.h"
#include "tests/songs/DtwScreenSupport.h"
#include "tests/support/GameServerProcess.h"

namespace {

using namespace songs_test;
using engine::Vec2;

// Plays the run from the tree: every black tile is tapped (holds are held
// until their top comes down) once it reaches the lower part of the screen.
class Player {
public:
    explicit Player(engine::testing::Harness& h) : _h(h) {}

    // One frame's taps. With `skip` the tiles are left to go by.
    void play(DtwLayerGame* game, bool skip) {
        if (_holding) {
            const engine::Rect box = worldBox(_holding);
            if (box.getMaxY() < 300 || !game->play().hold().active) {
                _h.touchUp(_holdAt.x, _holdAt.y, 1);
                _holding = nullptr;
            }
        }
        if (skip || !game->getTouchListener()->isEnabled()) return;
        const auto& tiles = game->play().tiles();
        const auto& nodes = DtwBlock::getBlocksArray();
        for (std::size_t i = 0; i < tiles.size() && i < 49; ++i) {
            if (tiles[i].colour != songs::TileColour::Black) continue;
            DtwBlock* node = nodes.at(i);
            const engine::Rect box = worldBox(node);
            if (box.getMinY() > 330 || box.getMaxY() < 20) continue;
            if (box.size.height > 250) {
                if (_holding) continue;
                _holdAt = Vec2(box.getMidX(), std::max(box.getMinY() + 10, 10.0f));
                _h.touchDown(_holdAt.x, _holdAt.y, 1);
                _holding = node;
                ++holds;
            } else {
                const Vec2 p(box.getMidX(), std::max(box.getMidY(), box.getMaxY() - 60));
                _h.tap(p.x, p.y, 0);
                ++taps;
            }
        }
    }

    int taps = 0, holds = 0;

private:
    static engine::Rect worldBox(engine::Node* node) {
        const Vec2 o = node->convertToWorldSpace(Vec2(0, 0));
        return engine::Rect(o, node->getContentSize());
    }

    engine::testing::Harness& _h;
    DtwBlock* _holding = nullptr;
    Vec2 _holdAt;
};

class SongEndToEnd : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        registerSongGame();
        testsupport::GameServerOptions options;
        options.program = GAME_SERVER_PATH;
        options.args = {"--port", "0", "--db", _server.file("songs.db")};
        ASSERT_TRUE(_server.start(options)) << _server.error();
        UserData::getInstance()->userId = 19001;
        UserData::getInstance()->gold = 20;
        ASSERT_TRUE(bean()->setAddress("127.0.0.1", _server.gamePort()));
        ASSERT_EQ(bean()->connect(), 1);
        ASSERT_TRUE(nettest::waitFor([&] { return bean()->isConnected(); }, [&] { bean()->drive(); }));
    }
    void TearDown() override {
        DtwBlock::clearBlocksArray();
        NetFixture::TearDown();
        _server.stop();
    }
    void drag(float dy) {
        h().touchDown(60, 300);
        h().step();
        h().touchMove(60, 300 + dy);
        h().step();
        h().touchUp(60, 300 + dy);
        h().step();
    }
    // Frames until the condition holds, the client's socket read as it comes.
    bool stepUntil(const std::function<bool()>& condition, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            waitClientReadable();
            h().step();
        }
        return true;
    }
    std::string panelText(DtwSelectQU* list, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(list->panelWidget(name));
        return t ? t->getString() : "?";
    }

    testsupport::GameServerProcess _server{"songs-e2e-server"};
};

TEST_F(SongEndToEnd, TheHallsButtonASongPlayedWithAPaidContinueAndTheResultsInTheList) {
    h().run(HallScene::createScene());
    h().step();
    ASSERT_TRUE(tapWidget(h(), h().runningScene(), "Button_5"));
    h().step();
    DtwSelectQU* list = songList(h());
    ASSERT_NE(list, nullptr);
    for (float dy : {450.0f, 450.0f, 150.0f}) drag(dy);
    ASSERT_EQ(panelText(list, "songNum"), "8");
    ASSERT_TRUE(tapWidget(h(), list->getPanel(), "bigImageButton"));
    h().step();
    DtwLayerGame* game = playLayer(h());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getSongNumber(), 8);
    tapNode(h(), game->getBeginMenu()->getChildren().front());
    ASSERT_TRUE(game->isScheduled("update"));

    Player player(h());
    bool missed = false, continued = false;
    engine::RefPtr<nettest::EventLog> answers = nettest::EventLog::create({"n75", "n76"});
    for (int frame = 0; frame < 60 * 200 && !game->runEnd().ended(); ++frame) {
        // One black tile goes by at a fifth of the song; its offer is paid.
        const bool skip = !missed && game->play().progress() > 20;
        if (engine::Node* offer = game->getChildByTag(DtwLayerGame::kOfferTag)) {
            ASSERT_FALSE(continued) << "a second failure";
            missed = true;
            ASSERT_TRUE(tapWidget(h(), offer, "continueGame"));
            h().clearLog();
            ASSERT_TRUE(stepUntil([&] { return game->play().countdown().running(); }, 10)) << "no n75";
            continued = true;
            ASSERT_TRUE(stepUntil([&] { return game->isScheduled("update"); }, 10));
            continue;
        }
        player.play(game, skip);
        h().step();
    }
    ASSERT_TRUE(missed);
    ASSERT_TRUE(continued);
    EXPECT_TRUE(h().logContains("continueGame:3"));
    // The server granted item 1: one "n75" for it, no refusal.
    ASSERT_EQ(answers->events(), std::vector<std::string>{"n75"});
    int item = 0;
    ASSERT_TRUE(answers->entries()[0].body);
    EXPECT_TRUE(answers->entries()[0].body->GetInt(0xFDB2, item));
    EXPECT_EQ(item, 1);

    ASSERT_TRUE(game->runEnd().ended());
    EXPECT_EQ(game->runEnd().continues(), 1);
    EXPECT_GT(game->play().progress(), 100);
    const int score = game->play().score();
    EXPECT_GT(score, 100);
    EXPECT_GT(player.holds, 10);
    EXPECT_EQ(songs::startNums, 3);
    DtwGameOver* result = nullptr;
    for (engine::Node* n : game->getChildren())
        if (auto* r = dynamic_cast<DtwGameOver*>(n)) result = r;
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->isSuccess());
    h().advance(2.5f);
    ASSERT_TRUE(tapWidget(h(), result->getLayout(), "backHall"));
    h().step();

    list = songList(h());
    ASSERT_NE(list, nullptr);
    for (float dy : {450.0f, 450.0f, 150.0f}) drag(dy);
    EXPECT_EQ(panelText(list, "songName"), "8.铃儿响叮当");
    EXPECT_EQ(panelText(list, "max_nums"), std::to_string(score));
    EXPECT_EQ(panelText(list, "complateNums"), "100");
    for (const char* star : {"light_start1", "light_start2", "light_start3"})
        EXPECT_TRUE(list->panelWidget(star)->isVisible()) << star;
}

}  // namespace
