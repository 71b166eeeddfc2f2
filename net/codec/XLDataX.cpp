/*
 * Stores a message body as items sorted by key and converts it to and from its byte form. Puts
 * that add a key go through insert, which keeps the order and refuses repeated keys; getters look
 * the key up, check its type byte and then read the matching variant alternative. The length
 * calculation and the encoder walk the same items and have to agree on the size of each type.
 * Decoding fills a separate body recursively and merges it only after success. Buffer errors leave
 * Encode as SDException, while DecodeFrom turns them into a null result.
 */
#include "net/codec/XLDataX.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sstream>
#include <type_traits>

#include "net/codec/FixedBuffer.h"

// The encoder and decoder cast each wchar_t to and from 32 bits, so a platform with 2-byte wide
// characters, such as Windows, stops here at build time.
static_assert(sizeof(wchar_t) == 4, "wide strings travel as 32-bit characters");

namespace {

// The length arguments of puts are taken as unsigned: negative ones are too large.
bool countFits(int count) { return static_cast<unsigned>(count) <= static_cast<unsigned>(XLDataX::kMaxCount); }

// The buffers here run in network order, so put_int would write big-endian. Floats and wide
// characters travel little-endian and go out as raw bytes instead: 0x11223344 becomes 44 33 22 11.
void putLe32(FixedBuffer& out, std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    out.put_bytes(b, 4);
}

// Counterpart of putLe32. With fewer than 4 bytes left, get_bytes raises SDException.
std::uint32_t getLe32(FixedBuffer& in) {
    std::uint8_t b[4];
    in.get_bytes(b, 4);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Copies the representation, because reading a float through an integer pointer would break the
// aliasing rules. On IEEE 754 platforms 1.0f gives 0x3F800000.
std::uint32_t floatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float bitsFloat(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Writes one nested body at the buffer's position and moves past it.
void encodeNested(const IDataX& body, FixedBuffer& out) {
    // room goes in as the free capacity and comes back as the number of bytes written, which is
    // the distance to skip. The nested body writes through a buffer object of its own, so this
    // position does not move by itself.
    int room = out.remaining();
    body.Encode(out.writeCursor(), room);
    out.skip(room);
}

}  // namespace

XLDataX::XLDataX() = default;
XLDataX::~XLDataX() = default;

// ---- items -----------------------------------------------------------------

const XLDataX::Item* XLDataX::find(std::uint16_t key) const {
    // Binary search, which relies on items_ being sorted by key without duplicates. The returned
    // pointer is good only until items are next added or cleared.
    auto it = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const Item& item, std::uint16_t k) { return item.key < k; });
    return it != items_.end() && it->key == key ? &*it : nullptr;
}

// Reuses the const search; casting the const away is allowed because this overload runs only on a
// non-const body.
XLDataX::Item* XLDataX::find(std::uint16_t key) {
    return const_cast<Item*>(static_cast<const XLDataX*>(this)->find(key));
}

// A key present with another type counts as missing. The check also protects the std::get calls of
// the getters, which would throw if the variant held a different alternative.
const XLDataX::Item* XLDataX::findTyped(std::uint16_t key, std::uint8_t type) const {
    const Item* item = find(key);
    return item && item->type == type ? item : nullptr;
}

// The type byte must match the alternative held in value, because readers choose their std::get by
// it. value is moved from only on success. With keys 1, 3 and 7 present, 9 is appended, 5 goes in
// before 7, and 3 is refused.
bool XLDataX::insert(std::uint16_t key, std::uint8_t type, Value&& value) {
    // Bodies are mostly filled and decoded in ascending key order: append.
    if (items_.empty() || items_.back().key < key) {
        items_.push_back(Item{key, type, std::move(value)});
        return true;
    }
    auto it = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const Item& item, std::uint16_t k) { return item.key < k; });
    if (it != items_.end() && it->key == key) return false;
    items_.insert(it, Item{key, type, std::move(value)});
    return true;
}

void XLDataX::Clear() { items_.clear(); }

int XLDataX::GetSize() const { return static_cast<int>(items_.size()); }

std::unique_ptr<IDataX> XLDataX::Clone() const {
    auto copy = std::make_unique<XLDataX>();
    copy->items_.reserve(items_.size());
    for (const Item& item : items_) {
        // Owned bodies cannot be copied as pointers, so they are cloned, which repeats this for
        // their own nested bodies. The other alternatives are copied as values.
        Value value = std::visit(
            [](const auto& v) -> Value {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Body>) {
                    return v->Clone();
                } else if constexpr (std::is_same_v<T, Bodies>) {
                    Bodies clones;
                    clones.reserve(v.size());
                    for (const Body& b : v) clones.push_back(b->Clone());
                    return clones;
                } else {
                    return v;
                }
            },
            item.value);
        // The source is already sorted and free of duplicates, so appending keeps both rules
        // without going through insert.
        copy->items_.push_back(Item{item.key, item.type, std::move(value)});
    }
    return copy;
}

// ---- puts ------------------------------------------------------------------

bool XLDataX::PutShort(std::uint16_t key, std::int16_t value) {
    // The value is widened to the 32-bit slot that ints use too; the type byte is what makes the
    // encoder write 2 bytes rather than 4.
    return insert(key, DX_TYPE_SHORT, Value(std::in_place_type<std::int32_t>, value));
}

bool XLDataX::PutInt(std::uint16_t key, std::int32_t value) {
    return insert(key, DX_TYPE_INT, Value(std::in_place_type<std::int32_t>, value));
}

bool XLDataX::PutInt64(std::uint16_t key, std::int64_t value) {
    return insert(key, DX_TYPE_INT64, Value(std::in_place_type<std::int64_t>, value));
}

bool XLDataX::PutFloat(std::uint16_t key, float value) {
    return insert(key, DX_TYPE_FLOAT, Value(std::in_place_type<float>, value));
}

bool XLDataX::PutBytes(std::uint16_t key, const char* data, int length) {
    // insert would refuse a repeated key by itself; asking first saves the copy. Null data is
    // refused even with length 0. The length is explicit, so zero bytes inside the data are kept.
    if (!data || !countFits(length) || has(key)) return false;
    return insert(key, DX_TYPE_BYTES, std::string(data, static_cast<size_t>(length)));
}

bool XLDataX::PutUTF8String(std::uint16_t key, const char* data, int length) {
    if (!data || !countFits(length) || has(key)) return false;
    return insert(key, DX_TYPE_UTF8STRING, std::string(data, static_cast<size_t>(length)));
}

// count is in characters, not bytes, and excludes any terminator.
bool XLDataX::PutWString(std::uint16_t key, const wchar_t* chars, int count) {
    if (!chars || !countFits(count) || has(key)) return false;
    return insert(key, DX_TYPE_WSTRING, std::wstring(chars, static_cast<size_t>(count)));
}

// The key is checked before ownership is taken. If insert were the first to refuse, the temporary
// owner would already hold the caller's body and delete it. So after false the caller still owns
// the body, with attach or without.
bool XLDataX::PutDataX(std::uint16_t key, IDataX* body, bool attach) {
    if (!body || has(key)) return false;
    return insert(key, DX_TYPE_DATAX, attach ? Body(body) : body->Clone());
}

bool XLDataX::PutIntArray(std::uint16_t key, const std::int32_t* values, int count) {
    // Null values are accepted with count 0, which stores an empty array. A negative count passes
    // the first test but fails countFits.
    if ((!values && count >= 1) || !countFits(count) || has(key)) return false;
    return insert(key, DX_TYPE_INTARRAY, std::vector<std::int32_t>(values, values + count));
}

bool XLDataX::PutInt64Array(std::uint16_t key, const std::int64_t* values, int count) {
    if ((!values && count >= 1) || !countFits(count) || has(key)) return false;
    return insert(key, DX_TYPE_INT64ARRAY, std::vector<std::int64_t>(values, values + count));
}

bool XLDataX::PutDataXArray(std::uint16_t key, IDataX* const* bodies, int count, bool attach) {
    if ((!bodies && count >= 1) || !countFits(count) || has(key)) return false;
    // All or nothing: a null element refuses the array before anything is taken.
    for (int i = 0; i < count; ++i) {
        if (!bodies[i]) return false;
    }
    // Ownership passes only from here on, after the checks above. When one of them fails, the
    // caller keeps the whole set, even with attach.
    Bodies elements;
    elements.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) elements.push_back(attach ? Body(bodies[i]) : bodies[i]->Clone());
    return insert(key, DX_TYPE_DATAXARRAY, std::move(elements));
}

// Works only on an array that is already there: a missing key or another type returns false before
// body is taken, so the caller keeps it.
bool XLDataX::PutDataXArrayElement(std::uint16_t key, int index, IDataX* body, bool attach) {
    Item* item = find(key);
    if (!body || !item || item->type != DX_TYPE_DATAXARRAY) return false;
    Bodies& elements = std::get<Bodies>(item->value);
    Body element = attach ? Body(body) : body->Clone();
    // With 3 elements, index 1 replaces the second and frees the old body, while index 3 or -1
    // appends a fourth.
    if (index >= 0 && static_cast<size_t>(index) < elements.size()) {
        elements[static_cast<size_t>(index)] = std::move(element);
    } else {
        elements.push_back(std::move(element));
    }
    return true;
}

// ---- gets ------------------------------------------------------------------

bool XLDataX::GetShort(std::uint16_t key, std::int16_t& out) const {
    // On failure out keeps its previous value. An int of 70000 read here gives 4464, its low 16
    // bits.
    const Item* item = find(key);
    if (!item || (item->type != DX_TYPE_SHORT && item->type != DX_TYPE_INT)) return false;
    out = static_cast<std::int16_t>(std::get<std::int32_t>(item->value));
    return true;
}

bool XLDataX::GetInt(std::uint16_t key, std::int32_t& out) const {
    const Item* item = find(key);
    if (!item || (item->type != DX_TYPE_SHORT && item->type != DX_TYPE_INT)) return false;
    out = std::get<std::int32_t>(item->value);
    return true;
}

bool XLDataX::GetInt64(std::uint16_t key, std::int64_t& out) const {
    const Item* item = findTyped(key, DX_TYPE_INT64);
    if (!item) return false;
    out = std::get<std::int64_t>(item->value);
    return true;
}

bool XLDataX::GetFloat(std::uint16_t key, float& out) const {
    // Unlike the short, int and int64 getters, this one sets out to 0 on failure.
    out = 0;
    const Item* item = findTyped(key, DX_TYPE_FLOAT);
    if (!item) return false;
    out = std::get<float>(item->value);
    return true;
}

// Serves both string types, which share one variant alternative and differ only in the type byte.
// A caller can pass a null dst to learn the size, allocate, and call again. If the buffer is too
// small, length is left as it was, so it does not report the size needed.
bool XLDataX::getText(std::uint16_t key, std::uint8_t type, char* dst, int& length) const {
    const Item* item = findTyped(key, type);
    if (!item) return false;
    const std::string& text = std::get<std::string>(item->value);
    const int size = static_cast<int>(text.size());
    if (dst) {
        if (length < size) return false;
        std::memcpy(dst, text.data(), text.size());
    }
    length = size;
    return true;
}

bool XLDataX::GetBytes(std::uint16_t key, char* dst, int& length) const {
    return getText(key, DX_TYPE_BYTES, dst, length);
}

bool XLDataX::GetUTF8String(std::uint16_t key, char* dst, int& length) const {
    return getText(key, DX_TYPE_UTF8STRING, dst, length);
}

// Sizes are counted in characters: a text of 5 needs room for 5 wchar_t, which is 20 bytes.
bool XLDataX::GetWString(std::uint16_t key, wchar_t* dst, int& count) const {
    const Item* item = findTyped(key, DX_TYPE_WSTRING);
    if (!item) return false;
    const std::wstring& text = std::get<std::wstring>(item->value);
    const int size = static_cast<int>(text.size());
    if (dst) {
        if (count < size) return false;
        std::copy(text.begin(), text.end(), dst);
    }
    count = size;
    return true;
}

bool XLDataX::GetDataX(std::uint16_t key, std::unique_ptr<IDataX>& out) const {
    const Item* item = findTyped(key, DX_TYPE_DATAX);
    if (!item) return false;
    // The caller gets its own copy, so changing it does not alter this body, and it outlives this
    // body. On failure out is not touched.
    out = std::get<Body>(item->value)->Clone();
    return true;
}

bool XLDataX::GetIntArraySize(std::uint16_t key, int& out) const {
    out = 0;
    const Item* item = findTyped(key, DX_TYPE_INTARRAY);
    if (!item) return false;
    out = static_cast<int>(std::get<std::vector<std::int32_t>>(item->value).size());
    return true;
}

bool XLDataX::GetIntArrayElement(std::uint16_t key, int index, std::int32_t& out) const {
    // Cleared first, so a missing key, a wrong type and a bad index all leave 0. A stored 0 can be
    // told from these only by the return value.
    out = 0;
    const Item* item = findTyped(key, DX_TYPE_INTARRAY);
    if (!item) return false;
    const auto& values = std::get<std::vector<std::int32_t>>(item->value);
    // The negative test comes first, because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= values.size()) return false;
    out = values[static_cast<size_t>(index)];
    return true;
}

bool XLDataX::GetInt64ArraySize(std::uint16_t key, int& out) const {
    out = 0;
    const Item* item = findTyped(key, DX_TYPE_INT64ARRAY);
    if (!item) return false;
    out = static_cast<int>(std::get<std::vector<std::int64_t>>(item->value).size());
    return true;
}

bool XLDataX::GetInt64ArrayElement(std::uint16_t key, int index, std::int64_t& out) const {
    out = 0;
    const Item* item = findTyped(key, DX_TYPE_INT64ARRAY);
    if (!item) return false;
    const auto& values = std::get<std::vector<std::int64_t>>(item->value);
    if (index < 0 || static_cast<size_t>(index) >= values.size()) return false;
    out = values[static_cast<size_t>(index)];
    return true;
}

bool XLDataX::GetDataXArraySize(std::uint16_t key, int& out) const {
    out = 0;
    const Item* item = findTyped(key, DX_TYPE_DATAXARRAY);
    if (!item) return false;
    out = static_cast<int>(std::get<Bodies>(item->value).size());
    return true;
}

bool XLDataX::GetDataXArrayElement(std::uint16_t key, int index, std::unique_ptr<IDataX>& out) const {
    const Item* item = findTyped(key, DX_TYPE_DATAXARRAY);
    if (!item) return false;
    const Bodies& elements = std::get<Bodies>(item->value);
    // Only the requested element is cloned; a bad index leaves out as it was.
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return false;
    out = elements[static_cast<size_t>(index)]->Clone();
    return true;
}

// ---- encoding --------------------------------------------------------------

std::int64_t XLDataX::encodedLength() const {
    // Must mirror encodeTo case by case, since callers size their buffers by it. The sum is 64
    // bits wide so that adding many large parts does not overflow an int.
    std::int64_t total = kHeaderLength;
    for (const Item& item : items_) {
        // Key (2 bytes) and type (1 byte). A body holding a single short thus takes 6 + 3 + 2 = 11
        // bytes.
        total += 3;
        switch (item.type) {
            case DX_TYPE_SHORT: total += 2; break;
            case DX_TYPE_INT: total += 4; break;
            case DX_TYPE_INT64: total += 8; break;
            case DX_TYPE_FLOAT: total += 4; break;
            case DX_TYPE_BYTES:
            // The 4 is the length prefix that put_string writes.
            case DX_TYPE_UTF8STRING: total += 4 + static_cast<std::int64_t>(std::get<std::string>(item.value).size()); break;
            case DX_TYPE_WSTRING: total += 4 + 4 * static_cast<std::int64_t>(std::get<std::wstring>(item.value).size()); break;
            case DX_TYPE_DATAX: total += std::get<Body>(item.value)->EncodedLength(); break;
            case DX_TYPE_INTARRAY:
                total += 4 + 4 * static_cast<std::int64_t>(std::get<std::vector<std::int32_t>>(item.value).size());
                break;
            case DX_TYPE_DATAXARRAY:
                total += 4;
                for (const Body& b : std::get<Bodies>(item.value)) total += b->EncodedLength();
                break;
            case DX_TYPE_INT64ARRAY: break;  // written as key and type only
        }
    }
    return total;
}

// Limited to INT_MAX instead of wrapping to a negative or small size. A nested body's contribution
// is limited in the same way before it is added.
int XLDataX::EncodedLength() const {
    std::int64_t total = encodedLength();
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

// Items go out in ascending key order, because items_ is sorted, whatever the order of the puts
// was.
void XLDataX::encodeTo(FixedBuffer& out) const {
    const int start = out.position();
    out.put_short(static_cast<std::int16_t>(kMagic));
    out.put_int(0);  // the length of the rest, filled in at the end
    for (const Item& item : items_) {
        // The cast changes only the type, not the bits: key 40000 goes out as 9C 40.
        out.put_short(static_cast<std::int16_t>(item.key));
        out.put_byte(item.type);
        switch (item.type) {
            case DX_TYPE_SHORT: out.put_short(static_cast<std::int16_t>(std::get<std::int32_t>(item.value))); break;
            case DX_TYPE_INT: out.put_int(std::get<std::int32_t>(item.value)); break;
            case DX_TYPE_INT64: out.put_int64(std::get<std::int64_t>(item.value)); break;
            case DX_TYPE_FLOAT: putLe32(out, floatBits(std::get<float>(item.value))); break;
            case DX_TYPE_BYTES:
            case DX_TYPE_UTF8STRING: out.put_string(std::get<std::string>(item.value)); break;
            case DX_TYPE_WSTRING: {
                const std::wstring& text = std::get<std::wstring>(item.value);
                // The prefix counts characters, not bytes, and is big-endian, while the characters
                // after it are little-endian.
                out.put_int(static_cast<std::int32_t>(text.size()));
                for (wchar_t c : text) putLe32(out, static_cast<std::uint32_t>(c));
                break;
            }
            case DX_TYPE_DATAX: encodeNested(*std::get<Body>(item.value), out); break;
            case DX_TYPE_INTARRAY: {
                const auto& values = std::get<std::vector<std::int32_t>>(item.value);
                out.put_int(static_cast<std::int32_t>(values.size()));
                for (std::int32_t v : values) out.put_int(v);
                break;
            }
            case DX_TYPE_DATAXARRAY: {
                const Bodies& elements = std::get<Bodies>(item.value);
                out.put_int(static_cast<std::int32_t>(elements.size()));
                // Elements follow each other without separators; the length in each one's header
                // tells where the next begins.
                for (const Body& b : elements) encodeNested(*b, out);
                break;
            }
            case DX_TYPE_INT64ARRAY: break;
        }
    }
    const int end = out.position();
    // Goes back to the length field just behind the 2-byte magic, fills it in, then returns to the
    // end. For a body with one short, end is start + 11: the position moves back by 9, the field
    // receives 5, and the last skip restores the end so that the caller sees the full size.
    out.skip(start + 2 - end);
    out.put_int(end - start - kHeaderLength);
    out.skip(end - out.position());
}

void XLDataX::Encode(std::uint8_t* buffer, int& length) const {
    // If the buffer is too small the exception passes through to the caller: length keeps the
    // capacity, and the buffer may already hold part of the body.
    FixedBuffer out(buffer, length);
    encodeTo(out);
    length = out.position();
}

// ---- decoding --------------------------------------------------------------

bool XLDataX::decodeBody(XLDataX& out, const std::uint8_t* data, int available, int depth, int& consumed) {
    // Reads one body and recurses for nested ones, with depth counting the levels above it. On
    // false or on an exception out may be partly filled, so callers pass a fresh body and drop it
    // on failure.
    if (!data || available < kHeaderLength) return false;
    FixedBuffer header(data, available);
    if (static_cast<std::uint16_t>(header.get_short()) != kMagic) return false;
    const std::int32_t length = header.get_int();
    // The first check guarantees that the subtraction is not negative. Comparing this way round
    // avoids adding to a length taken from the data, which could overflow.
    if (length < 0 || length > available - kHeaderLength) return false;

    // Room for the items a body of this length usually holds (at least 5 bytes
    // each, commonly 7 or more), bounded so that a long text reserves little.
    out.items_.reserve(std::min<size_t>(static_cast<size_t>(length) / 7, 32));
    // Limited to the declared length, so items cannot run into bytes behind the body even when
    // more are available.
    FixedBuffer in(data + kHeaderLength, length);
    // The smallest item is a short with 2 + 1 + 2 = 5 bytes. Up to 4 bytes left at the end are
    // ignored, but still count as consumed.
    while (in.remaining() >= 5) {
        const std::uint16_t key = static_cast<std::uint16_t>(in.get_short());
        const std::uint8_t type = in.get_byte();
        switch (type) {
            // The results of the puts are ignored on purpose of the format's rule: under a
            // repeated key the value is read past and the first one stays.
            case DX_TYPE_SHORT: out.PutShort(key, in.get_short()); break;
            case DX_TYPE_INT: out.PutInt(key, in.get_int()); break;
            case DX_TYPE_INT64: out.PutInt64(key, in.get_int64()); break;
            case DX_TYPE_BYTES:
            case DX_TYPE_UTF8STRING: {
                const std::int32_t n = in.get_int();
                // Checked before the pointer is used, because the put copies n bytes straight from
                // the buffer without a bounded read.
                if (n < 0 || n > in.remaining()) return false;
                const char* bytes = reinterpret_cast<const char*>(in.cursor());
                if (type == DX_TYPE_BYTES) out.PutBytes(key, bytes, n);
                else out.PutUTF8String(key, bytes, n);
                // Moves on even when the put refused the string for its size or a repeated key, so
                // the next item is read from the right place.
                in.skip(n);
                break;
            }
            case DX_TYPE_WSTRING: {
                const std::int32_t n = in.get_int();
                // Multiplied in 64 bits: a count of 0x40000000 times 4 would not fit an int. Once
                // this check has passed, the plain n * 4 below does fit.
                if (n < 0 || static_cast<std::int64_t>(n) * 4 > in.remaining()) return false;
                if (n > kMaxCount || out.has(key)) {
                    in.skip(n * 4);  // the put would refuse it: read past without storing
                    break;
                }
                std::wstring text(static_cast<size_t>(n), L'\0');
                for (wchar_t& c : text) c = static_cast<wchar_t>(getLe32(in));
                out.insert(key, DX_TYPE_WSTRING, std::move(text));
                break;
            }
            case DX_TYPE_DATAX: {
                // Bounds the recursion, so deeply nested input cannot exhaust the stack. The
                // outermost body has depth 0.
                if (depth >= kMaxDepth) return false;
                auto nested = std::make_unique<XLDataX>();
                int used = 0;
                // Decoded even under a repeated key: the nested size is needed to find the next
                // item, and a malformed nested body fails the whole decode.
                if (!decodeBody(*nested, in.cursor(), in.remaining(), depth + 1, used)) return false;
                in.skip(used);
                if (!out.has(key)) out.insert(key, DX_TYPE_DATAX, Body(std::move(nested)));
                break;  // under a repeated key the nested body is freed here
            }
            case DX_TYPE_INTARRAY: {
                const std::int32_t n = in.get_int();
                // The unsigned sum lets -1 through, as it becomes 0, and rejects other negative
                // counts: -2 becomes 4294967295. The largest count that passes is 1073741822.
                if (static_cast<std::uint32_t>(n) + 1u > 1073741823u) return false;
                if (n <= 0) break;  // an empty array is not stored
                // Comes before the allocation, so a count can reserve no more memory than the data
                // really holds.
                if (static_cast<std::int64_t>(n) * 4 > in.remaining()) return false;
                std::vector<std::int32_t> values(static_cast<size_t>(n));
                for (std::int32_t& v : values) v = in.get_int();
                // An array above the limit has been read in full and is then dropped, so decoding
                // goes on with the item after it.
                if (n <= kMaxCount) out.insert(key, DX_TYPE_INTARRAY, std::move(values));
                break;
            }
            case DX_TYPE_DATAXARRAY: {
                const std::int32_t n = in.get_int();
                // Each element takes at least a body header.
                if (n > 0 && static_cast<std::int64_t>(n) * kHeaderLength > in.remaining()) return false;
                if (n > 0 && depth >= kMaxDepth) return false;
                // The checks above tie the count to the bytes left, which bounds this reservation.
                // An array of 0 bodies is stored as an empty one, unlike an int array, and is
                // accepted even at the depth limit.
                Bodies elements;
                elements.reserve(n > 0 ? static_cast<size_t>(n) : 0);
                for (std::int32_t i = 0; i < n; ++i) {
                    auto element = std::make_unique<XLDataX>();
                    int used = 0;
                    // One bad element rejects the whole body; the elements decoded so far are
                    // freed with the vector.
                    if (!decodeBody(*element, in.cursor(), in.remaining(), depth + 1, used)) return false;
                    in.skip(used);
                    elements.push_back(std::move(element));
                }
                // A negative count stores nothing (as a put with that count would).
                if (n >= 0 && n <= kMaxCount) out.insert(key, DX_TYPE_DATAXARRAY, std::move(elements));
                break;
            }
            case DX_TYPE_FLOAT:
                // The loop condition guarantees only 2 bytes after key and type, so 2 or 3 may be
                // left here. The body still decodes successfully without this value, whereas a cut
                // int or int64 raises SDException.
                if (in.remaining() < 4) {
                    in.skip(in.remaining());  // a cut float ends the items
                    break;
                }
                out.PutFloat(key, bitsFloat(getLe32(in)));
                break;
            default:
                return false;  // unknown type, or an int64 array, which has no wire form
        }
    }
    // Counts from the declared length rather than the read position, so a caller can step to what
    // follows this body.
    consumed = kHeaderLength + length;
    return true;
}

// length changes only on success; after a null result it still holds the number of bytes
// available.
std::unique_ptr<XLDataX> XLDataX::DecodeFrom(const std::uint8_t* data, int& length) {
    auto body = std::make_unique<XLDataX>();
    int used = 0;
    try {
        // Catching std::exception also covers a failed allocation, not just the buffer's own
        // errors. The partly filled body is freed on either way out.
        if (!decodeBody(*body, data, length, 0, used)) return nullptr;
    } catch (const std::exception&) {
        return nullptr;  // a read past the declared length
    }
    length = used;
    return body;
}

// Works on a separate body first, so malformed input is found before this one is touched.
bool XLDataX::Decode(const std::uint8_t* data, int& length) {
    int used = length;
    std::unique_ptr<XLDataX> decoded = DecodeFrom(data, used);
    if (!decoded) return false;
    // The decoded items are already sorted and unique, so an empty body can take them over without
    // inserting one by one.
    if (items_.empty()) {
        items_.swap(decoded->items_);
    } else {
        // insert refuses keys this body already has, so its own values win. The refused ones stay
        // in decoded and are freed with it.
        for (Item& item : decoded->items_) insert(item.key, item.type, std::move(item.value));
    }
    length = used;
    return true;
}

// ---- text ------------------------------------------------------------------

std::string XLDataX::ToString() const {
    std::ostringstream s;
    s << '{';
    for (const Item& item : items_) {
        // Keys print as signed 16-bit numbers: 40000 appears as -25536.
        const int key = static_cast<std::int16_t>(item.key);
        switch (item.type) {
            case DX_TYPE_SHORT:
                s << "(K:" << key << ",T:DX_TYPE_SHORT,V:"
                  << static_cast<std::int16_t>(std::get<std::int32_t>(item.value)) << "),";
                break;
            case DX_TYPE_INT: s << "(K:" << key << ",T:DX_TYPE_INT,V:" << std::get<std::int32_t>(item.value) << "),"; break;
            case DX_TYPE_INT64:
                s << "(K:" << key << ",T:DX_TYPE_INT64,V:" << std::get<std::int64_t>(item.value) << "),";
                break;
            case DX_TYPE_FLOAT: s << "(K:" << key << ",T:DX_TYPE_FLOAT,V:" << std::get<float>(item.value) << "),"; break;
            case DX_TYPE_DATAX:
                // Nested bodies print themselves, so the text contains the whole tree with one
                // pair of braces for each body.
                s << "(K:" << key << ",T:DX_TYPE_DATAX,V:" << std::get<Body>(item.value)->ToString() << "),";
                break;
            case DX_TYPE_INTARRAY:
                s << "(K:" << key << ",T:DX_TYPE_INTARRAY,V:[";
                for (std::int32_t v : std::get<std::vector<std::int32_t>>(item.value)) s << v << ',';
                s << "]),";
                break;
            case DX_TYPE_DATAXARRAY:
                s << "(K:" << key << ",T:DX_TYPE_DATAXARRAY,V:[";
                for (const Body& b : std::get<Bodies>(item.value)) s << b->ToString() << ',';
                s << "])";
                break;
            default: break;  // bytes, texts and int64 arrays are left out
        }
    }
    s << '}';
    return s.str();
}
