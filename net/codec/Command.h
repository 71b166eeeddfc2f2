#pragma once
// One protocol command as the connection sees it: a fixed header that says how
// long the body is, then the body. DataXCmd is the one kind the game speaks.
#include <cstdint>
#include <string>

class Command {
public:
    virtual ~Command() = default;

    virtual const std::string& get_cmd_name() const = 0;
    virtual int get_cmd_type_id() const = 0;
    virtual std::string get_cmd_details() const = 0;
    virtual int header_length() const = 0;
    // Reads and checks a received header of length bytes (at least the header).
    virtual bool decode_header(const std::uint8_t* data, int length) = 0;
    // Bytes that follow the header on the wire.
    virtual int body_length() = 0;
    // Reads the length body bytes that follow a decoded header.
    virtual bool decode_parameters(const std::uint8_t* data, int length) = 0;
    // Writes the whole frame into a buffer of exactly length bytes.
    virtual bool encode(std::uint8_t* buffer, int length) = 0;
};
