// ToDo.dat and ToDo2.dat (split at the first 0xFF byte), then changes picked
// by the bytes after a second 0xFF. Loading gives one item per line; after
// every change each file it wrote holds exactly its list (or ToDo.dat is gone
// after the last open item was completed), and loading again gives as many
// items.

#include "fuzz/fuzzcheck.h"
#include "scheduler/todo/todolists.h"
#include "shared/textfile.h"
#include "shared/ui/notify.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kirimo;

namespace {

// A file that cannot be opened reads as empty, so a missing one equals an empty list in the
// comparisons.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The expected bytes are built item by item, each encoded alone and ended with CRLF; an empty list
// gives no bytes.
QByteArray fileOf(const QStringList &items)
{
    QByteArray out;
    for (const QString &item : items)
        out += encodeCp932(item) + "\r\n";
    return out;
}

// A file's bytes are compared only once a change has written it: until then it holds the raw
// input, whose line ends may differ from what a save writes.
void checkFiles(const TodoLists &lists, bool openWritten, bool doneWritten)
{
    if (openWritten && QFile::exists(lists.openPath()))
        FUZZ_CHECK(readFile(lists.openPath()) == fileOf(lists.openItems()));
    else if (openWritten)
        FUZZ_CHECK(lists.openItems().isEmpty());
    if (doneWritten)
        FUZZ_CHECK(readFile(lists.donePath()) == fileOf(lists.doneItems()));
    // The reload compares counts, not texts, and is done whether or not either file has been
    // written.
    TodoLists again(lists.openPath(), lists.donePath());
    again.load();
    FUZZ_CHECK(again.openItems().size() == lists.openItems().size());
    FUZZ_CHECK(again.doneItems().size() == lists.doneItems().size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A string literal is never null, so the negated one is always false: any notification aborts,
    // with the text shown in the message.
    setNotifySink([](const QString &) { FUZZ_CHECK(!"a write failed"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One folder serves every run of the process; both files are rewritten below, so no list
    // carries over from the previous input.
    static QTemporaryDir dir(fuzz::scratchFolder());
    FUZZ_CHECK(dir.isValid());
    const auto [open, rest] = fuzz::split(fuzz::bytes(data, size));
    const auto [done, changes] = fuzz::split(rest);
    const QString openPath = dir.filePath(QStringLiteral("ToDo.dat"));
    const QString donePath = dir.filePath(QStringLiteral("ToDo2.dat"));
    fuzz::writeFile(openPath, open);
    fuzz::writeFile(donePath, done);

    TodoLists lists(openPath, donePath);
    lists.load();
    FUZZ_CHECK(lists.openItems() == linesFromBytes(open));
    FUZZ_CHECK(lists.doneItems() == linesFromBytes(done));

    static const QStringList typed = {QStringLiteral("牛乳を買う"), QStringLiteral("A"), QStringLiteral(" x "),
                                      QStringLiteral("\u2460\u7E8A")};
    // Once set, these stay set, so a file written by one change is still checked after later ones.
    bool openWritten = false;
    bool doneWritten = false;
    for (qsizetype i = 0; i < changes.size() && i < 8; ++i) {
        const quint8 b = quint8(changes.at(i));
        // The low two bits pick the change, the upper six the position. Byte 13 gives change 1
        // (complete) and index 3; with three open items 3 % 4 is 3, one past the end. The added 1
        // brings in that out-of-range case and avoids dividing by zero on an empty list.
        const int index = b >> 2;
        switch (b & 3) {
        case 0:
            openWritten |= lists.add(typed.at(index % typed.size())).changed;
            break;
        case 1:
            if (lists.complete(int(index % (lists.openItems().size() + 1))))
                openWritten = doneWritten = true;
            break;
        case 2:
            openWritten |= lists.removeOpen(int(index % (lists.openItems().size() + 1))).changed;
            break;
        default:
            doneWritten |= lists.removeDone(int(index % (lists.doneItems().size() + 1))).changed;
            break;
        }
        checkFiles(lists, openWritten, doneWritten);
    }
    return 0;
}
