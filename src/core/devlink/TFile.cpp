/*
 * Reads a binary file through one C stream that the object owns; with no file open, Read gives 0
 * while Seek and Length give -1.
 */
#include "TFile.h"

TFile::TFile() : file(nullptr), filename(nullptr) {}

// Opens nothing; Open goes by its own argument.
TFile::TFile(const char* name) : file(nullptr), filename(name) {}

TFile::~TFile()
{
    Close();
}

int TFile::Open(const char* name)
{
    Close();
    if (name == nullptr)
        return 0;
    file = std::fopen(name, "rb");
    return file != nullptr ? 1 : 0;
}

int TFile::Read(uint8_t* buf, int cnt)
{
    if (file == nullptr || buf == nullptr || cnt <= 0)
        return 0;
    return static_cast<int>(std::fread(buf, 1, static_cast<size_t>(cnt), file));
}

int TFile::Seek(int pos, int whence)
{
    if (file == nullptr)
        return -1;
    return std::fseek(file, pos, whence);
}

long TFile::Length()
{
    if (file == nullptr)
        return -1;
    // Remembered so that the next Read continues here after the jump to the end.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return size;
}

int TFile::Close()
{
    if (file != nullptr) {
        std::fclose(file);
        // Otherwise the destructor or the next Open would close the same stream twice.
        file = nullptr;
    }
    return 0;
}
