#pragma once

#include <utility>

namespace korvel::sim
{
// Hands every message waiting in a simulated device's inbox to its handler, oldest first; the
// caller holds the device's lock.
template <typename Queue, typename Handler>
void handleInbox (Queue& inbox, Handler&& handle)
{
    while (! inbox.empty())
    {
        const auto in = std::move (inbox.front());
        inbox.pop_front();
        handle (in);
    }
}
} // namespace korvel::sim
