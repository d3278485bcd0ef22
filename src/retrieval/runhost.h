#pragma once

#include <QString>

namespace retrieval {

class PageFetcher;

// A progress bar of the status window: the upper one follows the suffixes, the lower one the prefixes.
enum class RunBar { Upper, Lower };

// What a retrieval run needs from the window that starts it: the status window, the main window's
// fields that hold the run's place, its busy mark and options, and the one page fetcher. The main
// window implements it over its controls; tests implement it over plain values.
class RunHost
{
public:
    virtual ~RunHost() = default;

    // The status window (created hidden again when it was closed).
    virtual void setStatusLine1(const QString &text) = 0;
    virtual void setStatusLine2(const QString &text) = 0;
    virtual QString statusLine2() const = 0;
    virtual void setBarRange(RunBar bar, int minimum, int maximum) = 0;
    virtual void setBarValue(RunBar bar, int value) = 0;
    virtual void setBarVisible(RunBar bar, bool visible) = 0;
    virtual void setStopCaption(const QString &caption) = 0;
    // Takes the window for a run (status-in-use set, window shown) / gives it back (cleared, hidden).
    virtual void showStatusForRun() = 0;
    virtual void hideStatusAfterRun() = 0;

    // txtAC, txtPRE: the area code and prefix being retrieved.
    virtual QString areaCode() const = 0;
    virtual QString prefix() const = 0;
    virtual void setAreaCode(const QString &text) = 0;
    virtual void setPrefix(const QString &text) = 0;
    // Text2, txtPAGE, Text3: the suffix, the page text and the address of the current request.
    virtual void setSuffixText(const QString &text) = 0;
    virtual void setPageText(const QString &text) = 0;
    virtual void setRequestUrl(const QString &url) = 0;
    // txtURL: the directory's results address, ending in "?fid=p".
    virtual QString directoryUrl() const = 0;
    // Label3 and Label4 of the main window.
    virtual void setListCountText(const QString &text) = 0;
    virtual void setRetrievedText(const QString &text) = 0;

    virtual bool busyMarkVisible() const = 0;
    virtual void setBusyMarkVisible(bool visible) = 0;
    // Read each time the run needs them: the user may change them while it runs.
    virtual bool autoMode() const = 0;
    virtual bool autoGeocode() const = 0;

    // The pickers' texts and the master database's path.
    virtual QString listTableName() const = 0;
    virtual QString prefixTableName() const = 0;
    virtual QString masterPath() const = 0;

    // A notice with an OK button.
    virtual void notice(const QString &text) = 0;
    // The one-time first-use step (sets the first-use flag).
    virtual void firstUseStep() = 0;
    // Re-reads the prefix list view (Data2).
    virtual void refreshPrefixView() = 0;
    // Starts the geocoding run on the same list table.
    virtual void startGeocoding() = 0;

    virtual PageFetcher &fetcher() = 0;
};

} // namespace retrieval
