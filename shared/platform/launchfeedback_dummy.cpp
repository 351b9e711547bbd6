// No launcher feedback to end.

#include "shared/platform/launchfeedback.h"

namespace kirimo {

QByteArray takeLaunchToken() { return {}; }

void endLaunchFeedback(const QByteArray &) {}

void presentForLaunch(QWidget *, const QByteArray &) {}

} // namespace kirimo
