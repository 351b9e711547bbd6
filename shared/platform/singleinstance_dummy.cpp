// No lock: every start runs. A port adds the system's lock.

#include "shared/platform/singleinstance.h"

namespace kirimo {

struct SingleInstance::Lock {};

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_key(keyFor(dataFolder))
{}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim(const QByteArray &, const QByteArray &) { return true; }

} // namespace kirimo
