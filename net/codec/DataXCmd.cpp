/*
 * Turns a command into one wire frame and back. For sending, encrypt lays out user id, name and
 * body in the wire buffer, enciphers them in place and records both lengths, after which encode
 * writes the header and copies the wire bytes. For receiving, decode_header must run first,
 * because decode_parameters derives the key from the fields it stored. A wire length of 0 means
 * that nothing has been enciphered yet or that it failed, and body_length and encode both rely on
 * this.
 */
#include "net/codec/DataXCmd.h"

#include <climits>
#include <cstring>
#include <exception>

#include "net/codec/FixedBuffer.h"
#include "net/codec/GameVersion.h"
#include "net/codec/Md5.h"
#include "net/codec/Tea.h"
#include "net/codec/XLDataX.h"

namespace {

// Plain bodies larger than this are refused (their lengths would not fit the
// int-sized buffers of the frame operations).
constexpr std::int64_t kMaxPlainLength = INT_MAX - 64;

// Rounds up to a multiple of `to`: 35 with 16 gives (35 + 15) / 16 * 16 = 48.
constexpr std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Writes the low `width` bytes, lowest first, and moves the caller's pointer past them, so
// successive calls fill adjacent fields.
void putLe(std::uint8_t*& p, std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) *p++ = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

DataXCmd::DataXCmd() = default;

DataXCmd::DataXCmd(std::string name, std::uint8_t cipher)
    : DataXCmd(std::move(name), cipher, net::currentGameVersion()) {}

DataXCmd::DataXCmd(std::string name, std::uint8_t cipher, std::uint32_t gameVersion)
    : gameVersion_(gameVersion), cipher_(cipher), name_(std::move(name)) {}

DataXCmd::~DataXCmd() = default;

void DataXCmd::set_datax(std::unique_ptr<IDataX> body) { body_ = std::move(body); }

std::unique_ptr<IDataX> DataXCmd::detach_datax() { return std::move(body_); }

// The wire bytes stay with the other command; the lengths copied here only describe them.
void DataXCmd::take_from(DataXCmd& other) {
    version_ = other.version_;
    gameVersion_ = other.gameVersion_;
    cipher_ = other.cipher_;
    wireLength_ = other.wireLength_;
    plainLength_ = other.plainLength_;
    userId_ = other.userId_;
    name_ = other.name_;
    body_ = std::move(other.body_);
}

std::uint8_t* DataXCmd::wireBuffer(std::size_t size) {
    useHeap_ = size > static_cast<std::size_t>(kInlineWireSize);
    if (!useHeap_) return inlineWire_;
    // Growing replaces the buffer without copying its contents, so callers ask for the full size
    // before they write.
    if (heapCapacity_ < size) {
        heapWire_.reset(new std::uint8_t[size]);
        heapCapacity_ = size;
    }
    return heapWire_.get();
}

// The field widths 4 + 2 + 4 + 1 + 4 fill the 15 bytes exactly. Both ends must hash the same
// values in the same order, so plainLength_ has to be final before this is called.
void DataXCmd::get_cipher_key(std::uint8_t key[kKeySize]) const {
    std::uint8_t fields[15];
    std::uint8_t* p = fields;
    putLe(p, kMagic, 4);
    putLe(p, version_, 2);
    putLe(p, gameVersion_, 4);
    putLe(p, cipher_, 1);
    putLe(p, plainLength_, 4);
    net::md5(fields, sizeof fields, key);
}

bool DataXCmd::encrypt() {
    // Cleared first, so that each failing return below leaves the length at 0.
    wireLength_ = 0;
    // The 12 is the user id (8) plus the name's length prefix (4). A three-letter name and a
    // 20-byte body give 35 plain bytes, and the buffer is rounded up to 48 to leave room for the
    // filled last block.
    const std::int64_t size = 12 + static_cast<std::int64_t>(name_.size()) + (body_ ? body_->EncodedLength() : 0);
    if (size > kMaxPlainLength) return false;
    // The plain bytes are written where the wire bytes go and enciphered in place.
    const std::size_t capacity = roundUp(static_cast<std::size_t>(size), 16);
    std::uint8_t* buffer = wireBuffer(capacity);
    try {
        FixedBuffer out(buffer, static_cast<int>(size));
        out.put_int64(userId_);
        out.put_string(name_);
        if (body_) {
            // room goes in as the free space and comes back as the bytes written, which is how far
            // the cursor then moves.
            int room = out.remaining();
            body_->Encode(out.writeCursor(), room);
            out.skip(room);
        }
        // Must be set before the key is made below, since the key covers this length.
        plainLength_ = static_cast<std::uint32_t>(out.position());
    } catch (const std::exception&) {
        return false;
    }
    switch (cipher_) {
        case 0:
            wireLength_ = plainLength_;
            return true;
        case 1: {
            std::uint8_t key[kKeySize];
            get_cipher_key(key);
            std::size_t written = 0;
            if (!net::Tea(key).encipher(buffer, plainLength_, buffer, capacity, written)) return false;
            wireLength_ = static_cast<std::uint32_t>(written);
            return true;
        }
        default:
            return false;
    }
}

int DataXCmd::body_length() {
    // The result is kept: a user id or body set after this call does not reach a frame already
    // enciphered, so set both first.
    if (wireLength_ == 0) encrypt();
    return static_cast<int>(wireLength_);
}

bool DataXCmd::encode(std::uint8_t* buffer, int length) {
    if (!buffer) return false;
    try {
        FixedBuffer out(buffer, length);
        out.put_int(static_cast<std::int32_t>(kMagic));
        out.put_short(static_cast<std::int16_t>(version_));
        out.put_int(static_cast<std::int32_t>(gameVersion_));
        out.put_byte(cipher_);
        // The header stores both lengths, so enciphering has to happen before they are written.
        if (wireLength_ == 0) encrypt();
        if (wireLength_ == 0) return false;
        out.put_int(static_cast<std::int32_t>(wireLength_));
        out.put_int(static_cast<std::int32_t>(plainLength_));
        // The buffer must match the frame exactly: 40 wire bytes need a length of 59, and a longer
        // buffer is refused too.
        if (static_cast<std::int64_t>(kHeaderLength) + wireLength_ != length) return false;
        out.put_bytes(wireBytes(), static_cast<int>(wireLength_));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool DataXCmd::decode_header(const std::uint8_t* data, int length) {
    if (!data || length < kHeaderLength) return false;
    FixedBuffer in(data, kHeaderLength);
    // The reads follow the wire order, and the fields are stored before they are checked, so a
    // refused header still changes the command.
    const std::uint32_t magic = static_cast<std::uint32_t>(in.get_int());
    version_ = static_cast<std::uint16_t>(in.get_short());
    gameVersion_ = static_cast<std::uint32_t>(in.get_int());
    cipher_ = in.get_byte();
    wireLength_ = static_cast<std::uint32_t>(in.get_int());
    plainLength_ = static_cast<std::uint32_t>(in.get_int());
    // Compared as a signed byte, so values from 0x80 up are negative and pass here;
    // decode_parameters refuses them, as it accepts only 0 and 1.
    if (static_cast<std::int8_t>(cipher_) > 1) return false;
    return magic == kMagic && (version_ == 10 || version_ == 11);
}

bool DataXCmd::decode_parameters(const std::uint8_t* data, int length) {
    if (!data || length < 0) return false;
    wireLength_ = static_cast<std::uint32_t>(length);
    const std::uint8_t* plain = data;
    if (cipher_ == 1) {
        std::uint8_t key[kKeySize];
        get_cipher_key(key);  // from the received header's fields
        const std::size_t n = static_cast<std::size_t>(length);
        // The cipher works on whole blocks, so a length that leaves a remainder cannot be an
        // enciphered body.
        if (n % net::Tea::kBlockSize != 0) return false;
        std::uint8_t* buffer = wireBuffer(n);
        if (!net::Tea(key).decipher(data, n, buffer, n)) return false;
        // Replaced only after the key was made from the header's value. From here on the length
        // includes the fill of the last block, and so does the rest handed to the body decoder.
        plainLength_ = wireLength_;
        plain = buffer;
    } else if (cipher_ != 0) {
        return false;
    }
    FixedBuffer in(plain, length);
    // Either read can throw on a short body. The old body_ then stays in place, though userId_ may
    // already have changed.
    try {
        userId_ = in.get_int64();
        name_ = in.get_string();
    } catch (const std::exception&) {
        return false;
    }
    // A missing or malformed typed body leaves an empty one, so that readers
    // find every key absent.
    int rest = in.remaining();
    std::unique_ptr<IDataX> body;
    if (rest > 0) body = XLDataX::DecodeFrom(in.cursor(), rest);
    if (!body) body = std::make_unique<XLDataX>();
    body_ = std::move(body);
    return true;
}
