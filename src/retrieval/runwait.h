#pragma once

class QEventLoop;
class QTimer;

namespace retrieval
{

// Runs one turn of a run's nested wait (woken by the loop's quit). Once the application was told to end,
// every nested loop returns at once, so a wait that went on would spin without end: then the stop flag
// is set, so the whole run ends as after a Stop, and false is returned.
bool waitTurn(QEventLoop &loop);

// Starts poll so that a Stop ends the loop's turn: a cheap poll, so the status window needs no hook.
void quitOnStop(QTimer &poll, QEventLoop &loop);

// Waits `ms` with the user interface live. False when a Stop or the application's end cut it short.
bool pauseRun(int ms);

} // namespace retrieval
