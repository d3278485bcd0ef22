#pragma once

#include <QMetaType>
#include <QString>

namespace retrieval
{

// The seven stacked transfer icons of the main window; at most one is shown.
enum class TransferIcon {
    None,
    Error,    // Image1
    Link0,    // Image2(0)
    Link1,    // Image2(1)
    Link2,    // Image2(2)
    Request0, // Image3(0)
    Request1, // Image3(1)
    Request2, // Image3(2)
};

// What the main window shows for one transfer state: every icon is hidden first, then `icon` (if any)
// is shown; `text` goes into Text1 only when `setsText`.
struct TransferDisplay {
    QString text;
    bool setsText = false;
    TransferIcon icon = TransferIcon::None;

    bool operator==(const TransferDisplay &) const = default;
};

// The display for transfer state `state` (0 to 12) with the stop flag clear or set. An unknown state
// hides the icons and leaves the text alone.
TransferDisplay transferDisplay(int state, bool stopSet);

} // namespace retrieval

Q_DECLARE_METATYPE(retrieval::TransferDisplay)
