// libFuzzer target: any bytes read as an HTML page give tables whose readers give every row with one
// value per column, or an engine error; nothing crashes, hangs or reads out of bounds.
// Build with -DPROSPECTRA_FUZZ=ON and clang.
#include "engineerror.h"
#include "formats/htmlreader.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const QByteArray page(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<db::formats::HtmlTable> tables;
    try {
        tables = db::formats::htmlTables(page, "page.htm");
    } catch (const db::EngineError &) {
        return 0;
    }
    for (db::formats::HtmlTable &table : tables) {
        if (table.rows.isEmpty())
            std::abort(); // a table of no rows is never listed
        try {
            std::unique_ptr<db::formats::Reader> reader = db::formats::htmlTableReader(std::move(table), "page#htm");
            if (reader->columns().size() > db::formats::MaxHtmlColumns)
                std::abort();
            QList<QVariant> row;
            while (reader->next(row)) {
                if (row.size() != reader->columns().size())
                    std::abort();
            }
        } catch (const db::EngineError &) {
        }
    }
    return 0;
}
