// Serial port layer over POSIX termios (Linux): the functions behind the
// serial_device table. Device names are used as given (/dev/ttyUSB0,
// /dev/ttyACM0, /dev/serial/by-id/...). The line is 8N1, raw, without flow
// control, with DTR and RTS cleared; the port is held for exclusive use
// (TIOCEXCL and flock) while it is open. After opening, the driver is asked
// for low latency (USB-serial adapters otherwise hold received bytes for
// their latency timer, 16 ms, which every echoed byte of a record write
// would wait for); a driver that has no such setting (a pseudo-terminal) or
// refuses it is no error, and closing puts the previous setting back.
#pragma once

#include "serial.h"

// Opens the port at the rate; 1 when open, -1 otherwise (handle -1).
int ser_open(const char* port, long baud, union filedescriptor* fdp);
// Sets the line rate; 0 when the port confirms it, -1 for a rate outside
// baud_lookup_table (see serial_baud_supported) or a failing port (the port
// keeps its previous rate).
int ser_setspeed(union filedescriptor* fd, long baud);
// Releases the port when one is open; the handle becomes -1.
void ser_close(union filedescriptor* fd);
int ser_send(union filedescriptor* fd, const unsigned char* buf, std::size_t buflen);
int ser_recv(union filedescriptor* fd, unsigned char* buf, std::size_t buflen, std::size_t* received);
// Discards input until the line has been silent for 2 * serial_drain_timeout
// ms (500 ms), or gives up with kSerBabble after serial_drain_limit ms of
// input (the table's drain).
int ser_flush_rx(union filedescriptor* fd);
// Drops output not yet sent (the table's flush).
int ser_flush(union filedescriptor* fd);
// Drops input already received, without waiting (the table's discard).
int ser_discard_rx(union filedescriptor* fd);

// What became of the low-latency request for an open port.
enum class SerialLowLatency {
    NotOpen,    // no port open on this handle (or closed since)
    Refused,    // the driver has no such setting or refused it
    AlreadyOn,  // it was on before; closing leaves it on
    SwitchedOn, // we switched it on; closing switches it off again
};
SerialLowLatency ser_low_latency(const union filedescriptor* fd);

extern struct serial_device serial_serdev;
