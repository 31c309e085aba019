// A plausible controller record, built field by field: it carries the valid
// markers and passes the consistency check (Id, stick range 150..3000, a
// current gain), and every field lies within its control's range. LiPo with
// the cell count found by the controller, governor off, no brake, freewheel
// on, mode 'r'. Tests change the fields they are about.
#pragma once

#include "BlueConfig.h"

namespace zortest {

inline EEConfig PlausibleRecord()
{
    EEConfig c{};
    c.Id = kEeIdValid;
    c.Signature = kEeSignatureValid;
    c.Crc = kEeCrcMarkerValid;
    c.DataSetVersion = 7;
    c.ProgrammedMode = 'r';
    c.PpmPeriod = 20000;
    c.StickRange = 1000;
    c.StickZero = 1100;
    c.LockSetup = 0xFF;
    c.BattType = 1;
    c.LiCellCount = 0xFF;
    c.SoftAccel = 2;
    c.SoftPower = 20;
    c.SoftBlendingFactor = 22;
    c.PwmFreq = 32;
    c.StartPwmFreq = 18;
    c.CurrentGain = 4000;
    c.CurrentLimit = 15000;
    c.MaxCurGov = 15000;
    c.MinCurGov = 1000;
    c.MinCurGovNeg = 500;
    c.MaxCurGovNeg = 500;
    c.DisableGovMode = 1;
    c.FreeRunDemand = 1;
    c.PGainFilter = 78;
    c.MotPolePairs = 5;
    c.PinionTooths = 10;
    c.HZR = 100;
    c.BecVoltage = 60;
    c.FanVoltage = 23;
    c.BeepLoud = 50;
    c.PropPositionSpeed = 80;
    return c;
}

}  // namespace zortest
