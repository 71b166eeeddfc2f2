#include "net/ItemAnswer.h"

#include "net/PokerInputPackage.h"

std::optional<ItemAnswer> readItemAnswer(engine::Ref* object) {
    PokerInputPackage* package = PokerInputPackage::from(object, "n75");
    if (!package) return std::nullopt;
    const IDataX* body = package->cmd.get_datax();
    ItemAnswer answer;
    if (!body || !body->GetInt(kItemAnswerCountKey, answer.count) || !body->GetInt(kItemAnswerItemKey, answer.item))
        return std::nullopt;
    return answer;
}
