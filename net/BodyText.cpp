/*
 * Sizes the buffer with a null-pointer call and fills it with a second, which an empty text skips;
 * out is assigned last.
 */
#include "net/BodyText.h"

#include "net/codec/IDataX.h"

bool getUtf8Text(const IDataX& body, std::uint16_t key, std::string& out) {
    int length = 0;
    if (!body.GetUTF8String(key, nullptr, length) || length < 0) return false;
    std::string text(static_cast<std::size_t>(length), '\0');
    if (length > 0 && !body.GetUTF8String(key, &text[0], length)) return false;
    text.resize(static_cast<std::size_t>(length));
    out = std::move(text);
    return true;
}
