// A controller record's bytes as they lie in memory, as a byte vector or a
// string (the layout of a parameter file), and records compared byte for
// byte (reserved areas and padding included).
#pragma once

#include "BlueConfig.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zortest {

inline std::vector<uint8_t> RecordVector(const EEConfig& c)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&c);
    return std::vector<uint8_t>(p, p + sizeof c);
}

inline std::string RecordBytes(const EEConfig& c)
{
    return std::string(reinterpret_cast<const char*>(&c), sizeof c);
}

inline bool SameRecord(const EEConfig& a, const EEConfig& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace zortest
