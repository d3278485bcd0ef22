#pragma once

#include <runhost.h>

#include <QString>

namespace retrieval {
class PageFetcher;
}

namespace geocode {

// What the geocoding run needs from the window that starts it: the status window (whose upper bar
// follows the addresses, the lower one the tracts), the main window's texts and list view, its busy
// mark and the one page fetcher. Methods shared with the retrieval run's host have the same signatures,
// so one window class serves both.
class GeocodeHost
{
public:
    virtual ~GeocodeHost() = default;

    // The status window.
    virtual void setStatusLine1(const QString &text) = 0;
    virtual void setStatusLine2(const QString &text) = 0;
    virtual QString statusLine2() const = 0;
    virtual void setCounterLine(const QString &text) = 0; // Label3: "Addresses Geocoded: n"
    virtual void setCounterVisible(bool visible) = 0;
    virtual void setBarRange(retrieval::RunBar bar, int minimum, int maximum) = 0;
    virtual void setBarValue(retrieval::RunBar bar, int value) = 0;
    virtual void setBarVisible(retrieval::RunBar bar, bool visible) = 0;
    virtual void showStatusForRun() = 0;
    virtual void hideStatusAfterRun() = 0;

    // Text1 (what the run does), Text2, and the hidden text box that holds the last page.
    virtual void setTransferText(const QString &text) = 0;
    virtual void setSuffixText(const QString &text) = 0;
    virtual void setTextBuffer(const QString &text) = 0;
    // Points the main window's list view (Data1) at a query and reads it again.
    virtual void showListQuery(const QString &sql) = 0;
    virtual void setBusyPointer(bool busy) = 0;

    virtual bool busyMarkVisible() const = 0;
    virtual void setBusyMarkVisible(bool visible) = 0;

    virtual QString listTableName() const = 0;
    virtual QString masterPath() const = 0;
    // The geocoding service's address: scheme, host and port, no trailing slash.
    virtual QString geocoderUrl() const = 0;

    // A notice with an OK button.
    virtual void notice(const QString &text) = 0;
    // The one-time first-use step (sets the first-use flag).
    virtual void firstUseStep() = 0;

    virtual retrieval::PageFetcher &fetcher() = 0;
};

} // namespace geocode
