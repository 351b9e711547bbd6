#pragma once
// Text boxes that wrap their lines (the day entry, the memo) lay out a word
// that is wider than the box by breaking it anywhere; Qt then searches the
// rest of that word again for every line it breaks, so a word of a million
// characters takes minutes to lay out. Such a word is broken anywhere in any
// case: a text holding one is wrapped anywhere throughout, which Qt lays out
// in one pass.

#include <QPlainTextEdit>
#include <QStringView>

namespace kirimo {

// Longer than any box shows on one line, far shorter than a slow layout.
inline constexpr qsizetype kLongestWrappedWord = 512;

// Where a line may break: blanks, and the ideographs and kana between which
// Japanese text breaks. Everything else counts as part of a word, which only
// errs towards breaking anywhere.
bool isWrapPoint(QChar c);

// Whether `text` holds a run of more than `longest` characters without a
// blank, an ideograph or a kana between them (where lines may break).
bool hasOverlongWord(QStringView text, qsizetype longest = kLongestWrappedWord);

// Puts `text` into `box`, wrapping anywhere when it holds an over-long word.
void setWrappedText(QPlainTextEdit *box, const QString &text);

} // namespace kirimo
