/*
 * Keeps two lists of rows and mirrors them to two files. Each change checks its input, alters the
 * list inside its watcher's call, alters the encoded rows at the same place and ends in save(),
 * which writes what is pending. Pending flags outlive a failed write, so the next change to either
 * list tries again.
 */
#include "scheduler/todo/todolists.h"

#include "shared/clock.h"
#include "shared/linebreaks.h"

namespace kirimo {

namespace {

// Row by row gives the same bytes as the whole file: no character spans a line end.
QByteArray encodeRow(const QString &row) { return encodeCp932(row).append("\r\n"); }

} // namespace

// While the rows are not valid nothing is kept up here: file() encodes the whole list at the next
// write, this row included.
void TodoLists::EncodedRows::append(const QString &row)
{
    if (valid)
        rows.append(encodeRow(row));
}

void TodoLists::EncodedRows::removeAt(int index)
{
    if (valid)
        rows.removeAt(index);
}

QByteArray TodoLists::EncodedRows::file(const QStringList &list)
{
    // Only the counts are compared: 3 cached rows pass for any list of 3, whatever the texts.
    // Every change to a list must therefore be made here too, at the same index.
    if (!valid || rows.size() != list.size()) {
        rows.clear();
        rows.reserve(list.size());
        for (const QString &row : list)
            rows.append(encodeRow(row));
        valid = true;
    }
    qsizetype size = 0;
    for (const QByteArray &r : std::as_const(rows))
        size += r.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (const QByteArray &r : std::as_const(rows))
        bytes.append(r);
    return bytes;
}

TodoLists::TodoLists(QString openPath, QString donePath)
    : m_openPath(std::move(openPath))
    , m_donePath(std::move(donePath))
{}

void TodoLists::watch(RowsWatcher *open, RowsWatcher *done)
{
    m_openWatcher = open;
    m_doneWatcher = done;
}

void TodoLists::load()
{
    LinesRead open = readDataLines(m_openPath, kListFileMaxBytes);
    LinesRead done = readDataLines(m_donePath, kListFileMaxBytes);
    m_openRefusal = open.error;
    m_doneRefusal = done.error;
    watchedReset(m_openWatcher, [&] { m_open = std::move(open.lines); });
    watchedReset(m_doneWatcher, [&] { m_done = std::move(done.lines); });
    // The cached bytes belong to the former rows; the next save encodes the loaded ones.
    m_openBytes = {};
    m_doneBytes = {};
    m_openPending = m_donePending = m_completionUnsaved = false;
}

QStringList TodoLists::refusals() const
{
    QStringList told;
    for (const QString &r : {m_openRefusal, m_doneRefusal}) {
        if (!r.isEmpty())
            told.append(r);
    }
    return told;
}

QString TodoLists::completionStamp(const QDateTime &when)
{
    // Built by hand: the locale's date format would change the separators.
    const QDate d = when.date();
    const QTime t = when.time();
    // 3 July, 9:05 gives "07/03 09:05 ", always 12 characters for a valid date and time.
    return QString::asprintf("%02d/%02d %02d:%02d ", d.month(), d.day(), t.hour(), t.minute());
}

ChangeResult TodoLists::add(const QString &typed)
{
    if (typed.isEmpty())
        return {};
    // An item is one line of ToDo.dat.
    const QString text = withoutLineBreaks(typed);
    watchedInsert(m_openWatcher, int(m_open.size()), 1, [&] { m_open.append(text); });
    m_openBytes.append(text);
    m_emptyOpen = EmptyOpenFile::Truncate;
    return save(true, false);
}

ChangeResult TodoLists::complete(int index)
{
    // The panel passes -1 when no row is selected; that ends here with both lists untouched.
    if (index < 0 || index >= m_open.size() || m_open.at(index).isEmpty())
        return {};
    // Taken before the removal below, after which `index` means the next item.
    const QString done = completionStamp(currentDateTime()) + m_open.at(index);
    watchedInsert(m_doneWatcher, int(m_done.size()), 1, [&] { m_done.append(done); });
    m_doneBytes.append(done);
    watchedRemove(m_openWatcher, index, 1, [&] { m_open.removeAt(index); });
    m_openBytes.removeAt(index);
    m_emptyOpen = EmptyOpenFile::Remove;
    m_completionUnsaved = true;
    return save(true, true);
}

ChangeResult TodoLists::removeOpen(int index)
{
    if (index < 0 || index >= m_open.size())
        return {};
    watchedRemove(m_openWatcher, index, 1, [&] { m_open.removeAt(index); });
    m_openBytes.removeAt(index);
    m_emptyOpen = EmptyOpenFile::Truncate;
    return save(true, false);
}

ChangeResult TodoLists::removeDone(int index)
{
    if (index < 0 || index >= m_done.size())
        return {};
    watchedRemove(m_doneWatcher, index, 1, [&] { m_done.removeAt(index); });
    m_doneBytes.removeAt(index);
    return save(false, true);
}

ChangeResult TodoLists::save(bool openChanged, bool doneChanged)
{
    ChangeResult result{true, {}};
    m_openPending = m_openPending || openChanged;
    m_donePending = m_donePending || doneChanged;
    // Done file first. While a completed item is not yet in ToDo2.dat, ToDo.dat
    // is held back so that the item stays on disk as an open one instead of
    // vanishing from both files.
    if (m_donePending) {
        if (WriteResult r = saveDone(); !r)
            result.failed.append(std::move(r));
    }
    if (m_openPending && !m_completionUnsaved) {
        if (WriteResult r = saveOpen(); !r)
            result.failed.append(std::move(r));
    }
    return result;
}

WriteResult TodoLists::saveDone()
{
    if (!m_doneRefusal.isEmpty()) {
        m_donePending = false;
        return {};
    }
    WriteResult r = writeBytes(m_donePath, m_doneBytes.file(m_done));
    m_donePending = !r.ok;
    // The whole list was written, so every completion made so far is on disk.
    if (r.ok)
        m_completionUnsaved = false;
    return r;
}

WriteResult TodoLists::saveOpen()
{
    if (!m_openRefusal.isEmpty()) {
        m_openPending = false;
        return {};
    }
    // The mode counts only when no row is left: completing the last item removes the file,
    // deleting it writes zero bytes.
    WriteResult r = (m_open.isEmpty() && m_emptyOpen == EmptyOpenFile::Remove)
                        ? removeFile(m_openPath)
                        : writeBytes(m_openPath, m_openBytes.file(m_open));
    m_openPending = !r.ok;
    return r;
}

} // namespace kirimo
