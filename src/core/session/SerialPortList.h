// The USB-serial adapters that the system shows, for the COM-port dialog.
// An interface, so the dialog's tests can hand it a fixed list.
#pragma once

#include <optional>
#include <string>
#include <vector>

class SerialPortList {
public:
    virtual ~SerialPortList() = default;
    // The device names of the adapters, in a stable order; std::nullopt when
    // the list cannot be read at all.
    virtual std::optional<std::vector<std::string>> ListPorts() = 0;
};

// The adapters of a Linux system: the devices ttyUSB<n> (USB-serial
// converters) and then ttyACM<n> (USB modems, CDC ACM) in the device folder,
// each family by its number. Other names in the folder are not listed.
class DevSerialPortList : public SerialPortList {
public:
    explicit DevSerialPortList(std::string dev_dir = "/dev");
    std::optional<std::vector<std::string>> ListPorts() override;

private:
    std::string m_devDir;
};

// Orders device names (full paths or bare names) as DevSerialPortList lists
// them and drops those that are not ttyUSB<n> or ttyACM<n>.
std::vector<std::string> SortSerialPortNames(const std::vector<std::string>& names);
