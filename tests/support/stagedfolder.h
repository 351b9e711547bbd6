#pragma once
// A temporary program folder for one test: its own data folder and skin root,
// optionally the staged executables, sounds and skins. Removed afterwards.

#include "shared/datafolder.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kirimo::test {

class StagedFolder
{
public:
    // `folderName` may hold blanks, to test paths with blanks.
    explicit StagedFolder(const QString &folderName = QStringLiteral("Kirimo"));

    bool isValid() const { return m_ok; }
    QString path() const { return m_path; } // program folder, no trailing '/'
    QString dataFolder() const { return m_path + QStringLiteral("/データファイル/"); }
    QString skinRoot() const { return m_path + QStringLiteral("/skin/"); }

    void writeData(const QString &name, const QByteArray &bytes) const;
    QByteArray readData(const QString &name) const; // empty when missing
    bool hasData(const QString &name) const;
    void removeData(const QString &name) const;

    // Copies a file or folder of the staged program folder (build/stage),
    // e.g. "Kirimo", "skin/Standard", "データファイル/ピッ.wav".
    bool copyFromStage(const QString &relativePath) const;
    // Copies every staged executable, the sounds and all skins.
    bool copyWholeStage() const;
    static QString stageDir();
    static QString sourceDir();

private:
    QTemporaryDir m_tmp;
    QString m_path;
    bool m_ok = false;
};

// Copies a file or a whole folder tree.
bool copyTree(const QString &from, const QString &to);

} // namespace kirimo::test
