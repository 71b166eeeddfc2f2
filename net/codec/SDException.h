#pragma once
// The codec's one exception type. Raised by the bounded buffer when a read or
// write would leave it, and caught at the codec's boundary (the frame and body
// operations turn it into a failed result); it never reaches other modules.
#include <exception>
#include <string>

class SDException : public std::exception {
public:
    explicit SDException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};
