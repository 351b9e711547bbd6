#pragma once
// A tray watch whose notification area the test puts in place and takes
// away. It answers at once when started, as a present one does.

#include "shared/platform/traywatch.h"

namespace kirimo::test {

class FakeTrayWatch : public TrayWatch
{
public:
    enum Kind { None, StatusNotifier, Classic };

    explicit FakeTrayWatch(Kind kind = None, QObject *parent = nullptr)
        : TrayWatch(parent)
        , m_kind(kind)
    {}

    void start() override
    {
        m_started = true;
        emit changed();
    }
    bool known() const override { return m_started; }
    bool statusNotifierHost() const override { return m_kind == StatusNotifier; }
    bool classicTray() const override { return m_kind == Classic; }
    QString hostId(bool statusNotifier) const override
    {
        return (statusNotifier ? m_kind == StatusNotifier : m_kind == Classic) ? QString::number(m_host) : QString();
    }

    bool started() const { return m_started; }
    // A host of `kind` takes over (a new one each time: a panel restarted).
    void set(Kind kind)
    {
        m_kind = kind;
        ++m_host;
        if (m_started)
            emit changed();
    }

private:
    Kind m_kind;
    int m_host = 1;
    bool m_started = false;
};

} // namespace kirimo::test
