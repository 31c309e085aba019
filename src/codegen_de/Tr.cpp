/*
 * Decodes UTF-8 text and looks it up; untranslated text returns unchanged.
 */
#include "Tr.h"

#include <wx/intl.h>

wxString Tr(const char* utf8)
{
    return wxGetTranslation(wxString::FromUTF8(utf8));
}
