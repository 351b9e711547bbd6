#pragma once
// Texts that are one line of a data file (an open ToDo item, an alarm memo, a
// day's entry) hold no line break: a pasted break becomes a blank, or the
// file would split the text into several rows.

#include <QString>

namespace kirimo {

// Each line break (CR LF, CR, LF, and the Unicode line and paragraph
// separators, vertical tab, form feed, NEL) replaced by one blank.
QString withoutLineBreaks(const QString &text);

} // namespace kirimo
