#pragma once
// A skin package appears whole or not at all: it is built in a hidden folder
// of the skin root (the listing rule skips it) and renamed into place, so
// neither program, nor a later start, ever sees a package without its
// set.ini. The hidden folder is named ".kirimo-build-PID-XXXXXX", a pattern
// nothing else makes; one whose program was killed is removed at the next
// start of either program.

#include <QString>
#include <memory>

class QTemporaryDir;

namespace kirimo {

class PackageBuild
{
public:
    explicit PackageBuild(const QString &skinRoot);
    ~PackageBuild(); // removes the folder unless it was published
    PackageBuild(const PackageBuild &) = delete;
    PackageBuild &operator=(const PackageBuild &) = delete;

    bool isValid() const;
    QString path() const; // the hidden folder, ending with '/'

    enum class Published { Done, Exists, Failed };
    // Renames the folder to `name` in the skin root. Nothing at that name is
    // ever replaced, not even an empty folder: Exists then. `why` gets the
    // system's reason of a failure.
    Published publish(const QString &name, QString *why = nullptr);

private:
    QString m_root;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Whether `fileName` is a folder PackageBuild makes.
bool isPackageBuildName(const QString &fileName);

// Removes from `skinRoot` the build folders whose program no longer runs;
// returns how many.
int removePackageLeftovers(const QString &skinRoot);

} // namespace kirimo
