#pragma once

#include <httptransfer.h>

#include <QStringList>

namespace app {

// For tests only: PROSPECTRA_TEST_UNRESOLVABLE_HOSTS=name,name,... makes those host names fail to
// resolve at once instead of waiting on the machine's name service; other names are looked up as usual.
// Without the variable there is no lookup of our own (an empty function).
retrieval::HttpTransfer::HostLookup unresolvableTestHosts();

// The host names of such a list: blanks trimmed, empty entries dropped, lower case.
QStringList parseHostList(const QString &text);

} // namespace app
