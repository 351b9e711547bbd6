#pragma once
// Showing a text file (the programs' help) in a program of the system's that
// is made for reading text. It never blocks: the answer comes later, in the
// event loop, so the windows go on working while a viewer starts.

#include <QString>

#include <functional>

namespace kirimo {

class TextViewer
{
public:
    virtual ~TextViewer() = default;

    // Starts showing the file at the absolute path `path` and returns at once.
    // `answer` is called once, from the event loop: with the program that
    // shows the file, or with an empty string when none could. A viewer that
    // is still running when the program ends is left running.
    virtual void show(const QString &path, std::function<void(const QString &program)> answer) = 0;

    // The viewer in use; the system's unless a test installed another.
    static TextViewer &current();
    // Installs `viewer` (not owned); nullptr restores the system's.
    static void install(TextViewer *viewer);
};

// The system's viewer (each system's implementation provides it).
TextViewer &systemTextViewer();

} // namespace kirimo
