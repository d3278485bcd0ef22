#pragma once

#include "httpmessage.h"
#include "misbehaviour.h"

#include <optional>

namespace simulator
{

// One site served by the server (the directory's result pages, the geocoding service's pages).
// The server does the generic part of misbehaving (delays, error statuses, dropped and truncated
// answers, failing first requests); the handler writes the page and its page faults.
class Handler
{
public:
    virtual ~Handler() = default;

    // A misbehaviour the request itself asks for, used instead of the server's setting.
    virtual std::optional<Misbehaviour> requestedMisbehaviour(const HttpRequest &) const
    {
        return std::nullopt;
    }

    // The answer to a GET, with `fault` applied to its content.
    virtual HttpResponse answer(const HttpRequest &request, PageFault fault) = 0;
};

} // namespace simulator
