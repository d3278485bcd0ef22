#include "transferstate.h"

#include <array>

namespace retrieval
{

namespace
{

struct StateRow {
    const char *text; // nullptr: the text is left alone
    TransferIcon icon;
};

// What each state shows while the user has not asked to stop, by state number.
constexpr std::array<StateRow, 13> states = {{
    {"Idle. . .", TransferIcon::Request0},
    {"Looking up IP address", TransferIcon::Request1},
    {"IP Address found!", TransferIcon::Request2},
    {"Connecting to host", TransferIcon::Link1},
    {"Connection established", TransferIcon::Link2},
    {"Sending request to host", TransferIcon::Request1},
    {"Request sent", TransferIcon::Request2},
    {"Recieving response", TransferIcon::Link1},
    {"Responce recieved", TransferIcon::Link2},
    {"Disconnecting", TransferIcon::Request1},
    {"Disconnected", TransferIcon::Request2},
    {"Error - Retrying", TransferIcon::Error},
    {nullptr, TransferIcon::Request0},
}};

constexpr int lastWaitingState = 10; // states up to here show "waiting" once a stop was asked
constexpr int disconnectedState = 10;
const char *const waitingText = "Waiting for user input. . .";

TransferDisplay display(const char *text, TransferIcon icon)
{
    return {text ? QString::fromLatin1(text) : QString(), text != nullptr, icon};
}

} // namespace

TransferDisplay transferDisplay(int state, bool stopSet)
{
    if (state < 0 || state >= int(states.size())) return {};
    if (stopSet && state <= lastWaitingState)
        return display(waitingText, state == disconnectedState ? TransferIcon::None : TransferIcon::Request0);
    return display(states[state].text, states[state].icon);
}

} // namespace retrieval
