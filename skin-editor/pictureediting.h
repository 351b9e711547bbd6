#pragma once
// The pictures, colours, author and tray icon of the editor window, and its
// new-skin dialog: the "参照" buttons take a picture into the model, the
// replica and the package; the colour boxes choose the two colours;
// Textsakusya is the author; a double click on Imageico gives back the
// program's own tray icon; ComNew opens FormNew.

#include "skin-editor/formnew.h"
#include "skin-editor/package/picturebindings.h"

#include <QMap>
#include <QObject>
#include <QPointer>

namespace kirimo {

class Formmein;

class PictureEditing : public QObject, public NewSkinHost
{
    Q_OBJECT
public:
    explicit PictureEditing(Formmein *window);

    // The "参照" button's choice, as if the file dialog had returned `path`.
    void takePicture(BrowseButton button, const QString &path);
    // The colour box's choice; nothing when the dialog was cancelled.
    void takeColour(int box, std::optional<QColor> chosen);
    void resetTrayIcon();
    // The new-skin dialog, created on the first call (one instance).
    FormNew *showNewSkinDialog();

    NewSkinRequest newSkinBasis() const override;
    void openNewSkin(const NewSkinResult &created, const QString &name, const QString &backgroundSource) override;

private:
    void browse(BrowseButton button);
    void chooseColourFor(int box);
    void store(const PictureBinding &binding, const PicturePlan &plan);
    void authorEdited(const QString &text);

    Formmein *m_window;
    QPointer<FormNew> m_formNew;
    // Pictures chosen while no skin was open stay where they were chosen; a
    // new package copies them from there.
    QMap<QString, QString> m_pending;
};

} // namespace kirimo
