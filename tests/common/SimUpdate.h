// Updates for the simulated controller: patterned images, the header of an
// update file for it, an update newer than the firmware it plays, and where
// the image lands in the simulator's flash.
#pragma once

#include "ControllerSim.h"
#include "TestUpdateFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zortest {

// An image of `size` bytes that differs from one address to the next.
inline std::vector<uint8_t> Image(std::size_t size)
{
    std::vector<uint8_t> v(size);
    for (std::size_t i = 0; i < size; ++i)
        v[i] = static_cast<uint8_t>(i ^ (i >> 8) ^ 0x5A);
    return v;
}

// The header of an update file for the simulator's controller.
inline FW_Header_t FileHeader(std::uint32_t version, std::size_t imageSize, std::uint16_t eesize = sizeof(EEConfig))
{
    FW_Header_t h = zorsim::DefaultFwHeader();
    h.FW_Version = version;
    h.FW_Offset = kUpdateImageOffset;
    h.FW_Size = static_cast<std::uint32_t>(imageSize);
    h.FW_EESize = eesize;
    return h;
}

// Writes the update file to `path` with an image of `size` bytes, kept in
// `image`, and returns `path`.
inline std::string WriteNewerSimUpdate(const std::string& path, std::size_t size, std::vector<uint8_t>& image)
{
    FW_Header_t fw = zorsim::DefaultFwHeader();
    fw.FW_Version += 100;
    fw.FW_Offset = kUpdateImageOffset;
    fw.FW_Size = static_cast<std::uint32_t>(size);
    image.resize(size);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i ^ (i >> 8));
    WriteUpdateFile(path, fw, image);
    return path;
}

// The bytes of the simulator's flash where an image of `size` bytes was
// written.
inline std::vector<uint8_t> FlashedSimImage(const zorsim::ControllerSim& sim, std::size_t size)
{
    const std::vector<uint8_t> flash = sim.Flash();
    return std::vector<uint8_t>(flash.begin() + kUpdateImageOffset, flash.begin() + kUpdateImageOffset + size);
}

}  // namespace zortest
