#include "retrievalrun.h"

#include "listingparser.h"
#include "listingwriter.h"
#include "pagefetcher.h"
#include "runhost.h"
#include "spoolreader.h"
#include "storewhenfree.h"

#include <engine.h>
#include <engineerror.h>
#include <recordset.h>
#include <runflags.h>

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace retrieval {

namespace {

const QString StillCompleting = QStringLiteral("Still completing last step.");
const QString NoPrefixListText = QStringLiteral("You must first create a prefix list!");
const QString NoPlaceText =
    QStringLiteral("Please Enter an Area Code and Prefix, or enable auto prefix list to begin, ");
const QString StoppedText = QStringLiteral("Operation stopped by user");
const QString ListFinishedText = QStringLiteral("Finished retrieving list!");
const QString FinishedText = QStringLiteral("Finished !!");

constexpr int LastSuffix = 99;

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A step that may fail without harm to the run (a bar value, a label): skipped when the engine refuses.
template <typename Step> void guarded(Step &&step)
{
    try {
        step();
    } catch (const db::EngineError &) {
    }
}

// One run from the Retrieve click to its end. Its state lives here, not in RetrievalRun, so a run started
// from inside another's page wait cannot disturb the outer one.
class Run
{
public:
    explicit Run(RunHost &host) : m_host(host), m_flags(ui::runFlags()) {}

    RunEnd run();
    int added() const { return m_added; }

private:
    enum class PageRead { Read, Busy };

    // Opens the prefix list and takes the status window; nothing when the run goes on.
    std::optional<RunEnd> begin();
    // One pass per prefix; nothing when the run goes on with the next prefix.
    std::optional<RunEnd> prefixPass();
    bool skipDoneRows();
    std::optional<RunEnd> walkSuffixes(int startSuffix);
    PageRead fetchAndRead();
    void storePage(const QString &spoolPath);
    void store(const Listing &listing);
    // False when a Stop came while the database was busy: the row stays open.
    bool markPrefixDone();
    RunEnd stopped();
    RunEnd finish();
    void showPrefixPosition();
    // A failure the run cannot go on from: the message, the status window given back, the busy mark off.
    RunEnd abandon(RunEnd end, const QString &message);
    void closeRecords();

    RunHost &m_host;
    ui::RunFlags &m_flags;
    db::Database m_master;
    db::Recordset m_prefixes;
    db::Database m_listDatabase;
    db::Recordset m_list;
    int m_page = -1;
    QString m_suffix;
    QString m_pageText;
    bool m_found = false;
    int m_added = 0;
};

RunEnd Run::run()
{
    if (m_host.busyMarkVisible()) {
        m_host.notice(StillCompleting);
        return RunEnd::Refused;
    }
    if (!m_flags.firstUse)
        m_host.firstUseStep();
    m_host.setBusyMarkVisible(true);
    // Tables that cannot be opened, or that fail under the run, end it with the engine's own words;
    // every page already read was committed.
    try {
        if (const std::optional<RunEnd> end = begin())
            return *end;
        for (;;) {
            if (const std::optional<RunEnd> passEnd = prefixPass())
                return *passEnd;
        }
    } catch (const db::EngineError &error) {
        closeRecords();
        return abandon(RunEnd::OpenFailed, error.description());
    }
}

std::optional<RunEnd> Run::begin()
{
    m_master = db::Engine::instance().defaultWorkspace().openDatabase(m_host.masterPath());
    m_prefixes = m_master.openRecordset(QStringLiteral("SELECT * FROM [") + m_host.prefixTableName() +
                                        QLatin1Char(']'));

    m_host.setBarRange(RunBar::Upper, 0, LastSuffix);
    m_host.setBarRange(RunBar::Lower, 0, LastSuffix);
    m_host.setBarVisible(RunBar::Upper, true);
    m_host.setBarVisible(RunBar::Lower, true);
    m_host.showStatusForRun();
    m_flags.stop = false;
    m_flags.retry = false;

    if (m_host.autoMode()) {
        if (m_prefixes.recordCount() == 0) {
            closeRecords();
            return abandon(RunEnd::NoPrefixList, NoPrefixListText);
        }
        m_prefixes.moveLast();
        m_host.setBarRange(RunBar::Lower, 0, int(m_prefixes.recordCount()));
        m_prefixes.moveFirst();
    } else {
        m_host.setStatusLine1(QStringLiteral("Retrieving List"));
        m_host.setStatusLine2(QStringLiteral("Area Code:") + m_host.areaCode() + QStringLiteral("  Prefix:") +
                              m_host.prefix());
        m_host.setBarVisible(RunBar::Lower, false);
    }
    return std::nullopt;
}

std::optional<RunEnd> Run::prefixPass()
{
    m_page = -1;
    m_suffix = QStringLiteral("00");
    showPrefixPosition();

    if (m_host.autoMode() && !skipDoneRows()) {
        m_host.setStatusLine1(ListFinishedText);
        m_host.setStatusLine2(QString());
        m_host.setStopCaption(QStringLiteral("OK"));
        m_host.setBusyMarkVisible(false);
        closeRecords();
        if (m_host.autoGeocode()) {
            m_host.startGeocoding();
            return RunEnd::Geocoding;
        }
        return RunEnd::ListFinished;
    }

    if (m_host.areaCode().isEmpty() || m_host.prefix().isEmpty()) {
        closeRecords();
        return abandon(RunEnd::NoPlace, NoPlaceText);
    }

    m_listDatabase = db::Engine::instance().defaultWorkspace().openDatabase(m_host.masterPath());
    m_list = m_listDatabase.openRecordset(QStringLiteral("SELECT * FROM [") + m_host.listTableName() +
                                          QStringLiteral("];"));

    int startSuffix = 0;
    if (m_host.autoMode()) {
        const QString savedSuffix = m_prefixes.value(QStringLiteral("XX")).toString();
        if (!savedSuffix.isEmpty()) {
            // Resume on the saved page of the saved suffix (a suffix out of range is taken as the nearest).
            m_page = leadingNumber(m_prefixes.value(QStringLiteral("Page")).toString()) - 1;
            startSuffix = std::clamp(leadingNumber(savedSuffix), 0, LastSuffix);
        }
    }
    if (m_page < 0)
        m_page = 0;

    if (const std::optional<RunEnd> end = walkSuffixes(startSuffix))
        return end;

    if (m_host.autoMode() && !m_flags.retry && !markPrefixDone())
        return stopped();
    if (!m_host.autoMode() || m_prefixes.eof())
        return finish();
    return std::nullopt;
}

// Moves past the rows already done; false when none is left.
bool Run::skipDoneRows()
{
    while (!m_prefixes.eof() && m_prefixes.value(QStringLiteral("done")).toBool())
        m_prefixes.moveNext();
    if (m_prefixes.eof())
        return false;
    const QString areaCode = m_prefixes.value(QStringLiteral("AC")).toString();
    const QString prefix = m_prefixes.value(QStringLiteral("pre")).toString();
    m_host.setStatusLine1(QStringLiteral("Looking up Phone Area Code:") + areaCode);
    m_host.setStatusLine2(QStringLiteral("Looking up Prefix:") + prefix);
    m_host.setAreaCode(areaCode);
    m_host.setPrefix(prefix);
    showPrefixPosition();
    return true;
}

std::optional<RunEnd> Run::walkSuffixes(int startSuffix)
{
    for (int n = startSuffix; n <= LastSuffix; ++n) {
        do {
            m_found = false;
            if (n != 0)
                m_suffix = suffixText(n);
            showPrefixPosition();
            m_host.setBarValue(RunBar::Upper, n);
            m_host.setSuffixText(m_suffix);
            if (fetchAndRead() == PageRead::Busy) {
                closeRecords();
                m_host.hideStatusAfterRun();
                m_host.setBusyMarkVisible(false);
                return RunEnd::TransferBusy;
            }
        } while (m_found);
        // The site numbers its pages from 1 (page 0 is answered like page 1), so every suffix after the
        // first starts again at page 1; asking page 0 would store its first page twice.
        m_page = 0;

        if (m_flags.stop)
            return stopped();
        // A request still to be repeated: run this suffix again, unless the pass began with it.
        if (m_flags.retry)
            n = std::max(n - 1, startSuffix);
    }
    return std::nullopt;
}

Run::PageRead Run::fetchAndRead()
{
    ++m_page;
    m_pageText = pageText(m_page);
    m_host.setPageText(m_pageText);
    const QString url = resultPageUrl(m_host.directoryUrl(), m_host.areaCode(), m_host.prefix() + m_suffix,
                                      m_pageText);
    m_host.setRequestUrl(url);

    PageFetcher::Request request;
    request.url = url;
    request.onRetry = [this, url] {
        m_host.setStatusLine2(QStringLiteral("Looking up prefix:") + m_host.prefix());
        m_host.setRequestUrl(url);
        return url;
    };
    request.onTimeoutStatus = [this](const QString &text) { m_host.setStatusLine2(text); };
    PageFetcher &fetcher = m_host.fetcher();
    if (fetcher.fetch(request) == PageFetcher::Outcome::Busy)
        return PageRead::Busy;

    // After a Stop the page's items are no longer stored.
    if (m_flags.stop)
        return PageRead::Read;
    // A page's rows and the prefix row's place are committed together: a run killed while it reads a page
    // leaves neither, and the next run asks that page again. One commit a page instead of one a row also
    // halves the cost of storing. While another program holds the database the page is stored again from
    // the spool, so the prefix row's place never passes a page that was not stored.
    const int addedBefore = m_added;
    const bool stored = storeWhenFree(
        [&] {
            m_added = addedBefore;
            m_found = false;
            storePage(fetcher.spoolPath());
        },
        secondStatusLine(m_host));
    if (!stored) {
        // Stopped while the database was busy: nothing of the page was kept.
        m_added = addedBefore;
        m_found = false;
    }
    return PageRead::Read;
}

void Run::storePage(const QString &spoolPath)
{
    SpoolReader page(spoolPath);
    while (const std::optional<QString> item = page.next()) {
        const ParsedItem parsed = parseListingItem(*item);
        if (!parsed.found())
            continue;
        m_found = true;
        // A link that cannot be cut is skipped whole; it still tells that the page had listings.
        if (parsed.kind == ParsedItem::Kind::Listing)
            store(parsed.listing);
    }
}

void Run::store(const Listing &listing)
{
    // A row the engine refuses still counts: the count tells the listings met.
    ListingWriter(m_list).append(listing);
    ++m_added;
    guarded([&] {
        m_host.setListCountText(QStringLiteral("ListCount:") + QString::number(m_list.recordCount()));
    });
    m_host.setRetrievedText(QStringLiteral("Retrieved:") + pageText(m_added));
    if (m_host.autoMode())
        ListingWriter::recordPosition(m_prefixes, m_suffix, m_pageText);
}

bool Run::markPrefixDone()
{
    const bool stored = storeWhenFree(
        [&] {
            saveColumns(m_prefixes,
                        {{QStringLiteral("done"), true}, {QStringLiteral("Last Update"), QDateTime::currentDateTime()}});
        },
        secondStatusLine(m_host));
    if (!stored)
        return false;
    if (!m_prefixes.eof())
        m_prefixes.moveNext();
    m_host.refreshPrefixView();
    return true;
}

RunEnd Run::stopped()
{
    closeRecords();
    // Usually closed by the Stop already; after a Stop by other means its texts must not stay.
    m_host.hideStatusAfterRun();
    m_host.notice(StoppedText);
    m_host.setBusyMarkVisible(false);
    return RunEnd::Stopped;
}

RunEnd Run::finish()
{
    closeRecords();
    if (m_host.autoGeocode()) {
        m_host.setBusyMarkVisible(false);
        m_host.startGeocoding();
        return RunEnd::Geocoding;
    }
    m_host.setStatusLine2(FinishedText);
    m_host.setStopCaption(QStringLiteral("OK"));
    // The busy mark stays until the status window is closed.
    return RunEnd::Finished;
}

void Run::showPrefixPosition()
{
    guarded([&] {
        const qint64 position = m_prefixes.absolutePosition();
        if (position >= 0)
            m_host.setBarValue(RunBar::Lower, int(position));
    });
}

RunEnd Run::abandon(RunEnd end, const QString &message)
{
    m_host.hideStatusAfterRun();
    m_host.notice(message);
    m_host.setBusyMarkVisible(false);
    return end;
}

void Run::closeRecords()
{
    m_list = db::Recordset();
    m_listDatabase = db::Database();
    m_prefixes = db::Recordset();
    m_master = db::Database();
}

} // namespace

RetrievalRun::RetrievalRun(RunHost &host)
    : m_host(host)
{
}

RunEnd RetrievalRun::start()
{
    Run run(m_host);
    const RunEnd end = run.run();
    if (end != RunEnd::Refused)
        m_added = run.added();
    return end;
}

QString resultPageUrl(const QString &base, const QString &areaCode, const QString &prefixAndSuffix,
                      const QString &pageText)
{
    return base + QStringLiteral("&ac=") + encoded(areaCode) + QStringLiteral("&p=") +
           encoded(prefixAndSuffix) + QStringLiteral("&page=") + encoded(pageText);
}

QString pageText(int page)
{
    return page < 0 ? QString::number(page) : QLatin1Char(' ') + QString::number(page);
}

QString suffixText(int suffix)
{
    return QStringLiteral("%1").arg(suffix, 2, 10, QLatin1Char('0'));
}

int leadingNumber(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    const bool negative = at < text.size() && text[at] == QLatin1Char('-');
    if (negative || (at < text.size() && text[at] == QLatin1Char('+')))
        ++at;
    // Nine digits at most: no saved page or suffix is longer, and the number cannot overflow.
    int number = 0;
    for (int digits = 0; at < text.size() && digits < 9; ++at, ++digits) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c - u'0');
    }
    return negative ? -number : number;
}

} // namespace retrieval
