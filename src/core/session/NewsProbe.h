// The news probe at start: the portal's answer to the news request decides
// whether the program runs online or offline, and what notice it shows.
#pragma once

#include <string>

struct NewsVerdict {
    bool online = false;  // m_OnlineUpdateActive and m_OnlineConnectActive; m_NoInternet is the opposite
    bool notice = false;  // a message box (OK, information icon) is shown
    std::string caption;  // its caption
    std::string text;     // its text (UTF-8)
};

// The rows, tested in this order: exactly "<no news>" (online, no box); an
// empty answer (offline box, caption "Info"); an answer that contains '<'
// (online, the answer from its third character on, caption "Info"); any
// other answer, also each transport failure text (offline box, "Info_").
NewsVerdict ProbeNewsAnswer(const std::string& answer);
