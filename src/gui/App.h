// The application object: creates and shows the main window.
#pragma once

#include <wx/app.h>

class MyApp : public wxApp {
public:
    bool OnInit() override;
    // What an event handler let escape: shown in a box, and the program
    // goes on.
    bool OnExceptionInMainLoop() override;
};
