/*
 * Places a window in or out of the band, then runs one shared callback.
 */
#include "shared/platform/topmost.h"

namespace kirimo {

namespace {
std::function<void()> &above()
{
    static std::function<void()> raise;
    return raise;
}
} // namespace

bool setTopmost(QWidget *window, bool on)
{
    if (!window)
        return false;
    placeInTopmostBand(window, on);
    // Empty until keepAboveTopmost stores one; calling it then would throw.
    if (above())
        above()();
    return true;
}

void keepAboveTopmost(std::function<void()> raise) { above() = std::move(raise); }

} // namespace kirimo
