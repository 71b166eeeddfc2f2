// Fuzzes the typed body decoder. Besides surviving any input, a body that is
// accepted must re-encode canonically: its encoding decodes again, to a body
// with the same encoding, and its clone encodes the same way.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/codec/XLDataX.h"

namespace {

std::vector<std::uint8_t> encode(const IDataX& body) {
    std::vector<std::uint8_t> out(static_cast<size_t>(body.EncodedLength()));
    int length = static_cast<int>(out.size());
    body.Encode(out.data(), length);
    if (length != static_cast<int>(out.size())) std::abort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > INT_MAX) return 0;
    int length = static_cast<int>(size);
    std::unique_ptr<XLDataX> body = XLDataX::DecodeFrom(data, length);
    if (!body) return 0;
    if (length < XLDataX::kHeaderLength || length > static_cast<int>(size)) std::abort();

    const std::vector<std::uint8_t> first = encode(*body);
    int again = static_cast<int>(first.size());
    std::unique_ptr<XLDataX> back = XLDataX::DecodeFrom(first.data(), again);
    if (!back || again != static_cast<int>(first.size())) std::abort();
    if (encode(*back) != first) std::abort();
    if (encode(*body->Clone()) != first) std::abort();
    if (back->ToString() != body->ToString()) std::abort();
    return 0;
}
