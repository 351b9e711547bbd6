#include "shared/help/helplauncher.h"

#include "shared/platform/textviewer.h"
#include "shared/ui/helpwindow.h"
#include "shared/ui/notify.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace kirimo {

HelpLauncher *HelpLauncher::open(const QString &path, const QString &title)
{
    // Absolute, so the path can never be taken for an option of a viewer.
    const QString file = QFileInfo(path).absoluteFilePath();
    // Viewers report a missing file to nobody: tell the user ourselves.
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly)) {
        notifyUser(QStringLiteral("ヘルプファイル「%1」を開けませんでした。\n%2")
                       .arg(QDir::toNativeSeparators(file), probe.errorString()));
        return nullptr;
    }
    auto *launcher = new HelpLauncher(file, title);
    QPointer<HelpLauncher> alive(launcher);
    TextViewer::current().show(file, [alive](const QString &program) {
        if (alive)
            alive->answered(program);
    });
    return launcher;
}

void HelpLauncher::answered(const QString &program)
{
    if (program.isEmpty())
        showHelpWindow(m_path, m_title);
    emit shown(program);
    deleteLater();
}

void openHelpFile(const QString &path) { HelpLauncher::open(path, QFileInfo(path).fileName()); }

} // namespace kirimo
