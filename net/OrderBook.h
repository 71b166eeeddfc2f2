#pragma once
// The orders this client asked for ("c75") that the server has not answered
// yet. An order reply ("s75") starts a payment only for one of them, once:
// the frames carry no credential, so a reply for anything else could come
// from anything on the path. The server answers in order, and a refusal
// carries no goods id, so a refusal answers the oldest open order. Orders
// asked on a connection are forgotten when it closes: their replies would
// have come on it. Rendering thread only.
#include <cstddef>
#include <deque>

class OrderBook {
public:
    // Open orders kept at most; asking more forgets the oldest.
    static constexpr std::size_t kMaxOpen = 16;

    static OrderBook* getInstance();

    void asked(int goodsId);
    // A successful reply for goodsId: true when such an order is open, which
    // it then answers (the oldest of them).
    bool answer(int goodsId);
    // A refusal: answers the oldest open order.
    void refused();
    void clear() { _open.clear(); }
    std::size_t openCount() const { return _open.size(); }

private:
    OrderBook() = default;
    std::deque<int> _open;  // goods ids, oldest first
};
