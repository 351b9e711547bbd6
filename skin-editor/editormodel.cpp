#include "skin-editor/editormodel.h"

#include <QFileInfo>

namespace kirimo {

QString startTextColour() { return QString::number(kSystemButtonText); }
QString startBackgroundColour() { return QString::number(kSystemButtonFace); }

EditorModel::EditorModel()
{
    m_skin.skinS[TextColour] = startTextColour();
    m_skin.skinS[BackgroundColour] = startBackgroundColour();
}

void EditorModel::setProgramFolder(const QString &programFolder)
{
    m_programFolder = programFolder;
    m_skinRoot = kirimo::skinRoot(programFolder);
}

QString EditorModel::packageFolder() const { return hasSkin() ? skinFolder(m_skinRoot, m_skinName) : QString(); }

QString EditorModel::setIniPath() const { return hasSkin() ? packageFolder() + kSetIniFileName : QString(); }

QString EditorModel::picturePath(const QString &fileName) const
{
    return skinFilePath(m_skinRoot, m_skinName, fileName);
}

WriteResult EditorModel::saveSkin() const
{
    if (!hasSkin())
        return {};
    return kirimo::saveSkin(setIniPath(), m_skin);
}

WriteResult EditorModel::openSkin(const QString &folderName)
{
    const QString name = skinNameWithSeparator(folderName);
    const QString path = skinFolder(m_skinRoot, name) + kSetIniFileName;
    // Read into a copy first: a package that cannot be read must not become
    // the one the next edit writes.
    SkinModel read = m_skin;
    if (folderName.isEmpty() || !QFileInfo(path).isFile() || !loadSkin(path, read)) {
        return {false, QStringLiteral("スキン「%1」の set.ini を読めませんでした。").arg(folderName), {}};
    }
    m_skin = read;
    m_skinName = name;
    // Saves cut short by a kill left their temporary files in the package.
    removeLeftovers(skinFolder(m_skinRoot, name));
    return {};
}

} // namespace kirimo
