#include "censusrun.h"

#include "censuspage.h"
#include "censuswriter.h"
#include "geocodehost.h"
#include "listtablequeries.h"
#include "requesturls.h"

#include <engine.h>
#include <engineerror.h>
#include <guarded.h>
#include <recordset.h>
#include <runflags.h>
#include <storewhenfree.h>

#include <QSet>

#include <map>

namespace geocode {

using retrieval::PageFetcher;
using retrieval::RunBar;
using ui::guarded;

namespace {

const QString TractColumn = QStringLiteral("Tract / BNA Code");
const QString CancelledText = QStringLiteral("Geocode cancelled by user!");

class CensusRun
{
public:
    CensusRun(GeocodeHost &host, QString table)
        : m_host(host), m_flags(ui::runFlags()), m_table(std::move(table))
    {
    }

    GeocodeEnd run();

private:
    void open();
    // The four pages of one tract; false when a Stop after a page ends the run.
    bool fetchTract(const TractKey &tract);
    GeocodeEnd finish();
    GeocodeEnd stoppedEnd();
    GeocodeEnd openFailed(const QString &message);
    void close();

    GeocodeHost &m_host;
    ui::RunFlags &m_flags;
    QString m_table; // the list table that was geocoded
    db::Database m_master;
    db::Recordset m_tracts;
    std::map<CensusPage, db::Recordset> m_tables;
    QSet<QString> m_knownTracts; // tracts with an `Income Data` row
};

GeocodeEnd CensusRun::run()
{
    try {
        open();
    } catch (const db::EngineError &error) {
        return openFailed(error.description());
    }

    int passed = 0;
    while (!m_tracts.eof()) {
        const QString code = m_tracts.value(TractColumn).toString();
        if (!code.isEmpty() && !m_knownTracts.contains(code)) {
            const TractKey tract{m_tracts.value(QStringLiteral("MSA Code")).toString(),
                                 m_tracts.value(QStringLiteral("State Code")).toString(),
                                 m_tracts.value(QStringLiteral("County Code")).toString(), code};
            if (!fetchTract(tract))
                return stoppedEnd();
        }
        m_tracts.moveNext();
        m_host.setBarValue(RunBar::Lower, ++passed);
        if (m_flags.stop)
            break;
    }
    return finish();
}

void CensusRun::open()
{
    m_master = db::Engine::instance().defaultWorkspace().openDatabase(m_host.masterPath());
    m_tracts = m_master.openRecordset(tractListQuery(m_table));
    for (const CensusPage page : CensusPages)
        m_tables[page] = m_master.openRecordset(QStringLiteral("SELECT * FROM [") + censusPageLayout(page).table +
                                                QStringLiteral("];"));
    // The skip test of every tract, read once: a tract whose income row exists is not fetched again.
    db::Recordset &income = m_tables[CensusPage::Income];
    if (income.fieldIndex(TractColumn) >= 0)
        for (; !income.eof(); income.moveNext())
            m_knownTracts.insert(income.value(TractColumn).toString());

    if (!m_tracts.eof())
        m_tracts.moveLast();
    const int tracts = int(m_tracts.recordCount());
    m_host.setStatusLine1(QStringLiteral("Retreiving Census Data"));
    m_host.setStatusLine2(QStringLiteral("  Please standby..."));
    m_host.setBarVisible(RunBar::Upper, false);
    m_host.setBarVisible(RunBar::Lower, true);
    m_host.setBarRange(RunBar::Lower, 0, tracts);
    m_host.setCounterVisible(false);
    m_host.showStatusForRun();
    if (tracts > 0)
        m_tracts.moveFirst();
    m_host.setBarValue(RunBar::Lower, 0);
    m_flags.stop = false;
}

bool CensusRun::fetchTract(const TractKey &tract)
{
    for (const CensusPage page : CensusPages) {
        PageFetcher::Request request;
        request.url = censusUrl(m_host.geocoderUrl(), page, tract);
        request.refuseWhenBusy = false;
        const QString url = request.url;
        request.onRetry = [this, url] {
            m_host.setTextBuffer(url);
            return url;
        };
        request.onTimeoutStatus = [this](const QString &text) { m_host.setStatusLine2(text); };
        const std::optional<ServicePage> fetched = fetchServicePage(m_host, request);
        // A page that could not be fetched (or was abandoned) adds no row; a page with fewer cells than
        // its table takes adds none either.
        if (fetched && !fetched->stopped) {
            const CensusRow row = mapCensusCells(page, cutCensusCells(fetched->text));
            if (row.status == CutStatus::Found) {
                try {
                    // While another program holds the database the row waits; a Stop meanwhile drops it.
                    const bool stored = retrieval::storeWhenFree(
                        [&] { appendCensusRow(m_tables[page], page, row.values, tract.tractBnaCode); },
                        retrieval::secondStatusLine(m_host));
                    if (stored && page == CensusPage::Income)
                        m_knownTracts.insert(tract.tractBnaCode);
                } catch (const db::EngineError &error) {
                    // A census table the row cannot go into: say which, and go on with the next page.
                    m_host.notice(error.description());
                }
            }
        }
        // A Stop during the income, housing or population page ends the run after that page; one during
        // the summary page ends it as a Stop between tracts.
        if (page != CensusPage::Summary && m_flags.stop)
            return false;
    }
    return true;
}

GeocodeEnd CensusRun::finish()
{
    const bool stopped = m_flags.stop;
    m_host.hideStatusAfterRun();
    close();
    m_host.notice(stopped ? QStringLiteral("Geocode stopped by user") : QStringLiteral("Finished Geocoding!"));
    m_host.setBusyPointer(false);
    m_host.setSuffixText(QString());
    guarded([&] { m_host.showListQuery(reportQuery(m_table)); });
    if (stopped)
        m_host.notice(CancelledText);
    m_host.setBusyMarkVisible(false);
    return stopped ? GeocodeEnd::Stopped : GeocodeEnd::Finished;
}

GeocodeEnd CensusRun::stoppedEnd()
{
    m_host.hideStatusAfterRun();
    m_host.notice(CancelledText);
    close();
    m_host.setBusyPointer(false);
    m_host.setBusyMarkVisible(false);
    return GeocodeEnd::Cancelled;
}

GeocodeEnd CensusRun::openFailed(const QString &message)
{
    close();
    m_host.hideStatusAfterRun();
    m_host.notice(message);
    m_host.setBusyPointer(false);
    m_host.setBusyMarkVisible(false);
    return GeocodeEnd::CensusFailed;
}

void CensusRun::close()
{
    m_tables.clear();
    m_tracts = db::Recordset();
    m_master = db::Database();
}

} // namespace

GeocodeEnd runCensusRetrieval(GeocodeHost &host, const QString &table)
{
    CensusRun run(host, table);
    return run.run();
}

} // namespace geocode
