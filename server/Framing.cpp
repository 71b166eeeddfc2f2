/*
 * Cuts received bytes into whole frames and holds outgoing bytes until the socket takes them. Both
 * buffers keep a start offset that moves forward as bytes are used up, so the remaining bytes are
 * moved only now and then. On the input side bytes are appended, next looks for a frame and
 * consume releases it. On the output side appendFrame encodes straight into reserved room, and
 * flush later sends what was committed.
 */
#include "server/Framing.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"

namespace gameserver {

namespace {

std::uint32_t readBigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// Consumed bytes are dropped from the front once they are this many and more
// than half of the buffer, so that moving the rest stays cheap.
constexpr std::size_t kCompactAt = 64 * 1024;
// An emptied buffer larger than this is given back.
constexpr std::size_t kKeepCapacity = 16 * 1024;

}  // namespace

void FrameReader::append(const std::uint8_t* data, std::size_t n) {
    if (start_ >= kCompactAt && start_ * 2 >= bytes_.size()) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    // The insert may move the buffer, so a frame pointer from next must not be used after an
    // append.
    bytes_.insert(bytes_.end(), data, data + n);
}

std::uint32_t FrameReader::announcedLength() const {
    if (pending() < kHeaderLength) return 0;
    const std::uint8_t* h = bytes_.data() + start_;
    return readBigEndian32(h + (h[10] == 1 ? 11 : 15));
}

FrameReader::Status FrameReader::next(const std::uint8_t*& frame, std::size_t& size) const {
    if (pending() >= 4 && readBigEndian32(bytes_.data() + start_) != DataXCmd::kMagic) return Status::NotAFrame;
    if (pending() < kHeaderLength) return Status::Incomplete;
    const std::uint32_t body = announcedLength();
    // Tested before waiting for the body: 1048577 is refused as soon as the header is there, while
    // 1048576 passes and needs 1048595 pending bytes.
    if (body > kMaxBodyLength) return Status::TooLong;
    const std::size_t total = kHeaderLength + body;
    if (pending() < total) return Status::Incomplete;
    frame = bytes_.data() + start_;
    size = total;
    return Status::Frame;
}

void FrameReader::consume(std::size_t n) {
    // Clamped so that start_ cannot pass the end, which would make the unsigned pending() wrap to
    // a huge number.
    start_ += n < pending() ? n : pending();
    if (start_ == bytes_.size()) {
        if (bytes_.capacity() > kKeepCapacity) {
            // clear() would keep the capacity; swapping with an empty vector releases it.
            std::vector<std::uint8_t>().swap(bytes_);
        } else {
            bytes_.clear();
        }
        start_ = 0;
    }
}

void OutputQueue::append(const void* data, std::size_t n) {
    std::uint8_t* p = reserve(n);
    std::memcpy(p, data, n);
    commit(n);
}

std::uint8_t* OutputQueue::reserve(std::size_t n) {
    if (start_ > 0 && start_ == used_) {
        start_ = used_ = 0;
    } else if (start_ >= kCompactAt && start_ * 2 >= used_) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
        used_ -= start_;
        start_ = 0;
    }
    // used_ stays as it was until commit, so a second reserve without one hands out the same room
    // again.
    bytes_.resize(used_ + n);
    return bytes_.data() + used_;
}

bool OutputQueue::flush(int fd) {
    while (start_ < used_) {
        ssize_t sent = ::send(fd, bytes_.data() + start_, used_ - start_, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            start_ += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        // A full socket buffer is no failure: the unsent rest stays queued from start_ for a later
        // flush.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    start_ = used_ = 0;
    bytes_.clear();
    return true;
}

bool appendFrame(OutputQueue& out, const char* name, std::int64_t userId, std::uint32_t gameVersion,
                 std::unique_ptr<XLDataX> body) {
    // Replies are small; the command keeps them in its own inline buffer.
    auto cmd = std::make_unique<DataXCmd>(name, 1, gameVersion);
    cmd->set_user_id(userId);
    cmd->set_datax(std::move(body));
    const int wire = cmd->body_length();
    if (wire <= 0) return false;
    const std::size_t size = DataXCmd::kHeaderLength + static_cast<std::size_t>(wire);
    std::uint8_t* p = out.reserve(size);
    if (!cmd->encode(p, static_cast<int>(size))) {
        // Shrinks the buffer back to used_, so no half-encoded frame is left in the queue.
        out.commit(0);
        return false;
    }
    out.commit(size);
    return true;
}

}  // namespace gameserver
