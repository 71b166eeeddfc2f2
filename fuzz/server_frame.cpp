// Fuzzes the server's framing of one connection's byte stream: the first
// byte sets the size of the pieces the rest arrives in. Every frame cut must
// have the size its header announces, within the limit; a stream the server
// would refuse (no magic, too long a frame) stops there, as the connection
// is then closed. Each frame is decoded as the server decodes requests, and
// no byte is lost or counted twice.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "net/codec/DataXCmd.h"
#include "server/Framing.h"

using gameserver::FrameReader;

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    ++data;
    --size;
    FrameReader reader;
    auto command = std::make_unique<DataXCmd>();
    std::size_t delivered = 0;
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t n = size - at < piece ? size - at : piece;
        reader.append(data + at, n);
        for (;;) {
            const std::uint8_t* frame = nullptr;
            std::size_t frameSize = 0;
            const FrameReader::Status status = reader.next(frame, frameSize);
            if (status == FrameReader::Status::Incomplete) break;
            if (status != FrameReader::Status::Frame) return 0;  // the server closes here
            if (frameSize < FrameReader::kHeaderLength || frameSize > FrameReader::kHeaderLength + FrameReader::kMaxBodyLength)
                std::abort();
            if (frame != nullptr && bigEndian32(frame) != DataXCmd::kMagic) std::abort();
            const std::uint32_t body = bigEndian32(frame + (frame[10] == 1 ? 11 : 15));
            if (frameSize != FrameReader::kHeaderLength + body) std::abort();
            const int length = static_cast<int>(frameSize);
            if (command->decode_header(frame, length))
                command->decode_parameters(frame + DataXCmd::kHeaderLength, length - DataXCmd::kHeaderLength);
            reader.consume(frameSize);
            delivered += frameSize;
        }
    }
    if (delivered + reader.pending() != size) std::abort();
    return 0;
}
