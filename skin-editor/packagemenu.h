#pragma once
// The toolbar's "パッケージ" menu: the open skin copied under a new name
// ("複製…"), given a new name ("名前を変更…"), and its picture files that
// no slot names listed and removed ("使われていない画像を削除…", asked
// first). Names are refused as the new-skin dialog refuses them.

#include <QObject>
#include <QStringList>

#include <functional>

class QToolButton;

namespace kirimo {

class Formmein;

class PackageMenu : public QObject
{
    Q_OBJECT
public:
    // `x`: where the button stands on the toolbar.
    PackageMenu(Formmein *window, int x);

    QToolButton *button() const { return m_button; }

    // What the menu entries do once a name was typed: true when done (the
    // copy, or the renamed skin, is then the one open); a refusal or failure
    // is told without blocking.
    bool duplicateTo(const QString &name);
    bool renameTo(const QString &name);
    // Removes the unused pictures when `confirm` agrees to the list; false
    // when there were none, the answer was no, or a removal failed.
    using Confirm = std::function<bool(const QStringList &names)>;
    bool removeUnused(const Confirm &confirm);

private:
    // Asks for a name until one will do or the author cancels.
    void askName(const QString &title, const QString &start, const std::function<bool(const QString &)> &take);
    bool askRemoval(const QStringList &names);

    Formmein *m_window;
    QToolButton *m_button;
};

} // namespace kirimo
