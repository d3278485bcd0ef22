#include "textformat.h"

#include "csvfield.h"
#include "csvrecords.h"
#include "engineerror.h"
#include "legalnames.h"
#include "stagedfiles.h"
#include "typeguess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace db::formats {

namespace {

[[noreturn]] void badFile(const QString &path)
{
    raise(Err::ExternalFormat, path);
}

bool blankLine(const QStringList &fields)
{
    return fields.size() == 1 && fields.first().isEmpty();
}

// The file is read twice: once through every row to guess the column types (so a misfit on the last
// line still makes its column text), then row by row as the rows are asked for. Nothing is held but
// the row at hand.
class TextReader : public Reader
{
public:
    explicit TextReader(const QString &path) : m_records(std::make_unique<CsvRecords>(path))
    {
        QStringList header;
        if (!m_records->next(header))
            badFile(path);
        std::vector<TypeGuess> guesses(size_t(header.size()));
        QStringList fields;
        while (m_records->next(fields)) {
            for (qsizetype i = 0; i < fields.size() && i < header.size(); ++i)
                guesses[size_t(i)].seeText(fields[i]);
        }
        const QStringList names = importColumnNames(header);
        for (qsizetype i = 0; i < header.size(); ++i)
            m_columns << guesses[size_t(i)].column(names[i]);
        m_records = std::make_unique<CsvRecords>(path);
        m_records->next(header);
    }

    const QList<Column> &columns() const override { return m_columns; }

    bool next(QList<QVariant> &row) override
    {
        QStringList fields;
        do {
            if (!m_records->next(fields))
                return false;
        } while (blankLine(fields));
        row.resize(m_columns.size());
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            row[i] = TypeGuess::fromText(fields.value(i), m_columns[i].type);
        return true;
    }

private:
    std::unique_ptr<CsvRecords> m_records;
    QList<Column> m_columns;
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
