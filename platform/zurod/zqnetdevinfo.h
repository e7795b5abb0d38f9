#pragma once

#include <json/json.h>

#include <cstdint>
#include <vector>

// The 1232-byte device information block, filled from the device's own description of itself.
class zqnetdevinfo
{
public:
    enum Kind : uint8_t { U8, U16, U32, U64, Text, Bits, Words8 };

    struct field
    {
        const char *key;  // member of the device's "info" object; "a/b" for a member of a nested object
        uint16_t offset;
        Kind kind;
        uint8_t width;  // Text: bytes of the field; Bits: number of bits
        uint8_t shift;  // Bits: lowest bit
    };

    static constexpr size_t kSize = 1232;

    static const std::vector<field> &fields();
    // Writes every member that the table knows; members of a wrong type leave their field zero.
    static void fill(const Json::Value &info, uint8_t *block);
};
