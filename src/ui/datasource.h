#pragma once

#include <database.h>
#include <recordset.h>

#include <QAbstractTableModel>
#include <QWidget>

#include <memory>

class QLabel;

namespace ui {

// The data source control: holds a database and a record source (a table name or SQL) and opens a
// dynaset over it on refresh(). Drawn as a small navigation bar with a caption (hidden when the
// window does not show it) between the buttons "|<" "<" and ">" ">|" (cmdFirst, cmdPrevious, cmdNext,
// cmdLast), which stop at the first and last row. Engine errors from refresh() propagate as
// db::EngineError; the database stays open while its path and connect text stay the same.
class DataSource : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString recordSource READ recordSource WRITE setRecordSource)
public:
    explicit DataSource(QWidget *parent = nullptr);
    ~DataSource() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &path);
    QString connect() const { return m_connect; }
    void setConnect(const QString &connect);
    QString recordSource() const { return m_recordSource; }
    void setRecordSource(const QString &source);
    QString caption() const;
    void setCaption(const QString &caption);

    // Opens the record source afresh; on failure the old record set is closed and the error thrown.
    void refresh();
    // Closes the record set and the database (the file stays open elsewhere while others use it).
    void closeDatabase();
    bool isOpen() const;
    // Valid only while open.
    db::Recordset &recordset();
    db::Database &database();

signals:
    // The record set was opened, re-opened or closed; bound grids reset.
    void reset();
    // Navigation moved the current row.
    void currentRowChanged(qint64 row);

private:
    void moveTo(int move);

    struct Data;
    std::unique_ptr<Data> d;
    QString m_databaseName;
    QString m_connect;
    QString m_recordSource;
};

// A grid model bound to a data source. Rows are read on demand through the record set and kept in a
// bounded cache of pages, so a million-row table shows at once and memory stays flat. Cells show as
// text: Null empty, dates in the locale's short form, Yes/No as True/False, binaries empty; column
// headers are the field names. Reading rows leaves the record set's current row where it was.
class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordsetModel(DataSource *source, QObject *parent = nullptr);
    ~RecordsetModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Drops cached rows and re-reads the shape from the data source.
    void reload();
    // Pages of rows held now (bounded).
    int cachedPageCount() const;

private:
    struct Cache;
    void readShape();
    const QStringList *cachedRow(qint64 row) const;
    void readPage(db::Recordset &rs, qint64 pageIndex, QList<QStringList> &rows) const;

    DataSource *m_source;
    std::unique_ptr<Cache> m_cache;
};

} // namespace ui
