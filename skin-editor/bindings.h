#pragma once
// Which slot of the layout table each number field edits, page by page and
// tab by tab, and the rule for a field's text. No widgets here.

#include <QString>
#include <optional>

namespace kirimo {

// Page tabs, in order, and the element tabs.
enum EditorPage : int {
    PageSchedule = 1,
    PageTodo,
    PageAlarm,
    PageSettings,
    PageAbout,
    PageOther,
};
constexpr int kEditorPages = 6;
enum ElementTab : int { TabButton = 1, TabContents = 2 };
constexpr int kNumberFields = 16;

// What the side panel edits on a page and element tab.
enum class Arrangement {
    Button,       // pages 1-5, "ボタン": the page's panel button
    Contents,     // pages 1-5, "内容": the page's elements
    Skin,         // page 6, "ボタン": skin-wide properties
    WindowButton, // page 6, "内容": the minimise and close buttons
};
Arrangement arrangement(int page, int tab);

// The slot of skinXY that number field `field` edits on this page and tab, or
// -1 when the field is bound to nothing there. A shown field is filled from
// the same slot.
int fieldSlot(int page, int tab, int field);

// A field's text as a slot value: a whole number (digits, an optional minus
// sign) in the signed 16-bit range. Empty text is taken as 0 (the field then
// shows "0"); anything else is refused.
std::optional<qint16> fieldValue(const QString &text);

} // namespace kirimo
