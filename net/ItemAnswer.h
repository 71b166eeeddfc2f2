#pragma once
// The server's answer to an item purchase (c82): the event "n75" carries the
// item id and the item's new count. Every game that buys props reads it the
// same way:
//     if (auto answer = readItemAnswer(object)) setCount(answer->item, answer->count);
#include <cstdint>
#include <optional>

namespace engine {
class Ref;
}

struct ItemAnswer {
    std::int32_t item = 0;
    std::int32_t count = 0;
};

// Keys of the answer's body.
constexpr std::uint16_t kItemAnswerCountKey = 0xFD49;
constexpr std::uint16_t kItemAnswerItemKey = 0xFDB2;

// The answer in an event's object: nothing when the object is not a package
// of the command "n75" or its body lacks either key.
std::optional<ItemAnswer> readItemAnswer(engine::Ref* object);
// The same; an "n75" whose body lacks a key is also logged, as
// "<reader>: n75 without a count or an item; ignored".
std::optional<ItemAnswer> readItemAnswer(engine::Ref* object, const char* reader);
