/*
 * Turns an event's object into a typed answer or nothing; the second overload builds on the first
 * and only adds the log line.
 */
#include "net/ItemAnswer.h"

#include "engine/base/Log.h"
#include "net/PokerInputPackage.h"

std::optional<ItemAnswer> readItemAnswer(engine::Ref* object) {
    PokerInputPackage* package = PokerInputPackage::from(object, "n75");
    if (!package) return std::nullopt;
    const IDataX* body = package->cmd.get_datax();
    ItemAnswer answer;
    // Both keys are required, because a default of 0 would read as a real count or item.
    if (!body || !body->GetInt(kItemAnswerCountKey, answer.count) || !body->GetInt(kItemAnswerItemKey, answer.item))
        return std::nullopt;
    return answer;
}

std::optional<ItemAnswer> readItemAnswer(engine::Ref* object, const char* reader) {
    std::optional<ItemAnswer> answer = readItemAnswer(object);
    if (!answer && PokerInputPackage::from(object, "n75"))
        engine::log("%s: n75 without a count or an item; ignored", reader);
    return answer;
}
