#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace kirimo {

QString SingleInstance::keyFor(const QString &programFolder)
{
    const QString canonical = QFileInfo(programFolder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash((canonical.isEmpty() ? programFolder : canonical).toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    return QStringLiteral("kirimo-") + QString::fromLatin1(hash);
}

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent), m_key(keyFor(programFolder))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    // The lock lives outside the data folder, which may be missing or read-only.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        dir = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(dir + QLatin1Char('/') + m_key + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // stale only when its process is gone
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (m_lock->tryLock(0)) {
            m_server = new QLocalServer(this);
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            QLocalServer::removeServer(m_key);
            if (m_server->listen(m_key)) {
                connect(m_server, &QLocalServer::newConnection, this, [this] {
                    while (QLocalSocket *s = m_server->nextPendingConnection()) {
                        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                        connect(s, &QLocalSocket::readyRead, this, [this, s] {
                            if (s->readAll().contains("raise"))
                                emit raiseRequested();
                        });
                    }
                });
            }
            return true;
        }
        if (askRunningToRaise())
            return false;
        // The other one is still starting (lock taken, server not yet listening).
        QThread::msleep(100);
    }
    // Held by a process that does not answer: do not run a second copy on the same files.
    return false;
}

bool SingleInstance::askRunningToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(500))
        return false;
    socket.write("raise\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

} // namespace kirimo
