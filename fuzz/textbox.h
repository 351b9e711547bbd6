#pragma once
// The entry and memo boxes are Qt text boxes: what one gives back for a text
// it was given, without a window (the document under a QPlainTextEdit).

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>

namespace fuzz {

inline void startGui(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(*argc, *argv);
}

inline QString throughTextBox(const QString &text)
{
    static QTextDocument document;
    document.setPlainText(text);
    return document.toPlainText();
}

} // namespace fuzz
