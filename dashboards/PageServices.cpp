/*
 * Gathers a page's references from the app-wide services; the initialisers must follow
 * DashboardServices' field order, and globals is copied.
 */
#include "dashboards/PageServices.h"

#include "app/AppServices.h"
#include "app/DataProcessor.h"

namespace velkor::dashboards {

DashboardServices dashboardServices(AppServices& s)
{
    return DashboardServices{s.app.config, s.hub.core(),  s.frame,           s.scenes,  s.input,
                             s.app.time,   s.transitions, s.services.sounds, s.display, s.globals};
}

} // namespace velkor::dashboards
