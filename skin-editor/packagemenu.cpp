/*
 * Offers copying, renaming and tidying of the open skin's package from one toolbar button. The
 * menu entries only gather a name or a yes, then hand over to `duplicateTo`, `renameTo` or
 * `removeUnused`, which can also be called directly, without those dialogs. Nothing about the skin
 * is kept here: each step reads the window's model afresh. A finished copy or rename ends by
 * opening the skin of the new name through the window.
 */
#include "skin-editor/packagemenu.h"

#include "shared/ui/notify.h"
#include "skin-editor/formmein.h"
#include "skin-editor/package/skinhousekeeping.h"

#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

namespace kirimo {

PackageMenu::PackageMenu(Formmein *window, int x)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("PackageMenu"));
    m_button = new QToolButton(window);
    m_button->setObjectName(QStringLiteral("ComPackage"));
    m_button->setText(QStringLiteral("パッケージ"));
    m_button->setFocusPolicy(Qt::NoFocus);
    // The button has no click action of its own; pressing it opens the menu at once.
    m_button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_button);
    menu->setObjectName(QStringLiteral("PackageMenuList"));
    menu->addAction(QStringLiteral("複製…"), this, [this] {
        const QString name = skinFolderName(m_window->model().skinName());
        askName(QStringLiteral("スキンを複製"), name + QStringLiteral("のコピー"),
                [this](const QString &n) { return duplicateTo(n); });
    });
    menu->addAction(QStringLiteral("名前を変更…"), this, [this] {
        askName(QStringLiteral("スキンの名前を変更"), skinFolderName(m_window->model().skinName()),
                [this](const QString &n) { return renameTo(n); });
    });
    menu->addSeparator();
    // The question is passed in as a function, so `removeUnused` itself needs no dialog.
    menu->addAction(QStringLiteral("使われていない画像を削除…"), this,
                    [this] { removeUnused([this](const QStringList &names) { return askRemoval(names); }); });
    m_button->setMenu(menu);
    m_button->setGeometry(x, 0, m_button->sizeHint().width(), 21);
    // Stays disabled until the window first signals `packageShowing`.
    m_button->setEnabled(false);
    // Only an open skin has a package to look after.
    connect(window, &Formmein::packageShowing, this, [this] { m_button->setEnabled(m_window->model().hasSkin()); });
}

void PackageMenu::askName(const QString &title, const QString &start, const std::function<bool(const QString &)> &take)
{
    const QString skinRoot = m_window->model().skinRoot();
    // Holds what was typed last, so a refused name comes back for correction. When renaming, the
    // start is the current name, which already exists, so confirming it unchanged asks again.
    QString text = start;
    QString hint;
    for (;;) {
        bool ok = false;
        const QString label =
            hint.isEmpty() ? QStringLiteral("新しいスキン名:") : hint + QStringLiteral("\n\n新しいスキン名:");
        text = QInputDialog::getText(m_window, title, label, QLineEdit::Normal, text, &ok);
        if (!ok)
            return;
        // Refused names are asked again, with the reason above the box.
        hint = packageNameProblem(skinRoot, text);
        if (hint.isEmpty()) {
            // The result can be dropped because `take` tells the user about a failure itself; the
            // dialog does not come back then.
            take(text);
            return;
        }
    }
}

bool PackageMenu::duplicateTo(const QString &name)
{
    EditorModel &model = m_window->model();
    if (!model.hasSkin())
        return false;
    const WriteResult r = duplicateSkinPackage(model.skinRoot(), skinFolderName(model.skinName()), name);
    if (!r) {
        notifyUser(r.error);
        return false;
    }
    // The copy is already on disk here, so false from this line means it was made but not opened.
    return m_window->openSkin(name);
}

bool PackageMenu::renameTo(const QString &name)
{
    EditorModel &model = m_window->model();
    if (!model.hasSkin())
        return false;
    // From here until `openSkin` the model still holds the old name, whose folder is gone, so
    // nothing should use the package in between.
    const WriteResult r = renameSkinPackage(model.skinRoot(), skinFolderName(model.skinName()), name);
    if (!r) {
        notifyUser(r.error);
        return false;
    }
    // Every edit is in set.ini already: the package reads back as it stood.
    return m_window->openSkin(name);
}

bool PackageMenu::removeUnused(const Confirm &confirm)
{
    const EditorModel &model = m_window->model();
    if (!model.hasSkin())
        return false;
    const QStringList unused = unusedPictures(model.packageFolder(), model.skin());
    if (unused.isEmpty()) {
        notifyUser(
            QStringLiteral("スキン「%1」には、使われていない画像はありません。").arg(skinFolderName(model.skinName())));
        return false;
    }
    if (!confirm(unused))
        return false;
    // `unused` was listed before the question was answered; the callee gets the model again and
    // removes only names that are still unused.
    const WriteResult r = removeUnusedPictures(model.packageFolder(), model.skin(), unused);
    if (!r)
        notifyUser(r.error);
    return r.ok;
}

bool PackageMenu::askRemoval(const QStringList &names)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("使われていない画像を削除"),
                    QStringLiteral("どこにも使われていない画像が %1 個あります。削除しますか？\n\n%2")
                        .arg(names.size())
                        .arg(names.join(QLatin1Char('\n'))),
                    QMessageBox::Yes | QMessageBox::No, m_window);
    box.setObjectName(QStringLiteral("UnusedPicturesQuestion"));
    // Enter alone must not delete files.
    box.setDefaultButton(QMessageBox::No);
    // Any way of closing the box other than Yes counts as no.
    return box.exec() == QMessageBox::Yes;
}

} // namespace kirimo
