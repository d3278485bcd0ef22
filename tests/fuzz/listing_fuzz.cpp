// libFuzzer target: any page read back as spool items and cut by the listing parser gives items that
// hold no link, a listing or a link that cannot be cut; nothing crashes, hangs or reads out of bounds.
// Build with -DPROSPECTRA_FUZZ=ON and clang.
#include "itemreader.h"
#include "listingparser.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    ui::ItemReader reader(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    while (std::optional<QString> item = reader.next()) {
        const retrieval::ParsedItem parsed = retrieval::parseListingItem(*item);
        if (parsed.kind != retrieval::ParsedItem::Kind::Listing)
            continue;
        // A cut listing never holds more text than its item, nor an undecoded escape.
        qsizetype length = 0;
        for (const QString &value : parsed.listing.values) {
            if (value.contains(QLatin1Char('%')))
                std::abort();
            length += value.size();
        }
        if (length > item->size())
            std::abort();
    }
    return 0;
}
