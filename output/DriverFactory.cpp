/*
 * Chooses the driver from the environment at each call; a variable that is set but empty counts as
 * unset.
 */
#include <cstdlib>

#include "output/DmxDriver.h"
#include "output/FtdiDriver.h"
#include "output/VirtualDriver.h"

namespace orv {

std::unique_ptr<DmxDriver> makeDmxDriver() {
    if (const char* capture = std::getenv("ORVANTIS_DMX_CAPTURE"); capture && *capture)
        return std::make_unique<VirtualDriver>(capture);
    return std::make_unique<FtdiDriver>();
}

}  // namespace orv
