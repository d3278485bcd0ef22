#include "rowappender.h"

#include "sqlite.h"
#include "valuecodec.h"

namespace db {

struct RowAppender::Data {
    FileRef file;
    QList<FieldSchema> fields;  // the field each value sets
    QList<int> bindAt;          // its parameter, 0 for an auto-increment field
    Statement insert;
    QList<QVariant> converted;
    QList<QByteArray> kept;
    qint64 added = 0;
    qint64 failures = 0;
    std::optional<EngineError> lastFailure;

    void fail(const EngineError &error)
    {
        ++failures;
        lastFailure = error;
    }

    // The value as the field stores it, or Null with the failure kept.
    QVariant stored(const FieldSchema &field, const QVariant &value)
    {
        if (!value.isValid() || value.isNull())
            return QVariant();
        try {
            if (field.autoIncrement())
                raise(Err::FieldNotUpdatable, field.name);
            QVariant v = convertForField(value, field.type);
            if (isTextType(field.type) && v.typeId() == QMetaType::QString) {
                const QString text = v.toString();
                if (text.isEmpty() && !field.allowZeroLength)
                    return QVariant();
                if (field.type == FieldType::Text && field.size > 0 && text.size() > field.size
                    && text.toUcs4().size() > field.size)
                    raise(Err::FieldTooSmall, field.name);
            }
            return v;
        } catch (const EngineError &e) {
            fail(e);
            return QVariant();
        }
    }
};

RowAppender::RowAppender(const Database &database, const QString &table, const QStringList &fields)
    : d(std::make_unique<Data>())
{
    d->file = database.fileRef();
    d->file.requireWritable();
    const TableSchema &schema = d->file.catalogue().requireTable(table);
    QStringList names, marks;
    for (const QString &name : fields) {
        const qsizetype at = schema.fieldIndex(name);
        if (at < 0)
            raise(Err::ItemNotFound, name);
        const FieldSchema &field = schema.fields[at];
        d->fields << field;
        if (field.autoIncrement()) {
            d->bindAt << 0;
            continue;
        }
        names << quoteName(field.name);
        marks << QStringLiteral("?");
        d->bindAt << int(marks.size());
    }
    const QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(schema.name))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quoteName(schema.name), names.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", ")));
    d->insert = d->file.connection().prepare(sql);
    d->converted.resize(d->fields.size());
    d->kept.resize(d->fields.size());
}

RowAppender::~RowAppender() = default;

bool RowAppender::append(const QList<QVariant> &values)
{
    for (qsizetype i = 0; i < d->fields.size(); ++i) {
        d->converted[i] = d->stored(d->fields[i], i < values.size() ? values[i] : QVariant());
        if (d->bindAt[i])
            bindStored(d->insert.handle(), d->bindAt[i], d->converted[i], d->fields[i].type, d->kept[i]);
    }
    try {
        d->insert.exec();
    } catch (const EngineError &e) {
        d->insert.reset();
        d->fail(e);
        return false;
    }
    d->insert.reset();
    ++d->added;
    return true;
}

qint64 RowAppender::added() const
{
    return d->added;
}

qint64 RowAppender::failures() const
{
    return d->failures;
}

const std::optional<EngineError> &RowAppender::lastFailure() const
{
    return d->lastFailure;
}

} // namespace db
