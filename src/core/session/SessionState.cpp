/*
 * Defines the copy, move, destroy and compare code of the session's state and view, plus small
 * checks on records, firmware headers and text. The checks read nothing but their arguments;
 * InvalidateConfig alone changes what it is given.
 */
#include "SessionState.h"
#include "SessionView.h"

SessionState::SessionState() = default;
SessionState::SessionState(const SessionState&) = default;
SessionState::SessionState(SessionState&&) noexcept = default;
SessionState& SessionState::operator=(const SessionState&) = default;
SessionState& SessionState::operator=(SessionState&&) noexcept = default;
SessionState::~SessionState() = default;

SessionView::SessionView() = default;
SessionView::SessionView(const SessionView&) = default;
SessionView::SessionView(SessionView&&) noexcept = default;
SessionView& SessionView::operator=(const SessionView&) = default;
SessionView& SessionView::operator=(SessionView&&) noexcept = default;
SessionView::~SessionView() = default;
bool operator==(const SessionView&, const SessionView&) = default;

void InvalidateConfig(SessionState& s)
{
    MarkConfigInvalid(s.Config);
}

bool CheckDataConsistency(const EEConfig& c)
{
    return c.Id == kEeIdValid && c.StickRange >= 150 && c.StickRange <= 3000 && c.CurrentGain != 0;
}

bool IsForcedUpdateVersion(std::uint32_t version)
{
    return version >= 103530 && version <= 103564 && version != 103532;
}

bool FirmwareMatchesHardware(const FW_Header_t& fw, const Boot_Header_t& hw)
{
    // The serial number must match too, whereas CheckUpdateFile compares just the id.
    return fw.FW_ID == hw.HW_ID && fw.FW_SerialNumber == hw.HW_SerialNumber;
}

std::string FirstLineOf(const std::string& text)
{
    // Text without a line break is taken whole; "ab\r\ncd" gives "ab". An empty line has no last
    // character, hence the guard before back().
    const std::size_t end = text.find('\n');
    std::string line = end == std::string::npos ? text : text.substr(0, end);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}
