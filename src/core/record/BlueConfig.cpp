/*
 * Tests and overwrites a record's three marker fields; a single differing marker makes the test
 * fail.
 */
#include "BlueConfig.h"

bool IsValidStoredConfig(const EEConfig& config)
{
    return config.Id == kEeIdValid && config.Signature == kEeSignatureValid
        && config.Crc == kEeCrcMarkerValid;
}

void MarkConfigInvalid(EEConfig& config)
{
    config.Id = kEeIdInvalid;
    config.Signature = kEeSignatureInvalid;
    config.Crc = kEeCrcMarkerInvalid;
}
