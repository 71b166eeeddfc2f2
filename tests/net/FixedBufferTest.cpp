/*
 * Pins the byte layout of FixedBuffer and its behaviour at the edges of its memory. The first two
 * tests write through one view and read the same bytes back through another, so each side is
 * checked against a fixed hex string as well as against the other. The remaining tests cover
 * limits: an operation that does not fit throws SDException with an exact message, skip() answers
 * false, and in both cases the position stays put. Views take plain memory and a length, so one
 * Bytes block can serve many views.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "net/codec/FixedBuffer.h"
#include "tests/net/Bytes.h"

namespace {

using nettest::Bytes;
using nettest::toHex;

TEST(FixedBuffer, WritesNumbersAndStringsInNetworkOrder) {
    // The 0xAA fill makes a byte that the writer left untouched show up as aa in the hex dump.
    Bytes mem(64, 0xAA);
    FixedBuffer out(mem.data(), static_cast<int>(mem.size()));
    out.put_byte(0x81);
    out.put_short(-2);
    out.put_int(0x01020304);
    // The negative number is stored in two's complement: 08 becomes f8, and 07 is inverted to f8
    // as well, which gives the ending f8f8.
    out.put_int64(-0x0102030405060708LL);
    // A string is written as a four-byte length followed by its bytes, with no terminator: "hi"
    // gives 00000002 6869.
    out.put_string("hi");
    out.put_string(nullptr, 5);               // a null text is empty
    out.put_string(std::string("a\0b", 3));  // an embedded zero is kept
    out.put_string("xyz", 2);
    EXPECT_EQ(toHex(mem.data(), static_cast<size_t>(out.position())),
              nettest::norm("81 fffe 01020304 fefdfcfbfaf9f8f8 00000002 6869 00000000 00000003 610062 00000002 7879"));

    // The reader's length is the writer's end position, so a remaining() of 0 at the end shows
    // that every written byte was read.
    FixedBuffer in(mem.data(), out.position());
    EXPECT_EQ(in.get_byte(), 0x81);
    EXPECT_EQ(in.get_short(), -2);
    EXPECT_EQ(in.get_int(), 0x01020304);
    EXPECT_EQ(in.get_int64(), -0x0102030405060708LL);
    EXPECT_EQ(in.get_string(), "hi");
    EXPECT_EQ(in.get_string(), "");
    EXPECT_EQ(in.get_string(), std::string("a\0b", 3));
    char two[2];
    // Steps over the four-byte length of the last string, so that get_bytes() starts at its text.
    ASSERT_TRUE(in.skip(4));
    in.get_bytes(two, 2);
    EXPECT_EQ(std::string(two, 2), "xy");
    EXPECT_EQ(in.remaining(), 0);
}

TEST(FixedBuffer, WithoutTheNetworkFlagNumbersAreLittleEndian) {
    // Exactly 2 + 4 + 8 bytes, so the three numbers fill the block.
    Bytes mem(14);
    FixedBuffer out(mem.data(), 14, false);
    out.put_short(0x0102);
    out.put_int(0x01020304);
    out.put_int64(0x0102030405060708LL);
    EXPECT_EQ(toHex(mem), nettest::norm("0201 04030201 0807060504030201"));
    FixedBuffer in(mem.data(), 14, false);
    EXPECT_EQ(in.get_short(), 0x0102);
    EXPECT_EQ(in.get_int(), 0x01020304);
}

// Every bounded operation that does not fit: the message it raises, and the
// position stays where it was.
struct Refusal {
    const char* name;
    // The length given to the view, which may be less than the 16 bytes behind it.
    int capacity;
    int start;  // position before the operation
    std::function<void(FixedBuffer&)> op;
    const char* message;
};

TEST(FixedBuffer, RefusesOperationsThatLeaveTheBuffer) {
    Bytes mem(16);
    for (size_t i = 0; i < mem.size(); ++i) mem[i] = 0;
    mem[0] = 0xFF;  // a negative string length when read from 0
    mem[4] = 0x00, mem[5] = 0x00, mem[6] = 0x00, mem[7] = 0x09;  // a length of 9 at 4
    // Two rows depend on a length prefix. "hello" needs 4 + 5 = 9 bytes, so it is refused with 8
    // left, before its prefix is written. "get_string long" reads the 9 stored at 4, after which
    // 12 - 8 = 4 bytes remain, and that is the number in its message.
    const Refusal table[] = {
        {"put_byte", 4, 4, [](FixedBuffer& b) { b.put_byte(1); }, "remain buffer length(0) not enough in put_byte()"},
        {"put_short", 4, 3, [](FixedBuffer& b) { b.put_short(1); }, "remain buffer length(1) not enough in put_short()"},
        {"put_int", 4, 1, [](FixedBuffer& b) { b.put_int(1); }, "remain buffer length(3) not enough in put_int()"},
        {"put_int64", 12, 5, [](FixedBuffer& b) { b.put_int64(1); }, "remain buffer length(7) not enough in put_int64()"},
        {"put_string", 8, 0, [](FixedBuffer& b) { b.put_string("hello"); }, "remain buffer length(8) not enough in put_string()"},
        {"get_byte", 4, 4, [](FixedBuffer& b) { b.get_byte(); }, "FixedBuffer: get byte err"},
        {"get_short", 4, 3, [](FixedBuffer& b) { b.get_short(); }, "FixedBuffer: get short err"},
        {"get_int", 4, 1, [](FixedBuffer& b) { b.get_int(); }, "FixedBuffer: get int err"},
        {"get_int64", 12, 5, [](FixedBuffer& b) { b.get_int64(); }, "FixedBuffer: get int64 err"},
        {"get_string negative", 16, 0, [](FixedBuffer& b) { b.get_string(); },
         "get_string() error: string prefix length < 0!!"},
        {"get_string long", 12, 4, [](FixedBuffer& b) { b.get_string(); },
         "remain buffer length(4) less than expected length(9) in get_string()"},
        {"get_bytes long", 16, 10, [](FixedBuffer& b) { char d[8]; b.get_bytes(d, 7); },
         "remain buffer length(6) less than expected length(7) in get_bytes()"},
        {"get_bytes negative", 16, 0, [](FixedBuffer& b) { b.get_bytes(nullptr, -1); },
         "remain buffer length(16) less than expected length(-1) in get_bytes()"},
    };
    for (const Refusal& r : table) {
        FixedBuffer b(mem.data(), r.capacity);
        ASSERT_TRUE(b.skip(r.start));
        try {
            r.op(b);
            ADD_FAILURE() << r.name << " did not raise";
        } catch (const SDException& e) {
            EXPECT_STREQ(e.what(), r.message) << r.name;
        }
        // For "get_string long" this means going back to 4, although the prefix had to be read to
        // find out that the text does not fit.
        EXPECT_EQ(b.position(), r.start) << r.name;
    }
}

TEST(FixedBuffer, AReadOnlyViewHasNoRoomToWrite) {
    const std::uint8_t mem[4] = {0, 0, 0, 7};
    FixedBuffer in(mem, 4);
    EXPECT_THROW(in.put_byte(1), SDException);
    EXPECT_EQ(in.writeCursor(), nullptr);
    // The refused write has not moved the position, so the number is read from the first byte.
    EXPECT_EQ(in.get_int(), 7);
}

TEST(FixedBuffer, SkipStaysWithinTheBuffer) {
    Bytes mem(8);
    struct Case {
        int start, n;
        bool ok;
        int end;
    };
    // Both ends are legal positions: 5 + 3 = 8 is accepted, and so is 5 - 5 = 0. A skip that would
    // pass either end, such as 5 - 6, is refused whole and not shortened to the edge.
    const Case cases[] = {
        {0, -1, false, 0}, {0, 0, true, 0}, {0, 8, true, 8}, {0, 9, false, 0},
        {5, -5, true, 0},  {5, -6, false, 5}, {5, 3, true, 8}, {8, 1, false, 8},
    };
    for (const Case& c : cases) {
        FixedBuffer b(mem.data(), 8);
        b.skip(c.start);
        EXPECT_EQ(b.skip(c.n), c.ok) << c.start << "+" << c.n;
        EXPECT_EQ(b.position(), c.end) << c.start << "+" << c.n;
    }
}

}  // namespace
