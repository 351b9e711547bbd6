#pragma once
// Looking after whole skin packages: a copy under a new name, a new name,
// and the picture files of a package that nothing in its set.ini names.
// No widgets: the window asks and tells; this decides and writes.

#include "shared/skin.h"

#include <QString>
#include <QStringList>

namespace kirimo {

// Why `newName` cannot be the name of a package of `skinRoot` (the refusals
// of the new-skin dialog, and an entry of that name already there, of any
// kind); empty when it can.
QString packageNameProblem(const QString &skinRoot, const QString &newName);

// Copies every plain file of package `from` into the new package `to`. The
// copy is made in a hidden folder of the skin root and renamed into place
// once whole, never over an existing entry; on any failure nothing of it is
// left. Links and sub-folders of the package are not copied.
WriteResult duplicateSkinPackage(const QString &skinRoot, const QString &from, const QString &to);

// Gives package `from` the name `to`; never over an existing entry.
WriteResult renameSkinPackage(const QString &skinRoot, const QString &from, const QString &to);

// The picture files of `packageFolder` (ending with '/') that no picture
// slot of `model` names (nor the background), in name order. A name that
// differs from a slot's only in case counts as named: Kirimo on Windows
// finds it under either spelling. Links, hidden files, set.ini and files
// that are no picture are never listed.
QStringList unusedPictures(const QString &packageFolder, const SkinModel &model);

// Removes those of `names` that are still unused pictures of the folder;
// the result names every file that could not be removed.
WriteResult removeUnusedPictures(const QString &packageFolder, const SkinModel &model, const QStringList &names);

} // namespace kirimo
