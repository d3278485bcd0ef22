#include "htmlformat.h"

#include "csvfield.h"
#include "engineerror.h"
#include "htmlreader.h"
#include "stagedfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace db::formats {

namespace {

const qsizetype FlushAt = 32768;

// A value's text as the delimited text format writes it (numbers, True/False, ISO dates), without the
// quotes a CSV field may need.
QString valueText(const QVariant &value)
{
    QString text = csvField(value);
    if (text.startsWith('"'))
        text = text.mid(1, text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return text;
}

QString pageTitle(const QString &table)
{
    static const QRegularExpression suffix(QStringLiteral("[.#]html?$"), QRegularExpression::CaseInsensitiveOption);
    QString title = table;
    title.remove(suffix);
    return title;
}

class HtmlWriter : public Writer
{
public:
    HtmlWriter(const QString &path, const QString &table, const QList<Column> &columns) : m_files({path}, table)
    {
        const QString title = HtmlFormat::escaped(pageTitle(table));
        m_pending = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                   "</head>\n<body>\n<table border=\"1\">\n<caption>%1</caption>\n<tr>")
                        .arg(title);
        for (const Column &c : columns) {
            m_pending += QLatin1String("<th>");
            HtmlFormat::appendEscaped(m_pending, c.name);
            m_pending += QLatin1String("</th>");
        }
        m_pending += QLatin1String("</tr>\n");
    }

    void write(const QList<QVariant> &row) override
    {
        m_pending += QLatin1String("<tr>");
        for (const QVariant &value : row) {
            m_pending += QLatin1String("<td>");
            HtmlFormat::appendEscaped(m_pending, valueText(value));
            m_pending += QLatin1String("</td>");
        }
        m_pending += QLatin1String("</tr>\n");
        if (m_pending.size() >= FlushAt)
            flush();
    }

    void finish() override
    {
        m_pending += QLatin1String("</table>\n</body>\n</html>\n");
        flush();
        m_files.commit();
    }

private:
    void flush()
    {
        m_files.write(0, m_pending.toUtf8());
        m_pending.resize(0);
    }

    StagedFiles m_files; // the page appears under its name only when finished
    QString m_pending;
};

} // namespace

QString HtmlFormat::fileName(const QString &table)
{
    if (table.contains('.'))
        return table;
    QString name = table;
    const qsizetype hash = name.lastIndexOf('#');
    if (hash > 0) {
        name[hash] = '.';
        return name;
    }
    return name + QLatin1String(".htm");
}

QString HtmlFormat::escaped(const QString &text)
{
    QString out;
    appendEscaped(out, text);
    return out;
}

void HtmlFormat::appendEscaped(QString &out, const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += c;
        }
    }
}

QStringList HtmlFormat::tables(const QString &folder) const
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        raise(Err::InvalidPath, folder);
    // The open dialog offers server-side include pages too; they are plain HTML to a reader.
    const QStringList files = dir.entryList({QStringLiteral("*.htm"), QStringLiteral("*.html"), QStringLiteral("*.shtm"),
                                             QStringLiteral("*.shtml")},
                                            QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString &file : files) {
        try {
            names << htmlTableNames(file, htmlFileTables(dir.filePath(file)).size());
        } catch (const EngineError &) {
            names << htmlTableNames(file, 1); // listed, so that choosing it tells what is wrong
        }
    }
    return names;
}

std::unique_ptr<Reader> HtmlFormat::read(const QString &folder, const QString &table) const
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        raise(Err::InvalidPath, folder);
    // "list#htm" is the first table of list.htm, "list#htm#2" the second.
    QString file = fileName(table);
    int position = 1;
    static const QRegularExpression numbered(QStringLiteral("^(.+)#([0-9]{1,6})$"));
    if (const QRegularExpressionMatch m = numbered.match(table); m.hasMatch() && !QFileInfo(dir.filePath(file)).isFile()) {
        file = fileName(m.captured(1));
        position = m.captured(2).toInt();
    }
    const QString path = tableFileIn(folder, file, table);
    if (!QFileInfo(path).isFile() || position < 1)
        raise(Err::ObjectNotFound, table);
    QList<HtmlTable> tables = htmlFileTables(path);
    if (position > tables.size())
        raise(Err::ObjectNotFound, table);
    return htmlTableReader(std::move(tables[position - 1]), table);
}

std::unique_ptr<Writer> HtmlFormat::write(const QString &folder, const QString &table, const QList<Column> &columns) const
{
    return std::make_unique<HtmlWriter>(tableFileIn(folder, fileName(table), table), table, columns);
}

} // namespace db::formats
