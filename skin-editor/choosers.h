#pragma once
// The editor's file and colour choices: Qt's own dialogs (never the
// desktop's), so they look and behave alike everywhere and tests can drive
// them. Both open without blocking and answer through a callback.

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kirimo {

// "画像ファイル": BMP, GIF and JPEG pictures.
QString pictureFilter();

// Opens a file dialog for one existing picture. `chosen` gets the full path;
// it is not called when the dialog is cancelled. The dialog starts in the
// folder of the last choice, also one made at an earlier start (kept in
// `$XDG_CONFIG_HOME/kirimo/tailora.ini`), and offers the skin folder in its
// side bar.
void choosePicture(QWidget *parent, std::function<void(const QString &path)> chosen);
// The skin root the picture dialogs offer in their side bar.
void offerSkinFolderForPictures(const QString &skinRoot);

// Opens the colour dialog at `initial`. `done` gets the chosen colour, or
// nothing when the dialog is cancelled.
void chooseColour(QWidget *parent, const QColor &initial, std::function<void(std::optional<QColor>)> done);

// Object names, for tests and for finding an open dialog.
inline constexpr char kPictureDialogName[] = "CommonDialog1";
inline constexpr char kColourDialogName[] = "CommonDialog1Colour";

} // namespace kirimo
