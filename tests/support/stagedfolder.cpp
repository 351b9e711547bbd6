/*
 * Builds a throwaway program folder under a temporary directory and fills it from the stage
 * directory or with bytes a test supplies. The constructor makes the data folder and skin root
 * first, since writeData creates no folders. Both stage copies go through copyTree, which merges
 * into what is already there.
 */
#include "tests/support/stagedfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace kirimo::test {

// Recurses through folders, hidden entries included, and stops at the first failure, leaving what
// was already copied.
bool copyTree(const QString &from, const QString &to)
{
    const QFileInfo info(from);
    if (info.isDir()) {
        if (!QDir().mkpath(to))
            return false;
        const QDir dir(from);
        for (const QFileInfo &e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (!copyTree(e.filePath(), to + QLatin1Char('/') + e.fileName()))
                return false;
        }
        return true;
    }
    // QFile::copy refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    // The copy takes on the source's permissions; without the added owner write, a read-only stage
    // file could not be edited by a test.
    QFile::setPermissions(to, QFile::permissions(from) | QFile::WriteOwner);
    return true;
}

StagedFolder::StagedFolder(const QString &folderName)
{
    if (!m_tmp.isValid())
        return;
    m_path = m_tmp.path() + QLatin1Char('/') + folderName;
    m_ok = QDir().mkpath(dataFolder()) && QDir().mkpath(skinRoot());
}

QString StagedFolder::stageDir() { return QStringLiteral(KIRIMO_STAGE_DIR); }
QString StagedFolder::sourceDir() { return QStringLiteral(KIRIMO_SOURCE_DIR); }

void StagedFolder::writeData(const QString &name, const QByteArray &bytes) const
{
    QFile f(dataFolder() + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray StagedFolder::readData(const QString &name) const
{
    QFile f(dataFolder() + name);
    // A missing file and an empty one both give empty bytes; hasData tells them apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool StagedFolder::hasData(const QString &name) const { return QFileInfo::exists(dataFolder() + name); }

void StagedFolder::removeData(const QString &name) const { QFile::remove(dataFolder() + name); }

bool StagedFolder::copyFromStage(const QString &relativePath) const
{
    return copyTree(stageDir() + QLatin1Char('/') + relativePath, m_path + QLatin1Char('/') + relativePath);
}

bool StagedFolder::copyWholeStage() const
{
    bool ok = true;
    const QDir stage(stageDir());
    for (const QFileInfo &e : stage.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (e.fileName() == QStringLiteral("データファイル")) {
            // Sounds only: a test's data files are its own.
            for (const QFileInfo &s : QDir(e.filePath()).entryInfoList(QDir::Files)) {
                const QString suffix = s.suffix().toLower();
                // The copy stands left of "&& ok" so that it still runs after an earlier failure,
                // which the result keeps.
                if (suffix == QStringLiteral("wav") || suffix == QStringLiteral("mid"))
                    ok = copyTree(s.filePath(), dataFolder() + s.fileName()) && ok;
            }
            continue;
        }
        ok = copyTree(e.filePath(), m_path + QLatin1Char('/') + e.fileName()) && ok;
    }
    return ok;
}

} // namespace kirimo::test
