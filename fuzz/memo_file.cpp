// A day memo file: the memo box gives back what it was given, and the file
// settles after one save (an empty memo deletes the file).

#include "fuzz/fuzzcheck.h"
#include "fuzz/textbox.h"
#include "scheduler/schedule/dayrows.h"
#include "shared/textfile.h"

using namespace kirimo;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList fileLines = linesFromBytes(fuzz::bytes(data, size));
    const QString memo = memoFromFileLines(fileLines);
    FUZZ_CHECK(fuzz::throughTextBox(memo) == memo);
    if (memo.isEmpty())
        return 0;
    const QStringList lines = memoFileLines(memo);
    FUZZ_CHECK(lines.size() == fileLines.size());
    const QByteArray saved = encodeLines(lines);
    const QString reloaded = memoFromFileLines(linesFromBytes(saved));
    FUZZ_CHECK(memoFileLines(reloaded).size() == lines.size());
    FUZZ_CHECK(encodeLines(memoFileLines(reloaded)) == saved);
    return 0;
}
