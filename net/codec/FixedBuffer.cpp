/*
 * Reads and writes protocol fields at a moving position inside memory that the caller owns and
 * must keep alive. Both constructors turn a null pointer or a negative capacity into a capacity of
 * 0, so the room checks also cover that case. The put and get functions here check before they
 * move any bytes and throw SDException on failure, whereas skip reports it by returning false.
 */
#include "net/codec/FixedBuffer.h"

#include <cstdio>

namespace {

std::string format(const char* pattern, int a, int b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

FixedBuffer::FixedBuffer(std::uint8_t* data, int capacity, bool networkOrder)
    : base_(data),
      capacity_(data && capacity > 0 ? capacity : 0),
      networkOrder_(networkOrder),
      writable_(true) {}

FixedBuffer::FixedBuffer(const std::uint8_t* data, int capacity, bool networkOrder)
    : base_(const_cast<std::uint8_t*>(data)),  // never written: writable_ is false
      capacity_(data && capacity > 0 ? capacity : 0),
      networkOrder_(networkOrder),
      writable_(false) {}

void FixedBuffer::failPut(const char* what) const {
    char text[128];
    std::snprintf(text, sizeof text, "remain buffer length(%d) not enough in %s", writeRoom(), what);
    throw SDException(text);
}

void FixedBuffer::failGet(const char* message) { throw SDException(message); }

// A null text is written as an empty string, and a negative length means the text is
// null-terminated and gets measured.
void FixedBuffer::put_string(const char* text, int length) {
    if (!text) length = 0;
    else if (length < 0) length = static_cast<int>(std::strlen(text));
    // Prefix and text are checked together, so a failure writes neither; "c75" needs 7 bytes. The
    // sum is 64-bit because 4 plus a length near INT_MAX would overflow an int.
    if (static_cast<std::int64_t>(writeRoom()) < 4 + static_cast<std::int64_t>(length)) failPut("put_string()");
    put_int(length);
    if (length > 0) std::memcpy(base_ + position_, text, static_cast<size_t>(length));
    position_ += length;
}

void FixedBuffer::put_bytes(const void* data, int length) {
    if (length < 0 || writeRoom() < length || (!data && length > 0)) failPut("put_bytes()");
    if (length > 0) std::memcpy(base_ + position_, data, static_cast<size_t>(length));
    position_ += length;
}

bool FixedBuffer::skip(int n) {
    // Widened so that a large n cannot overflow. A negative n moves back, and landing exactly on
    // the capacity is allowed.
    std::int64_t target = static_cast<std::int64_t>(position_) + n;
    if (target < 0 || target > capacity_) return false;
    position_ = static_cast<int>(target);
    return true;
}

std::string FixedBuffer::get_string() {
    int start = position_;
    std::int32_t length = get_int();
    // The prefix has been consumed by now, so both failures put the position back to where it
    // started and the caller sees an unmoved buffer.
    if (length < 0) {
        position_ = start;
        throw SDException("get_string() error: string prefix length < 0!!");
    }
    if (length > remaining()) {
        // Taken before the rewind, so the message reports the bytes left after the prefix.
        int left = remaining();
        position_ = start;
        throw SDException(format("remain buffer length(%d) less than expected length(%d) in get_string()", left, length));
    }
    std::string text(reinterpret_cast<const char*>(base_ + position_), static_cast<size_t>(length));
    position_ += length;
    return text;
}

void FixedBuffer::get_bytes(void* dst, int n) {
    // A negative count or a null target with bytes to copy fails with this same message, and the
    // position stays where it was.
    if (n < 0 || n > remaining() || (!dst && n > 0)) {
        throw SDException(format("remain buffer length(%d) less than expected length(%d) in get_bytes()", remaining(), n));
    }
    if (n > 0) std::memcpy(dst, base_ + position_, static_cast<size_t>(n));
    position_ += n;
}
