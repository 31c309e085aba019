// A portal client for main windows built by tests and benchmarks: the
// program's portal settings, except that the portal's name leads to a
// closed port on this machine. Every request fails at once, as on a machine
// without a network, and nothing reaches out to the network (no name
// lookup either).
#pragma once

#include "PortalSettings.h"
#include "PortalTransport.h"

namespace zortest {

PortalClient OfflinePortalClient();

}  // namespace zortest
