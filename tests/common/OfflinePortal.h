// A portal client for main windows built by tests and benchmarks: the
// program's portal settings, except that the portal's name leads to a
// closed port on this machine. Every request fails at once, as on a machine
// without a network, and nothing reaches out to the network (no name
// lookup either).
#pragma once

#include "PortalSettings.h"
#include "PortalTransport.h"

namespace zortest {

inline PortalClient OfflinePortalClient()
{
    PortalSettings offline = PortalSettingsAtStart();
    offline.online_upd_server_name = "portal.test:1";
    PortalClientOptions options;
    options.test.resolve = {"portal.test:1:127.0.0.1"};
    options.test.no_proxy = true;
    return PortalClient(offline, options);
}

}  // namespace zortest
