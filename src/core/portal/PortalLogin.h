// The device login and logout. The login sends the serial number; the
// portal answers "status:key:version". The received key is unscrambled with
// the device key (serial and hardware id), three pairs of its positions are
// exchanged, and it is scrambled again with the tool key: the result is the
// access key that identifies the device in every later request.
//
// ProductLogin does the exchange and every computation (steps that may run
// on either thread) and returns what the window stores and shows; the
// display step (mail link, register button) is the window's, on the GUI
// thread.
#pragma once

#include "Boot_Header.h"
#include "FW_Header.h"
#include "PortalTransport.h"

#include <cstdint>
#include <string>

inline constexpr char kPortalStatusAccessKey[] = "ACCESS_KEY";

struct LoginInput {
    bool online_connect_active = false;  // m_OnlineConnectActive
    std::uint32_t serial = 0;            // m_HW_Fileheader.HW_SerialNumber
    std::uint32_t hw_id = 0;             // m_HW_Fileheader.HW_ID
    std::uint32_t fw_version = 0;        // m_FW_FileheaderTarget.FW_Version
    std::string type_name;               // GetTypeStringHw(HW_Type, HW_Variant, HW_Version), UTF-8
};

// The login's inputs from the window's members: m_OnlineConnectActive, the
// hardware header and the controller's firmware header; the type name is
// the hardware lookup's (HardwareTypeName, as GetTypeStringHw shows it).
LoginInput LoginInputFor(bool online_connect_active, const Boot_Header_t& hw, const FW_Header_t& fw);

// What the register button does in the display step.
enum class RegisterButtonAction {
    Keep,     // leave it as it is
    Disable,
    Enable,
};

struct LoginResult {
    bool sent = false;  // false: offline, nothing sent, nothing to store or show
    std::string status_word;
    bool lock_the_portal_button = true;  // the received key is not 20 characters
    std::string access_key;              // m_AccessKey := this
    std::string latest_version;          // m_latest_mainstream_sw_version := this
    std::string mail_target;             // the mail link's target
    RegisterButtonAction button = RegisterButtonAction::Keep;
};

// The device key: "%10.10u%10.10u" of serial and hardware id.
std::string DeviceKey(std::uint32_t serial, std::uint32_t hw_id);
// The access key made from a received key (at most 20 characters used).
std::string MakeAccessKey(const PortalSettings& settings, const std::string& received_key, std::uint32_t serial,
                          std::uint32_t hw_id);

// Logs the device in (nothing when online_connect_active is false). A
// failed request counts as a refused login: empty key and version, the
// button disabled, the mail link set all the same; so does a request that a
// stop through `stop` ended (within 100 ms).
LoginResult ProductLogin(const PortalClient& client, const LoginInput& input, StopRequestSource* stop = nullptr);

// The display step's decision: with the button lock it disables, then,
// when the status word is "ACCESS_KEY" and the access key is not empty, it
// enables; what comes last counts.
RegisterButtonAction RegisterButtonFor(const std::string& status_word, bool lock_the_portal_button,
                                       const std::string& access_key);

// Logs the device out with whatever key is stored (nothing when
// online_connect_active is false). The answer is not used. True when sent
// (also when a stop through `stop` ended the request).
bool ProductLogout(const PortalClient& client, bool online_connect_active, const std::string& access_key,
                   std::uint32_t serial, StopRequestSource* stop = nullptr);
