#pragma once

#include "handler.h"

#include <QString>

#include <memory>
#include <vector>

namespace simulator
{

// Finds the handler of a request path. A route ending in '/' takes every path below it; any other
// route takes its path only.
class Router
{
public:
    void add(const QString &route, std::unique_ptr<Handler> handler);
    Handler *find(const QString &path) const;

private:
    struct Route {
        QString route;
        std::unique_ptr<Handler> handler;
    };
    std::vector<Route> m_routes;
};

} // namespace simulator
