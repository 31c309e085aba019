/*
 * Builds a client whose server name and resolve entry must agree on host and port to stay local.
 */
#include "OfflinePortal.h"

namespace zortest {

PortalClient OfflinePortalClient()
{
    PortalSettings offline = PortalSettingsAtStart();
    offline.online_upd_server_name = "portal.test:1";
    PortalClientOptions options;
    options.test.resolve = {"portal.test:1:127.0.0.1"};
    options.test.no_proxy = true;
    return PortalClient(offline, options);
}

}  // namespace zortest
