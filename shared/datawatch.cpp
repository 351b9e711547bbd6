#include "shared/datawatch.h"

#include "shared/conflictnames.h"
#include "shared/safefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <memory>

#include <sys/stat.h>

namespace kirimo {

namespace {

QList<DataWatch *> &watches()
{
    static QList<DataWatch *> all;
    return all;
}

// Read as the models read: only a regular file, never waiting on a FIFO.
bool readForCompare(const QString &path, QByteArray &bytes)
{
    FileRead r = readDataFile(path, kListFileMaxBytes);
    bytes = std::move(r.bytes);
    return r.status == FileRead::Status::Read;
}

} // namespace

void noteOwnWrite(const QString &path, const QByteArray *bytes)
{
    for (DataWatch *w : std::as_const(watches()))
        w->ownWrite(path, bytes);
}

DataWatch::DataWatch(QObject *parent)
    : QObject(parent)
    , m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, &DataWatch::check);
    watches().append(this);
}

DataWatch::~DataWatch() { watches().removeAll(this); }

void DataWatch::setFolder(const QString &folder)
{
    delete m_watcher;
    m_watcher = nullptr;
    m_known.clear();
    m_reported.clear();
    m_settle->stop();
    m_folder = folder;
    if (folder.isEmpty())
        return;
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DataWatch::reported);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        m_folderChanged = true;
        reported();
    });
    if (QFileInfo(folder).isDir())
        m_watcher->addPath(QDir::cleanPath(folder));
}

DataWatch::Stamp DataWatch::stampOf(const QString &path)
{
    struct stat st;
    Stamp s;
    s.valid = true;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
    return s;
}

// Only ever compared with another hash of this run, never stored. BLAKE2b
// is sound against chance collisions and hashes a file at its cap in well
// under half the time SHA-256 takes.
QByteArray DataWatch::hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

QFuture<QByteArray> DataWatch::hashLater(const QString &path, const Stamp &stamp)
{
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, stamp] {
        QByteArray bytes;
        // The bytes are those held only if the file is still the one stamped.
        const bool read = readForCompare(path, bytes) && stampOf(path) == stamp;
        promise->addResult(read ? hashOf(bytes) : QByteArray());
        promise->finish();
    });
    return future;
}

void DataWatch::settle(Known &k)
{
    if (!k.hashing.isValid())
        return;
    k.hashing.waitForFinished();
    const QByteArray hash = k.hashing.result();
    k.hashing = {};
    k.hashKnown = !hash.isNull();
    k.hash = hash;
}

void DataWatch::hold(const QString &name, bool readNow)
{
    if (m_folder.isEmpty() || name.isEmpty())
        return;
    const QString path = m_folder + name;
    Known k;
    k.stamp = stampOf(path);
    k.exists = k.stamp.exists;
    // Read on another thread: start-up holds its files before the window's
    // first frame, and a large one takes long to hash.
    if (readNow && k.exists)
        k.hashing = hashLater(path, k.stamp);
    else
        k.hashKnown = readNow;
    m_known.insert(name, k);
    if (m_watcher && k.exists && !m_watcher->files().contains(path))
        m_watcher->addPath(path);
}

void DataWatch::release(const QString &name)
{
    if (m_known.remove(name) && m_watcher)
        m_watcher->removePath(m_folder + name);
}

void DataWatch::ownWrite(const QString &path, const QByteArray *bytes)
{
    if (m_folder.isEmpty() || !path.startsWith(m_folder))
        return;
    const auto it = m_known.find(path.mid(m_folder.size()));
    if (it == m_known.end())
        return;
    it->hashing = {};
    it->exists = bytes != nullptr;
    it->hashKnown = true;
    it->hash = bytes ? hashOf(*bytes) : QByteArray();
    // The file's status is taken afresh at the next check: another writer
    // may have come between this write and a look at it now.
    it->stamp = Stamp{};
}

void DataWatch::reported()
{
    if (!m_settle->isActive())
        m_settle->start();
}

void DataWatch::checkNow()
{
    m_settle->stop();
    m_folderChanged = true;
    check();
}

void DataWatch::check()
{
    const QStringList names = m_known.keys();
    for (const QString &name : names) {
        const QString path = m_folder + name;
        const Stamp now = stampOf(path);
        auto it = m_known.find(name);
        if (it == m_known.end() || (it->stamp.valid && it->stamp == now))
            continue;
        settle(*it);
        QByteArray bytes;
        const bool readable = now.exists && readForCompare(path, bytes);
        if (now.exists && !readable) {
            it->stamp = Stamp{}; // half there or being written: look again at the next report
            continue;
        }
        const QByteArray hash = now.exists ? hashOf(bytes) : QByteArray();
        const bool same = it->hashKnown && it->exists == now.exists && it->hash == hash;
        it->stamp = now;
        it->exists = now.exists;
        it->hashKnown = true;
        it->hash = hash;
        if (!same)
            emit fileChanged(name, bytes, now.exists);
    }
    rewatch();
    if (m_folderChanged) {
        m_folderChanged = false;
        scanConflictCopies();
    }
}

void DataWatch::rewatch()
{
    if (!m_watcher)
        return;
    // A file replaced by a rename is a new file: its watch went with the old one.
    const QStringList watched = m_watcher->files();
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        const QString path = m_folder + it.key();
        if (!watched.contains(path) && QFileInfo::exists(path))
            m_watcher->addPath(path);
    }
    const QString folder = QDir::cleanPath(m_folder);
    if (!m_watcher->directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
}

void DataWatch::scanConflictCopies()
{
    if (m_folder.isEmpty())
        return;
    QStringList found;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        if (!m_reported.contains(name) && isConflictCopyName(name)) {
            m_reported.insert(name);
            found << name;
        }
    }
    if (!found.isEmpty())
        emit conflictCopiesFound(found);
}

} // namespace kirimo
