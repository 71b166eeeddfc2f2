#pragma once
// The byte stream of one game connection, cut into frames exactly as the
// client cuts it: a 19-byte header whose body length is the wire length (at
// offset 11) when the cipher flag (offset 10) is 1, else the plain length (at
// offset 15). Lengths come from the peer, so they are checked before anything
// waits for them: memory grows only with bytes actually received, and a
// large buffer is given back once it is used up, so that an idle connection
// keeps almost nothing. Unlike the
// client, the server also checks the magic as soon as it has arrived, so that
// a stream of garbage is refused at once instead of by its accidental length.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class XLDataX;

namespace gameserver {

class FrameReader {
public:
    static constexpr std::size_t kHeaderLength = 19;
    // Largest body a peer may announce.
    static constexpr std::uint32_t kMaxBodyLength = 1u << 20;

    enum class Status { Incomplete, Frame, TooLong, NotAFrame };

    void append(const std::uint8_t* data, std::size_t n);
    // Looks at the front of the stream. Frame: frame and size (header
    // included) give the first complete frame, which stays until consume.
    // TooLong: the first header announces more than kMaxBodyLength.
    // NotAFrame: the stream does not start with the frame magic.
    Status next(const std::uint8_t*& frame, std::size_t& size) const;
    void consume(std::size_t n);
    std::size_t pending() const { return bytes_.size() - start_; }
    // The body length the first pending header announces (0 without a header).
    std::uint32_t announcedLength() const;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t start_ = 0;
};

// Bytes waiting to be written to one socket; a partial send keeps the rest.
class OutputQueue {
public:
    std::size_t size() const { return bytes_.size() - start_; }
    bool empty() const { return size() == 0; }
    void append(const void* data, std::size_t n);
    // Room for n more bytes at the end; commit(n) after filling them, or
    // nothing to drop them.
    std::uint8_t* reserve(std::size_t n);
    void commit(std::size_t n) { used_ += n; bytes_.resize(used_); }
    // Sends as much as the socket takes. False when the connection failed.
    bool flush(int fd);

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t start_ = 0;
    std::size_t used_ = 0;
};

// Encodes one enciphered frame (cipher flag 1) for the player and appends it.
// False when the body cannot be encoded (nothing is appended).
bool appendFrame(OutputQueue& out, const char* name, std::int64_t userId, std::uint32_t gameVersion,
                 std::unique_ptr<XLDataX> body);

}  // namespace gameserver
