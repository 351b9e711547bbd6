#include "choosers.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kirimo {

namespace {
QString &lastFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}
} // namespace

QString pictureFilter() { return QStringLiteral("画像ファイル (*.bmp *.gif *.jpg)"); }

void choosePicture(QWidget *parent, std::function<void(const QString &path)> chosen)
{
    auto *dialog = new QFileDialog(parent, QString(), lastFolder(), pictureFilter());
    dialog->setObjectName(QLatin1String(kPictureDialogName));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString &path) {
        if (path.isEmpty())
            return;
        lastFolder() = QFileInfo(path).absolutePath();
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
