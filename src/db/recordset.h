#pragma once

#include "fieldtype.h"
#include "filestate.h"

#include <QVariant>

#include <memory>

namespace db {

enum class RecordsetType : int { Table = 1, Dynaset = 2, Snapshot = 4, ForwardOnly = 8 };

namespace RecordsetOption {
enum : int { ReadOnly = 4, AppendOnly = 8 };
}

enum class EditMode { None, Edit, AddNew };

// What a record set knows of one of its columns.
struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Memo;
    bool typed = false; // false for an expression: values keep the type SQLite gives them
    int size = 0;
    qint32 attributes = 0;
    QString sourceTable;
    QString sourceField; // the base column an editable column writes to; empty when not editable
    bool autoIncrement = false;
};

// Rows of a table or query. A dynaset over one base table holds only the row keys, read at open, and
// reads a row when it becomes current; other queries are read-only snapshots (copied aside once, then
// read the same way) or forward-only streams. Edits through AddNew/Edit/Update are committed at once
// unless a workspace transaction is open.
class Recordset
{
public:
    Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;
    ~Recordset();

    // source: a table name, a saved query's name or an SQL text.
    static Recordset open(const FileRef &file, const QString &source, RecordsetType type, int options = 0,
                          qint32 maxRecords = 0);

    // The names of the columns the source would give, in order, read without running it.
    static QStringList fieldNames(const FileRef &file, const QString &source);
    // The base tables of the file the source reads (through saved queries, joins and subqueries), found
    // without running it.
    static QStringList tablesRead(const FileRef &file, const QString &source);
    // How many rows the source gives, counted by the database without reading them out.
    static qint64 countRows(const FileRef &file, const QString &source);

    bool isOpen() const;
    RecordsetType type() const;
    bool updatable() const;
    QString name() const;

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(qint64 rows);
    qint64 recordCount() const;
    qint64 absolutePosition() const; // -1 without a current record
    void setAbsolutePosition(qint64 position);
    qint64 bookmark() const;     // the current row's key
    void setBookmark(qint64 key);
    qint64 lastModified() const; // key of the row last added or changed

    int fieldCount() const;
    const ColumnInfo &column(int index) const;
    int fieldIndex(const QString &name) const; // -1 when absent
    QVariant value(int index) const;
    QVariant value(const QString &name) const;
    void setValue(int index, const QVariant &value);
    void setValue(const QString &name, const QVariant &value);

    EditMode editMode() const;
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    void requery();
    void close();

private:
    struct Data;
    std::unique_ptr<Data> d;
    Data &data() const;
};

} // namespace db
