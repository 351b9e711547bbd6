#pragma once
// Which picture each "参照" button of the side panel chooses, by page and
// element tab: the slot it fills, the label that shows the file name and the
// preview boxes that show the picture.

#include <QStringList>
#include <optional>

namespace kirimo {

// The buttons: ComS(0) to ComS(3), then Command1(0) and Command1(1).
enum BrowseButton : int { ComS0, ComS1, ComS2, ComS3, Command1_0, Command1_1 };
QString pictureButtonName(BrowseButton button);

struct PictureBinding {
    int slot = 0;         // a skinS slot, or kBackPictureSlot
    QString label;        // object name of the label showing the name; empty for none
    QStringList previews; // object names of the preview controls showing the picture
};

// Page 1 to 6, element tab 1 ("ボタン") or 2 ("内容"). Nothing for a button
// that the arrangement does not show.
std::optional<PictureBinding> pictureBinding(int page, int elementTab, BrowseButton button);

} // namespace kirimo
