// No notification area: the window lives on the taskbar.

#include "shared/platform/traywatch.h"

namespace kirimo {

namespace {
class NoTray : public TrayWatch
{
public:
    using TrayWatch::TrayWatch;
    void start() override
    {
        m_known = true;
        emit changed();
    }
    bool known() const override { return m_known; }
    bool statusNotifierHost() const override { return false; }
    bool classicTray() const override { return false; }
    QString hostId(bool) const override { return {}; }

private:
    bool m_known = false;
};
} // namespace

TrayWatch *makeTrayWatch(QObject *parent) { return new NoTray(parent); }

} // namespace kirimo
