#pragma once
// One frame of the game protocol.
//
// Frame (numbers big-endian):
//   magic 0x3C672E94 (4) | protocol version (2) | game version (4) |
//   cipher flag (1: 0 plain, 1 TEA) | wire length (4) | plain length (4) |
//   wire bytes
// Plain body: user id (8) | name length (4) | name | typed body (XLDataX)
//
// With cipher flag 1 the plain body is enciphered with TEA (ECB, a partial
// last block filled with 0x36) under a key made per frame: the MD5 digest of
// magic, protocol version, game version, cipher flag and plain length, each
// little-endian.
//
// Frames up to kInlineWireSize wire bytes use the buffer inside the command,
// so building and receiving them takes no heap memory beyond the body's own.
// Failures are reported as false; the codec's exception never leaves here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/codec/Command.h"
#include "net/codec/IDataX.h"

class DataXCmd : public Command {
public:
    static constexpr std::uint32_t kMagic = 0x3C672E94u;
    static constexpr int kHeaderLength = 19;
    static constexpr std::uint16_t kProtocolVersion = 10;
    static constexpr std::size_t kKeySize = 16;
    static constexpr int kInlineWireSize = 16384;

    // An empty command (no name, cipher flag 0) to receive into.
    DataXCmd();
    // A request; its game version comes from net::currentGameVersion().
    DataXCmd(std::string name, std::uint8_t cipher);
    DataXCmd(std::string name, std::uint8_t cipher, std::uint32_t gameVersion);
    ~DataXCmd() override;
    DataXCmd(const DataXCmd&) = delete;
    DataXCmd& operator=(const DataXCmd&) = delete;

    const std::string& get_cmd_name() const override { return name_; }
    int get_cmd_type_id() const override { return 1; }
    std::string get_cmd_details() const override { return std::string(); }
    int header_length() const override { return kHeaderLength; }
    bool decode_header(const std::uint8_t* data, int length) override;
    // The wire length, enciphering first when there is none yet (0 on failure).
    int body_length() override;
    bool decode_parameters(const std::uint8_t* data, int length) override;
    bool encode(std::uint8_t* buffer, int length) override;

    // Builds the plain body, enciphers it when the flag says so, and records
    // the plain and wire lengths.
    bool encrypt();
    // The key of this frame (from its own or its received header fields).
    void get_cipher_key(std::uint8_t key[kKeySize]) const;

    // Destroys the previous body and takes this one.
    void set_datax(std::unique_ptr<IDataX> body);
    // Gives the body up; the command keeps none.
    std::unique_ptr<IDataX> detach_datax();
    // The body, still owned by the command (a received command always has one).
    IDataX* get_datax() const { return body_.get(); }

    void set_user_id(std::int64_t userId) { userId_ = userId; }
    std::int64_t get_user_id() const { return userId_; }
    std::uint16_t get_version() const { return version_; }
    std::uint32_t get_game_version() const { return gameVersion_; }
    std::uint8_t get_cipher() const { return cipher_; }
    std::uint32_t get_wire_length() const { return wireLength_; }
    std::uint32_t get_plain_length() const { return plainLength_; }

    // Takes over another command's header fields, user id and name, and
    // moves its body here (the other keeps none).
    void take_from(DataXCmd& other);

private:
    // A wire buffer of at least `size` bytes: the inline one when it is large
    // enough, otherwise a heap buffer kept for the command's life.
    std::uint8_t* wireBuffer(std::size_t size);
    const std::uint8_t* wireBytes() const { return useHeap_ ? heapWire_.get() : inlineWire_; }

    std::uint16_t version_ = kProtocolVersion;
    std::uint32_t gameVersion_ = 0;
    std::uint8_t cipher_ = 0;
    std::uint32_t wireLength_ = 0;
    std::uint32_t plainLength_ = 0;
    std::int64_t userId_ = 0;
    std::string name_;
    std::unique_ptr<IDataX> body_;

    std::unique_ptr<std::uint8_t[]> heapWire_;
    std::size_t heapCapacity_ = 0;
    bool useHeap_ = false;
    std::uint8_t inlineWire_[kInlineWireSize];  // left uninitialised: only written bytes are read
};
