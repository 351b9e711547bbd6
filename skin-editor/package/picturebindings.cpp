/*
 * Maps a side panel button, together with the page and element tab it sits on, to the picture slot
 * it fills and the controls that show the result. Pages 1 to 5 share one formula, while page 6 is
 * spelled out case by case. A combination without a binding gives nullopt, which callers must test
 * for.
 */
#include "skin-editor/package/picturebindings.h"

#include "skin-editor/package/skinpackage.h"

namespace kirimo {

namespace {
QString indexed(const char *name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }
} // namespace

QString pictureButtonName(BrowseButton button)
{
    // Relies on the enum order: Command1_1 is 5 and Command1_0 is 4, so the index is 1 and the
    // name "Command1(1)".
    return button <= ComS3 ? indexed("ComS", button) : indexed("Command1", button - Command1_0);
}

std::optional<PictureBinding> pictureBinding(int page, int elementTab, BrowseButton button)
{
    if (page >= 1 && page <= 5) {
        // The page's panel button: normal picture (ComS(0)), selected (ComS(1)).
        if (elementTab != 1 || (button != ComS0 && button != ComS1))
            return std::nullopt;
        const int selected = button == ComS1 ? 1 : 0;
        // Each page owns two neighbouring slots and two neighbouring boxes. Page 3 selected gives
        // slot 2*3+2+1 = 9 and Pic(2*3-2+1) = Pic(5); pages 1 to 5 together cover slots 4 to 13
        // and Pic(0) to Pic(9).
        return PictureBinding{
            2 * page + 2 + selected, indexed("TextS", selected), {indexed("Pic", 2 * page - 2 + selected)}};
    }
    if (page != 6)
        return std::nullopt;
    if (elementTab == 1) {
        switch (button) {
        case ComS1:
            return PictureBinding{kBackPictureSlot, indexed("TextS", 1), {QStringLiteral("Picmein")}};
        case ComS2:
            return PictureBinding{NoticePicture, indexed("TextS", 2), {}};
        case ComS3:
            // The label name is empty here, so a caller has to cope with having no label to fill.
            return PictureBinding{TrayIconPicture, {}, {QStringLiteral("Imageico"), QStringLiteral("Picabo")}};
        default:
            return std::nullopt;
        }
    }
    // Reached for every element tab other than 1, not just for 2.
    switch (button) {
    case ComS0:
        return PictureBinding{MinimisePicture, indexed("TextS", 0), {indexed("Pic", 10)}};
    case ComS1:
        return PictureBinding{ClosePicture, indexed("TextS", 1), {indexed("Pic", 12)}};
    case Command1_0:
        return PictureBinding{MinimisePressedPicture, indexed("LabX", 2), {indexed("Pic", 11)}};
    case Command1_1:
        return PictureBinding{ClosePressedPicture, indexed("LabX", 3), {indexed("Pic", 13)}};
    default:
        return std::nullopt;
    }
}

} // namespace kirimo
