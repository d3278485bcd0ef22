#pragma once

namespace ui {

// Program-wide flags shared by the shell, the status window, the page fetcher and the runs.
struct RunFlags {
    bool firstUse = false;     // the first-use step has run
    bool stop = false;         // the user asked the running run to stop
    bool retry = false;        // the current request must be issued again
    bool lookupFailed = false; // the transfer failed before the host name was resolved
    bool hostFound = false;    // the host name of the current request was resolved
    bool statusInUse = false;  // the status window belongs to a run
};

RunFlags &runFlags();

// Printer offsets in inches, from the preferences' Horiz and Vert boxes; label rendering reads them.
struct PrintOffsets {
    double horizontal = 0;
    double vertical = 0;
};

PrintOffsets &printOffsets();

} // namespace ui
