#pragma once

#include <httptransfer.h>
#include <pagefetcher.h>
#include <runflags.h>
#include <runhost.h>

#include <QString>
#include <QStringList>

#include <map>
#include <utility>

// What the retrieval and geocoding runs both ask of the main and status windows, reduced to plain values,
// with the real transfer control and page fetcher. Host is the run's host interface; a test's fake
// derives from this and adds the rest of its run's methods.
template <typename Host>
class FakeRunWindow : public Host
{
public:
    explicit FakeRunWindow(const QString &folder)
        : m_folder(folder), m_fetcher(m_transfer, folder + QStringLiteral("/window.htm"))
    {
    }

    void setStatusLine1(const QString &text) override { line1 = text; }
    void setStatusLine2(const QString &text) override
    {
        line2 = text;
        line2History << text;
    }
    QString statusLine2() const override { return line2; }
    void setBarRange(retrieval::RunBar bar, int minimum, int maximum) override { bars[bar].range = {minimum, maximum}; }
    void setBarValue(retrieval::RunBar bar, int value) override { bars[bar].value = value; }
    void setBarVisible(retrieval::RunBar bar, bool visible) override { bars[bar].visible = visible; }
    void showStatusForRun() override
    {
        ui::runFlags().statusInUse = true;
        statusShown = true;
    }
    void hideStatusAfterRun() override
    {
        ui::runFlags().statusInUse = false;
        statusShown = false;
    }
    void setSuffixText(const QString &text) override { suffix = text; }
    bool busyMarkVisible() const override { return busyMark; }
    void setBusyMarkVisible(bool visible) override { busyMark = visible; }
    QString listTableName() const override { return listTable; }
    QString masterPath() const override { return m_folder + QStringLiteral("/masterlist.mdb"); }
    void notice(const QString &text) override { messages << text; }
    void firstUseStep() override
    {
        ui::runFlags().firstUse = true;
        ++firstUseSteps;
    }
    retrieval::PageFetcher &fetcher() override { return m_fetcher; }

    struct Bar {
        std::pair<int, int> range{0, 100};
        int value = 0;
        bool visible = false;
    };

    QString line1, line2, suffix, baseUrl;
    QStringList line2History, messages;
    std::map<retrieval::RunBar, Bar> bars;
    bool statusShown = false, busyMark = false;
    QString listTable = QStringLiteral("phonebook");
    int firstUseSteps = 0;

private:
    QString m_folder;
    retrieval::HttpTransfer m_transfer;
    retrieval::PageFetcher m_fetcher;
};
