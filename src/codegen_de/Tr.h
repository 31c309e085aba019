// Every visible text of the layouts passes the toolkit's translation lookup.
// The sources are UTF-8; a text with a non-ASCII letter must be converted
// from UTF-8 before the lookup, or GTK builds give back an empty string.
#pragma once

#include <wx/intl.h>
#include <wx/string.h>

inline wxString Tr(const char* utf8)
{
    return wxGetTranslation(wxString::FromUTF8(utf8));
}
