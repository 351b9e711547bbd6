#pragma once
// How both programs read and replace their files, data files and skin
// packages alike.
//
// Reading: only a regular file is read. It is opened without blocking (a
// FIFO would wait for a writer, a terminal would become ours), checked after
// opening (so a swap between a check and the open changes nothing), and
// refused when larger than the cap of its kind, which no real file reaches (a
// link to /dev/zero never ends). A file that does not exist is normal (taken
// as empty or as the defaults); one that exists but is refused or cannot be
// read must never be written over: its model remembers the refusal, skips
// its saves, and the user is told once.
//
// Replacing: the bytes go to a temporary file in the same folder, named
// ".NAME.kirimo-save-PID-XXXXXX" (a pattern nothing else makes), every write
// checked, then fsync and close checked, then rename(2) over the target.
// rename replaces a link at the target itself and never writes through it,
// so a link swapped in (a shared skin folder) cannot redirect a save. On any
// failure the temporary file is removed and the old file stays whole. A file
// that already holds exactly these bytes is not written at all (a folder in
// a sync tool or a backup sees only real changes).
//
// Leftovers: a program killed between the temporary file's creation and the
// rename leaves it behind. removeLeftovers clears a folder of the ones whose
// program is gone: Kirimo its data folder at start, Tailora a skin package
// when it opens it.

#include <QByteArray>
#include <QString>

namespace kirimo {

// Outcome of a write or delete. `error` is what a user reads: a sentence
// naming the file, then on a second line `reason`, the system's own words.
struct WriteResult {
    bool ok = true;
    QString error;
    QString reason;
    explicit operator bool() const { return ok; }
    // The first line of `error`, for a caller that adds to it.
    QString sentence() const { return error.section(QLatin1Char('\n'), 0, 0); }
};

// Caps by kind. A month file holds 31 short lines and a memo one day's text;
// the lists grow by a line per item; Yomelo.ini holds five short lines.
constexpr qint64 kDayFileMaxBytes = 16 * 1024 * 1024;
constexpr qint64 kListFileMaxBytes = 64 * 1024 * 1024;
constexpr qint64 kSettingsFileMaxBytes = 64 * 1024;

struct FileRead {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    QByteArray bytes;  // empty unless Read
    bool whole = true; // false: `bytes` are only the file's beginning
    // Refused: a sentence naming the file, then on a second line the reason.
    QString error;
    QString reason;
    bool refused() const { return status == Status::Refused; }
};

// Reads `path` whole under the rules above. Missing: nothing is at the path
// (a dangling link counts as nothing), or a folder, which no save can
// replace (each save fails and is told). Refused: anything else that is not a
// readable regular file of at most `maxBytes`.
// With `headBytes` of 0 or more only that many bytes of a longer file are
// read (`whole` false), under the same rules and the same cap for the file.
// The bytes are read into room of the file's size; room of 4 MiB or more
// starts on a huge page (2 MiB), with room for the rest of its last one
// after it, so that all of it can be held in huge pages. `HugePages`: for bytes
// of many MiB that are kept for long, read where nothing waits for them;
// that room is asked to come in huge pages, which the read may wait for
// but which are freed quickly (at the latest when the program ends).
enum class ReadRoom { Plain, HugePages };
FileRead readDataFile(const QString &path, qint64 maxBytes, qint64 headBytes = -1, ReadRoom room = ReadRoom::Plain);

// Opens `path` for reading under the rules above (no cap): the descriptor,
// or -1 with errno set (EINVAL for a file that is not a regular one).
// `extraFlags` are added to the open (O_NOFOLLOW).
int openRegularFile(const QString &path, int extraFlags = 0);

enum class Replace {
    Always,    // the target is replaced (a link there too, never followed)
    IfMissing, // nothing at the target is ever replaced: EEXIST instead
};

// Puts `bytes` at `path` as described above. With Replace::Always a target
// that is a regular file holding the same bytes is left as it is (success).
// A new file gets the mode 0666 less the umask, a replaced regular file keeps
// its mode.
WriteResult replaceFile(const QString &path, const QByteArray &bytes, Replace how = Replace::Always);

// Deletes the file (a link itself, never what it points at); deleting a file
// that does not exist is not an error.
WriteResult removeFile(const QString &path);

// Whether `fileName` is a temporary file replaceFile makes.
bool isSaveTemporaryName(const QString &fileName);

// Removes from `folder` (not its subfolders) the temporary files replaceFile
// made whose process no longer runs; returns how many.
int removeLeftovers(const QString &folder);

// Asks the system to move bytes already read, and kept (for a byte-exact
// write-back), into huge pages, for the reason ReadRoom::HugePages gives,
// where the read could not wait for them. Slow (the system copies them, a
// huge page at a time), so only for a thread that nothing waits for; what
// the bytes hold never changes. Does nothing where the system cannot.
void holdInHugePages(const QByteArray &bytes);

} // namespace kirimo
