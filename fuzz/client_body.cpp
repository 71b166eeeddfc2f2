// Fuzzes the client's handler of one server body (FUZZ_COMMAND, given at
// compile time): the input is the typed body of that reply or push, raised
// as its event with the handlers of a running client listening:
//   s744  the store catalogue            s745  the configuration text
//   s75   the order reply (its decoder, the open order, the payment call)
//   n74   the jewel balance              n75, n76  a prop bought or refused,
//                                        on the classic stars screen
// Whatever a handler adds to the screen is taken away after each input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "fuzz/FuzzClient.h"
#include "games/stars/StarGameLayer.h"
#include "net/OrderBook.h"
#include "net/ShopGoods.h"
#include "net/UserData.h"

#ifndef FUZZ_COMMAND
#error "FUZZ_COMMAND names the server command"
#endif

namespace {

bool is(const char* name) { return std::strcmp(FUZZ_COMMAND, name) == 0; }

std::vector<engine::Node*> childrenOf(engine::Node* node) {
    std::vector<engine::Node*> out;
    if (node)
        for (engine::Node* child : node->getChildren()) out.push_back(child);
    return out;
}

// Removes every child that was not there before.
void removeNewChildren(engine::Node* node, const std::vector<engine::Node*>& before) {
    if (!node) return;
    const std::set<engine::Node*> kept(before.begin(), before.end());
    for (engine::Node* child : childrenOf(node))
        if (!kept.count(child)) node->removeChild(child);
}

engine::Node* screen() {
    static engine::Node* game = [] {
        engine::testing::Harness& h = fuzz::client();
        if (!is("n75") && !is("n76")) return static_cast<engine::Node*>(nullptr);
        engine::Scene* scene = StarGameLayer::createScene();
        if (!scene) std::abort();
        h.run(scene);
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<StarGameLayer*>(child)) return child;
        std::abort();
    }();
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::Harness& h = fuzz::client();
    engine::Node* game = screen();
    if (is("s75")) {
        // A catalogue and an open order for each of its goods, as a tap in
        // the store makes them.
        gShopGoods.assign(3, ShopGoodsInfo{});
        for (int i = 0; i < 3; ++i) {
            gShopGoods[i].goodsId = i + 1;
            gShopGoods[i].price = 6.0f * static_cast<float>(i + 1);
            gShopGoods[i].name = "goods";
        }
        OrderBook::getInstance()->clear();
        for (int id = 1; id <= 3; ++id) OrderBook::getInstance()->asked(id);
    }
    const std::vector<engine::Node*> before = childrenOf(game);
    const std::vector<engine::Node*> overBefore = childrenOf(h.director()->getNotificationNode());

    fuzz::raiseServerEvent(FUZZ_COMMAND, data, size);
    if (game) h.step(1);

    if (is("s744") && gShopGoods.size() > size) std::abort();  // no more records than the body held
    removeNewChildren(game, before);
    removeNewChildren(h.director()->getNotificationNode(), overBefore);
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
