/*
 * Pins down the binary form of a keyed body and the rules of its puts, gets, clones and decoding.
 * The encode and decode helpers carry most tests: bodies are filled by puts, turned into bytes and
 * compared with hex text, or hand-written bytes are decoded and compared through ToString.
 * Ownership runs through the flag on the body puts: true hands the object over, false stores a
 * clone. Probe counts live objects to make that visible. The decoding tables separate input that
 * is refused as a whole from input that is accepted with a value left out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "net/codec/FixedBuffer.h"
#include "net/codec/XLDataX.h"
#include "tests/net/Bytes.h"

namespace {

using nettest::Bytes;
using nettest::hex;
using nettest::norm;
using nettest::toHex;

// Sizes the buffer from EncodedLength, so a body that needs more than it announced makes Encode
// throw, and one that needs less fails the length check.
Bytes encode(const IDataX& body) {
    Bytes out(static_cast<size_t>(body.EncodedLength()));
    // In and out: the capacity going in, the number of bytes written coming back.
    int length = static_cast<int>(out.size());
    body.Encode(out.data(), length);
    EXPECT_EQ(length, static_cast<int>(out.size())) << "EncodedLength matches what Encode writes";
    return out;
}

// Returns null when the bytes are refused. `consumed` then becomes -1; otherwise it is the number
// of bytes the body took, which can be less than the input when other bytes follow.
std::unique_ptr<XLDataX> decode(const Bytes& bytes, int* consumed = nullptr) {
    int length = static_cast<int>(bytes.size());
    auto body = XLDataX::DecodeFrom(bytes.data(), length);
    if (consumed) *consumed = body ? length : -1;
    return body;
}

// The caller owns the result and calls release() on it when a put is to take it over.
std::unique_ptr<XLDataX> bodyWithInt(std::uint16_t key, int value) {
    auto b = std::make_unique<XLDataX>();
    b->PutInt(key, value);
    return b;
}

// ---- encoding of every value type ------------------------------------------

enum class Back { Same, Absent, Refused };  // what decoding the encoding gives

struct EncodingCase {
    const char* name;
    // Runs on an empty body, so the expected bytes hold only what the case puts in.
    std::function<void(XLDataX&)> fill;
    // The layout is the magic 385A, a four-byte length of all items, then per item a two-byte key,
    // a type byte and the value. The "int" case has length 7: 2 for the key, 1 for the type and 4
    // for the value.
    const char* wire;
    Back back;
};

TEST(XLDataX, EncodesEveryValueType) {
    // Byte order is mixed: lengths, keys and integers are big-endian, but floats and wide
    // characters are little-endian, so 1.0f, which is 0x3F800000, is written as 0000803F.
    const EncodingCase table[] = {
        {"empty", [](XLDataX&) {}, "385A 00000000", Back::Same},
        {"short", [](XLDataX& b) { b.PutShort(0x0001, -2); }, "385A 00000005 0001 01 FFFE", Back::Same},
        {"int", [](XLDataX& b) { b.PutInt(0x0102, 0x01020304); }, "385A 00000007 0102 02 01020304", Back::Same},
        {"int64", [](XLDataX& b) { b.PutInt64(0xFED5, -2); }, "385A 0000000B FED5 03 FFFFFFFFFFFFFFFE", Back::Same},
        {"bytes", [](XLDataX& b) { b.PutBytes(0x0010, "ab\0", 3); }, "385A 0000000A 0010 04 00000003 616200",
         Back::Same},
        {"wide string",
         [](XLDataX& b) {
             // The count on the wire is in characters, each taking four bytes, so the item length
             // is 3 + 4 + 2 * 4 = 15, or 0x0F.
             const wchar_t text[] = {L'A', 0x4E2D};
             b.PutWString(0x0011, text, 2);
         },
         "385A 0000000F 0011 05 00000002 41000000 2D4E0000", Back::Same},
        {"nested body",
         [](XLDataX& b) {
             // inner lives on the stack, so it is passed with false and the body keeps a clone.
             XLDataX inner;
             inner.PutInt(0x0001, 7);
             b.PutDataX(0x0012, &inner, false);
         },
         "385A 00000010 0012 06 385A 00000007 0001 02 00000007", Back::Same},
        {"int array",
         [](XLDataX& b) {
             const std::int32_t v[] = {1, -1};
             b.PutIntArray(0x0013, v, 2);
         },
         "385A 0000000F 0013 07 00000002 00000001 FFFFFFFF", Back::Same},
        {"empty int array", [](XLDataX& b) { b.PutIntArray(0x0013, nullptr, 0); }, "385A 00000007 0013 07 00000000",
         Back::Absent},
        {"body array",
         [](XLDataX& b) {
             // An empty element still takes its six header bytes: 3 + 4 + 6 + 11 = 24, or 0x18.
             XLDataX empty, one;
             one.PutShort(0x0001, 5);
             IDataX* items[] = {&empty, &one};
             b.PutDataXArray(0x0014, items, 2, false);
         },
         "385A 00000018 0014 08 00000002 385A00000000 385A00000005 0001 01 0005", Back::Same},
        {"UTF-8 text", [](XLDataX& b) { b.PutUTF8String(0x0015, "\xE4\xB8\xAD", 3); },
         "385A 0000000A 0015 09 00000003 E4B8AD", Back::Same},
        {"float", [](XLDataX& b) { b.PutFloat(0xFF39, 1.0f); }, "385A 00000007 FF39 0A 0000803F", Back::Same},
        {"int64 array",
         [](XLDataX& b) {
             // The wire gets the key and type byte but neither count nor values: the length 0x0A
             // is 3 bytes for this item plus 7 for the int after it. A decoder therefore could not
             // restore the numbers.
             const std::int64_t v[] = {1, 2};
             b.PutInt64Array(0x0016, v, 2);
             b.PutInt(0x0017, 1);
         },
         // Its type byte has no decoder: a body holding one (with anything
         // after it) is refused.
         "385A 0000000A 0016 0B 0017 02 00000001", Back::Refused},
    };
    for (const EncodingCase& c : table) {
        XLDataX body;
        c.fill(body);
        const Bytes wire = encode(body);
        EXPECT_EQ(toHex(wire), norm(c.wire)) << c.name;
        int consumed = 0;
        auto back = decode(wire, &consumed);
        // Same demands that encoding the decoded body gives identical bytes. Absent means that
        // decoding succeeds but the value is dropped, so the round trip is not exact for an empty
        // int array.
        switch (c.back) {
            case Back::Same:
                ASSERT_TRUE(back) << c.name;
                EXPECT_EQ(consumed, static_cast<int>(wire.size())) << c.name;
                EXPECT_EQ(encode(*back), wire) << c.name;
                break;
            case Back::Absent:
                ASSERT_TRUE(back) << c.name;
                EXPECT_EQ(back->GetSize(), 0) << c.name;
                break;
            case Back::Refused: EXPECT_FALSE(back) << c.name; break;
        }
    }
}

TEST(XLDataX, EncodesInAscendingUnsignedKeyOrder) {
    XLDataX body;
    // A signed comparison would put 0x8000 and 0xFED5 ahead of 0x0001. The order of the puts
    // differs from the expected order, so insertion order would fail as well.
    for (std::uint16_t key : {0xFED5, 0x0001, 0x8000, 0x7FFF}) body.PutShort(key, 0);
    EXPECT_EQ(toHex(encode(body)), norm("385A 00000014 0001 01 0000 7FFF 01 0000 8000 01 0000 FED5 01 0000"));
}

TEST(XLDataX, EncodingPastTheCapacityRaises) {
    XLDataX body;
    body.PutInt(1, 2);
    // The full size is 6 header bytes plus 7 for the int item.
    Bytes out(12);  // one short of 13
    int length = 12;
    EXPECT_THROW(body.Encode(out.data(), length), SDException);
    length = 0;
    EXPECT_THROW(body.Encode(nullptr, length), SDException);
}

// ---- puts and gets ---------------------------------------------------------

TEST(XLDataX, TheFirstPutUnderAKeyWins) {
    // Stands on the stack and is also offered with the attach flag set. That is sound only because
    // a refused put does not take ownership; one that did would end up deleting a stack object.
    XLDataX other;
    const std::int32_t ints[] = {1};
    const std::int64_t longs[] = {1};
    const wchar_t wide[] = {L'x'};
    const std::vector<std::pair<const char*, std::function<bool(XLDataX&)>>> puts = {
        {"short", [](XLDataX& b) { return b.PutShort(5, 3); }},
        {"int", [](XLDataX& b) { return b.PutInt(5, 3); }},
        {"int64", [](XLDataX& b) { return b.PutInt64(5, 3); }},
        {"float", [](XLDataX& b) { return b.PutFloat(5, 3); }},
        {"bytes", [](XLDataX& b) { return b.PutBytes(5, "x", 1); }},
        {"utf8", [](XLDataX& b) { return b.PutUTF8String(5, "x", 1); }},
        {"wide", [&](XLDataX& b) { return b.PutWString(5, wide, 1); }},
        {"int array", [&](XLDataX& b) { return b.PutIntArray(5, ints, 1); }},
        {"int64 array", [&](XLDataX& b) { return b.PutInt64Array(5, longs, 1); }},
        {"body", [&](XLDataX& b) { return b.PutDataX(5, &other, false); }},
        {"attached body", [&](XLDataX& b) { return b.PutDataX(5, &other, true); }},  // refused: not taken
        {"body array", [&](XLDataX& b) {
             IDataX* items[] = {&other};
             return b.PutDataXArray(5, items, 1, true);
         }},
    };
    for (const auto& [name, put] : puts) {
        XLDataX body;
        // Every put gets a fresh body whose key 5 already holds an int, so each kind of value
        // meets the same conflict, its own kind included.
        ASSERT_TRUE(body.PutInt(5, 7));
        EXPECT_FALSE(put(body)) << name;
        // A refused put must change neither the number of keys nor the stored value, even when the
        // new value has another type.
        EXPECT_EQ(body.GetSize(), 1) << name;
        std::int32_t v = 0;
        EXPECT_TRUE(body.GetInt(5, v)) << name;
        EXPECT_EQ(v, 7) << name;
    }
    // An int put first keeps its value when a short follows under the same key.
    XLDataX body;
    EXPECT_TRUE(body.PutInt(0xFED5, 7));
    EXPECT_FALSE(body.PutShort(0xFED5, 3));
    std::int16_t s = 0;
    EXPECT_TRUE(body.GetShort(0xFED5, s));
    EXPECT_EQ(s, 7);
}

TEST(XLDataX, ShortsAndIntsShareOneSlotKind) {
    XLDataX body;
    body.PutShort(1, -2);
    body.PutInt(2, 0x12345678);
    // Bit 15 is the highest bit set in the low half: 0x18000 cut to 16 bits is 0x8000, which reads
    // as -32768.
    body.PutInt(3, 0x18000);
    body.PutInt64(4, 5);
    std::int32_t i = 0;
    std::int16_t s = 0;
    EXPECT_TRUE(body.GetInt(1, i));
    EXPECT_EQ(i, -2) << "a short is sign-extended";
    EXPECT_TRUE(body.GetShort(2, s));
    EXPECT_EQ(s, 0x5678) << "an int read as a short keeps its low 16 bits";
    EXPECT_TRUE(body.GetShort(3, s));
    EXPECT_EQ(s, -32768);
    // On failure GetInt leaves the output alone, so a caller may preset a default. GetFloat and
    // the size getters, tested below, set it to 0 instead.
    i = 11;
    EXPECT_FALSE(body.GetInt(4, i)) << "an int64 is not an int";
    EXPECT_EQ(i, 11) << "untouched";
    std::int64_t l = 0;
    EXPECT_FALSE(body.GetInt64(1, l));
}

TEST(XLDataX, GettersFollowTheirOutputRules) {
    XLDataX body;
    body.PutUTF8String(1, "hello", 5);
    body.PutBytes(2, "\x01\x02", 2);
    body.PutInt(3, 9);
    const std::int32_t ints[] = {4, 5, 6};
    body.PutIntArray(4, ints, 3);
    const std::int64_t longs[] = {-1};
    body.PutInt64Array(5, longs, 1);

    // Texts: size first, then the bytes into a buffer at least that large.
    int length = 0;
    // A null buffer asks for the size alone and counts as success when the key holds a text.
    EXPECT_TRUE(body.GetUTF8String(1, nullptr, length));
    EXPECT_EQ(length, 5);
    char small[4] = {'z', 'z', 'z', 'z'};
    // Four bytes of room for a text of five: the call fails without a partial copy, and length
    // keeps the capacity instead of reporting the size needed.
    length = 4;
    EXPECT_FALSE(body.GetUTF8String(1, small, length));
    EXPECT_EQ(std::string(small, 4), "zzzz") << "nothing copied";
    EXPECT_EQ(length, 4);
    // Zero-filled, so EXPECT_STREQ finds a terminator whether or not the getter writes one; length
    // does not count it.
    char big[8] = {};
    length = 8;
    EXPECT_TRUE(body.GetUTF8String(1, big, length));
    EXPECT_EQ(length, 5);
    EXPECT_STREQ(big, "hello");
    EXPECT_FALSE(body.GetBytes(1, nullptr, length)) << "a UTF-8 text is not a byte string";
    EXPECT_FALSE(body.GetUTF8String(2, nullptr, length));
    EXPECT_TRUE(body.GetBytes(2, big, length));
    EXPECT_EQ(length, 2);

    // Scalars of other kinds and counts are set to 0 before the lookup.
    float f = 3;
    // Key 3 holds an int, and no conversion to float takes place.
    EXPECT_FALSE(body.GetFloat(3, f));
    EXPECT_EQ(f, 0);
    int size = 9;
    // Key 4 holds an int array; the size getters tell array kinds apart just as the text getters
    // do.
    EXPECT_FALSE(body.GetDataXArraySize(4, size));
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(body.GetIntArraySize(4, size));
    EXPECT_EQ(size, 3);
    std::int32_t e = 9;
    EXPECT_TRUE(body.GetIntArrayElement(4, 2, e));
    EXPECT_EQ(e, 6);
    e = 9;
    // Index 3 is one past the last of three elements. The preset 9 shows that the output is reset
    // even though the call fails.
    EXPECT_FALSE(body.GetIntArrayElement(4, 3, e));
    EXPECT_EQ(e, 0);
    EXPECT_TRUE(body.GetInt64ArraySize(5, size));
    EXPECT_EQ(size, 1);
    std::int64_t l = 0;
    EXPECT_TRUE(body.GetInt64ArrayElement(5, 0, l));
    EXPECT_EQ(l, -1);
    std::unique_ptr<IDataX> out;
    // Asking for a body under a key that holds an int fails and leaves the pointer empty.
    EXPECT_FALSE(body.GetDataX(3, out));
    EXPECT_FALSE(out);
}

TEST(XLDataX, PutsRefuseBadArguments) {
    XLDataX body, element;
    // One byte over the limit of 65535; the int vector below is one element over the same limit.
    std::string big(65536, 'x');
    std::vector<std::int32_t> many(65536);
    // The null comes second, so the put has to check every element before it stores anything.
    IDataX* withNull[] = {&element, nullptr};
    const std::vector<std::pair<const char*, std::function<bool()>>> refused = {
        {"null bytes", [&] { return body.PutBytes(1, nullptr, 0); }},
        {"bytes too long", [&] { return body.PutBytes(1, big.data(), 65536); }},
        {"negative length", [&] { return body.PutUTF8String(1, "x", -1); }},
        {"text too long", [&] { return body.PutUTF8String(1, big.data(), 65536); }},
        {"null wide", [&] { return body.PutWString(1, nullptr, 0); }},
        {"null body", [&] { return body.PutDataX(1, nullptr, false); }},
        {"null values with a count", [&] { return body.PutIntArray(1, nullptr, 1); }},
        {"array too long", [&] { return body.PutIntArray(1, many.data(), 65536); }},
        {"negative count", [&] { return body.PutInt64Array(1, nullptr, -1); }},
        {"null element", [&] { return body.PutDataXArray(1, withNull, 2, false); }},
        {"element of an absent array", [&] { return body.PutDataXArrayElement(1, 0, &element, false); }},
    };
    // All of these use key 1, which stays absent throughout, so no refusal can come from the rule
    // that the first put wins.
    for (const auto& [name, put] : refused) EXPECT_FALSE(put()) << name;
    EXPECT_EQ(body.GetSize(), 0);

    EXPECT_TRUE(body.PutBytes(1, big.data(), 65535)) << "the limit itself is fine";
    // Null values are accepted for arrays when the count is 0, whereas PutBytes and PutWString
    // refuse null even for length 0.
    EXPECT_TRUE(body.PutIntArray(2, nullptr, 0)) << "an empty array";
    EXPECT_TRUE(body.PutDataXArray(3, nullptr, 0, false));
    EXPECT_FALSE(body.PutDataXArrayElement(2, 0, &element, false)) << "not a body array";
}

TEST(XLDataX, BodyArrayElementsAreReplacedOrAppended) {
    XLDataX body;
    // release() gives up the pointers because the put below attaches them; keeping the unique_ptrs
    // as owners would free the elements twice.
    IDataX* items[] = {bodyWithInt(1, 10).release(), bodyWithInt(1, 11).release()};
    ASSERT_TRUE(body.PutDataXArray(7, items, 2, true));
    // The values run from 10, 11 to 10, 21 here; the element that is replaced belongs to the
    // array, so no pointer to it may be kept.
    EXPECT_TRUE(body.PutDataXArrayElement(7, 1, bodyWithInt(1, 21).release(), true));   // replace
    EXPECT_TRUE(body.PutDataXArrayElement(7, 5, bodyWithInt(1, 22).release(), true));   // append
    // Any index outside the array appends at the end, a negative one included, so 5 leaves no gap
    // and the final order is 10, 21, 22, 23.
    EXPECT_TRUE(body.PutDataXArrayElement(7, -1, bodyWithInt(1, 23).release(), true));  // append
    EXPECT_EQ(body.ToString(),
              "{(K:7,T:DX_TYPE_DATAXARRAY,V:[{(K:1,T:DX_TYPE_INT,V:10),},{(K:1,T:DX_TYPE_INT,V:21),},"
              "{(K:1,T:DX_TYPE_INT,V:22),},{(K:1,T:DX_TYPE_INT,V:23),},])}");
}

// Counts live objects, so that a clone's independence can be seen.
struct Probe : XLDataX {
    // Shared by all tests that use Probe. Each of them has to bring it back to 0, or the counts in
    // the next one are off.
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    // Overridden so that a clone is itself a Probe and gets counted. It copies by encoding and
    // decoding, so it carries over only what survives the wire; an int64 array, for instance,
    // would not.
    std::unique_ptr<IDataX> Clone() const override {
        auto copy = std::make_unique<Probe>();
        int length = EncodedLength();
        Bytes wire(static_cast<size_t>(length));
        Encode(wire.data(), length);
        copy->Decode(wire.data(), length);
        return copy;
    }
};
int Probe::alive = 0;

TEST(XLDataX, CloneIsDeep) {
    Bytes before;
    std::unique_ptr<IDataX> copy;
    {
        // outer { 1: nested { 2: [ probe { 3: 33 } ] } }
        auto probe = std::make_unique<Probe>();
        probe->PutInt(3, 33);
        XLDataX nested;
        // The probe is attached, so nested frees it; nested itself stays on the stack and is
        // cloned into outer below.
        IDataX* items[] = {probe.release()};
        nested.PutDataXArray(2, items, 1, true);
        XLDataX outer;
        outer.PutDataX(1, &nested, false);  // a clone of nested, with a clone of the probe
        // One probe belongs to nested and one to the clone of nested inside outer.
        EXPECT_EQ(Probe::alive, 2);
        copy = outer.Clone();
        EXPECT_EQ(Probe::alive, 3) << "cloning reaches the body inside the array inside the body";
        // Taken while outer still exists. The comparison comes after the block has destroyed outer
        // and nested, so a copy that shared their data would be caught.
        before = encode(outer);
    }
    EXPECT_EQ(Probe::alive, 1) << "the clone owns its own copies";
    EXPECT_EQ(encode(*copy), before);
    copy.reset();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(XLDataX, ClearFreesEverything) {
    XLDataX body;
    body.PutDataX(1, new Probe, true);
    // With the body attached above, this makes three probes: one held directly and two through the
    // array.
    IDataX* items[] = {new Probe, new Probe};
    body.PutDataXArray(2, items, 2, true);
    EXPECT_EQ(Probe::alive, 3);
    body.Clear();
    // Checked while body is still in scope, so it is Clear that frees the objects and not the
    // destructor.
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(body.GetSize(), 0);
}

TEST(XLDataX, ToStringShowsNumbersBodiesAndArrays) {
    XLDataX body;
    // Printed as a signed 16-bit number, 0xFED5 - 65536 = -299, yet still listed last, because the
    // order of items follows the unsigned key.
    body.PutShort(0xFED5, -3);
    body.PutInt(0x0002, 7);
    body.PutInt64(0x0003, -9000000000LL);
    // Byte strings, wide strings, UTF-8 texts and int64 arrays do not appear in the text, so keys
    // 4, 5, 9 and 11 are missing from it. Tests that compare through ToString cannot see such
    // values.
    body.PutBytes(0x0004, "b", 1);
    const wchar_t w[] = {L'w'};
    body.PutWString(0x0005, w, 1);
    body.PutDataX(0x0006, bodyWithInt(1, 5).release(), true);
    const std::int32_t ints[] = {1, 2};
    body.PutIntArray(0x0007, ints, 2);
    XLDataX empty;
    auto one = bodyWithInt(1, 1);
    IDataX* items[] = {&empty, one.get()};
    body.PutDataXArray(0x0008, items, 2, false);
    body.PutUTF8String(0x0009, "t", 1);
    body.PutFloat(0x000A, 1.5f);
    const std::int64_t longs[] = {1};
    body.PutInt64Array(0x000B, longs, 1);
    // A body array is the one kind shown without a comma after its item, as in "])(K:10"; changing
    // that affects other expectations in these tests.
    EXPECT_EQ(body.ToString(),
              "{(K:2,T:DX_TYPE_INT,V:7),(K:3,T:DX_TYPE_INT64,V:-9000000000),"
              "(K:6,T:DX_TYPE_DATAX,V:{(K:1,T:DX_TYPE_INT,V:5),}),(K:7,T:DX_TYPE_INTARRAY,V:[1,2,]),"
              "(K:8,T:DX_TYPE_DATAXARRAY,V:[{},{(K:1,T:DX_TYPE_INT,V:1),},])(K:10,T:DX_TYPE_FLOAT,V:1.5),"
              "(K:-299,T:DX_TYPE_SHORT,V:-3),}");
    EXPECT_EQ(XLDataX().ToString(), "{}");
}

// ---- decoding --------------------------------------------------------------

// Encoding of a body holding `levels` bodies nested in one another under key 1,
// either directly (type 6) or as the single element of a body array (type 8).
Bytes nest(int levels, bool asArray) {
    // Starts from the empty innermost body and wraps it once per round, so the bytes grow from the
    // inside out.
    Bytes body = hex("385A00000000");
    for (int i = 0; i < levels; ++i) {
        Bytes item = hex(asArray ? "0001 08 00000001" : "0001 06");
        item.insert(item.end(), body.begin(), body.end());
        Bytes outer = hex("385A");
        const std::uint32_t n = static_cast<std::uint32_t>(item.size());
        // Writes the item length high byte first. One direct level gives 3 + 6 = 9 bytes of items;
        // one array level gives 7 + 6 = 13, as the count adds four.
        for (int s = 24; s >= 0; s -= 8) outer.push_back(static_cast<std::uint8_t>(n >> s));
        outer.insert(outer.end(), item.begin(), item.end());
        body = outer;
    }
    return body;
}

struct DecodeCase {
    const char* name;
    Bytes wire;
    // An empty string means that the body must decode but its text is not compared, which spares
    // writing out the deeply nested results.
    const char* text;  // ToString of the result, or null when refused
    // 0 stands for the whole input. It is not looked at for refused cases.
    int consumed;
};

TEST(XLDataX, DecodeChecksInOrder) {
    // Some near neighbours differ on purpose. A cut int refuses the body, but a cut float merely
    // ends the items. An int array count of -1 is read as no value, while -2 is refused. A count
    // of 0x3FFFFFFF at four bytes each exceeds a 32-bit int, so a bounds check multiplying in that
    // width could wrap and pass. A repeated key keeps its first value, but the second must still
    // be read past, nested body included, for the consumed length to come out as 27.
    const DecodeCase table[] = {
        // The header.
        {"five bytes", hex("385A000000"), nullptr, 0},
        {"wrong magic", hex("385B00000000"), nullptr, 0},
        {"length beyond the data", hex("385A00000001"), nullptr, 0},
        {"negative length", hex("385AFFFFFFFF 00010200000000"), nullptr, 0},
        // The items.
        {"value cut short", hex("385A00000005 0001 02 0000"), nullptr, 0},
        {"negative byte length", hex("385A00000007 0001 04 FFFFFFFF"), nullptr, 0},
        {"byte length beyond the rest", hex("385A00000009 0001 09 00000003 6162"), nullptr, 0},
        {"negative wide count", hex("385A00000007 0001 05 FFFFFFFF"), nullptr, 0},
        {"wide count beyond the rest", hex("385A00000009 0001 05 00000001 4100"), nullptr, 0},
        {"nested body with a wrong magic", hex("385A0000000D 0001 06 385B00000000 0002 0A 00"), nullptr, 0},
        {"nested body with a negative length", hex("385A0000000D 0001 06 385AFFFFFFFF 0002 0A 00"), nullptr, 0},
        {"nested body longer than the rest", hex("385A00000009 0001 06 385A00000001"), nullptr, 0},
        {"int array count that cannot fit", hex("385A00000007 0001 07 3FFFFFFF"), nullptr, 0},
        {"int array count beyond the rest", hex("385A0000000B 0001 07 3FFFFFFE 00000001"), nullptr, 0},
        {"negative int array count", hex("385A00000007 0001 07 FFFFFFFE"), nullptr, 0},
        {"body array count beyond the rest", hex("385A0000000D 0001 08 7FFFFFFF 385A00000000"), nullptr, 0},
        {"body array with a bad element", hex("385A00000013 0001 08 00000002 385A00000000 385A000000FF"), nullptr, 0},
        {"type 0", hex("385A00000005 0001 00 0000"), nullptr, 0},
        {"type 11 (int64 array)", hex("385A00000005 0001 0B 0000"), nullptr, 0},
        {"type 12", hex("385A00000005 0001 0C 0000"), nullptr, 0},
        {"nesting too deep", nest(XLDataX::kMaxDepth + 1, false), nullptr, 0},
        {"array nesting too deep", nest(XLDataX::kMaxDepth + 1, true), nullptr, 0},
        // Accepted forms.
        {"empty", hex("385A00000000"), "{}", 6},
        {"bytes after the body", hex("385A00000000 36363636"), "{}", 6},
        {"fewer than 5 bytes left", hex("385A00000004 00010200"), "{}", 10},
        {"a cut float ends the items", hex("385A00000005 0001 0A 0000"), "{}", 11},
        {"empty int array", hex("385A00000007 0001 07 00000000"), "{}", 13},
        {"int array count -1", hex("385A00000007 0001 07 FFFFFFFF"), "{}", 13},
        {"empty body array", hex("385A00000007 0001 08 00000000"), "{(K:1,T:DX_TYPE_DATAXARRAY,V:[])}", 13},
        {"negative body array count", hex("385A00000007 0001 08 FFFFFFFF"), "{}", 13},
        {"repeated key", hex("385A0000000E 0001 02 00000001 0001 02 00000002"), "{(K:1,T:DX_TYPE_INT,V:1),}", 20},
        {"repeated key with a nested body", hex("385A00000015 0001 02 00000001 0001 06 385A00000005 0002 01 0003"),
         "{(K:1,T:DX_TYPE_INT,V:1),}", 27},
        {"nesting at the limit", nest(XLDataX::kMaxDepth, false), "", 0},
        {"array nesting at the limit", nest(XLDataX::kMaxDepth, true), "", 0},
    };
    for (const DecodeCase& c : table) {
        int consumed = 0;
        auto body = decode(c.wire, &consumed);
        // A null text marks a refused case, so it is tested before the pointer is looked into.
        if (!c.text) {
            EXPECT_FALSE(body) << c.name;
            continue;
        }
        ASSERT_TRUE(body) << c.name;
        if (*c.text) {
            EXPECT_EQ(body->ToString(), c.text) << c.name;
        }
        // Bytes after the body are not an error: the empty body followed by 36363636 reports 6, so
        // a caller can tell where the body ended.
        EXPECT_EQ(consumed, c.consumed ? c.consumed : static_cast<int>(c.wire.size())) << c.name;
    }
}

TEST(XLDataX, DecodeIntoABodyKeepsItsKeysAndRefusesAtomically) {
    XLDataX body;
    // Key 1 is taken before decoding, so the first-put rule keeps 100 and drops the 1 from the
    // wire; key 2 is new and is added.
    body.PutInt(1, 100);
    Bytes wire = hex("385A0000000E 0001 02 00000001 0002 02 00000002");
    int length = static_cast<int>(wire.size());
    ASSERT_TRUE(body.Decode(wire.data(), length));
    EXPECT_EQ(length, 20);
    EXPECT_EQ(body.ToString(), "{(K:1,T:DX_TYPE_INT,V:100),(K:2,T:DX_TYPE_INT,V:2),}");

    // A refused body (a bad item after a good one) adds nothing.
    Bytes bad = hex("385A0000000C 0003 02 00000003 0004 00 0000");
    length = static_cast<int>(bad.size());
    EXPECT_FALSE(body.Decode(bad.data(), length));
    // A refusal leaves length as it was, so it cannot be used to skip past the bad body.
    EXPECT_EQ(length, static_cast<int>(bad.size()));
    EXPECT_EQ(body.GetSize(), 2);
    // Six is the size of the smallest valid body, so it is the null data and not the length that
    // causes the refusal.
    length = 6;
    EXPECT_FALSE(body.Decode(nullptr, length));
}

TEST(XLDataX, OversizedValuesAreSkippedNotStored) {
    // Values the puts would refuse (more than 65535 bytes or elements) are read
    // past, as a put of them would fail; the rest of the body still decodes.
    Bytes wire = hex("385A 00000000 0001 09 00010000");
    wire.resize(wire.size() + 65536, 'x');
    const Bytes tail = hex("0002 02 00000005");
    wire.insert(wire.end(), tail.begin(), tail.end());
    // The length field leaves out its own six header bytes: 7 + 65536 + 7 = 65550.
    const std::uint32_t rest = static_cast<std::uint32_t>(wire.size() - 6);
    // Writes the length over bytes 2 to 5, high byte first, just after the magic.
    for (int i = 0; i < 4; ++i) wire[2 + i] = static_cast<std::uint8_t>(rest >> (24 - 8 * i));
    auto decoded = decode(wire);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->ToString(), "{(K:2,T:DX_TYPE_INT,V:5),}");
    int length = 0;
    // The oversized text is absent, not cut to the limit, while the int behind it was found at the
    // right place.
    EXPECT_FALSE(decoded->GetUTF8String(1, nullptr, length));
}

}  // namespace
