// The controller's configuration record EEConfig (386 bytes, packed,
// little-endian), its peak-value log, the enumerations and preset rows
// declared with it, and the validity markers of a record.
//
// The record is an external format: it travels raw over the serial line,
// into parameter files and backups and (as hexadecimal text) to the portal,
// so every offset below is binding and asserted at compile time. Reserved
// areas are carried unchanged.
#pragma once

#include "BootProtocol.h"
#include "types.h"

#pragma pack(push, 1)

// Peak-value log, 36 bytes at offset 128 of the record. A pair whose minimum
// lies above its maximum holds no data.
typedef struct peak_values_tag {
    uint16_t VoltageBattMinDigits;     // hundredths of a volt
    uint16_t VoltageBattMaxDigits;
    uint16_t PrimCurrentMinDigits;     // hundredths of an ampere
    uint16_t PrimCurrentMaxDigits;
    uint16_t TempAmpMinDigits;         // degrees Celsius + 40
    uint16_t TempAmpMaxDigits;
    uint16_t FreqMinDigits;            // tenths of a hertz
    uint16_t FreqMaxDigits;
    int16_t SetpointMinDigits;
    int16_t SetpointMaxDigits;
    int16_t PowerAmpMinDigits;         // 16384 = 100 percent
    int16_t PowerAmpMaxDigits;
    uint16_t VoltageBECMinDigits;      // millivolts
    uint16_t VoltageBECMaxDigits;
    uint16_t mAhPrim;                  // units of 10 mAh
    uint16_t LastMotorStopBattVoltage;
    uint8_t TempBecMinDigits8;         // degrees Celsius + 40
    uint8_t TempBecMaxDigits8;
    uint8_t TempCapMinDigits8;         // degrees Celsius + 40; 0 = not measured
    uint8_t TempCapMaxDigits8;
} peak_values_t;

typedef struct EEConfig_tag {
    uint8_t Id;                  //   0 record marker (0xFA valid)
    uint8_t SetupStatus;         //   1
    uint16_t PpmPeriod;          //   2 microseconds
    uint16_t StickRange;         //   4 microseconds
    uint16_t StickZero;          //   6 microseconds
    uint8_t BrakePwm;            //   8
    uint8_t BattType;            //   9
    uint8_t SoftAccel;           //  10
    uint8_t MinStartPwm;         //  11
    uint8_t MaxStartPwm;         //  12
    uint8_t Timing;              //  13
    uint8_t Autotiming;          //  14
    uint8_t FeatureFlags;        //  15
    uint8_t PGainFilt;           //  16
    uint8_t PGainFilter;         //  17
    uint8_t PwmFreq;             //  18
    uint8_t FreeRunDemand;       //  19
    uint16_t BattLimit;          //  20 tenths of a volt
    uint8_t OverVoltages;        //  22
    uint8_t SyncLostPrev;        //  23
    uint8_t KMotor;              //  24
    uint8_t DisableGovMode;      //  25
    uint8_t PGain;               //  26
    uint8_t IGain;               //  27
    uint8_t DGain;               //  28
    uint8_t BrownOutResets;      //  29
    uint8_t TempHighs;           //  30
    uint8_t TxDropouts;          //  31
    uint8_t OverCurrents;        //  32
    uint8_t BattLows;            //  33
    uint8_t OvrSpeeds;           //  34
    uint8_t EscAddr;             //  35
    uint8_t MaxPeriod_ms;        //  36
    uint8_t ID2;                 //  37
    uint8_t DataSetVersion;      //  38
    uint8_t LockSetup;           //  39
    uint8_t MaxPwmTicksPerRev;   //  40
    uint8_t FanVoltage;          //  41
    uint8_t SoftPower;           //  42
    uint8_t MControlFlags;       //  43
    uint8_t LiCellCount;         //  44
    uint8_t BrakeLimit;          //  45
    uint16_t CurrentGain;        //  46
    uint8_t DilaPattern;         //  48
    uint8_t CutOffVoltageNr;     //  49
    uint8_t PowerCutOffType;     //  50
    uint8_t MotPolePairs;        //  51
    uint8_t SoftBlendingFactor;  //  52
    uint8_t SigInType;           //  53 item index of the signal-input choice
    uint16_t StickRangeID2;      //  54
    uint16_t StickZeroID2;       //  56
    uint8_t ThrChan;             //  58
    uint8_t FuncModeID2;         //  59
    uint16_t KMotorExt;          //  60
    uint16_t CurrentLimit;       //  62
    uint8_t BecVoltage;          //  64
    uint8_t MinPeriod_ms;        //  65
    int16_t CurrentGainDelta;    //  66
    int16_t CurrentOffsDelta;    //  68
    uint8_t StartupBehave;       //  70
    uint8_t CurGovOn;            //  71
    uint16_t MaxCurGov;          //  72
    uint16_t MinCurGov;          //  74
    uint16_t MaxCurGovNeg;       //  76
    uint16_t MinCurGovNeg;       //  78
    uint16_t res_array[19];      //  80 reserved
    uint16_t VoltLimitLow;       // 118
    uint16_t AmpLimitHigh;       // 120
    uint16_t mAhLimit;           // 122
    uint8_t TeleType;            // 124
    uint8_t PinionTooths;        // 125
    uint16_t HZR;                // 126
    peak_values_t PeakValues;    // 128
    uint16_t WorkHours_L;        // 164 seconds, low word
    uint16_t WorkHours_H;        // 166 seconds, high word
    uint16_t PeakRippleCurrent;  // 168
    uint16_t Reserve[21];        // 170 reserved
    uint8_t HallSensor1;         // 212
    uint8_t HallSensor2;         // 213
    uint8_t HallSensor3;         // 214
    uint8_t HallSensor4;         // 215
    uint8_t HallSensor5;         // 216
    uint8_t HallSensor6;         // 217
    uint16_t ObserverGain_L;     // 218 8.24
    uint16_t ObserverGain_H;     // 220
    uint16_t LambdaMotor_L;      // 222 8.24
    uint16_t LambdaMotor_H;      // 224
    uint16_t RiMotor_L;          // 226 8.24
    uint16_t RiMotor_H;          // 228
    uint16_t LiMotor_L;          // 230 8.24
    uint16_t LiMotor_H;          // 232
    uint16_t EnableTeleValMask;  // 234
    uint8_t SensAddr01;          // 236
    uint8_t SensAddr23;          // 237
    uint8_t SensAddr45;          // 238
    uint8_t SensAddr67;          // 239
    uint8_t SensAddr89;          // 240
    uint8_t SensAddrAB;          // 241
    uint8_t SensAddrCD;          // 242
    uint8_t SensAddrEF;          // 243
    uint8_t PropPositionSpeed;   // 244
    uint8_t PropPositionHold;    // 245
    uint16_t PropPositionReserve; // 246
    uint16_t PropPositionPower;  // 248
    uint8_t BeepLoud;            // 250
    uint8_t ProgrammedMode;      // 251
    uint8_t StartPwmFreq;        // 252
    uint8_t BlendPwmOvrRpm;      // 253
    uint16_t Reserve2[64];       // 254 reserved
    uint16_t Signature;          // 382 0xFAB1
    uint16_t Crc;                // 384 marker word 0xC0C0 (no checksum)
} EEConfig;

#pragma pack(pop)

// Size of the record in bytes.
constexpr std::size_t kEeconfigSize = 386;

static_assert(sizeof(peak_values_t) == 36);
static_assert(sizeof(EEConfig) == kEeconfigSize);
// The device link moves the record as kEeRecordSize raw bytes.
static_assert(kEeconfigSize == kEeRecordSize);

static_assert(offsetof(peak_values_t, VoltageBattMinDigits) == 0);
static_assert(offsetof(peak_values_t, VoltageBattMaxDigits) == 2);
static_assert(offsetof(peak_values_t, PrimCurrentMinDigits) == 4);
static_assert(offsetof(peak_values_t, PrimCurrentMaxDigits) == 6);
static_assert(offsetof(peak_values_t, TempAmpMinDigits) == 8);
static_assert(offsetof(peak_values_t, TempAmpMaxDigits) == 10);
static_assert(offsetof(peak_values_t, FreqMinDigits) == 12);
static_assert(offsetof(peak_values_t, FreqMaxDigits) == 14);
static_assert(offsetof(peak_values_t, SetpointMinDigits) == 16);
static_assert(offsetof(peak_values_t, SetpointMaxDigits) == 18);
static_assert(offsetof(peak_values_t, PowerAmpMinDigits) == 20);
static_assert(offsetof(peak_values_t, PowerAmpMaxDigits) == 22);
static_assert(offsetof(peak_values_t, VoltageBECMinDigits) == 24);
static_assert(offsetof(peak_values_t, VoltageBECMaxDigits) == 26);
static_assert(offsetof(peak_values_t, mAhPrim) == 28);
static_assert(offsetof(peak_values_t, LastMotorStopBattVoltage) == 30);
static_assert(offsetof(peak_values_t, TempBecMinDigits8) == 32);
static_assert(offsetof(peak_values_t, TempBecMaxDigits8) == 33);
static_assert(offsetof(peak_values_t, TempCapMinDigits8) == 34);
static_assert(offsetof(peak_values_t, TempCapMaxDigits8) == 35);

static_assert(offsetof(EEConfig, Id) == 0);
static_assert(offsetof(EEConfig, SetupStatus) == 1);
static_assert(offsetof(EEConfig, PpmPeriod) == 2);
static_assert(offsetof(EEConfig, StickRange) == 4);
static_assert(offsetof(EEConfig, StickZero) == 6);
static_assert(offsetof(EEConfig, BrakePwm) == 8);
static_assert(offsetof(EEConfig, BattType) == 9);
static_assert(offsetof(EEConfig, SoftAccel) == 10);
static_assert(offsetof(EEConfig, MinStartPwm) == 11);
static_assert(offsetof(EEConfig, MaxStartPwm) == 12);
static_assert(offsetof(EEConfig, Timing) == 13);
static_assert(offsetof(EEConfig, Autotiming) == 14);
static_assert(offsetof(EEConfig, FeatureFlags) == 15);
static_assert(offsetof(EEConfig, PGainFilt) == 16);
static_assert(offsetof(EEConfig, PGainFilter) == 17);
static_assert(offsetof(EEConfig, PwmFreq) == 18);
static_assert(offsetof(EEConfig, FreeRunDemand) == 19);
static_assert(offsetof(EEConfig, BattLimit) == 20);
static_assert(offsetof(EEConfig, OverVoltages) == 22);
static_assert(offsetof(EEConfig, SyncLostPrev) == 23);
static_assert(offsetof(EEConfig, KMotor) == 24);
static_assert(offsetof(EEConfig, DisableGovMode) == 25);
static_assert(offsetof(EEConfig, PGain) == 26);
static_assert(offsetof(EEConfig, IGain) == 27);
static_assert(offsetof(EEConfig, DGain) == 28);
static_assert(offsetof(EEConfig, BrownOutResets) == 29);
static_assert(offsetof(EEConfig, TempHighs) == 30);
static_assert(offsetof(EEConfig, TxDropouts) == 31);
static_assert(offsetof(EEConfig, OverCurrents) == 32);
static_assert(offsetof(EEConfig, BattLows) == 33);
static_assert(offsetof(EEConfig, OvrSpeeds) == 34);
static_assert(offsetof(EEConfig, EscAddr) == 35);
static_assert(offsetof(EEConfig, MaxPeriod_ms) == 36);
static_assert(offsetof(EEConfig, ID2) == 37);
static_assert(offsetof(EEConfig, DataSetVersion) == 38);
static_assert(offsetof(EEConfig, LockSetup) == 39);
static_assert(offsetof(EEConfig, MaxPwmTicksPerRev) == 40);
static_assert(offsetof(EEConfig, FanVoltage) == 41);
static_assert(offsetof(EEConfig, SoftPower) == 42);
static_assert(offsetof(EEConfig, MControlFlags) == 43);
static_assert(offsetof(EEConfig, LiCellCount) == 44);
static_assert(offsetof(EEConfig, BrakeLimit) == 45);
static_assert(offsetof(EEConfig, CurrentGain) == 46);
static_assert(offsetof(EEConfig, DilaPattern) == 48);
static_assert(offsetof(EEConfig, CutOffVoltageNr) == 49);
static_assert(offsetof(EEConfig, PowerCutOffType) == 50);
static_assert(offsetof(EEConfig, MotPolePairs) == 51);
static_assert(offsetof(EEConfig, SoftBlendingFactor) == 52);
static_assert(offsetof(EEConfig, SigInType) == 53);
static_assert(offsetof(EEConfig, StickRangeID2) == 54);
static_assert(offsetof(EEConfig, StickZeroID2) == 56);
static_assert(offsetof(EEConfig, ThrChan) == 58);
static_assert(offsetof(EEConfig, FuncModeID2) == 59);
static_assert(offsetof(EEConfig, KMotorExt) == 60);
static_assert(offsetof(EEConfig, CurrentLimit) == 62);
static_assert(offsetof(EEConfig, BecVoltage) == 64);
static_assert(offsetof(EEConfig, MinPeriod_ms) == 65);
static_assert(offsetof(EEConfig, CurrentGainDelta) == 66);
static_assert(offsetof(EEConfig, CurrentOffsDelta) == 68);
static_assert(offsetof(EEConfig, StartupBehave) == 70);
static_assert(offsetof(EEConfig, CurGovOn) == 71);
static_assert(offsetof(EEConfig, MaxCurGov) == 72);
static_assert(offsetof(EEConfig, MinCurGov) == 74);
static_assert(offsetof(EEConfig, MaxCurGovNeg) == 76);
static_assert(offsetof(EEConfig, MinCurGovNeg) == 78);
static_assert(offsetof(EEConfig, res_array) == 80);
static_assert(offsetof(EEConfig, VoltLimitLow) == 118);
static_assert(offsetof(EEConfig, AmpLimitHigh) == 120);
static_assert(offsetof(EEConfig, mAhLimit) == 122);
static_assert(offsetof(EEConfig, TeleType) == 124);
static_assert(offsetof(EEConfig, PinionTooths) == 125);
static_assert(offsetof(EEConfig, HZR) == 126);
static_assert(offsetof(EEConfig, PeakValues) == 128);
static_assert(offsetof(EEConfig, WorkHours_L) == 164);
static_assert(offsetof(EEConfig, WorkHours_H) == 166);
static_assert(offsetof(EEConfig, PeakRippleCurrent) == 168);
static_assert(offsetof(EEConfig, Reserve) == 170);
static_assert(offsetof(EEConfig, HallSensor1) == 212);
static_assert(offsetof(EEConfig, HallSensor2) == 213);
static_assert(offsetof(EEConfig, HallSensor3) == 214);
static_assert(offsetof(EEConfig, HallSensor4) == 215);
static_assert(offsetof(EEConfig, HallSensor5) == 216);
static_assert(offsetof(EEConfig, HallSensor6) == 217);
static_assert(offsetof(EEConfig, ObserverGain_L) == 218);
static_assert(offsetof(EEConfig, ObserverGain_H) == 220);
static_assert(offsetof(EEConfig, LambdaMotor_L) == 222);
static_assert(offsetof(EEConfig, LambdaMotor_H) == 224);
static_assert(offsetof(EEConfig, RiMotor_L) == 226);
static_assert(offsetof(EEConfig, RiMotor_H) == 228);
static_assert(offsetof(EEConfig, LiMotor_L) == 230);
static_assert(offsetof(EEConfig, LiMotor_H) == 232);
static_assert(offsetof(EEConfig, EnableTeleValMask) == 234);
static_assert(offsetof(EEConfig, SensAddr01) == 236);
static_assert(offsetof(EEConfig, SensAddr23) == 237);
static_assert(offsetof(EEConfig, SensAddr45) == 238);
static_assert(offsetof(EEConfig, SensAddr67) == 239);
static_assert(offsetof(EEConfig, SensAddr89) == 240);
static_assert(offsetof(EEConfig, SensAddrAB) == 241);
static_assert(offsetof(EEConfig, SensAddrCD) == 242);
static_assert(offsetof(EEConfig, SensAddrEF) == 243);
static_assert(offsetof(EEConfig, PropPositionSpeed) == 244);
static_assert(offsetof(EEConfig, PropPositionHold) == 245);
static_assert(offsetof(EEConfig, PropPositionReserve) == 246);
static_assert(offsetof(EEConfig, PropPositionPower) == 248);
static_assert(offsetof(EEConfig, BeepLoud) == 250);
static_assert(offsetof(EEConfig, ProgrammedMode) == 251);
static_assert(offsetof(EEConfig, StartPwmFreq) == 252);
static_assert(offsetof(EEConfig, BlendPwmOvrRpm) == 253);
static_assert(offsetof(EEConfig, Reserve2) == 254);
static_assert(offsetof(EEConfig, Signature) == 382);
static_assert(offsetof(EEConfig, Crc) == 384);

// ---------------------------------------------------------------------------
// Validity markers
// ---------------------------------------------------------------------------

// A valid record, as the controller writes it and as parameter files and
// backups must hold it.
constexpr uint8_t kEeIdValid = 0xFA;
constexpr uint16_t kEeSignatureValid = 0xFAB1;
constexpr uint16_t kEeCrcMarkerValid = 0xC0C0;

// The window's copy marked as holding no valid record.
constexpr uint8_t kEeIdInvalid = 0x11;
constexpr uint16_t kEeSignatureInvalid = 0xAFFE;
constexpr uint16_t kEeCrcMarkerInvalid = 0xAAAA;

// True when the record carries the three markers of a valid record (the test
// for parameter files and backups; no checksum is computed).
bool IsValidStoredConfig(const EEConfig& config);

// Writes the three markers of a discarded record into the copy; no other
// field changes. This is what the window's InvalidateConfig does to Config.
void MarkConfigInvalid(EEConfig& config);

// ---------------------------------------------------------------------------
// Enumerations and preset rows declared with the record
// ---------------------------------------------------------------------------

// Operating modes: index of the mode radio box. ProgrammedMode holds
// 'q' + mode for MODE_V_GOV..MODE_F3A and 0x7F for MODE_FREE.
typedef enum {
    MODE_V_GOV = 0,
    MODE_GOV = 1,
    MODE_GOV_STORE = 2,
    MODE_GLIDER = 3,
    MODE_MOTOR = 4,
    MODE_F3A = 5,
    MODE_FREE = 6,
} ModeType_t;

// Telemetry protocols (item index of the telemetry choice for 0..11).
typedef enum {
    TELE_TYPE_OPEN_ZOR = 0,
    TELE_TYPE_ZOR = 1,
    TELE_TYPE_MIK = 2,
    TELE_TYPE_HOTT = 3,
    TELE_TYPE_EXBUS = 4,
    TELE_TYPE_MSBV2 = 5,
    TELE_TYPE_JR = 6,
    TELE_TYPE_SPEKTR_X_BUS = 7,
    TELE_TYPE_FRSKY = 8,
    TELE_TYPE_FUTABA = 9,
    TELE_TYPE_PB_SYS = 10,
    TELE_TYPE_FW_SPEC = 11,
} TeleType_t;

// Signal input types (the record's SigInType holds the choice's item index).
typedef enum {
    SIG_IN_PPM_SINGLE = 0,
    SIG_IN_PPM_SUM = 1,
    SIG_IN_SBUS1 = 2,
} SigInType_t;

// Commutation types, for the firmware's use. Some names share a value: one
// is a type, the other the bit mask that tests it.
typedef enum {
    COM_TYPE_BLOCK = 0,
    COM_TYPE_SPWM_CHOP = 1,
    COM_TYPE_SPWM_SINE_MASK = 1,
    COM_TYPE_SLOW_RAMP = 2,
    COM_TYPE_SPWM_CHOP_SLOW_RAMP = 3,
    COM_TYPE_VAR = 4,
    COM_TYPE_SPWM_CHOP_VAR = 5,
    COM_TYPE_SPWM_CHOP_VAR_SLOW = 7,
    COM_TYPE_FOC_MASK = 16,
    COM_TYPE_FOC = 16,
    COM_TYPE_BLOCK_SENSOR6 = 128,
    COM_TYPE_BLOCK_SENSOR6_MASK = 128,
    COM_TYPE_SPWM_SENSOR6 = 129,
    COM_TYPE_FOC_SENSOR6 = 144,
} ComType_t;

// Indexes of the spin-up preset table SpinUpChoicesCompare.
typedef enum {
    HELI_SLOW_IDX = 0,
    HELI_MIDDLE_IDX = 1,
    HELI_FAST_IDX = 2,
    HELI_EXT_GOV_IDX = 3,
    PLANE_SLOW_IDX = 4,
    PLANE_MIDDLE_IDX = 5,
    PLANE_FAST_IDX = 6,
    CUSTOM_IDX = 7,
    HELI_SCALE_IDX = 8,
} SpinUpEnum_t;

// One spin-up preset row.
typedef struct SpinUpTripple_tag {
    uint8_t SpinUpStart;  // becomes SoftAccel
    uint8_t SpinUpRun;    // becomes SoftPower
    uint8_t SpinUpExpo;   // becomes SoftBlendingFactor
} SpinUpTripple_t;

// One governor preset row.
typedef struct GovernorSet_tag {
    uint8_t PGain;      // becomes PGain
    uint8_t Pt1Gain;    // becomes PGainFilt (and DGain)
    uint8_t Pt1Filter;  // becomes PGainFilter
} GovernorSet_t;

static_assert(sizeof(SpinUpTripple_t) == 3);
static_assert(sizeof(GovernorSet_t) == 3);
