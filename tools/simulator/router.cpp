/*
 * Maps request paths to handlers, checking routes in the order they were added, and the first
 * match wins. The router owns the handlers and returns a borrowed pointer, or null when no route
 * matches.
 */
#include "router.h"

namespace simulator
{

void Router::add(const QString &route, std::unique_ptr<Handler> handler)
{
    m_routes.push_back({route, std::move(handler)});
}

Handler *Router::find(const QString &path) const
{
    for (const Route &route : m_routes) {
        // A route ending in '/' matches everything under it: "/geo/" matches "/geo/" and "/geo/x",
        // but not "/geo".
        const bool matches = route.route.endsWith(u'/') ? path.startsWith(route.route) : path == route.route;
        if (matches) return route.handler.get();
    }
    return nullptr;
}

} // namespace simulator
