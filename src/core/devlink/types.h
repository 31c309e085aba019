// Fixed-width type names shared by the device link and the record
// declarations. The controller's records are little-endian and are moved as
// raw bytes, so the program only builds on little-endian hosts.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the controller's records are little-endian and are copied raw");

using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
