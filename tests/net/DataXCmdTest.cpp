/*
 * Checks how DataXCmd turns a command into a frame and back: a 19-byte big-endian header, then
 * user id, name and typed body, enciphered when the cipher flag is 1. Sending tests go through
 * encodeFrame and compare the bytes with hex text or with a key and plain text worked out here.
 * Receiving tests build frames by hand in frameOf, so that single fields can be wrong, and call
 * decode_header before decode_parameters. The last tests cover large bodies and use the allocation
 * counter to show which paths take no heap memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/codec/DataXCmd.h"
#include "net/codec/FixedBuffer.h"
#include "net/codec/GameVersion.h"
#include "net/codec/Md5.h"
#include "net/codec/Tea.h"
#include "net/codec/XLDataX.h"
#include "tests/net/AllocationCount.h"
#include "tests/net/Bytes.h"

namespace {

using nettest::Bytes;
using nettest::hex;
using nettest::norm;
using nettest::toHex;

// Reads four bytes as a big-endian number; the caller must make sure that at + 3 is inside b.
std::uint32_t be32(const Bytes& b, size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

Bytes encodeFrame(DataXCmd& cmd) {
    // body_length gives the size on the wire, padding included, and encode accepts only a buffer
    // of exactly header plus that size.
    const int wire = cmd.body_length();
    EXPECT_GT(wire, 0);
    Bytes frame(static_cast<size_t>(DataXCmd::kHeaderLength + wire));
    EXPECT_TRUE(cmd.encode(frame.data(), static_cast<int>(frame.size())));
    return frame;
}

std::unique_ptr<XLDataX> useItemBody() {
    auto body = std::make_unique<XLDataX>();
    // The keys are put in with the higher one first, while the expected frame below lists FDB2
    // before FED5: the encoding orders entries by key, not by insertion.
    body->PutInt(0xFED5, 1);
    body->PutInt(0xFDB2, 3);
    return body;
}

// The key worked out here from the header bytes themselves: MD5 over magic,
// version, game version, cipher flag and plain length, each little-endian.
Bytes keyFromHeader(const Bytes& frame) {
    std::uint8_t fields[15];
    // Offsets of the five fields in the header. The wire length at offset 11 is left out, which
    // lets frameOf derive the key before that length is known.
    const int at[] = {0, 4, 6, 10, 15};
    const int width[] = {4, 2, 4, 1, 4};
    int n = 0;
    for (int f = 0; f < 5; ++f) {
        // Copies each field from its last byte to its first, turning big-endian into
        // little-endian: version 00 0A enters the hash as 0A 00. The widths add up to the 15 bytes
        // of fields.
        for (int i = width[f] - 1; i >= 0; --i) fields[n++] = frame[static_cast<size_t>(at[f] + i)];
    }
    Bytes key(16);
    net::md5(fields, sizeof fields, key.data());
    return key;
}

Bytes decipherBody(const Bytes& frame) {
    const Bytes key = keyFromHeader(frame);
    // Deciphers in place and keeps the padding, so callers can check the fill bytes as well. The
    // body must be whole 8-byte blocks.
    Bytes plain(frame.begin() + DataXCmd::kHeaderLength, frame.end());
    EXPECT_TRUE(net::Tea(key.data()).decipher(plain.data(), plain.size(), plain.data(), plain.size()));
    return plain;
}

TEST(DataXCmd, ARequestFrameCarriesItsHeaderAndEncipheredBody) {
    DataXCmd cmd("c82", 1, 20);
    cmd.set_user_id(0x0102030405060708LL);
    cmd.set_datax(useItemBody());
    const Bytes frame = encodeFrame(cmd);

    // 8 user id + 4 + 3 name + 6 + 2 * 7 body = 35 plain bytes, 40 on the wire.
    EXPECT_EQ(toHex(Bytes(frame.begin(), frame.begin() + 19)),
              norm("3C672E94 000A 00000014 01 00000028 00000023"));
    EXPECT_EQ(frame.size(), 19u + 40u);
    EXPECT_EQ(cmd.get_wire_length(), 40u);
    EXPECT_EQ(cmd.get_plain_length(), 35u);

    std::uint8_t key[16];
    cmd.get_cipher_key(key);
    EXPECT_EQ(toHex(key, 16), toHex(keyFromHeader(frame)));
    // The plain text ends in five 0x36 bytes, the fill from 35 up to 40. The body's own length
    // field, 0E, counts just the two 7-byte entries.
    EXPECT_EQ(toHex(decipherBody(frame)),
              norm("0102030405060708 00000003 633832"
                   "385A0000000E FDB2 02 00000003 FED5 02 00000001"
                   "3636363636"));
}

TEST(DataXCmd, PlainFramesCarryTheBodyAsIs) {
    DataXCmd cmd("c77", 0, 7);
    cmd.set_datax(std::make_unique<XLDataX>());
    const Bytes frame = encodeFrame(cmd);
    // Without a cipher nothing is padded, so both lengths are 0x15 = 21: 8 for the user id, 4 + 3
    // for the name and 6 for a body that is empty but still written.
    EXPECT_EQ(toHex(frame), norm("3C672E94 000A 00000007 00 00000015 00000015"
                                 "0000000000000000 00000003 633737 385A00000000"));
}

TEST(DataXCmd, EncipheredLengthsRoundUpToWholeBlocks) {
    struct Case {
        const char* name;  // with no body the plain length is 12 + the name's length
        std::uint32_t plain, wire;
    };
    // A length that is already a multiple of 8 gets no extra block: 16 stays 16 and 24 stays 24,
    // while 17 grows to 24 with seven fill bytes.
    const Case cases[] = {{"abcd", 16, 16}, {"abcde", 17, 24}, {"abcdefghi", 21, 24}, {"abcdefghijkl", 24, 24}};
    for (const Case& c : cases) {
        DataXCmd cmd(c.name, 1, 20);
        const Bytes frame = encodeFrame(cmd);
        EXPECT_EQ(be32(frame, 11), c.wire) << c.name;
        EXPECT_EQ(be32(frame, 15), c.plain) << c.name;
        const Bytes plain = decipherBody(frame);
        ASSERT_EQ(plain.size(), c.wire);
        EXPECT_EQ(Bytes(plain.begin() + c.plain, plain.end()), Bytes(c.wire - c.plain, 0x36)) << c.name;
    }
}

TEST(DataXCmd, TheKeyChangesWithEveryHeaderField) {
    auto frameWith = [](std::uint32_t gameVersion) {
        DataXCmd cmd("c82", 1, gameVersion);
        cmd.set_user_id(42);
        cmd.set_datax(useItemBody());
        return encodeFrame(cmd);
    };
    const Bytes a = frameWith(20), b = frameWith(21);
    ASSERT_EQ(a.size(), b.size());
    // Equal plain text on both sides means that the differing blocks below come from the key
    // alone, which changes with the game version.
    EXPECT_EQ(decipherBody(a), decipherBody(b)) << "same contents";
    for (size_t block = 19; block < a.size(); block += 8) {
        EXPECT_NE(Bytes(a.begin() + block, a.begin() + block + 8), Bytes(b.begin() + block, b.begin() + block + 8))
            << "cipher block at " << block;
    }
}

TEST(DataXCmd, RequestsTakeTheGameVersionFromTheInstalledSource) {
    EXPECT_EQ(DataXCmd("c77", 1).get_game_version(), 0u);
    net::setGameVersionSource([]() -> std::uint32_t { return 31; });
    EXPECT_EQ(DataXCmd("c77", 1).get_game_version(), 31u);
    // The source is shared by the whole process. Clearing it restores the state that the first
    // expectation of this test relies on.
    net::setGameVersionSource(nullptr);
    EXPECT_EQ(DataXCmd("c77", 1).get_game_version(), 0u);
}

TEST(DataXCmd, AFrameDecodesBackToItsCommand) {
    for (std::uint8_t cipher : {0, 1}) {
        DataXCmd sent("s75", cipher, 20);
        sent.set_user_id(-5);
        auto body = useItemBody();
        body->PutUTF8String(0xFF39, "{\"a\":1}", 7);
        // The text is taken now because the body is moved into the command on the next line.
        const std::string text = body->ToString();
        sent.set_datax(std::move(body));
        const Bytes frame = encodeFrame(sent);

        DataXCmd got;
        // The header has to be decoded first: it tells the command whether the bytes after it are
        // enciphered.
        ASSERT_TRUE(got.decode_header(frame.data(), static_cast<int>(frame.size())));
        EXPECT_EQ(got.get_version(), 10);
        EXPECT_EQ(got.get_game_version(), 20u);
        EXPECT_EQ(got.get_cipher(), cipher);
        ASSERT_TRUE(got.decode_parameters(frame.data() + 19, static_cast<int>(frame.size()) - 19));
        EXPECT_EQ(got.get_cmd_name(), "s75");
        EXPECT_EQ(got.get_user_id(), -5);
        ASSERT_TRUE(got.get_datax());
        EXPECT_EQ(got.get_datax()->ToString(), text);
        // Eight zeroed bytes for a seven-character string, so the comparison finds a terminator
        // even if the getter writes none.
        char json[8] = {};
        int length = 7;
        EXPECT_TRUE(got.get_datax()->GetUTF8String(0xFF39, json, length));
        EXPECT_STREQ(json, "{\"a\":1}");
        EXPECT_EQ(got.get_wire_length(), sent.get_wire_length());

        DataXCmd moved;
        // take_from hands the body over rather than sharing it, so the source is left without one.
        moved.take_from(got);
        EXPECT_EQ(moved.get_cmd_name(), "s75");
        EXPECT_EQ(moved.get_datax()->ToString(), text);
        EXPECT_FALSE(got.get_datax());
    }
}

// A frame of the given header fields around a plain body holding user id 1
// and the name "n74", then `tail` (the typed body bytes, if any).
Bytes frameOf(std::uint16_t version, std::uint8_t cipher, const Bytes& tail = hex("385A00000000"),
              std::uint32_t magic = DataXCmd::kMagic) {
    // 15 bytes before the tail; with the default 6-byte empty body the plain length is 21.
    Bytes plain = hex("0000000000000001 00000003 6E3734");
    plain.insert(plain.end(), tail.begin(), tail.end());
    const std::uint32_t plainLength = static_cast<std::uint32_t>(plain.size());
    Bytes frame(19);
    FixedBuffer h(frame.data(), 19);
    h.put_int(static_cast<std::int32_t>(magic));
    h.put_short(static_cast<std::int16_t>(version));
    h.put_int(20);
    h.put_byte(cipher);
    // The wire length is known only after padding, so zero holds its place until the second pass
    // over the header.
    h.put_int(0);  // wire length, below
    h.put_int(static_cast<std::int32_t>(plainLength));
    // Other flag values leave the body plain, so a frame with an invalid flag can still be built
    // for the header checks.
    if (cipher == 1) {
        const Bytes key = keyFromHeader(frame);
        Bytes wire(net::Tea::paddedSize(plain.size()));
        size_t n = 0;
        net::Tea(key.data()).encipher(plain.data(), plain.size(), wire.data(), wire.size(), n);
        plain = wire;
    }
    FixedBuffer w(frame.data(), 19);
    // Skips magic, version, game version and cipher flag, 4 + 2 + 4 + 1 bytes, to reach the wire
    // length. A 21-byte plain body gives 21 here without the cipher and 24 with it.
    w.skip(11);
    w.put_int(static_cast<std::int32_t>(plain.size()));
    frame.insert(frame.end(), plain.begin(), plain.end());
    return frame;
}

// The first n bytes of b; n must not exceed its size.
Bytes prefix(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }

TEST(DataXCmd, ReceivedHeadersAreChecked) {
    struct Case {
        const char* name;
        Bytes frame;
        bool header, body;  // decode_header, then decode_parameters
    };
    const Case cases[] = {
        {"version 10 plain", frameOf(10, 0), true, true},
        {"version 10 enciphered", frameOf(10, 1), true, true},
        {"version 11", frameOf(11, 1), true, true},
        {"version 9", frameOf(9, 1), false, false},
        {"version 12", frameOf(12, 0), false, false},
        {"cipher flag 2", frameOf(10, 2), false, false},
        {"cipher flag 0x7F", frameOf(10, 0x7F), false, false},
        // A flag that is negative as a signed byte passes the header check
        // but no cipher exists for it.
        {"cipher flag 0x80", frameOf(10, 0x80), true, false},
        {"wrong magic", frameOf(10, 0, hex("385A00000000"), 0x3C672E95), false, false},
        {"eighteen bytes", prefix(frameOf(10, 0), 18), false, false},
    };
    for (const Case& c : cases) {
        DataXCmd cmd;
        const bool header = cmd.decode_header(c.frame.data(), static_cast<int>(c.frame.size()));
        EXPECT_EQ(header, c.header) << c.name;
        // The body is decoded only after an accepted header, so a case with a refused header must
        // expect false for both.
        const bool body = header && cmd.decode_parameters(c.frame.data() + 19, static_cast<int>(c.frame.size()) - 19);
        EXPECT_EQ(body, c.body) << c.name;
        if (body) {
            EXPECT_EQ(cmd.get_cmd_name(), "n74") << c.name;
        }
    }
    DataXCmd cmd;
    EXPECT_FALSE(cmd.decode_header(nullptr, 19));
    EXPECT_FALSE(cmd.decode_parameters(nullptr, 0));
}

TEST(DataXCmd, ReceivedBodiesThatAreMissingOrBrokenArriveEmpty) {
    struct Case {
        const char* name;
        Bytes tail;  // after the name
        bool ok;
        const char* text;
    };
    // The broken body announces 0xFF bytes but only two follow; the command still decodes and
    // carries an empty body. In the last case key FD49 prints as -695 because keys are shown as
    // signed 16-bit numbers.
    const Case cases[] = {
        {"no body", Bytes(), true, "{}"},
        {"broken body", hex("385A000000FF 0001"), true, "{}"},
        {"a body", hex("385A00000007 FD49 02 00000009"), true, "{(K:-695,T:DX_TYPE_INT,V:9),}"},
    };
    for (std::uint8_t cipher : {0, 1}) {
        for (const Case& c : cases) {
            const Bytes frame = frameOf(10, cipher, c.tail);
            DataXCmd cmd;
            ASSERT_TRUE(cmd.decode_header(frame.data(), static_cast<int>(frame.size())));
            ASSERT_EQ(cmd.decode_parameters(frame.data() + 19, static_cast<int>(frame.size()) - 19), c.ok) << c.name;
            ASSERT_TRUE(cmd.get_datax()) << c.name;
            EXPECT_EQ(cmd.get_datax()->ToString(), c.text) << c.name;
        }
    }
}

TEST(DataXCmd, ReceivedBodyBytesThatCannotBeReadFail) {
    const Bytes good = frameOf(10, 1);
    struct Case {
        const char* name;
        Bytes frame;
    };
    Bytes cut = good;
    cut.resize(cut.size() - 4);  // 20 enciphered bytes: not whole blocks
    const Case cases[] = {
        {"enciphered length not a multiple of 8", cut},
        {"name longer than the body", frameOf(10, 0, Bytes())},  // patched below
        {"no room for the user id", prefix(frameOf(10, 0), 19 + 7)},
    };
    for (const Case& c : cases) {
        Bytes frame = c.frame;
        // Byte 11 of the body is the low byte of the name length, after 8 bytes of user id.
        // Raising it from 3 to 4 asks for 16 bytes where 15 exist.
        if (std::string(c.name) == "name longer than the body") frame[19 + 11] = 4;
        DataXCmd cmd;
        // The header is accepted even for the shortened frames, whose wire length no longer
        // matches the bytes present; the failure comes from decode_parameters.
        ASSERT_TRUE(cmd.decode_header(frame.data(), static_cast<int>(frame.size()))) << c.name;
        EXPECT_FALSE(cmd.decode_parameters(frame.data() + 19, static_cast<int>(frame.size()) - 19)) << c.name;
    }
}

TEST(DataXCmd, EncodeRefusesWhatItCannotWrite) {
    DataXCmd cmd("c82", 1, 20);
    cmd.set_datax(useItemBody());
    const int size = 19 + cmd.body_length();
    // One spare byte, so the size + 1 call stays within the buffer and is refused for its length
    // alone.
    Bytes frame(static_cast<size_t>(size) + 1);
    EXPECT_FALSE(cmd.encode(nullptr, size));
    EXPECT_FALSE(cmd.encode(frame.data(), size + 1)) << "the length must be exact";
    EXPECT_FALSE(cmd.encode(frame.data(), size - 1));
    EXPECT_TRUE(cmd.encode(frame.data(), size));

    DataXCmd odd("c82", 2, 20);
    EXPECT_EQ(odd.body_length(), 0) << "no cipher flag 2";
    EXPECT_FALSE(odd.encode(frame.data(), size));
}

TEST(DataXCmd, LargeFramesUseTheHeap) {
    for (int cipher : {0, 1}) {
        DataXCmd sent("big", static_cast<std::uint8_t>(cipher), 20);
        auto body = std::make_unique<XLDataX>();
        const std::string blob(40000, 'q');
        body->PutBytes(1, blob.data(), 40000);
        body->PutBytes(2, blob.data(), 40000);
        sent.set_datax(std::move(body));
        const Bytes frame = encodeFrame(sent);
        EXPECT_GT(frame.size(), 80000u);
        DataXCmd got;
        ASSERT_TRUE(got.decode_header(frame.data(), static_cast<int>(frame.size())));
        ASSERT_TRUE(got.decode_parameters(frame.data() + 19, static_cast<int>(frame.size()) - 19));
        int length = 0;
        // With a null buffer the call still succeeds and reports the stored length.
        EXPECT_TRUE(got.get_datax()->GetBytes(2, nullptr, length));
        EXPECT_EQ(length, 40000);
    }
}

TEST(DataXCmd, FramesUpToTheInlineSizeTakeNoHeapMemory) {
    // A body that brings the frame to exactly 16384 wire bytes.
    auto body = std::make_unique<XLDataX>();
    // Taken off are user id and name length (12), the name (3), the body's tag and length (6), and
    // the entry's key and type (3) and length (4). That leaves 16356 bytes, and the plain text
    // fills its last block without padding.
    const std::string blob(16384 - 12 - 3 - 6 - 3 - 4, 'q');
    body->PutBytes(1, blob.data(), static_cast<int>(blob.size()));
    IDataX* raw = body.get();

    // Command and frame are created before the counter is read, so their own storage stays out of
    // the difference.
    auto cmd = std::make_unique<DataXCmd>("c74", 1, 20);
    Bytes frame(19 + 16384);
    const std::size_t before = nettest::allocationCount();
    cmd->set_datax(std::move(body));
    ASSERT_EQ(cmd->body_length(), 16384);
    ASSERT_TRUE(cmd->encode(frame.data(), static_cast<int>(frame.size())));
    // Takes ownership back under the concrete type. The pointer check below shows that it is the
    // same object, not a copy.
    body = std::unique_ptr<XLDataX>(static_cast<XLDataX*>(cmd->detach_datax().release()));
    EXPECT_EQ(nettest::allocationCount() - before, 0u) << "encoding and enciphering";
    EXPECT_EQ(body.get(), raw);

    // Receiving: the command adds nothing to what the body's own decoding takes.
    const Bytes plain = decipherBody(frame);
    // The typed body starts after 8 + 4 + 3 bytes of user id and name. Decoding it alone gives the
    // number of allocations that the whole command is then held to.
    const Bytes typed(plain.begin() + 15, plain.end());
    std::size_t start = nettest::allocationCount();
    int length = static_cast<int>(typed.size());
    ASSERT_TRUE(XLDataX::DecodeFrom(typed.data(), length));
    const std::size_t bodyOnly = nettest::allocationCount() - start;

    // Created before the second reading, so that only the two decode calls are measured.
    auto got = std::make_unique<DataXCmd>();
    start = nettest::allocationCount();
    ASSERT_TRUE(got->decode_header(frame.data(), static_cast<int>(frame.size())));
    ASSERT_TRUE(got->decode_parameters(frame.data() + 19, 16384));
    EXPECT_EQ(nettest::allocationCount() - start, bodyOnly) << "deciphering and reading the frame";
}

}  // namespace
