/*
 * Scans the raw arguments from left to right; the first known word prints to stdout and yields
 * status 0, while nullopt means a normal start. Leftover words go to stderr later.
 */
#include "shared/commandline.h"

#include <cstdio>
#include <cstring>

namespace kirimo {

std::optional<int> answerCommandLine(int argc, char **argv, const ProgramInfo &info)
{
    // Starts after the program's name; `--foo --help` passes over the first word and prints the
    // help.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", info.name, info.version);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: %s [--help] [--version]\n%s\n", info.command, info.summary);
            return 0;
        }
    }
    return std::nullopt;
}

void reportUnknownArguments(const QStringList &arguments, const ProgramInfo &info)
{
    for (const QString &word : arguments)
        std::fprintf(stderr, "%s: unknown argument ignored: %s\n", info.command, qUtf8Printable(word));
}

} // namespace kirimo
