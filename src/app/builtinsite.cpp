#include "builtinsite.h"

#include <directoryshape.h>
#include <server.h>

namespace app {

BuiltinSite::BuiltinSite() = default;

BuiltinSite::~BuiltinSite() = default;

ServiceAddresses BuiltinSite::resolve(ServiceAddresses addresses)
{
    const bool directory = addresses.directory == BuiltinService;
    const bool geocoder = addresses.geocoder == BuiltinService;
    if ((directory || geocoder) && start()) {
        if (directory)
            addresses.directory = m_server->directoryUrl();
        if (geocoder)
            addresses.geocoder = m_server->baseUrl();
    }
    return addresses;
}

bool BuiltinSite::start()
{
    if (m_server)
        return true;
    auto server = std::make_unique<simulator::Server>();
    const QString shape = qEnvironmentVariable("PROSPECTRA_SIMULATOR_SHAPE");
    if (const std::optional<simulator::DirectoryShape> parsed = simulator::DirectoryShape::parse(shape))
        server->setShape(*parsed);
    bool delayOk = false;
    const int delay = qEnvironmentVariable("PROSPECTRA_SIMULATOR_DELAY").toInt(&delayOk);
    if (delayOk && delay > 0) {
        simulator::Misbehaviour slow;
        slow.delayMs = delay;
        server->setMisbehaviour(slow);
    }
    if (!server->listen())
        return false;
    m_server = std::move(server);
    return true;
}

} // namespace app
