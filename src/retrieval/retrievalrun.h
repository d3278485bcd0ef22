#pragma once

#include <QString>

namespace retrieval {

class RunHost;

// How a retrieval run ended.
enum class RunEnd {
    Refused,        // a run was already under way (busy mark shown): "Still completing last step."
    OpenFailed,     // a table could not be opened: the engine's message
    NoPrefixList,   // automatic mode over an empty prefix list table
    NoPlace,        // no area code or prefix to retrieve
    TransferBusy,   // the transfer control was still busy with an earlier request
    Stopped,        // the user stopped it
    ListFinished,   // automatic mode found no prefix left to do: "Finished retrieving list!"
    Finished,       // the last prefix is through: "Finished !!"
    Geocoding,      // finished, and the geocoding run was started
};

// The retrieval run: fills the list table from the directory's result pages, one area code and prefix
// (manual mode) or every prefix list row not yet done (automatic mode). For each prefix it walks the
// suffixes "00" to "99" and, for each, the result pages until a page brings no listing. In automatic
// mode every stored listing records its suffix and page in the prefix row, so a run that is stopped or
// killed resumes there, and a prefix whose suffixes are all through is marked done with the date.
class RetrievalRun
{
public:
    explicit RetrievalRun(RunHost &host);

    // The Retrieve command. Returns when the run has ended; pages are awaited in the page fetcher, so
    // the user interface stays live (and may start this again: a nested start is refused while the
    // busy mark shows).
    RunEnd start();

    // Rows added by the latest run.
    int added() const { return m_added; }

private:
    RunHost &m_host;
    int m_added = 0;
};

// The address of one result page: base, then "&ac=", "&p=" (prefix and suffix) and "&page=" with the page
// text, every value percent-encoded.
QString resultPageUrl(const QString &base, const QString &areaCode, const QString &prefixAndSuffix,
                      const QString &pageText);
// A page number as the run holds it: one blank, then the digits (" 3").
QString pageText(int page);
// A suffix number 0 to 99 as two digits.
QString suffixText(int suffix);
// The whole number a text begins with (blanks before it skipped), 0 when it begins with none.
int leadingNumber(const QString &text);

} // namespace retrieval
