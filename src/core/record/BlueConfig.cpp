#include "BlueConfig.h"

bool IsValidStoredConfig(const EEConfig& config)
{
    return config.Id == EE_ID_VALID && config.Signature == EE_SIGNATURE_VALID
        && config.Crc == EE_CRC_MARKER_VALID;
}

void MarkConfigInvalid(EEConfig& config)
{
    config.Id = EE_ID_INVALID;
    config.Signature = EE_SIGNATURE_INVALID;
    config.Crc = EE_CRC_MARKER_INVALID;
}
