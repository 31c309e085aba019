/*
 * Decodes image bytes built into the program and makes the window icon from them.
 */
#include "Resources.h"

#include <wx/image.h>
#include <wx/mstream.h>

wxBitmap _wxGetBitmapFromMemory(const unsigned char* data, int length)
{
    wxMemoryInputStream is(data, length);
    wxImage image(is, wxBITMAP_TYPE_ANY, -1);
    if (!image.IsOk())
        return wxBitmap();
    return wxBitmap(image, -1);
}

wxIcon GetFrameIcon()
{
    wxIcon icon;
    const wxBitmap bitmap = _wxGetBitmapFromMemory(frame_icon_png, static_cast<int>(frame_icon_png_len));
    // After a failed decode the icon is returned empty.
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}
