#pragma once

#include "serviceaddresses.h"

#include <memory>

namespace simulator {
class Server;
}

namespace app {

// The sample site bundled with the program, run inside it on a free loopback port for every address set
// to "builtin". As testing aids, PROSPECTRA_SIMULATOR_SHAPE ("empty", "N" or "N/L": every suffix has N
// result pages, L listings on the last) replaces its synthetic page counts, so a run can be kept short,
// and PROSPECTRA_SIMULATOR_DELAY (milliseconds) pauses before every page body, so a run can be caught
// in the middle.
class BuiltinSite
{
public:
    BuiltinSite();
    ~BuiltinSite();

    // The addresses with "builtin" replaced by the site's, which is started on the first such need.
    // An address the site cannot serve (it could not listen) stays as it was.
    ServiceAddresses resolve(ServiceAddresses addresses);

    // The running site; null when no address asked for it.
    simulator::Server *server() const { return m_server.get(); }

private:
    bool start();

    std::unique_ptr<simulator::Server> m_server;
};

} // namespace app
