#pragma once
// The typed key/value message body of the game protocol: a map from 16-bit
// keys to one typed value each (numbers, byte strings, texts, nested bodies
// and arrays). Request builders fill it with the put operations, reply
// handlers read it with the get operations. XLDataX is the implementation.
//
// Rules shared by every implementation:
// - A put on a key that is already present (with any type) changes nothing
//   and returns false: the first value put under a key wins.
// - Shorts and ints share one slot kind: either getter reads either type (a
//   short is sign-extended, an int read as a short keeps its low 16 bits).
// - Nested bodies put with attach = true are owned (and deleted) by the
//   receiver, which therefore must have been made with new; with attach =
//   false a clone is stored. Getters of bodies hand out clones.
// - Byte strings, texts and arrays hold at most 65535 bytes/characters/elements.
#include <cstdint>
#include <memory>
#include <string>

// Type byte of each value in the encoding.
enum DataXType : std::uint8_t {
    DX_TYPE_SHORT = 1,
    DX_TYPE_INT = 2,
    DX_TYPE_INT64 = 3,
    DX_TYPE_BYTES = 4,
    DX_TYPE_WSTRING = 5,
    DX_TYPE_DATAX = 6,
    DX_TYPE_INTARRAY = 7,
    DX_TYPE_DATAXARRAY = 8,
    DX_TYPE_UTF8STRING = 9,
    DX_TYPE_FLOAT = 10,
    DX_TYPE_INT64ARRAY = 11,
};

class IDataX {
public:
    virtual ~IDataX() = default;

    // Bytes that Encode writes.
    virtual int EncodedLength() const = 0;
    // length: capacity on entry, bytes written on exit. Raises SDException
    // (the bounded buffer's message) when the capacity does not suffice.
    virtual void Encode(std::uint8_t* buffer, int& length) const = 0;
    // Decodes one body from data into this one (existing keys keep their
    // values). length: bytes available on entry, bytes consumed on success.
    // Never raises; false leaves this body unchanged.
    virtual bool Decode(const std::uint8_t* data, int& length) = 0;
    // A deep copy.
    virtual std::unique_ptr<IDataX> Clone() const = 0;
    virtual void Clear() = 0;
    // Number of keys.
    virtual int GetSize() const = 0;

    virtual bool PutShort(std::uint16_t key, std::int16_t value) = 0;
    virtual bool PutInt(std::uint16_t key, std::int32_t value) = 0;
    virtual bool PutInt64(std::uint16_t key, std::int64_t value) = 0;
    virtual bool PutBytes(std::uint16_t key, const char* data, int length) = 0;
    virtual bool PutWString(std::uint16_t key, const wchar_t* chars, int count) = 0;
    virtual bool PutDataX(std::uint16_t key, IDataX* body, bool attach) = 0;
    virtual bool PutIntArray(std::uint16_t key, const std::int32_t* values, int count) = 0;
    virtual bool PutDataXArray(std::uint16_t key, IDataX* const* bodies, int count, bool attach) = 0;
    // Replaces element index of an existing body array, or appends when the
    // index is out of range.
    virtual bool PutDataXArrayElement(std::uint16_t key, int index, IDataX* body, bool attach) = 0;
    virtual bool PutUTF8String(std::uint16_t key, const char* data, int length) = 0;
    virtual bool PutFloat(std::uint16_t key, float value) = 0;
    virtual bool PutInt64Array(std::uint16_t key, const std::int64_t* values, int count) = 0;

    virtual bool GetShort(std::uint16_t key, std::int16_t& out) const = 0;
    virtual bool GetInt(std::uint16_t key, std::int32_t& out) const = 0;
    virtual bool GetInt64(std::uint16_t key, std::int64_t& out) const = 0;
    // With dst null, length receives the stored size. Otherwise false when
    // length is smaller than the stored size, else the bytes are copied (no
    // terminator) and length receives the size.
    virtual bool GetBytes(std::uint16_t key, char* dst, int& length) const = 0;
    virtual bool GetWString(std::uint16_t key, wchar_t* dst, int& count) const = 0;
    virtual bool GetDataX(std::uint16_t key, std::unique_ptr<IDataX>& out) const = 0;
    virtual bool GetIntArraySize(std::uint16_t key, int& out) const = 0;
    virtual bool GetIntArrayElement(std::uint16_t key, int index, std::int32_t& out) const = 0;
    virtual bool GetDataXArraySize(std::uint16_t key, int& out) const = 0;
    virtual bool GetDataXArrayElement(std::uint16_t key, int index, std::unique_ptr<IDataX>& out) const = 0;
    virtual bool GetUTF8String(std::uint16_t key, char* dst, int& length) const = 0;
    virtual bool GetFloat(std::uint16_t key, float& out) const = 0;
    virtual bool GetInt64ArraySize(std::uint16_t key, int& out) const = 0;
    virtual bool GetInt64ArrayElement(std::uint16_t key, int index, std::int64_t& out) const = 0;

    // One line for logs.
    virtual std::string ToString() const = 0;
};
