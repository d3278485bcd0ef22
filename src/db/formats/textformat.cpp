#include "textformat.h"

#include "csvfield.h"
#include "csvrecords.h"
#include "engineerror.h"
#include "stagedfiles.h"
#include "valuecodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace db::formats {

namespace {

const int ScanRows = 25;                  // rows read to guess the column types

[[noreturn]] void badFile(const QString &path)
{
    raise(Err::ExternalFormat, path);
}

// What every value of a column seen so far could be.
struct Guess {
    bool whole = true;
    bool number = true;
    bool date = true;
    int longest = 0;
    bool seen = false;

    void see(const QString &text)
    {
        longest = std::max(longest, int(text.size()));
        const QString t = text.trimmed();
        if (t.isEmpty())
            return;
        seen = true;
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        whole = whole && ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
        t.toDouble(&ok);
        number = number && ok;
        date = date && !ok && parseUserDate(t).isValid();
    }

    Column column(const QString &name) const
    {
        if (seen && whole)
            return {name, FieldType::Long, defaultFieldSize(FieldType::Long)};
        if (seen && number)
            return {name, FieldType::Double, defaultFieldSize(FieldType::Double)};
        if (seen && date)
            return {name, FieldType::Date, defaultFieldSize(FieldType::Date)};
        if (longest > 255)
            return {name, FieldType::Memo, 0};
        return {name, FieldType::Text, 255};
    }
};

QVariant typed(const QString &text, FieldType type)
{
    if (text.isEmpty())
        return QVariant();
    try {
        return convertForField(QVariant(text), type);
    } catch (const EngineError &) {
        return QVariant(); // a value the guessed type cannot take stays empty, as an import error would
    }
}

class TextReader : public Reader
{
public:
    explicit TextReader(const QString &path) : m_records(path)
    {
        QStringList header;
        if (!m_records.next(header))
            badFile(path);
        QList<Guess> guesses(header.size());
        QStringList fields;
        while (m_scanned.size() < ScanRows && m_records.next(fields)) {
            if (fields.size() == 1 && fields.first().isEmpty())
                continue; // a blank line
            for (qsizetype i = 0; i < fields.size() && i < guesses.size(); ++i)
                guesses[i].see(fields[i]);
            m_scanned << fields;
        }
        for (qsizetype i = 0; i < header.size(); ++i) {
            QString name = header[i].trimmed();
            if (name.isEmpty())
                name = QStringLiteral("F%1").arg(i + 1);
            for (int n = 2; std::any_of(m_columns.begin(), m_columns.end(),
                                        [&](const Column &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
                 ++n)
                name = header[i].trimmed() + QString::number(n);
            m_columns << guesses[i].column(name);
        }
    }

    const QList<Column> &columns() const override { return m_columns; }

    bool next(QList<QVariant> &row) override
    {
        QStringList fields;
        for (;;) {
            if (!m_scanned.isEmpty())
                fields = m_scanned.takeFirst();
            else if (!m_records.next(fields))
                return false;
            if (!(fields.size() == 1 && fields.first().isEmpty()))
                break;
        }
        row.resize(m_columns.size());
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            row[i] = typed(fields.value(i), m_columns[i].type);
        return true;
    }

private:
    CsvRecords m_records;
    QList<Column> m_columns;
    QList<QStringList> m_scanned;
};

class TextWriter : public Writer
{
public:
    TextWriter(const QString &path, const QString &table, const QList<Column> &columns) : m_files({path}, table)
    {
        QStringList names;
        for (const Column &c : columns)
            names << csvField(c.name);
        line(names);
    }

    void write(const QList<QVariant> &row) override
    {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i)
                m_pending += QLatin1Char(',');
            m_pending += csvField(row[i]);
        }
        endLine();
    }

    void finish() override
    {
        flush();
        m_files.commit();
    }

private:
    void line(const QStringList &fields)
    {
        m_pending += fields.join(',');
        endLine();
    }

    // Lines are gathered and written in blocks: a write a line costs more than making the line.
    void endLine()
    {
        m_pending += QLatin1String("\r\n");
        if (m_pending.size() >= 32768)
            flush();
    }

    void flush()
    {
        m_files.write(0, m_pending.toUtf8());
        m_pending.resize(0); // keeps the block's room for the next lines
    }

    QString m_pending;
    StagedFiles m_files; // the file appears under its name only when finished
};

} // namespace

QString TextFormat::fileName(const QString &table)
{
    QString name = table;
    const qsizetype hash = name.lastIndexOf('#');
    if (!name.contains('.') && hash > 0)
        name[hash] = '.';
    return name;
}

QStringList TextFormat::tables(const QString &folder) const
{
    const QDir dir(folder);
    if (!dir.exists())
        raise(Err::InvalidPath, folder);
    // A table name cannot hold a dot: the classic engine writes "list#csv" for the file list.csv.
    QStringList names = dir.entryList({QStringLiteral("*.txt"), QStringLiteral("*.csv")}, QDir::Files,
                                      QDir::Name | QDir::IgnoreCase);
    for (QString &name : names)
        name[name.lastIndexOf('.')] = '#';
    return names;
}

std::unique_ptr<Reader> TextFormat::read(const QString &folder, const QString &table) const
{
    if (!QDir(folder).exists())
        raise(Err::InvalidPath, folder);
    const QString path = QDir(folder).filePath(fileName(table));
    if (!QFileInfo(path).isFile())
        raise(Err::ObjectNotFound, fileName(table));
    return std::make_unique<TextReader>(path);
}

std::unique_ptr<Writer> TextFormat::write(const QString &folder, const QString &table, const QList<Column> &columns) const
{
    return std::make_unique<TextWriter>(tableFileIn(folder, fileName(table), table), table, columns);
}

} // namespace db::formats
