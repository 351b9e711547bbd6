// A month file: the first byte picks the month, the rest is the file. Each
// day's entry passes the entry box unchanged; selecting a day (which rebuilds
// its row from the box) and saving keeps every line where it was; the file
// settles after one save.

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
    if (size == 0)
        return 0;
    const int month = 1 + data[0] % 12;
    const QStringList fileLines = linesFromBytes(fuzz::bytes(data + 1, size - 1));
    QStringList rows = monthLines(fileLines, month);
    const int days = fileDayCount(month);
    FUZZ_CHECK(rows.size() == qMax<qsizetype>(days, fileLines.size()));

    for (int d = 1; d <= days; ++d) {
        const QString entry = entryOfRow(rows.at(d - 1));
        FUZZ_CHECK(characterCount(entry) <= kEntryMaxChars);
        const QString box = toBoxText(entry);
        FUZZ_CHECK(fuzz::throughTextBox(box) == box);
        FUZZ_CHECK(fromBoxText(box) == entry);
        // The selected row, rebuilt from the box.
        rows[d - 1] = editedRow(d, fromBoxText(fuzz::throughTextBox(box)));
        FUZZ_CHECK(entryOfRow(rows.at(d - 1)) == entry);
    }

    const QByteArray saved = encodeLines(rows);
    const QStringList again = monthLines(linesFromBytes(saved), month);
    FUZZ_CHECK(again.size() == rows.size());
    FUZZ_CHECK(encodeLines(again) == saved);
    return 0;
}
