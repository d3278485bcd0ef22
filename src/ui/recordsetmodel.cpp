/*
 * Shows an engine record set as a Qt table model, reading rows lazily as text in pages of 256.
 * readShape takes the headers and the row count when the model is built and again on each
 * DataSource reset. data asks cachedRow, which reads a missing or stale page through readPage; a
 * PositionKeeper then puts the set's current row back. Each page carries the cache generation it
 * was read in, so drop makes all earlier pages stale. At most 40 pages are kept, and the least
 * recently used goes first.
 */
#include "celltext.h"
#include "datasource.h"

#include <engineerror.h>

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <limits>

namespace ui {

namespace {

// Row 600, for example, lies on page 2 at offset 88 (600 - 2 * 256).
constexpr qint64 PageRows = 256;
// Up to 40 pages of 256 rows each, that is 10240 rows, are held before the least recently used
// page is evicted.
constexpr int MaxPages = 40;

// Puts the record set's current row back after the grid has read rows through it.
class PositionKeeper
{
public:
    // Takes the position when it is built, and whether the set was past its end (eof) at that
    // moment, which decides which end to step off again.
    explicit PositionKeeper(db::Recordset &rs)
        : m_rs(rs)
        , m_position(rs.absolutePosition())
        , m_eof(rs.eof())
    {
    }
    ~PositionKeeper()
    {
        // Engine errors are swallowed because a throwing destructor would end the program, so the
        // restore is only attempted.
        try {
            // A negative position means the set was off an end. With no records there is nothing
            // to step off, so the set is left as it is.
            if (m_position >= 0) {
                m_rs.setAbsolutePosition(m_position);
            } else if (m_rs.recordCount() > 0) {
                // Beyond an end: step off the same end again.
                if (m_eof) {
                    m_rs.moveLast();
                    m_rs.moveNext();
                } else {
                    m_rs.moveFirst();
                    m_rs.movePrevious();
                }
            }
        } catch (const db::EngineError &) {
        }
    }

private:
    db::Recordset &m_rs;
    qint64 m_position;
    bool m_eof;
};

} // namespace

// generation and useClock only grow. A page is current only while its generation equals the
// cache's own.
struct RecordsetModel::Cache {
    struct Page {
        QList<QStringList> rows;
        quint64 generation = 0;
        // The useClock value at the page's last read or hit; the page with the smallest value is
        // evicted first.
        quint64 lastUse = 0;
    };

    quint64 generation = 0;
    quint64 useClock = 0;
    qint64 rows = 0;
    QStringList headers;
    QHash<qint64, Page> pages;

    void drop()
    {
        // Rows, headers and pages all go, and the generation moves on, so a page read before this
        // call never counts as current again.
        ++generation;
        pages.clear();
        rows = 0;
        headers.clear();
    }

    void evictOldest()
    {
        // Called after each insert, so normally one page is dropped. Each round scans every page
        // for the smallest lastUse.
        while (pages.size() > MaxPages) {
            auto oldest = pages.begin();
            for (auto it = pages.begin(); it != pages.end(); ++it) {
                if (it->lastUse < oldest->lastUse)
                    oldest = it;
            }
            pages.erase(oldest);
        }
    }
};

RecordsetModel::RecordsetModel(DataSource *source, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
    , m_cache(std::make_unique<Cache>())
{
    // Each reset of the source re-reads the headers and the count and empties the cache.
    if (m_source)
        connect(m_source, &DataSource::reset, this, &RecordsetModel::reload);
    readShape();
}

RecordsetModel::~RecordsetModel() = default;

void RecordsetModel::readShape()
{
    m_cache->drop();
    // A missing or closed source gives 0 rows and 0 columns.
    if (!m_source || !m_source->isOpen())
        return;
    db::Recordset &rs = m_source->recordset();
    for (int i = 0; i < rs.fieldCount(); ++i)
        m_cache->headers << rs.column(i).name;
    try {
        // No move is made during an edit, since a move would throw the edit away. The keeper
        // returns the set to its row after moveLast.
        if (rs.recordCount() > 0 && rs.editMode() == db::EditMode::None) {
            PositionKeeper keep(rs);
            rs.moveLast(); // the count is complete once the last row is reached
        }
        // Capped at the int maximum because rowCount and the view work with int rows.
        m_cache->rows = std::min<qint64>(rs.recordCount(), std::numeric_limits<int>::max());
    } catch (const db::EngineError &) {
        // An engine error gives an empty grid instead of throwing out of the model.
        m_cache->rows = 0;
    }
}

void RecordsetModel::reload()
{
    // Bracketing the re-read with a reset makes views drop every index into the old shape.
    beginResetModel();
    readShape();
    endResetModel();
}

int RecordsetModel::cachedPageCount() const
{
    return int(m_cache->pages.size());
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cache->rows);
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cache->headers.size());
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= m_cache->headers.size())
        return QVariant();
    return m_cache->headers[section];
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    // Only the text and tooltip roles carry the cell text. Indexes past the cached count or
    // headers give nothing.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole) ||
        index.row() >= m_cache->rows || index.column() >= m_cache->headers.size())
        return QVariant();
    const QStringList *row = cachedRow(index.row());
    // Null means the page cannot be read now (an edit, or a just-deleted current row) or the row
    // lies past the rows read. The cell stays empty until the view asks again.
    if (!row || index.column() >= row->size())
        return QVariant();
    return row->at(index.column());
}

const QStringList *RecordsetModel::cachedRow(qint64 row) const
{
    const qint64 pageIndex = row / PageRows;
    auto it = m_cache->pages.find(pageIndex);
    // A page read before the last drop is stale and is read again.
    if (it == m_cache->pages.end() || it->generation != m_cache->generation) {
        if (!m_source || !m_source->isOpen())
            return nullptr;
        db::Recordset &rs = m_source->recordset();
        // Moving would throw away an edit in progress, or forget that the current row was just
        // deleted (no position, yet not beyond an end); the rows are read once that is over.
        const bool currentDeleted = rs.absolutePosition() < 0 && !rs.eof() && !rs.bof();
        if (rs.editMode() != db::EditMode::None || currentDeleted)
            return nullptr;
        Cache::Page page;
        page.generation = m_cache->generation;
        page.lastUse = ++m_cache->useClock;
        readPage(rs, pageIndex, page.rows);
        m_cache->pages.insert(pageIndex, page);
        // Insert and eviction can move entries, so the page is looked up again. The new page has
        // the largest lastUse, so it is never the one evicted.
        m_cache->evictOldest();
        it = m_cache->pages.find(pageIndex);
    } else {
        it->lastUse = ++m_cache->useClock;
    }
    const qint64 offset = row - pageIndex * PageRows;
    // A short last page leaves the offsets past its rows null.
    return offset < it->rows.size() ? &it->rows[offset] : nullptr;
}

void RecordsetModel::readPage(db::Recordset &rs, qint64 pageIndex, QList<QStringList> &rows) const
{
    PositionKeeper keep(rs);
    const qint64 first = pageIndex * PageRows;
    // Stops at the lower of the cached count and the set's current count, so rows lost since
    // readShape are not asked for. For page 1 with 300 cached rows, rows 256 to 299 are read.
    const qint64 last = std::min(first + PageRows, std::min<qint64>(m_cache->rows, rs.recordCount()));
    const int columns = int(m_cache->headers.size());
    for (qint64 r = first; r < last; ++r) {
        QStringList cells;
        try {
            rs.setAbsolutePosition(r);
            for (int c = 0; c < columns; ++c)
                cells << cellText(rs.value(c));
        } catch (const db::EngineError &e) {
            // A row removed behind the set's back shows as such instead of stopping the grid.
            cells = QStringList(columns, e.number() == db::Err::RecordDeleted ? QStringLiteral("#Deleted")
                                                                              : QString());
        }
        rows << cells;
    }
}

} // namespace ui
