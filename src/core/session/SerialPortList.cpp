/*
 * Finds the USB-serial devices in a folder and puts them in a fixed order. ListPorts and
 * SortSerialPortNames both rely on KeyOf, which turns a name into a sortable key or rejects it, so
 * the two accept the same names. Any error while reading the folder gives std::nullopt; an empty
 * list means that nothing matched.
 */
#include "SerialPortList.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <tuple>

namespace {

// The families listed, in the order they are listed.
constexpr std::string_view kFamilies[] = {"ttyUSB", "ttyACM"};

// `family` is the index in kFamilies, so the order of that array decides which family comes first.
struct PortKey {
    int family;
    unsigned long number;
};

// The family and number of a device name such as "/dev/ttyUSB3"; nothing for
// any other name.
std::optional<PortKey> KeyOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (int f = 0; f < static_cast<int>(std::size(kFamilies)); ++f) {
        const std::string_view prefix = kFamilies[f];
        // A bare "ttyUSB" without a number is passed over too.
        if (base.size() <= prefix.size() || base.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view digits = base.substr(prefix.size());
        // Nine digits, at most 999999999, fit an unsigned long of 32 bits, so std::stoul below
        // cannot throw.
        if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return PortKey{f, std::stoul(std::string(digits))};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> SortSerialPortNames(const std::vector<std::string>& names)
{
    std::vector<std::pair<PortKey, std::string>> keyed;
    for (const std::string& n : names) {
        if (auto key = KeyOf(n))
            keyed.emplace_back(*key, n);
    }
    // Numbers compare as numbers: ttyUSB9 comes before ttyUSB10. The name decides between equal
    // keys such as ttyUSB7 and ttyUSB07.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.family, a.first.number, a.second) < std::tie(b.first.family, b.first.number, b.second);
    });
    std::vector<std::string> out;
    out.reserve(keyed.size());
    for (auto& k : keyed)
        out.push_back(std::move(k.second));
    return out;
}

DevSerialPortList::DevSerialPortList(std::string dev_dir)
    : m_devDir(std::move(dev_dir))
{
}

std::optional<std::vector<std::string>> DevSerialPortList::ListPorts()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(m_devDir, ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return std::nullopt;
        const std::string name = it->path().filename().string();
        if (KeyOf(name))
            names.push_back((fs::path(m_devDir) / name).string());
    }
    // A failed increment turns the iterator into the end iterator and leaves the loop, so the
    // error has to be checked here.
    if (ec)
        return std::nullopt;
    return SortSerialPortNames(names);
}
