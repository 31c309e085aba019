// Every visible text of the layouts passes the toolkit's translation lookup.
// The sources are UTF-8; a text with a non-ASCII letter must be converted
// from UTF-8 before the lookup, or GTK builds give back an empty string.
// Defined out of line: the layouts call it for hundreds of texts, and the
// conversion and lookup inlined at each call made them slow to compile.
#pragma once

#include <wx/string.h>

wxString Tr(const char* utf8);
