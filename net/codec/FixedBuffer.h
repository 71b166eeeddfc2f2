#pragma once
// A cursor over a caller's byte array with a fixed capacity. Every write and
// read is bounded: one that would leave the array raises SDException and
// leaves the position where it was. With the network-order flag (the way the
// protocol always uses it) numbers are big-endian, otherwise little-endian.
// A string is a 4-byte length followed by its bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "net/codec/SDException.h"

class FixedBuffer {
public:
    FixedBuffer(std::uint8_t* data, int capacity, bool networkOrder = true);
    // A read-only view: every put finds no room.
    FixedBuffer(const std::uint8_t* data, int capacity, bool networkOrder = true);

    int position() const { return position_; }
    int capacity() const { return capacity_; }
    int remaining() const { return capacity_ - position_; }
    const std::uint8_t* cursor() const { return base_ + position_; }
    // Writable position for a writer that fills bytes itself and then skips.
    std::uint8_t* writeCursor() { return writable_ ? base_ + position_ : nullptr; }

    void put_byte(std::uint8_t value) { putNumber(value, 1, "put_byte()"); }
    void put_short(std::int16_t value) { putNumber(static_cast<std::uint16_t>(value), 2, "put_short()"); }
    void put_int(std::int32_t value) { putNumber(static_cast<std::uint32_t>(value), 4, "put_int()"); }
    void put_int64(std::int64_t value) { putNumber(static_cast<std::uint64_t>(value), 8, "put_int64()"); }
    // length -1 means up to the terminator; a null text is empty.
    void put_string(const char* text, int length = -1);
    void put_string(const std::string& text) { put_string(text.data(), static_cast<int>(text.size())); }
    // Raw bytes, no length prefix.
    void put_bytes(const void* data, int length);

    // Moves the position by n when the result stays within 0..capacity.
    bool skip(int n);

    std::uint8_t get_byte() { return static_cast<std::uint8_t>(getNumber(1, "FixedBuffer: get byte err")); }
    std::int16_t get_short() { return static_cast<std::int16_t>(getNumber(2, "FixedBuffer: get short err")); }
    std::int32_t get_int() { return static_cast<std::int32_t>(getNumber(4, "FixedBuffer: get int err")); }
    std::int64_t get_int64() { return static_cast<std::int64_t>(getNumber(8, "FixedBuffer: get int64 err")); }
    std::string get_string();
    void get_bytes(void* dst, int n);

private:
    [[noreturn]] void failPut(const char* what) const;
    [[noreturn]] static void failGet(const char* message);

    int writeRoom() const { return writable_ ? remaining() : 0; }

    void putNumber(std::uint64_t value, int width, const char* what) {
        if (writeRoom() < width) failPut(what);
        std::uint8_t* p = base_ + position_;
        for (int i = 0; i < width; ++i) {
            int shift = networkOrder_ ? 8 * (width - 1 - i) : 8 * i;
            p[i] = static_cast<std::uint8_t>(value >> shift);
        }
        position_ += width;
    }

    std::uint64_t getNumber(int width, const char* message) {
        if (remaining() < width) failGet(message);
        const std::uint8_t* p = base_ + position_;
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            int shift = networkOrder_ ? 8 * (width - 1 - i) : 8 * i;
            value |= static_cast<std::uint64_t>(p[i]) << shift;
        }
        position_ += width;
        return value;
    }

    std::uint8_t* base_;
    int capacity_;
    int position_ = 0;
    bool networkOrder_;
    bool writable_;
};
