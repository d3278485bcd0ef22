#pragma once

#include <labelstock.h>

// One of the label sheets shipped with the program, by product number ("LTR-30"); all zero when none.
inline schema::LabelStock shippedStock(const QString &productNumber)
{
    for (const schema::LabelStock &stock : schema::labelStocks()) {
        if (stock.productNumber == productNumber)
            return stock;
    }
    return {};
}
