/*
 * Turns an HTML page's bytes into the cell grids of its tables, and hands one grid out as a typed
 * table reader. htmlFileTables reads a file within the size limit and passes it to htmlTables.
 * htmlTables converts the page to UTF-8, refuses it if it nests too deep, parses it with gumbo
 * into an arena, and walks the tree without recursion. Along the way each table's rows and cells
 * go to a TableBuild, which fills the places that row and column spans cover. htmlTableReader then
 * takes one grid, names the columns from its first row, guesses their types from the rest, and
 * gives out the remaining rows one at a time.
 */
#include "htmlreader.h"

#include "codepage.h"
#include "engineerror.h"
#include "htmlnesting.h"
#include "legalnames.h"
#include "typeguess.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

#include <gumbo.h>

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <utility>
#include <vector>

namespace db::formats {

namespace {

// A colspan above this, such as 5000, is read as 1000.
const int MaxColumnSpan = 1000;   // as browsers clamp colspan
const int MaxRowSpan = 65534;     // and rowspan

// The parse tree lives in an arena dropped as a whole: the parser's own teardown recurses once per
// level of nesting, which a page of a few hundred thousand nested elements turns into a stack overflow.
class ParsedPage
{
public:
    // m_arena is declared before m_options and m_output, so it exists before the parser allocates
    // from it and is destroyed after the tree is no longer used.
    explicit ParsedPage(const QByteArray &utf8) : m_options(kGumboDefaultOptions)
    {
        // Every allocation the parser makes comes from the arena, each at least one byte and
        // maximally aligned.
        m_options.allocator = [](void *arena, size_t size) {
            return static_cast<std::pmr::monotonic_buffer_resource *>(arena)->allocate(std::max<size_t>(size, 1),
                                                                                      alignof(std::max_align_t));
        };
        // Nothing is freed one by one; all parser memory goes when m_arena is destroyed with this
        // object, and gumbo's own destroy call is never made.
        m_options.deallocator = [](void *, void *) {};
        m_options.userdata = &m_arena;
        m_options.max_errors = 0; // the parser's complaints are not wanted, only its tree
        m_output = gumbo_parse_with_options(&m_options, utf8.constData(), size_t(utf8.size()));
    }
    // Copying is refused because userdata points at this object's own m_arena.
    ParsedPage(const ParsedPage &) = delete;
    ParsedPage &operator=(const ParsedPage &) = delete;

    // The tree is valid only as long as this ParsedPage lives.
    const GumboNode *document() const { return m_output->document; }

private:
    std::pmr::monotonic_buffer_resource m_arena{1 << 20};
    GumboOptions m_options;
    GumboOutput *m_output;
};

// The namespace test keeps SVG or MathML elements that share a tag, such as a foreign title, from
// counting as HTML.
bool isElement(const GumboNode *node, GumboTag tag)
{
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag &&
           node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

const GumboVector *childrenOf(const GumboNode *node)
{
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    if (node->type == GUMBO_NODE_ELEMENT)
        return &node->v.element.children;
    return nullptr; // text, comments; a template's content is no part of the page shown
}

// The span is read from a trimmed attribute value: " 3 " gives 3. A missing attribute, a
// non-number such as "3px", or a value of zero or below gives 1, and anything above most is
// clamped to most.
int spanOf(const GumboNode *cell, const char *attribute, int most)
{
    const GumboAttribute *a = gumbo_get_attribute(&cell->v.element.attributes, attribute);
    if (!a)
        return 1;
    bool ok = false;
    const int n = QByteArray(a->value).trimmed().toInt(&ok);
    return ok && n >= 1 ? std::min(n, most) : 1;
}

// Indenting around a cell's text is the page's layout, not the value; white space without a line
// break (a lone tab, a blank) is kept.
QString withoutIndenting(QString text)
{
    // Example: "\n  42  \n" becomes "42", but " 42" stays as it is because its leading blanks hold
    // no line break. A lone "\t" is kept on both ends for the same reason.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; };
    qsizetype start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    if (text.left(start).contains(u'\n'))
        text.remove(0, start);
    qsizetype end = text.size();
    while (end > 0 && blank(text[end - 1]))
        --end;
    if (text.mid(end).contains(u'\n'))
        text.truncate(end);
    return text;
}

// The text a cell shows, without the tables nested in it.
QString cellText(const GumboNode *cell)
{
    QByteArray utf8;
    std::vector<const GumboNode *> pending;
    const GumboVector *children = childrenOf(cell);
    // Children are pushed last first, so popping from the back visits them in document order.
    for (unsigned i = children->length; i-- > 0;)
        pending.push_back(static_cast<const GumboNode *>(children->data[i]));
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            utf8 += node->v.text.text;
            break;
        case GUMBO_NODE_ELEMENT:
            // Only the br element adds text of its own. A nested table, script or style is skipped
            // with everything inside it, and comments fall to default.
            if (isElement(node, GUMBO_TAG_BR)) {
                utf8 += '\n';
            } else if (!isElement(node, GUMBO_TAG_TABLE) && !isElement(node, GUMBO_TAG_SCRIPT) &&
                       !isElement(node, GUMBO_TAG_STYLE)) {
                const GumboVector *inner = &node->v.element.children;
                for (unsigned i = inner->length; i-- > 0;)
                    pending.push_back(static_cast<const GumboNode *>(inner->data[i]));
            }
            break;
        default:
            break;
        }
    }
    return withoutIndenting(QString::fromUtf8(utf8));
}

// One table while its rows are gathered: which columns cells of rows above still cover.
struct TableBuild {
    HtmlTable table;
    QList<int> coveredBelow; // per column, how many more rows a cell above spans
    QList<bool> coveredHere; // per column, whether the current row's place is taken
    qsizetype column = 0;

    void startRow()
    {
        // Each coveredBelow count goes down by one per row. Example: a cell with rowspan=3 in
        // column 0 sets the count to 2, so rows two and three find that place taken and row four
        // finds it free.
        table.rows.append(QStringList());
        column = 0;
        coveredHere.resize(coveredBelow.size());
        for (qsizetype i = 0; i < coveredBelow.size(); ++i) {
            coveredHere[i] = coveredBelow[i] > 0;
            if (coveredBelow[i] > 0)
                --coveredBelow[i];
        }
    }

    void addCell(const QString &text, int columns, int rows)
    {
        QStringList &row = table.rows.last();
        // Places taken by cells above become empty strings before the new cell's text is placed.
        while (column < coveredHere.size() && coveredHere[column])
            place(row, QString());
        if (coveredBelow.size() < column + columns) {
            // The count list grows to hold the spanned columns but never past MaxHtmlColumns + 1
            // entries. That is why columns beyond it are checked before they are written.
            coveredBelow.resize(std::min<qsizetype>(column + columns, MaxHtmlColumns + 1));
        }
        // A cell with colspan=2 and text "a" places "a" and then "". Once the row is marked too
        // wide, no more places are written.
        for (int i = 0; i < columns && !table.tooWide; ++i) {
            if (column < coveredBelow.size())
                coveredBelow[column] = std::max(coveredBelow[column], rows - 1);
            place(row, i == 0 ? text : QString());
        }
    }

    void place(QStringList &row, const QString &text)
    {
        // column advances even when the cell is refused. A row already holding 256 cells marks the
        // table too wide, so a row keeps at most MaxHtmlColumns + 1 cells.
        ++column;
        if (row.size() > MaxHtmlColumns) {
            table.tooWide = true;
            return;
        }
        row << text;
    }
};

} // namespace

QByteArray htmlPageUtf8(const QByteArray &page)
{
    // A byte order mark decides the encoding. If the decoded text still begins with the mark, it
    // is dropped so that it does not end up in the first cell.
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(page)) {
        QStringDecoder decoder(*bom);
        QString text = decoder.decode(page);
        if (text.startsWith(QChar::ByteOrderMark))
            text.remove(0, 1);
        return text.toUtf8();
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(page);
    // Valid UTF-8 comes back unchanged; the decoded text is used only to check for errors.
    if (!utf8.hasError())
        return page;
    return decodeText(page, CodePage::Windows1252).toUtf8();
}

QList<HtmlTable> htmlTables(const QByteArray &page, const QString &source)
{
    const QByteArray utf8 = htmlPageUtf8(page);
    // Passing MaxHtmlNesting as stopAfter lets the scan end as soon as the depth exceeds it,
    // rather than reading the whole page.
    if (htmlNestingDepth(utf8, MaxHtmlNesting) > MaxHtmlNesting)
        throw EngineError(Err::ExternalFormat, errorDescription(Err::ExternalFormat, source) +
                                                   QStringLiteral(" Its elements are nested more than %1 deep.").arg(MaxHtmlNesting));
    ParsedPage parsed(utf8);

    // Walked without recursion: a page may nest elements thousands deep.
    struct Step {
        const GumboNode *node;
        // An index, not a pointer: builds grows with emplace_back, which can move its elements.
        qsizetype table; // the table the node is in, -1 outside any
    };
    std::vector<TableBuild> builds;
    std::vector<Step> pending{{parsed.document(), -1}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const GumboNode *node = step.node;
        qsizetype table = step.table;
        // A nested table gets its own build, and its descendants carry its index. Its rows and
        // cells therefore never reach the outer table.
        if (isElement(node, GUMBO_TAG_TABLE)) {
            table = qsizetype(builds.size());
            builds.emplace_back();
        } else if (table >= 0 && isElement(node, GUMBO_TAG_TR)) {
            builds[table].startRow();
        } else if (table >= 0 && (isElement(node, GUMBO_TAG_TD) || isElement(node, GUMBO_TAG_TH)) &&
                   !builds[table].table.rows.isEmpty()) {
            builds[table].addCell(cellText(node), spanOf(node, "colspan", MaxColumnSpan),
                                  spanOf(node, "rowspan", MaxRowSpan));
        }
        if (const GumboVector *children = childrenOf(node)) {
            // Children are pushed in reverse, so nodes are visited in document order: a table's
            // start comes before tables nested inside it.
            for (unsigned i = children->length; i-- > 0;)
                pending.push_back({static_cast<const GumboNode *>(children->data[i]), table});
        }
    }

    QList<HtmlTable> tables;
    for (TableBuild &b : builds) {
        // Tables without a single row are dropped. A too-wide table is kept; it is refused only
        // when a reader is asked for.
        if (!b.table.rows.isEmpty())
            tables << std::move(b.table);
    }
    return tables;
}

QStringList htmlTableNames(const QString &fileName, qsizetype tableCount)
{
    QString base = fileName;
    const qsizetype dot = base.lastIndexOf(u'.');
    // Example: "list.htm" with 3 tables gives "list#htm", "list#htm#2" and "list#htm#3". A name
    // starting with its only dot, such as ".htm", keeps that dot, and "list" gives "list",
    // "list#2" and so on.
    if (dot > 0)
        base[dot] = u'#';
    QStringList names;
    for (qsizetype i = 0; i < tableCount; ++i)
        names << (i == 0 ? base : base + u'#' + QString::number(i + 1));
    return names;
}

QList<HtmlTable> htmlFileTables(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        raise(Err::FileNotFound, path);
    // The size is checked before anything is read, and the read itself stops one byte past the
    // limit.
    if (file.size() > MaxHtmlPageBytes)
        throw EngineError(Err::ExternalFormat, errorDescription(Err::ExternalFormat, path) +
                                                   QStringLiteral(" A page is read up to %1 MB.").arg(MaxHtmlPageBytes >> 20));
    const QByteArray page = file.read(MaxHtmlPageBytes + 1);
    if (file.error() != QFileDevice::NoError)
        raise(Err::FileNotFound, path);
    return htmlTables(page, path);
}

namespace {

class HtmlTableReader : public Reader
{
public:
    // Relies on the table having at least one row, which htmlTables ensures by dropping empty
    // tables.
    explicit HtmlTableReader(HtmlTable table) : m_rows(std::move(table.rows))
    {
        qsizetype width = 0;
        for (const QStringList &row : std::as_const(m_rows))
            width = std::max(width, row.size());
        // A column's type is guessed from the text of every data row, not from the header. Cells
        // missing from a short row add nothing.
        std::vector<TypeGuess> guesses(static_cast<size_t>(width));
        for (qsizetype r = 1; r < m_rows.size(); ++r) {
            for (qsizetype i = 0; i < m_rows[r].size(); ++i)
                guesses[size_t(i)].seeText(m_rows[r][i]);
        }
        QStringList given = m_rows.first();
        // A header shorter than the widest row is padded with empty names, which importColumnNames
        // then makes legal and unique.
        given.resize(width);
        const QStringList names = importColumnNames(given);
        for (qsizetype i = 0; i < width; ++i)
            m_columns << guesses[size_t(i)].column(names[i]);
    }

    const QList<Column> &columns() const override { return m_columns; }

    bool next(QList<QVariant> &row) override
    {
        // m_at starts on the header row, so the first call gives row 1. After the last row every
        // call returns false.
        if (++m_at >= m_rows.size())
            return false;
        QStringList cells = std::exchange(m_rows[m_at], QStringList()); // each row is given once
        row.resize(m_columns.size());
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            row[i] = TypeGuess::fromText(cells.value(i), m_columns[i].type);
        return true;
    }

private:
    QList<QStringList> m_rows;
    QList<Column> m_columns;
    qsizetype m_at = 0; // the header row
};

} // namespace

std::unique_ptr<Reader> htmlTableReader(HtmlTable table, const QString &tableName)
{
    // htmlTables keeps a too-wide table; it is refused only here, naming the table.
    if (table.tooWide)
        throw EngineError(Err::TooManyFields, errorDescription(Err::TooManyFields) +
                                                  QStringLiteral(" The table %1 has more than %2 columns.")
                                                      .arg(tableName)
                                                      .arg(MaxHtmlColumns));
    return std::make_unique<HtmlTableReader>(std::move(table));
}

} // namespace db::formats
