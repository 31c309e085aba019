// The worker's commands: one per run.
#pragma once

// Gives each worker command a fixed number from 0 to 17, so adding one at the end renumbers
// nothing; a zero-initialised variable of this type equals DONE.
typedef enum {
    DONE = 0,
    LOGIN_TARGET = 1,
    CHANGE_BAUD = 2,
    CHECK_FIRMWARE_INIT_EE = 3,
    READ_TARGET_HW_INFO = 4,
    READ_TARGET_FW_INFO = 5,
    READ_FILE_FW_INFO = 6,
    WRITE_FILE_BEGIN = 7,
    WRITE_FILE = 8,
    ERASE_MEMORY = 9,
    READ_CHIP_ID_AND_SIZE = 10,
    WRITE_EEPROM = 11,
    READ_EEPROM = 12,
    READ_EEPROM_INITIAL = 13,
    LINK_CHECK = 14,
    TRY_ONLINE_CONNECT = 15,
    TRY_ONLINE_UPDATE = 16,
    GET_ONLINE_NEWS_MESSAGE = 17,
} ComCommand_t;
