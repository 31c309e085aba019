// A raw byte reader for files: the source of a firmware image during the
// download, and the reader of update file headers.
#pragma once

#include <cstdint>
#include <cstdio>

class TFile {
public:
    TFile();
    explicit TFile(const char* name);
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Opens the file for reading without newline translation; 1 when open,
    // 0 otherwise. A stream that was open before is closed first.
    int Open(const char* name);
    // Reads up to cnt bytes; the number read (0 at the end or when closed).
    int Read(uint8_t* buf, int cnt);
    // Moves the read position (whence: 0 start, 1 current, 2 end); 0 on success.
    int Seek(int pos, int whence);
    // Size in bytes, keeping the read position; -1 when closed or unknown.
    long Length();
    // Closes the stream when open; 0.
    int Close();

    FILE* file;
    const char* filename; // the name given to the naming constructor; not used
};
