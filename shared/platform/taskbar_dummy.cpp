// No taskbar to ask: the wish is only kept.

#include "shared/platform/taskbar.h"

#include <QWidget>

namespace kirimo {

void setSkipTaskbar(QWidget *window, bool skip)
{
    if (window)
        window->setProperty("kirimoSkipTaskbar", skip);
}

bool skipsTaskbar(const QWidget *window) { return window && window->property("kirimoSkipTaskbar").toBool(); }

} // namespace kirimo
