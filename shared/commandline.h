#pragma once
// The command line of both programs. They take no arguments of their own
// beyond `--help` and `--version`, which print one short answer and end
// before the display or any data is touched (and Kirimo's `--try-skin NAME`,
// which Tailora passes); every other word is reported on stderr and ignored,
// so a launcher that passes something odd still starts the program.

#include <QStringList>
#include <optional>

namespace kirimo {

struct ProgramInfo {
    const char *name;    // "Kirimo"
    const char *command; // "kirimo", as the user types it
    const char *version; // "2.0"
    const char *summary; // one line saying what the program is
};

// Looks at the raw arguments, before the application object exists. Returns
// the exit status when the program should end at once.
std::optional<int> answerCommandLine(int argc, char **argv, const ProgramInfo &info);

// After the application object has taken its own options out: whatever is
// left (without the program's own name) is unknown.
void reportUnknownArguments(const QStringList &arguments, const ProgramInfo &info);

} // namespace kirimo
