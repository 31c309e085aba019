// The Linux port list: USB-serial adapters (ttyUSB<n>, then ttyACM<n>) in
// numeric order, other devices left out, a missing folder reported.
#include "SerialPortList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(SerialPortList, SortsByFamilyThenNumberAndDropsOtherNames)
{
    const std::vector<std::string> in = {
        "/dev/ttyUSB10", "/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyS0", "/dev/ttyUSB",
        "/dev/ttyUSBx", "/dev/ttyUSB1", "/dev/ttyACM12", "/dev/ttyACM3", "console", "ttyUSB0",
    };
    const std::vector<std::string> expected = {
        "ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB10",
        "/dev/ttyACM0", "/dev/ttyACM3", "/dev/ttyACM12",
    };
    EXPECT_EQ(SortSerialPortNames(in), expected);
    EXPECT_TRUE(SortSerialPortNames({}).empty());
}

// A fake device folder.
class DevDir : public zortest::TempDir {
public:
    DevDir() : TempDir("zor_dev") {}
    void Add(const char* name) { std::ofstream(path() / name).put('x'); }
    std::string at(const char* name) const { return file(name); }
};

TEST(SerialPortList, ListsTheAdaptersOfTheDeviceFolder)
{
    DevDir dev;
    for (const char* n : {"ttyUSB11", "ttyS1", "ttyACM1", "ttyUSB0", "console", "ttyUSB3", "ttyACM0x"})
        dev.Add(n);
    DevSerialPortList list(dev.path().string());
    const auto ports = list.ListPorts();
    ASSERT_TRUE(ports.has_value());
    const std::vector<std::string> expected = {
        dev.at("ttyUSB0"), dev.at("ttyUSB3"), dev.at("ttyUSB11"), dev.at("ttyACM1"),
    };
    EXPECT_EQ(*ports, expected);
    // The order is stable from one scan to the next.
    EXPECT_EQ(*list.ListPorts(), expected);
}

TEST(SerialPortList, EmptyFolderHasNoPortsAndAMissingOneCannotBeRead)
{
    DevDir dev;
    const auto none = DevSerialPortList(dev.path().string()).ListPorts();
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    EXPECT_FALSE(DevSerialPortList((dev.path() / "missing").string()).ListPorts().has_value());
}

TEST(SerialPortList, SystemListCanBeRead)
{
    // /dev exists on every Linux system, with or without adapters.
    const auto ports = DevSerialPortList().ListPorts();
    ASSERT_TRUE(ports.has_value());
    for (const std::string& p : *ports)
        EXPECT_EQ(p.rfind("/dev/tty", 0), 0u) << p;
}

}  // namespace
