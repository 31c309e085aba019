// The portal's requests and reports: the forms (keys in order, value
// formats), who sends them with which time-out, and what the window makes
// of the news answer. The window calls these with a copy of its members
// and shows what comes back.
#pragma once

#include "BlueConfig.h"
#include "Boot_Header.h"
#include "FW_Header.h"
#include "PortalTransport.h"
#include "ProgramVersion.h"

#include <optional>
#include <string>

// The portal knows the program by its version.
inline constexpr const char* kPortalToolVersion = kProgramVersion;
inline constexpr char kPortalToolVariant[] = "PortalWindows_de";

// Time-outs of the requests, in ms.
inline constexpr std::uint32_t kPortalShortTimeoutMs = 2000;  // news, login, logout, update done
inline constexpr std::uint32_t kPortalReportTimeoutMs = 4000; // device information, update poll

// `buf` followed by two upper-case hexadecimal digits per byte at `addr`,
// in memory order, no separators. The record gives 772 characters.
std::string GetHexString(const void* addr, const std::string& buf, int len);

// The device values the forms send, copied from the window's members.
struct PortalDeviceValues {
    Boot_Header_t hw{};      // m_HW_Fileheader
    FW_Header_t fw{};        // m_FW_FileheaderTarget (zeros in recovery mode)
    std::string access_key;  // m_AccessKey (UTF-8)
    bool config_gotten = false;  // m_ConfigGotten
    EEConfig record{};       // Config
};

// The update requests send a key of exactly 20 characters (of UTF-8 text,
// not bytes), or nothing.
bool HasFullAccessKey(const std::string& access_key);
// "&ee_data=" goes with the form: a record was read, its Signature is
// 0xFAB1 and the key has 20 characters.
bool RecordConditionHolds(const PortalDeviceValues& device);

enum class UpdateFormKind {
    Poll,        // "poll_upd=" (update poll of LINK_CHECK / TRY_ONLINE_UPDATE)
    DeviceInfo,  // "get_upd=" (device-information report)
    Connect,     // "get_upd=" with the hardware variant before the firmware variant (TRY_ONLINE_CONNECT)
};

// The news form.
std::string NewsForm();
// One of the three "product_get_update_file" forms; nothing without a key
// of 20 characters.
std::optional<std::string> UpdateForm(UpdateFormKind kind, const PortalDeviceValues& device);
// The update-done report: key, serial, version and variant of the firmware
// just written.
std::string UpdateDoneForm(const std::string& access_key, std::uint32_t serial, std::uint32_t fw_version,
                           std::uint32_t fw_variant);

// What the window makes of the news answer.
struct NewsDecision {
    bool show_notice = false;  // a box: OK with the information icon
    std::string caption;       // "Info" or "Info_"
    std::string text;          // UTF-8
    bool online_update_active = false;   // m_OnlineUpdateActive
    bool online_connect_active = false;  // m_OnlineConnectActive
    bool no_internet = true;             // m_NoInternet
};
// "<no news>": online, no box. Empty: offline, "Info". Containing '<':
// online, "Info" with the answer from its third character on; no box when
// that leaves nothing but blanks and line ends (or nothing). Anything
// else, a failed request and an answer that is not valid UTF-8: offline,
// "Info_".
NewsDecision DecideNews(const PortalPostResult& answer);

// The news request (at start). Every request here ends within 100 ms of a
// stop request through `stop`.
PortalPostResult GetOnlineNews(const PortalClient& client, StopRequestSource* stop = nullptr);

// Sends a ready poll form (worker). While `download_success` is false the
// pending text first becomes "Suche nach Update...\n" followed by
// "Kein Update freigeschaltet\n"; then DoPostRequestBin with 4000 ms.
// True when an update image was saved (ThreadEvent posted).
bool TryOnlineUpdate(const PortalClient& client, const std::string& post_cmd, bool download_success,
                     PortalEvents& events, StopRequestSource* stop = nullptr);

// The device-information report (worker): the "get_upd" form, with the
// record when the record condition holds, nothing without a 20-character
// key. The answer, or empty when nothing was sent.
std::string PostDeviceInfoToPortal(const PortalClient& client, const PortalDeviceValues& device,
                                   StopRequestSource* stop = nullptr);

// The update-done report (after WRITE_FILE_DONE), sent whatever
// the key and the online state; its answer is not used.
PortalPostResult PostUpdateDone(const PortalClient& client, const std::string& access_key, std::uint32_t serial,
                                std::uint32_t fw_version, std::uint32_t fw_variant, StopRequestSource* stop = nullptr);
