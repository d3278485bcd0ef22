#include "htmlformat.h"

#include "csvfield.h"
#include "engineerror.h"
#include "stagedfiles.h"

#include <QDir>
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

QStringList HtmlFormat::tables(const QString &) const
{
    raise(Err::NotSupported);
}

std::unique_ptr<Reader> HtmlFormat::read(const QString &, const QString &) const
{
    raise(Err::NotSupported);
}

std::unique_ptr<Writer> HtmlFormat::write(const QString &folder, const QString &table, const QList<Column> &columns) const
{
    return std::make_unique<HtmlWriter>(tableFileIn(folder, fileName(table), table), table, columns);
}

} // namespace db::formats
