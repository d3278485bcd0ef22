#include "geocoderun.h"

#include "censusrun.h"
#include "geocodehost.h"
#include "geocoderesult.h"
#include "listtablequeries.h"
#include "requesturls.h"
#include "spoolpage.h"

#include <engine.h>
#include <guarded.h>
#include <recordset.h>
#include <runflags.h>
#include <storewhenfree.h>

namespace geocode {

using retrieval::PageFetcher;
using retrieval::RunBar;
using ui::guarded;

namespace {

const QString StillCompleting = QStringLiteral("Still completing last step.");
const QString NoRecordsText = QStringLiteral("You Have no records to GEO Code!");
const QString CancelledText = QStringLiteral("Geocode cancelled by user!");

QString blankNumber(qint64 number)
{
    return QLatin1Char(' ') + QString::number(number);
}

// One run from the Geocode click to the end of its address loop. Its state lives here, so a run started
// from inside another's page wait cannot disturb the outer one.
class Run
{
public:
    explicit Run(GeocodeHost &host) : m_host(host), m_flags(ui::runFlags()) {}

    GeocodeEnd run();
    int geocoded() const { return m_geocoded; }

private:
    // Opens the tables and takes the status window; false when there is nothing to geocode.
    bool begin();
    // One address row; false when the transfer control was busy.
    bool lookUp();
    // Saves the row's looked-up columns, waiting while the database is busy; false when a Stop came first.
    bool save(const QList<QPair<QString, QString>> &columns);
    GeocodeEnd failureEnd();
    void showCount();
    void close();

    GeocodeHost &m_host;
    ui::RunFlags &m_flags;
    QString m_table; // the list table being geocoded
    db::Database m_master;
    db::Recordset m_addresses;
    int m_geocoded = 0;
};

GeocodeEnd Run::run()
{
    if (m_host.busyMarkVisible()) {
        m_host.notice(StillCompleting);
        return GeocodeEnd::Refused;
    }
    if (!m_flags.firstUse)
        m_host.firstUseStep();
    m_host.setBusyMarkVisible(true);
    m_flags.lookupFailed = false;
    m_host.setBusyPointer(true);
    m_flags.stop = false;
    m_flags.retry = false;

    m_table = m_host.listTableName();
    m_host.showListQuery(QStringLiteral("SELECT * FROM [") + m_table + QStringLiteral("];"));
    // A table that cannot be read ends the run like one without addresses.
    bool opened = false;
    guarded([&] { opened = begin(); });
    if (!opened)
        return failureEnd();

    while (!m_addresses.eof() && !m_flags.stop) {
        if (!lookUp()) {
            close();
            m_host.hideStatusAfterRun();
            m_host.setBusyPointer(false);
            m_host.setBusyMarkVisible(false);
            return GeocodeEnd::TransferBusy;
        }
        m_addresses.moveNext();
    }

    m_addresses = db::Recordset();
    m_host.hideStatusAfterRun();
    m_host.setTransferText(QStringLiteral("Retreiving Census Data. . ."));
    if (m_flags.stop) {
        m_host.notice(CancelledText);
        m_host.setBusyPointer(false);
        close();
        m_host.setBusyMarkVisible(false);
        return GeocodeEnd::Cancelled;
    }
    close();
    return runCensusRetrieval(m_host, m_table);
}

bool Run::begin()
{
    const QString &table = m_table;
    m_master = db::Engine::instance().defaultWorkspace().openDatabase(m_host.masterPath());
    m_addresses = m_master.openRecordset(QStringLiteral("SELECT * FROM [") + table +
                                         QStringLiteral("] WHERE address <> '';"));
    db::Recordset all = m_master.openRecordset(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("];"));
    if (m_addresses.eof())
        return false;
    m_addresses.moveLast();
    if (!all.eof())
        all.moveLast();
    const qint64 addresses = m_addresses.recordCount();

    m_host.setBarRange(RunBar::Upper, 0, int(addresses));
    m_host.setStatusLine1(QStringLiteral("Geocoding List"));
    m_host.setStatusLine2(QStringLiteral("Addresses to geocode:") + blankNumber(addresses) +
                          QStringLiteral(" out of ") + blankNumber(all.recordCount()));
    m_host.setBarVisible(RunBar::Lower, false);
    m_host.setBarVisible(RunBar::Upper, true);
    m_host.setCounterVisible(true);
    showCount();
    m_host.showStatusForRun();

    all = db::Recordset();
    m_addresses.moveFirst();
    return true;
}

bool Run::lookUp()
{
    showCount();
    guarded([&] { m_host.setBarValue(RunBar::Upper, int(m_addresses.absolutePosition())); });
    m_host.setTransferText(QStringLiteral("Getting next record."));
    if (!needsGeocoding(m_addresses.value(QStringLiteral("MSA Code"))))
        return true;

    const QString address = m_addresses.value(QStringLiteral("address")).toString();
    const QString lookingUp = QStringLiteral("Looking up:") + address;
    m_host.setStatusLine2(lookingUp);
    // The address and ZIP code go into the request percent-encoded, so a '&' or '#' in them stays part of
    // the value. A ZIP code without a value is sent empty: the service answers "not found".
    const QString url = geocodeUrl(m_host.geocoderUrl(), address, m_addresses.value(QStringLiteral("z")).toString());
    PageFetcher::Request request;
    request.url = url;
    request.onRetry = [this, url, lookingUp] {
        m_host.setTextBuffer(url);
        m_host.setStatusLine2(lookingUp);
        return url;
    };
    request.onTimeoutStatus = [this](const QString &text) { m_host.setStatusLine2(text); };
    const std::optional<ServicePage> page = fetchServicePage(m_host, request);
    if (!page)
        return false;
    // An abandoned page says nothing about the address: the row stays to be looked up by a later run.
    if (page->stopped)
        return true;

    const GeocodeCut cut = cutGeocodeResult(page->text);
    if (cut.status != CutStatus::Found) {
        // Not found, or a page cut short after the marker: looked up without result.
        save({{QStringLiteral("MSA Code"), NoResultMsaCode}});
        return true;
    }
    GeocodeValues values = *cut.values;
    values.msaCode = msaCodeToStore(values.msaCode);
    if (save(values.columnTexts())) {
        ++m_geocoded;
        showCount();
    }
    return true;
}

bool Run::save(const QList<QPair<QString, QString>> &columns)
{
    // A value the engine refuses is left out; the others are still saved.
    return retrieval::storeWhenFree(
        [&] { retrieval::saveColumns(m_addresses, columns); },
        retrieval::secondStatusLine(m_host));
}

GeocodeEnd Run::failureEnd()
{
    m_host.setTransferText(QStringLiteral("Error"));
    guarded([&] { m_host.showListQuery(reportQuery(m_table)); });
    close();
    m_host.hideStatusAfterRun();
    m_host.notice(NoRecordsText);
    m_host.setTransferText(QStringLiteral("Waiting for User Input. . ."));
    m_host.setBusyPointer(false);
    m_host.setBusyMarkVisible(false);
    return GeocodeEnd::NoRecords;
}

void Run::showCount()
{
    m_host.setCounterLine(QStringLiteral("Addresses Geocoded:") + blankNumber(m_geocoded));
}

void Run::close()
{
    m_addresses = db::Recordset();
    m_master = db::Database();
}

} // namespace

GeocodeRun::GeocodeRun(GeocodeHost &host)
    : m_host(host)
{
}

GeocodeEnd GeocodeRun::start()
{
    Run run(m_host);
    const GeocodeEnd end = run.run();
    if (end != GeocodeEnd::Refused)
        m_geocoded = run.geocoded();
    return end;
}

std::optional<ServicePage> fetchServicePage(GeocodeHost &host, const PageFetcher::Request &request)
{
    PageFetcher &fetcher = host.fetcher();
    host.setTextBuffer(QString());
    const PageFetcher::Outcome outcome = fetcher.fetch(request);
    if (outcome == PageFetcher::Outcome::Busy)
        return std::nullopt;
    ServicePage page;
    page.stopped = outcome == PageFetcher::Outcome::Stopped;
    page.text = readSpoolPage(fetcher.spoolPath());
    host.setTextBuffer(page.text);
    return page;
}

} // namespace geocode
