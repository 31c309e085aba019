// Program entry: the toolkit creates MyApp and runs its event loop.
#include "App.h"

wxIMPLEMENT_APP(MyApp);
