// Images built into the program: the window icon and the logo (PNG data).
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

extern const unsigned char frame_icon_png[];
extern const unsigned int frame_icon_png_len;
// The logo shown at the bottom of the left panel, 120 x 185 with transparency.
extern const unsigned char logo_jpg_c[];
extern const unsigned int logo_jpg_c_len;

// Decodes an image held in memory (any format with a registered handler).
// An image that cannot be decoded gives an invalid bitmap.
wxBitmap _wxGetBitmapFromMemory(const unsigned char* data, int length);

// The window icon, the "frame_icon" resource of the program.
wxIcon GetFrameIcon();
