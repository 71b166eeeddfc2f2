#pragma once
// Server answers posted to the observers as the connection posts a frame it
// has read: the event, with a package of the command and its body as the
// object. An item answer ("n75") carries the item's new count and its id.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/NotificationCenter.h"
#include "net/ItemAnswer.h"
#include "net/PokerInputPackage.h"
#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"

namespace testsupport {

// A package of the command `command` whose body holds `ints`, put in that
// order, as the connection makes one of a frame it read.
inline engine::RefPtr<PokerInputPackage> packageOf(const char* command,
                                                   const std::vector<std::pair<std::uint16_t, int>>& ints) {
    auto body = std::make_unique<XLDataX>();
    for (const auto& kv : ints) body->PutInt(kv.first, kv.second);
    DataXCmd cmd(command, 0, 0);
    cmd.set_datax(std::move(body));
    engine::RefPtr<PokerInputPackage> package(PokerInputPackage::create());
    package->release();  // created with one reference, which the holder now keeps
    package->cmd.take_from(cmd);
    return package;
}

// Posts `event` with a package of `command` whose body holds `ints`.
inline void postPackage(const char* event, const char* command,
                        const std::vector<std::pair<std::uint16_t, int>>& ints) {
    engine::NotificationCenter::getInstance()->postNotification(event, packageOf(command, ints).get());
}

// The body of an item answer: the new count, then the item.
inline std::unique_ptr<XLDataX> itemAnswerBody(int item, int count) {
    auto body = std::make_unique<XLDataX>();
    body->PutInt(kItemAnswerCountKey, count);
    body->PutInt(kItemAnswerItemKey, item);
    return body;
}

// Posts `name` (the event and its command: "n75", or "n76" for the refusal)
// with an item answer's body.
inline void postItemAnswer(const char* name, int item, int count = 1) {
    postPackage(name, name, {{kItemAnswerCountKey, count}, {kItemAnswerItemKey, item}});
}

}  // namespace testsupport
