/*
 * Binds the app's parts by reference and copies the globals; the values must follow the member
 * order of ScreenServices.
 */
#include "screens/ScreenServices.h"

#include "app/AppServices.h"
#include "app/DataProcessor.h"

namespace velkor::screens {

ScreenServices screenServices(AppServices& s)
{
    return ScreenServices{s.app.config, s.hub.core(),  s.frame,           s.scenes,  s.input,
                          s.app.time,   s.transitions, s.services.sounds, s.display, s.globals};
}

} // namespace velkor::screens
