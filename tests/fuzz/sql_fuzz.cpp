// libFuzzer target: any text given to the SQL parser and translator either translates or raises an engine
// error; nothing crashes, hangs or reads out of bounds. Build with -DPROSPECTRA_FUZZ=ON and clang.
#include "catalogue.h"
#include "engineerror.h"
#include "sql/parser.h"
#include "sql/translator.h"
#include "sqlite.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace {

// A small in-memory catalogue with the tables the program's own texts name.
db::Catalogue &catalogue()
{
    static std::unique_ptr<db::Connection> connection;
    static std::unique_ptr<db::Catalogue> loaded;
    if (!loaded) {
        connection = std::make_unique<db::Connection>(QStringLiteral(":memory:"), db::Connection::Mode::Create);
        db::Catalogue::createSystemTables(*connection);
        loaded = std::make_unique<db::Catalogue>(*connection);
        loaded->load();
        const auto table = [](const char *name, std::initializer_list<const char *> fields) {
            db::TableSchema t;
            t.name = QString::fromLatin1(name);
            for (const char *f : fields) {
                db::FieldSchema field;
                field.name = QString::fromLatin1(f);
                field.allowZeroLength = true;
                t.fields << field;
            }
            return t;
        };
        loaded->createTable(table("phonebook", {"ln", "fn", "mi", "gs", "sn", "z", "z4", "p", "ac", "s", "c"}));
        loaded->createTable(table("USA", {"zip", "city", "state", "county"}));
        db::QuerySchema q;
        q.name = QStringLiteral("Smiths");
        q.sql = QStringLiteral("SELECT ln, fn FROM phonebook WHERE ln = 'smith'");
        loaded->createQuery(q);
    }
    return *loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        db::sql::translate(sql, catalogue());
    } catch (const db::EngineError &) {
    }
    return 0;
}
