#pragma once
// The message body: items kept sorted by unsigned key, which is also the
// order of the encoding.
//
// Encoding (numbers big-endian, floats little-endian):
//   magic 0x385A (2) | length of the rest (4) | items
//   item: key (2) | type (1) | value
//   value by type: short 2, int 4, int64 8, float 4; bytes and UTF-8 text:
//   length (4) + bytes; wide string: count (4) + 4 bytes per character
//   (little-endian); nested body: its own encoding; int array: count (4) +
//   4 bytes each; body array: count (4) + the bodies' encodings; int64 array:
//   nothing after the type byte.
//
// Decoding refuses the whole body when its header, any value or any nested
// body is malformed; counts are checked against the bytes that remain before
// anything is allocated, and bodies nest at most kMaxDepth levels deep.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "net/codec/IDataX.h"

class FixedBuffer;

class XLDataX : public IDataX {
public:
    static constexpr std::uint16_t kMagic = 0x385A;
    static constexpr int kHeaderLength = 6;
    // Bytes, characters or elements one value may hold.
    static constexpr int kMaxCount = 65535;
    // Levels of nested bodies a decoded body may have below itself.
    static constexpr int kMaxDepth = 32;

    XLDataX();
    ~XLDataX() override;
    XLDataX(const XLDataX&) = delete;
    XLDataX& operator=(const XLDataX&) = delete;

    // Decodes one body into a new object; null when the bytes are refused.
    // length: bytes available on entry, bytes consumed on success.
    static std::unique_ptr<XLDataX> DecodeFrom(const std::uint8_t* data, int& length);

    int EncodedLength() const override;
    void Encode(std::uint8_t* buffer, int& length) const override;
    bool Decode(const std::uint8_t* data, int& length) override;
    std::unique_ptr<IDataX> Clone() const override;
    void Clear() override;
    int GetSize() const override;

    bool PutShort(std::uint16_t key, std::int16_t value) override;
    bool PutInt(std::uint16_t key, std::int32_t value) override;
    bool PutInt64(std::uint16_t key, std::int64_t value) override;
    bool PutBytes(std::uint16_t key, const char* data, int length) override;
    bool PutWString(std::uint16_t key, const wchar_t* chars, int count) override;
    bool PutDataX(std::uint16_t key, IDataX* body, bool attach) override;
    bool PutIntArray(std::uint16_t key, const std::int32_t* values, int count) override;
    bool PutDataXArray(std::uint16_t key, IDataX* const* bodies, int count, bool attach) override;
    bool PutDataXArrayElement(std::uint16_t key, int index, IDataX* body, bool attach) override;
    bool PutUTF8String(std::uint16_t key, const char* data, int length) override;
    bool PutFloat(std::uint16_t key, float value) override;
    bool PutInt64Array(std::uint16_t key, const std::int64_t* values, int count) override;

    bool GetShort(std::uint16_t key, std::int16_t& out) const override;
    bool GetInt(std::uint16_t key, std::int32_t& out) const override;
    bool GetInt64(std::uint16_t key, std::int64_t& out) const override;
    bool GetBytes(std::uint16_t key, char* dst, int& length) const override;
    bool GetWString(std::uint16_t key, wchar_t* dst, int& count) const override;
    bool GetDataX(std::uint16_t key, std::unique_ptr<IDataX>& out) const override;
    bool GetIntArraySize(std::uint16_t key, int& out) const override;
    bool GetIntArrayElement(std::uint16_t key, int index, std::int32_t& out) const override;
    bool GetDataXArraySize(std::uint16_t key, int& out) const override;
    bool GetDataXArrayElement(std::uint16_t key, int index, std::unique_ptr<IDataX>& out) const override;
    bool GetUTF8String(std::uint16_t key, char* dst, int& length) const override;
    bool GetFloat(std::uint16_t key, float& out) const override;
    bool GetInt64ArraySize(std::uint16_t key, int& out) const override;
    bool GetInt64ArrayElement(std::uint16_t key, int index, std::int64_t& out) const override;

    std::string ToString() const override;

private:
    using Body = std::unique_ptr<IDataX>;
    using Bodies = std::vector<Body>;
    // Shorts and ints both live in the int32_t alternative; the type byte
    // tells them apart for the encoding.
    using Value = std::variant<std::int32_t, std::int64_t, float, std::string, std::wstring, Body,
                               std::vector<std::int32_t>, Bodies, std::vector<std::int64_t>>;
    struct Item {
        std::uint16_t key;
        std::uint8_t type;
        Value value;
    };

    const Item* find(std::uint16_t key) const;
    Item* find(std::uint16_t key);
    const Item* findTyped(std::uint16_t key, std::uint8_t type) const;
    bool has(std::uint16_t key) const { return find(key) != nullptr; }
    // Inserts in key order; false (and nothing stored) when the key exists.
    bool insert(std::uint16_t key, std::uint8_t type, Value&& value);
    bool getText(std::uint16_t key, std::uint8_t type, char* dst, int& length) const;

    std::int64_t encodedLength() const;
    void encodeTo(FixedBuffer& out) const;
    static bool decodeBody(XLDataX& out, const std::uint8_t* data, int available, int depth, int& consumed);

    std::vector<Item> items_;
};
