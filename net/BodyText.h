#pragma once
// Reads a UTF-8 text of a message body: its length first, then its bytes.
#include <cstdint>
#include <string>

class IDataX;

// False (out untouched) when the key holds no UTF-8 text.
bool getUtf8Text(const IDataX& body, std::uint16_t key, std::string& out);
