/*
 * Declares the host through which retrieval and geocoding runs drive the main window. Each method
 * overrides one of the two host interfaces. The header needs only a forward declaration of the
 * window, because the host keeps just a reference to it.
 */
#pragma once

#include <geocodehost.h>
#include <runhost.h>

namespace app {

// Only a reference is stored, so the full window type is needed only in the source file.
class GetNumbers;

// The runs' view of the main window: its status window, controls, busy mark and fetcher. Methods the
// two hosts share serve both runs.
class MainRunHost : public retrieval::RunHost, public geocode::GeocodeHost
{
public:
    // Explicit, so a window never turns into a host by implicit conversion.
    explicit MainRunHost(GetNumbers &window);

    void setStatusLine1(const QString &text) override;
    void setStatusLine2(const QString &text) override;
    QString statusLine2() const override;
    void setBarRange(retrieval::RunBar bar, int minimum, int maximum) override;
    void setBarValue(retrieval::RunBar bar, int value) override;
    void setBarVisible(retrieval::RunBar bar, bool visible) override;
    void setStopCaption(const QString &caption) override;
    void showStatusForRun() override;
    void hideStatusAfterRun() override;

    QString areaCode() const override;
    QString prefix() const override;
    void setAreaCode(const QString &text) override;
    void setPrefix(const QString &text) override;
    void setSuffixText(const QString &text) override;
    void setPageText(const QString &text) override;
    void setRequestUrl(const QString &url) override;
    QString directoryUrl() const override;
    void setListCountText(const QString &text) override;
    void setRetrievedText(const QString &text) override;

    bool busyMarkVisible() const override;
    void setBusyMarkVisible(bool visible) override;
    bool autoMode() const override;
    bool autoGeocode() const override;

    QString listTableName() const override;
    QString prefixTableName() const override;
    QString masterPath() const override;

    void notice(const QString &text) override;
    void firstUseStep() override;
    void refreshPrefixView() override;
    void startGeocoding() override;

    // Returns a reference, and the fetcher stays owned by the window.
    retrieval::PageFetcher &fetcher() override;

    void setCounterLine(const QString &text) override;
    void setCounterVisible(bool visible) override;
    void setTransferText(const QString &text) override;
    void setTextBuffer(const QString &text) override;
    void showListQuery(const QString &sql) override;
    void setBusyPointer(bool busy) override;
    QString geocoderUrl() const override;

private:
    // A reference member, so the host cannot be pointed at another window, and the window must
    // outlive it.
    GetNumbers &m_window;
};

} // namespace app
