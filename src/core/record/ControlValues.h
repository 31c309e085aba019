// The controls of the parameter pages that the record is shown on and read
// back from, named after the window's members (without the "m_"), and the
// values they hold, free of any toolkit type.
//
// One list names every control once; the window binds each name to its
// member, the mappings of RecordMapping.h compute the values.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>

// What kind of value a control holds.
enum class CtlKind {
    Spin,         // integer within [lo, hi]
    // Sliders hold whole steps, not the unit shown: the fan slider's 60 stands for 6.0 V, and
    // FanSliderRule does the division by 10.
    Slider,       // integer within [lo, hi]
    // The -1 for none lies below the lo of 0 in the list, so code that clamps num to lo..hi would
    // turn "none" into the first item.
    Choice,       // selected item 0..hi, or -1 for none
    // The item index is what the rules take as `item`: radioBoxPowerCut has hi 2, matching items 0
    // to 2 of PowerCutRule.
    RadioBox,     // selected item 0..hi (a radio box always shows one)
    Check,        // 0 or 1
    // Because of the group, a single Tick step moves the selection. FixedVoltageRule and
    // PowerCutRule rely on this and carry no Untick for the buttons that lose it.
    RadioButton,  // 0 or 1; one group: setting one on turns the others off
    // Numbers shown in such a field are kept as text too, so lo and hi carry no range and are 0 in
    // the list.
    Text,         // a text
    // Such a control still gets an enumerator, a slot in ControlValues and a bit in CtlSet, so
    // rules can address it like the others. staticTextCellCount, for example, appears in the
    // power-cut steps.
    State,        // no value of ours: only enabled, shown or relabelled
};

// X(name, kind, lo, hi): the member is m_<name>. For spins and sliders lo..hi
// is the layout's range (the current-limit spin's range and the BEC slider's
// maximum depend on the controller and come with the mapping context); for
// choices and radio boxes 0..hi are the item indexes.
#define ZOR_RECORD_CONTROLS(X)                                   \
    /* page "Generelles" */                                      \
    X(radioBoxModeSetting, RadioBox, 0, 6)                       \
    X(radioBoxPowerCut, RadioBox, 0, 2)                          \
    X(choiceCutOffVolt, Choice, 0, 5)                            \
    X(checkBoxFixedVoltage, Check, 0, 1)                         \
    X(textCtrlFixedVoltage, Text, 0, 0)                          \
    X(radioBtnAccuNixx, RadioButton, 0, 1)                       \
    X(radioBtnAccuLiFe, RadioButton, 0, 1)                       \
    X(radioBtnAccuLiPo, RadioButton, 0, 1)                       \
    X(radioBtnAccuLiPoHV, RadioButton, 0, 1)                     \
    X(radioBtnAccuCustom, RadioButton, 0, 1)                     \
    X(choiceCellCount, Choice, 0, 14)                            \
    X(choiceTiming, Choice, 0, 5)                                \
    X(checkBoxAutotiming, Check, 0, 1)                           \
    X(choiceAutotimingStrength, Choice, 0, 3)                    \
    X(spinCtrlStartPwmFreq, Spin, 8, 64)                         \
    X(spinCtrlPwmFreq, Spin, 8, 64)                              \
    X(checkBoxFreeWheel, Check, 0, 1)                            \
    X(checkBoxFreeWheelAlwaysOn, Check, 0, 1)                    \
    X(spinCtrlBeepLoud, Spin, 0, 100)                            \
    X(spinCtrlPwmMin, Spin, 0, 26)                               \
    X(spinCtrlPwmMax, Spin, 0, 31)                               \
    X(choiceStartupBehave, Choice, 0, 8)                         \
    X(choiceSpinnUp, Choice, 0, 4)                               \
    X(spinCtrlThrRespStart, Spin, 0, 100)                        \
    X(spinCtrlThrRespRun, Spin, 1, 200)                          \
    X(spinCtrlThrRespFade, Spin, 0, 250)                         \
    X(textCtrlBecVoltage, Text, 0, 0)                            \
    X(sliderFANVoltage, Slider, 20, 90)                          \
    X(textCtrlFanVoltage, Text, 0, 0)                            \
    X(radioBoxBrakeType, RadioBox, 0, 2)                         \
    X(spinCtrlBrakeStrength, Spin, 0, 80)                        \
    X(spinCtrlBrakeLimit, Spin, 1, 100)                          \
    X(checkBoxInvertSpinDir, Check, 0, 1)                        \
    /* page "Spezielles" */                                      \
    X(radioBoxRpm, RadioBox, 0, 2)                               \
    X(checkBoxGovStoreTeachedIn, Check, 0, 1)                    \
    X(spinCtrlGovPValue, Spin, 1, 10)                            \
    X(spinCtrlGovIValue, Spin, 1, 10)                            \
    X(checkBoxF3CAuro, Check, 0, 1)                              \
    X(textCtrlMotConst, Text, 0, 0)                              \
    X(spinCtrlGovPGain, Spin, 0, 255)                            \
    X(spinCtrlGovIGain, Spin, 0, 255)                            \
    X(spinCtrlGovPt1Gain, Spin, 0, 255)                          \
    X(spinCtrlPt1, Spin, 1, 255)                                 \
    X(textCtrlGovSpeed, Text, 0, 0)                              \
    X(spinCtrlPoles, Spin, 2, 200)                               \
    X(spinCtrlMotPinTooths, Spin, 1, 255)                        \
    X(spinCtrlMainPinTooths, Spin, 1, 1800)                      \
    X(textCtrlGearRatio, Text, 0, 0)                             \
    X(spinCtrlStZero, Spin, 600, 1900)                           \
    X(spinCtrlStRange, Spin, 300, 1500)                          \
    X(spinCtrlPpmPeriod, Spin, 2500, 65000)                      \
    X(checkBoxEnaRev, Check, 0, 1)                               \
    X(textCtrlMotoKv, Text, 0, 0)                                \
    X(textCtrlMotoLambda, Text, 0, 0)                            \
    X(textCtrlRi, Text, 0, 0)                                    \
    X(textCtrlLi, Text, 0, 0)                                    \
    X(textCtrlObsGain, Text, 0, 0)                               \
    X(checkBoxUseFOC, Check, 0, 1)                               \
    X(spinCtrlAngle1, Spin, 0, 360)                              \
    X(spinCtrlAngle2, Spin, 0, 360)                              \
    X(spinCtrlAngle3, Spin, 0, 360)                              \
    X(spinCtrlAngle4, Spin, 0, 360)                              \
    X(spinCtrlAngle5, Spin, 0, 360)                              \
    X(spinCtrlAngle6, Spin, 0, 360)                              \
    /* page "Erweitert" */                                       \
    X(spinCtrlCurLimit, Spin, 1, 655)                            \
    X(checkBoxTorqueControl, Check, 0, 1)                        \
    X(spinCtrlCurMinTorque, Spin, 1, 65)                         \
    X(spinCtrlCurTorqueNeg0, Spin, 0, 655)                       \
    X(spinCtrlFineCalibrationIOffsetFract, Spin, -1999, 999)     \
    X(spinCtrlFineCalibrationIGain, Spin, -30, 30)               \
    X(textCtrlHW_AmpCalib, Text, 0, 0)                           \
    X(choiceTeleType, Choice, 0, 11)                             \
    X(choiceADDR_UBAT, Choice, 0, 15)                            \
    X(choiceADDR_IBAT, Choice, 0, 15)                            \
    X(choiceADDR_RPM, Choice, 0, 15)                             \
    X(choiceADDR_T_FET, Choice, 0, 15)                           \
    X(choiceADDR_mAh, Choice, 0, 15)                             \
    X(choiceADDR_PWM, Choice, 0, 15)                             \
    X(choiceADDR_Setp, Choice, 0, 15)                            \
    X(spinCtrlEscAddr, Spin, 0, 255)                             \
    X(SigInType, Choice, 0, 8)                                   \
    X(spinCtrlID1, Spin, 0, 32)                                  \
    X(spinCtrlID2, Spin, 0, 32)                                  \
    X(choiceFuncID2, Choice, 0, 2)                               \
    X(spinCtrlPosSpeed, Spin, 4, 255)                            \
    X(spinCtrlPosHold, Spin, 0, 60)                              \
    X(spinCtrlPropPosPower, Spin, 0, 2000)                       \
    X(checkBoxPosAfterBrake, Check, 0, 1)                        \
    X(checkBoxLockRCSetup, Check, 0, 1)                          \
    X(spinCtrlMinPeriod, Spin, 0, 255)                           \
    X(spinCtrlMaxPeriod, Spin, 0, 255)                           \
    /* page "Log und Alarme" */                                  \
    X(textCtrlRxFails, Text, 0, 0)                               \
    X(textCtrlOvertemp, Text, 0, 0)                              \
    X(textCtrlOverCurrents, Text, 0, 0)                          \
    X(textCtrlBrownOutResets, Text, 0, 0)                        \
    X(textCtrlBattLows, Text, 0, 0)                              \
    X(textCtrlOverSpeeds, Text, 0, 0)                            \
    X(textCtrlSyncLostPrev, Text, 0, 0)                          \
    X(textCtrlOvrVolts, Text, 0, 0)                              \
    X(textCtrlBECSpgMin, Text, 0, 0)                             \
    X(textCtrlBECSpgMax, Text, 0, 0)                             \
    X(textCtrlTempBecMin, Text, 0, 0)                            \
    X(textCtrlTempBecMax, Text, 0, 0)                            \
    X(textCtrlBatSpgMin, Text, 0, 0)                             \
    X(textCtrlBatSpgMax, Text, 0, 0)                             \
    X(textCtrlUBatAlarmMin, Text, 0, 0)                          \
    X(textCtrlFreqMin, Text, 0, 0)                               \
    X(textCtrlFreqMax, Text, 0, 0)                               \
    X(textCtrlSetpointMin, Text, 0, 0)                           \
    X(textCtrlSetpointMax, Text, 0, 0)                           \
    X(textCtrlPwmMin, Text, 0, 0)                                \
    X(textCtrlPwmMax, Text, 0, 0)                                \
    X(textCtrlTempAmpMin, Text, 0, 0)                            \
    X(textCtrlTempAmpMax, Text, 0, 0)                            \
    X(textCtrlTempCapMin, Text, 0, 0)                            \
    X(textCtrlTempCapMax, Text, 0, 0)                            \
    X(textCtrlCurPrimMin, Text, 0, 0)                            \
    X(textCtrlCurPrimMax, Text, 0, 0)                            \
    X(textCtrlCurrentAlarmHigh, Text, 0, 0)                      \
    X(checkBoxmAhKeep, Check, 0, 1)                              \
    X(textCtrlmAhPrim, Text, 0, 0)                               \
    X(spinCtrlTelemAhAlarm, Spin, 0, 65535)                      \
    X(textCtrlAccuRi, Text, 0, 0)                                \
    X(textCtrlUsageTime, Text, 0, 0)                             \
    X(textCtrlLastErrorCode, Text, 0, 0)                         \
    /* controls whose state only is set */                       \
    X(buttonCalibrateToMinimum, State, 0, 0)                     \
    X(staticTextCellCount, State, 0, 0)                          \
    X(staticTextHW_AmpCalib, State, 0, 0)                        \
    X(choiceExtPin, State, 0, 0)                                 \
    X(staticTextExtPin, State, 0, 0)                             \
    X(buttonCalcRpm, State, 0, 0)                                \
    X(staticTextBECTemp, State, 0, 0)                            \
    X(staticTextBECVoltage, State, 0, 0)

// Enumerators take their numbers from their position in the list: radioBoxModeSetting is 0,
// radioBoxPowerCut 1, choiceCutOffVolt 2. Inserting or moving a row renumbers those after it, so
// these numbers suit indexing within one build but not storage outside the program.
enum class Ctl : int {
#define ZOR_CTL_ENUM(name, kind, lo, hi) name,
    // The enum, the count and the info table all expand this one list. A new control is added
    // there once, and all three stay in step.
    ZOR_RECORD_CONTROLS(ZOR_CTL_ENUM)
#undef ZOR_CTL_ENUM
};

// Each row expands to "+1" after the leading 0, which makes the sum a compile-time constant usable
// as an array and bitset size.
inline constexpr std::size_t kCtlCount = 0
#define ZOR_CTL_COUNT(name, kind, lo, hi) +1
    ZOR_RECORD_CONTROLS(ZOR_CTL_COUNT)
#undef ZOR_CTL_COUNT
    ;

// One row of the list as data, for code that handles controls in a loop instead of by name.
struct CtlInfo {
    Ctl ctl;
    // Made from the list's identifier by the # operator, so it is a string literal that lives as
    // long as the program and needs no freeing.
    const char* name;  // the member's name without "m_"
    CtlKind kind;
    // Both bounds are inclusive. They describe `num` only and are not enforced by ControlValues,
    // so whoever writes a value must keep it in range.
    int lo;
    int hi;
};

// Rows stand in the same order as the enumerators, and InfoOf depends on that: it indexes the
// table and does not search it by `ctl`.
inline constexpr CtlInfo kCtlInfo[] = {
#define ZOR_CTL_INFO(name, kind, lo, hi) {Ctl::name, #name, CtlKind::kind, lo, hi},
    ZOR_RECORD_CONTROLS(ZOR_CTL_INFO)
#undef ZOR_CTL_INFO
};
// Stops the build if a row is ever added to the table by hand or the two expansions drift apart,
// since InfoOf would then read the wrong row.
static_assert(std::size(kCtlInfo) == kCtlCount);

// Turns a control into its array position. This works because the enumerators run from 0 without
// gaps; a Ctl cast from some other integer is not checked here.
constexpr std::size_t Idx(Ctl c)
{
    return static_cast<std::size_t>(c);
}

// Direct lookup in constant time. The reference points into the constant table, so it stays valid
// for the whole run.
constexpr const CtlInfo& InfoOf(Ctl c)
{
    return kCtlInfo[Idx(c)];
}

// The value a control holds: `num` for every kind but Text, `text` for Text.
struct CtlValue {
    // The default 0 is a real value for a Choice, namely its first item; "none selected" has to be
    // set to -1 explicitly.
    int num = 0;
    std::string text;

    // Compares both members whatever the kind. The member a kind does not use should therefore
    // stay at its default, or two controls showing the same value would compare unequal.
    bool operator==(const CtlValue&) const = default;
};

// One value per control of the list.
struct ControlValues {
    // The braces give every slot num 0 and an empty text, so a fresh object has no indeterminate
    // values. The slot of a control is Idx of its enumerator.
    std::array<CtlValue, kCtlCount> v{};

    // Gives write access to the whole slot. The index is not range-checked, so only enumerators of
    // the list may be passed.
    CtlValue& operator[](Ctl c) { return v[Idx(c)]; }
    const CtlValue& operator[](Ctl c) const { return v[Idx(c)]; }

    // Reads `num` without looking at the kind. For a Text control this is not the number typed
    // into it but the untouched default, unless someone set it.
    int Num(Ctl c) const { return v[Idx(c)].num; }
    // Meant for values of 0 or 1, as Check and RadioButton hold. On a Choice it would be true for
    // -1 as well, so "none" would read as on.
    bool On(Ctl c) const { return v[Idx(c)].num != 0; }
    // Returns a reference into this object, so it must not be kept beyond the object's life or
    // across a change of that text.
    const std::string& Text(Ctl c) const { return v[Idx(c)].text; }

    // True only if every control matches in number and text; one differing slot is enough to make
    // two states unequal. It does not say which control differs.
    bool operator==(const ControlValues&) const = default;
};

// A set of controls (those a rule set, those that changed).
using CtlSet = std::bitset<kCtlCount>;

// Adding a control twice has no further effect. The bitset checks the position and throws
// std::out_of_range for one beyond the list.
inline void Add(CtlSet& set, Ctl c)
{
    set.set(Idx(c));
}

// Position checks are the same as in Add. Has(set, c) is true after Add(set, c) until that bit is
// cleared.
inline bool Has(const CtlSet& set, Ctl c)
{
    return set.test(Idx(c));
}
