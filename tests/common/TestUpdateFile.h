// Update files laid out as the download expects them: the firmware header
// at the start of a header area of kUpdateImageOffset bytes (4096), the rest
// of the area zero, then the image.
#pragma once

#include "TestFiles.h"
#include "UpdateFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zortest {

inline std::string UpdateFileBytes(const FW_Header_t& header, const std::vector<uint8_t>& image)
{
    std::string bytes(kUpdateImageOffset, '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.append(reinterpret_cast<const char*>(image.data()), image.size());
    return bytes;
}

inline void WriteUpdateFile(const std::string& path, const FW_Header_t& header, const std::vector<uint8_t>& image)
{
    WriteFileBytes(path, UpdateFileBytes(header, image));
}

}  // namespace zortest
