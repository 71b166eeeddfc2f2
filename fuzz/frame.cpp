// Fuzzes the frame decoder (header, then body bytes) two ways per input:
// - the input as a received frame;
// - the input as the plain body bytes of a frame that is enciphered here with
//   the right key, so that the deciphered bytes are the fuzzer's own.
// A frame that decodes is sent again as a new request and must decode to the
// same name, user id and body.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "net/codec/DataXCmd.h"
#include "net/codec/FixedBuffer.h"
#include "net/codec/Tea.h"

namespace {

void resend(DataXCmd& received) {
    auto out = std::make_unique<DataXCmd>(received.get_cmd_name(), 1, received.get_game_version());
    out->set_user_id(received.get_user_id());
    const std::string text = received.get_datax()->ToString();
    out->set_datax(received.detach_datax());
    const int wire = out->body_length();
    if (wire <= 0) return;  // too large to send
    std::vector<std::uint8_t> frame(static_cast<size_t>(DataXCmd::kHeaderLength + wire));
    if (!out->encode(frame.data(), static_cast<int>(frame.size()))) std::abort();
    auto back = std::make_unique<DataXCmd>();
    if (!back->decode_header(frame.data(), static_cast<int>(frame.size()))) std::abort();
    if (!back->decode_parameters(frame.data() + DataXCmd::kHeaderLength, wire)) std::abort();
    if (back->get_cmd_name() != out->get_cmd_name() || back->get_user_id() != out->get_user_id()) std::abort();
    if (back->get_datax()->ToString() != text) std::abort();
}

void receive(const std::uint8_t* data, std::size_t size) {
    auto cmd = std::make_unique<DataXCmd>();
    if (!cmd->decode_header(data, static_cast<int>(size))) return;
    if (!cmd->decode_parameters(data + DataXCmd::kHeaderLength, static_cast<int>(size) - DataXCmd::kHeaderLength)) {
        return;
    }
    if (!cmd->get_datax()) std::abort();  // an accepted frame always carries a body
    resend(*cmd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > INT_MAX / 2) return 0;
    receive(data, size);

    // The same bytes as a plain body inside a correctly enciphered frame.
    std::vector<std::uint8_t> frame(DataXCmd::kHeaderLength + net::Tea::paddedSize(size));
    FixedBuffer header(frame.data(), DataXCmd::kHeaderLength);
    header.put_int(static_cast<std::int32_t>(DataXCmd::kMagic));
    header.put_short(10);
    header.put_int(20);
    header.put_byte(1);
    header.put_int(static_cast<std::int32_t>(frame.size() - DataXCmd::kHeaderLength));
    header.put_int(static_cast<std::int32_t>(size));
    auto keyed = std::make_unique<DataXCmd>();
    if (!keyed->decode_header(frame.data(), DataXCmd::kHeaderLength)) std::abort();
    std::uint8_t key[DataXCmd::kKeySize];
    keyed->get_cipher_key(key);
    std::size_t written = 0;
    if (!net::Tea(key).encipher(data, size, frame.data() + DataXCmd::kHeaderLength,
                                frame.size() - DataXCmd::kHeaderLength, written)) {
        std::abort();
    }
    receive(frame.data(), frame.size());
    return 0;
}
