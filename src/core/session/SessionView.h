// What the session shows: the state of every control the session touches,
// as data. The session's decisions change it; the window applies it to its
// controls and never decides it. A field keeps its value until a decision
// changes it, and the window pushes a field to its control only when it
// differs from what it applied last, so a control the session never touched
// keeps what the layout gave it.
#pragma once

#include "StatusColours.h"

#include <optional>
#include <string>

// A text field with its background; no colour means the toolkit's own.
struct TextView {
    std::string text;
    std::optional<Rgb> background;
    friend bool operator==(const TextView&, const TextView&) = default;
};

struct ButtonView {
    bool enabled = false;
    std::string label;
    friend bool operator==(const ButtonView&, const ButtonView&) = default;
};

// Its special members are defined in one place (SessionState.cpp) instead
// of in every file that copies a view; moves stay moves.
struct SessionView {
    SessionView();
    SessionView(const SessionView&);
    SessionView(SessionView&&) noexcept;
    SessionView& operator=(const SessionView&);
    SessionView& operator=(SessionView&&) noexcept;
    ~SessionView();

    // ---- Left panel --------------------------------------------------------
    ButtonView connect{true, "Verbinden"};   // m_buttonConnect
    bool readEnabled = false;                // m_buttonRead
    bool writeEnabled = false;               // m_buttonWrite
    TextView statusSmall;                    // m_textCtrlStatusSmall
    std::string serialNr = "????";           // m_textCtrlSerialNr
    int gauge = 0;                           // m_gaugeProcessing, 0..100
    bool logoPanelEnabled = true;            // m_panelLogo
    bool logoEnabled = false;                // m_bitmapLogo

    // ---- A firmware download under way ------------------------------------------
    // While it runs, nothing that would cut it off can be used: the file
    // menus ("Laden", "Speichern", "Beenden"), "Lade lokale Update-Datei",
    // "lese Werte", "schreibe Werte" and "Datenschutz Info" show disabled
    // whatever their own fields say, and get those back at its end.
    bool downloadRunning = false;
    bool fileMenusEnabled = true;            // "Laden", "Speichern", "Beenden"
    bool dataProtectEnabled = true;          // m_buttonDataProtect

    // ---- Parameter pages ---------------------------------------------------
    bool pagesEnabled = false;               // the window's EnableAllPanels
    bool generalPageEnabled = false;         // m_panelGeneral on its own
    TextView status;                         // m_textCtrlStatus "Aktionen/Meldungen"
    std::string type;                        // m_textCtrlType
    std::string fwVersion;                   // m_textCtrlFWVersion

    // ---- Page "Update" -----------------------------------------------------
    TextView info;                           // m_textCtrlInfo_U, the update log
    TextView versionU;                       // m_textCtrlVersionU, the installed version
    std::string serialU;                     // m_textCtrlSerialU
    bool serialUEnabled = true;
    std::string fwType;                      // m_textCtrlFwType
    std::string versionActual = "unbekannt"; // m_textCtrlVersionActual
    TextView versionAvail{"nicht vorh.", std::nullopt}; // m_textCtrlVersionAvail
    std::string file;                        // m_textCtrlFile (hidden): the chosen update file
    bool fileFieldEnabled = true;
    bool updateEnabled = false;              // m_buttonUpdate
    std::optional<Rgb> updateColour;         // its background
    bool loadFileEnabled = false;            // m_buttonLoadFileManual
    bool registerEnabled = false;            // m_buttonRegisterUpdateOnline
    bool preserveChecked = false;            // m_checkBoxPreserveConfig "Einstellungen behalten"
    bool preserveEnabled = true;
    bool recoveryChecked = false;            // m_checkBoxForceRecoverFirmware
    bool mailVisible = false;                // m_hyperlinkMailTo
    bool mailEnabled = true;
    std::string mailUrl;

    // Field by field (defaulted in SessionState.cpp).
    friend bool operator==(const SessionView&, const SessionView&);
};

// The first line of a text (without its line end).
std::string FirstLineOf(const std::string& text);
