#include "skin-editor/choosers.h"

#include "shared/datafolder.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace kirimo {

namespace {

const QString kLastFolderKey = QStringLiteral("pictures/folder");

// Tailora's own settings (not a data file of Kirimo's): the user's config
// folder, looked up at every use so that it follows XDG_CONFIG_HOME.
QSettings editorSettings()
{
    return QSettings(userBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config"))
                         + QStringLiteral("/kirimo/tailora.ini"),
                     QSettings::IniFormat);
}

QString lastFolder()
{
    const QString folder = editorSettings().value(kLastFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString &skinFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void offerSkinFolderForPictures(const QString &skinRoot) { skinFolder() = skinRoot; }

QString pictureFilter() { return QStringLiteral("画像ファイル (*.bmp *.gif *.jpg)"); }

void choosePicture(QWidget *parent, std::function<void(const QString &path)> chosen)
{
    auto *dialog = new QFileDialog(parent, QString(), lastFolder(), pictureFilter());
    dialog->setObjectName(QLatin1String(kPictureDialogName));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The skin folder, hidden under ~/.local/share when installed, a click away.
    if (!skinFolder().isEmpty() && QFileInfo(skinFolder()).isDir()) {
        QList<QUrl> places = dialog->sidebarUrls();
        const QUrl skins = QUrl::fromLocalFile(QDir::cleanPath(skinFolder()));
        if (!places.contains(skins))
            places.append(skins);
        dialog->setSidebarUrls(places);
    }
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString &path) {
        if (path.isEmpty())
            return;
        // Kept for the next start too; a folder that cannot be kept costs
        // only the way there.
        QSettings settings = editorSettings();
        settings.setValue(kLastFolderKey, QFileInfo(path).absolutePath());
        settings.sync();
        chosen(path);
    });
    dialog->open();
}

void chooseColour(QWidget *parent, const QColor &initial, std::function<void(std::optional<QColor>)> done)
{
    auto *dialog = new QColorDialog(initial, parent);
    dialog->setObjectName(QLatin1String(kColourDialogName));
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished() comes once for every way out: OK, Cancel, Esc, the close box.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int code) {
        if (code == QDialog::Accepted)
            done(dialog->selectedColor());
        else
            done(std::nullopt);
    });
    dialog->open();
}

} // namespace kirimo
