/*
 * Keeps unanswered goods ids in a queue that replies shorten.
 */
#include "net/OrderBook.h"

#include <algorithm>

OrderBook* OrderBook::getInstance() {
    static OrderBook book;
    return &book;
}

void OrderBook::asked(int goodsId) {
    if (_open.size() >= kMaxOpen) _open.pop_front();
    _open.push_back(goodsId);
}

bool OrderBook::answer(int goodsId) {
    // The oldest match goes: with 5, 7, 5 open, an answer for 5 leaves 7, 5.
    auto it = std::find(_open.begin(), _open.end(), goodsId);
    if (it == _open.end()) return false;
    _open.erase(it);
    return true;
}

void OrderBook::refused() {
    if (!_open.empty()) _open.pop_front();
}
