#pragma once
// The server's order reply ("s75").
#include <cstdint>
#include <string>

class IDataX;

struct PayInfo {
    int payType = 0;             // 0xFE50
    int goodsId = 0;             // 0xFE68
    std::string orderId;         // 0xFD4E
    std::string firstExtra;      // 0xFE4F
    std::int64_t orderNumber = 0;  // 0xFDE4
    std::string secondExtra;     // 0xFD6C
};

class OMsgOrderInfo {
public:
    // Reads the result code under 0xFF3A (-1 when absent); only a code of 0
    // fills `info` and returns true. Missing keys keep their defaults.
    static bool decode(const IDataX& body, PayInfo& info);
};
