#pragma once
// Reading and writing the schedule book's month files and day memo files.
// A write that fails is returned to the caller, who tells the user; its
// content is kept here and written again at the next save of any file, so
// nothing typed is lost while the disk refuses; reading a file that is still
// waiting gives what waits.

#include "shared/textfile.h"

#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>
#include <bitset>
#include <optional>

namespace kirimo {

class DayFiles
{
public:
    // `dataFolder` ends with a separator.
    void setDataFolder(const QString &dataFolder)
    {
        m_folder = dataFolder;
        m_prefetch.reset();
    }
    QString dataFolder() const { return m_folder; }

    // A month file's line longer than this is read but not decoded (a row
    // shows far fewer characters): see LoadedMonth::raw.
    static constexpr qsizetype kUndecodedLineBytes = 16 * 1024;
    struct LoadedMonth {
        QStringList lines; // empty where `raw` holds the line
        // With `rawLongLines`, one entry a line: the bytes of a line not
        // decoded yet, else empty. They lie in `bytes` (the file's).
        QList<QByteArray> raw;
        QByteArray bytes;
        bool stored = false; // the month has a file, or a write of one waits
        bool padded = false; // the file has fewer day lines than the month
    };
    // The month's lines (see monthLines). A missing file reads as its
    // untouched rows and is not created: every reader takes a missing month
    // for a blank one, so a month nobody typed into needs no file.
    LoadedMonth loadMonth(int year, int month, bool rawLongLines = false);
    // Starts reading the month's file on another thread, for the next
    // loadMonth(…, true) of that month to take in (start-up reads the
    // settings and the skin meanwhile). Any other read or write of the file
    // first drops it.
    void prefetchMonth(int year, int month);
    // The same before any DayFiles has its folder (start-up, while the main
    // window is made): the next prefetchMonth of that file takes it over,
    // and any prefetchMonth drops it.
    static void readAheadMonth(const QString &dataFolder, int year, int month);

    // The saves first try the waiting writes again, without a result of
    // their own (each was returned when it first failed), then return how
    // this file's write went. Writes `lines` whole.
    WriteResult saveMonth(int year, int month, const QStringList &lines);

    // The memo text; empty when the day has no memo file.
    QString loadMemo(int year, int month, int day) const;
    // The memo's beginning: the text of its file's first `headBytes` bytes,
    // whole when the file is no longer (or what waits to be written).
    struct MemoHead {
        QString text;
        bool whole = true;
    };
    MemoHead loadMemoHead(int year, int month, int day, qint64 headBytes) const;
    // Days of the month with a memo, bit d for day d: whether their files
    // are there (none is read), with the writes that wait as they will be.
    std::bitset<32> memoDays(int year, int month) const;

    // Writes a memo that is not empty, deletes the file of an empty one.
    WriteResult saveMemo(int year, int month, int day, const QString &memo);

    // Writes that failed and wait for the next save.
    bool hasPendingWrites() const { return !m_pending.isEmpty(); }
    // Tries the waiting writes again; false when any still fails.
    bool retryPending();

    // A file that is refused (safefile.h) reads as missing and is never
    // written (its saves succeed without writing). Each refusal is given
    // once, for the user.
    QStringList takeRefusals();

private:
    struct Pending {
        bool remove = false;
        QStringList lines;
    };
    // `headBytes` and `whole` as readDataLines has them; with `raw`, long
    // lines are left as bytes (LoadedMonth).
    std::optional<QStringList> read(const QString &path, qint64 headBytes = -1, bool *whole = nullptr,
                                    QList<QByteArray> *raw = nullptr, QByteArray *rawBytes = nullptr) const;
    WriteResult write(const QString &path, const Pending &content);

    struct Prefetch {
        QString path;
        QFuture<FileRead> read;
    };
    static Prefetch startReading(const QString &path);
    static std::optional<Prefetch> &readAhead();
    QString m_folder;
    mutable std::optional<Prefetch> m_prefetch;
    QHash<QString, Pending> m_pending;         // by path
    mutable QHash<QString, QString> m_refused; // path -> why
    mutable QStringList m_untold;
};

} // namespace kirimo
