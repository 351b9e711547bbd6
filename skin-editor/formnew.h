#pragma once
// "新規スキン": a new skin package from a name and a background picture. The
// dialog knows the editor window only through NewSkinHost.

#include "skin-editor/package/skinpackage.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kirimo {

class NewSkinHost
{
public:
    virtual ~NewSkinHost() = default;
    // What a new package starts from: the skin root, the model as it stands,
    // the open package's folder and pictures chosen while none was open.
    virtual NewSkinRequest newSkinBasis() const = 0;
    // The package is on disk; make it the skin being edited. `backgroundSource`
    // is the chosen picture's full path.
    virtual void openNewSkin(const NewSkinResult &created, const QString &name, const QString &backgroundSource) = 0;
};

class FormNew : public QDialog
{
    Q_OBJECT
public:
    explicit FormNew(NewSkinHost *host, QWidget *parent = nullptr);

    // Shows the dialog centred on the screen, not modal.
    void showCentred();

    QString picturePath() const { return m_picturePath; }

private:
    void browse();
    void createSkin();
    void tell(const QString &title, const QString &text);

    NewSkinHost *m_host;
    QLineEdit *m_name;
    QLabel *m_picture;
    QPushButton *m_browse;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QString m_picturePath; // full path of the chosen picture
};

// The message box of a missing name or picture.
inline constexpr char kMissingInputText[] = "スキン名と背景画象は指定してください";
inline constexpr char kMissingInputTitle[] = "None";

} // namespace kirimo
