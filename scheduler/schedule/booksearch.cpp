#include "scheduler/schedule/booksearch.h"

#include "scheduler/schedule/dayrows.h"
#include "shared/datafolder.h"
#include "shared/textfile.h"

#include <QDir>
#include <QRegularExpression>

namespace kirimo {

namespace {

// Characters of the memo shown on each side of the match.
constexpr int kMemoContext = 12;

// A window of the memo around the match, cut at the memo's ends. In a memo of 40 characters, a
// match of 3 at position 20 gives characters 8 to 34 with an ellipsis on both sides; a match at 5
// starts at 0 and has none in front.
QString memoAround(const QString &memo, qsizetype at, qsizetype length)
{
    qsizetype from = qMax<qsizetype>(0, at - kMemoContext);
    qsizetype to = qMin(memo.size(), at + length + kMemoContext);
    QString part = memo.mid(from, to - from);
    part.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (from > 0)
        part.prepend(QChar(0x2026));
    if (to < memo.size())
        part.append(QChar(0x2026));
    return part;
}

} // namespace

QString SearchHit::rowText() const
{
    switch (kind) {
    case Kind::TodoOpen:
        return QStringLiteral("ToDo: ") + entry;
    case Kind::TodoDone:
        return QStringLiteral("ToDo 済: ") + entry;
    case Kind::Day:
        break;
    }
    QString row = date.toString(QStringLiteral("yyyy/MM/dd"));
    if (!entry.isEmpty())
        row += QLatin1Char(' ') + entry;
    if (!memo.isEmpty())
        row += QStringLiteral(" — ") + memo;
    return row;
}

// Width goes before case, so a full-width capital takes both steps: U+FF21 becomes U+0041 and then
// U+0061. The length must not change, because search() uses a position in the folded memo to cut
// the original.
QString BookSearch::folded(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        char16_t u = c.unicode();
        // Full-width digits and Latin letters to their ASCII forms.
        if ((u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A))
            u = char16_t(u - 0xFEE0);
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        c = QChar(u);
    }
    return out;
}

void BookSearch::setEntry(Day &d, const QString &entry)
{
    d.entry = entry;
    d.entryFolded = folded(entry);
}

void BookSearch::setMemoText(Day &d, const QString &memo)
{
    d.memo = memo;
    d.memoFolded = folded(memo);
}

void BookSearch::load(const QString &dataFolder)
{
    m_days.clear();
    m_items.clear();
    // Exactly the names the schedule book writes, numbers without leading zeros.
    static const QRegularExpression monthName(QStringLiteral("^([1-9][0-9]*)年([1-9][0-9]?)月\\.dat$"));
    static const QRegularExpression memoName(QStringLiteral("^([1-9][0-9]*)年([1-9][0-9]?)月([1-9][0-9]?)日\\.dat$"));
    const QStringList names = QDir(dataFolder).entryList({QStringLiteral("*.dat")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (const QRegularExpressionMatch m = memoName.match(name); m.hasMatch()) {
            const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            // The name pattern lets through month 13 or February 30; QDate rejects them.
            if (!date.isValid())
                continue;
            const std::optional<QStringList> lines = readLines(dataFolder + name);
            if (!lines)
                continue;
            const QString memo = memoFromFileLines(*lines);
            // Entry and memo fill separate fields, so a day's month file and memo file may come in
            // either order.
            if (!memo.isEmpty())
                setMemoText(m_days[date], memo);
        } else if (const QRegularExpressionMatch mm = monthName.match(name); mm.hasMatch()) {
            const int year = mm.captured(1).toInt(), month = mm.captured(2).toInt();
            if (month > 12)
                continue;
            if (const std::optional<QStringList> lines = readLines(dataFolder + name))
                setMonthRows(year, month, *lines);
        }
    }
    const struct {
        SearchHit::Kind kind;
        const QString &file;
    } lists[] = {{SearchHit::Kind::TodoOpen, kTodoOpenFileName}, {SearchHit::Kind::TodoDone, kTodoDoneFileName}};
    for (const auto &list : lists) {
        const QStringList lines = readLines(dataFolder + list.file).value_or(QStringList());
        for (const QString &line : lines) {
            if (!line.isEmpty())
                m_items.append({list.kind, line, folded(line)});
        }
    }
}

void BookSearch::setMonthRows(int year, int month, const QStringList &rows)
{
    const int days = shownDayCount(year, month);
    // Row d - 1 belongs to day d. With fewer rows than days, the days after the last row keep what
    // they had.
    for (int d = 1; d <= days && d <= rows.size(); ++d) {
        const QDate date(year, month, d);
        const QString entry = entryOfRow(rows.at(d - 1));
        auto it = m_days.find(date);
        // An unknown day gets a record only for an entry with text. A known one is overwritten
        // even by an empty entry, so that a removed text is no longer found.
        if (it == m_days.end()) {
            if (entry.isEmpty())
                continue;
            it = m_days.emplace(date, Day()).first;
        }
        setEntry(it->second, entry);
    }
}

void BookSearch::setMemo(const QDate &day, const QString &memo)
{
    auto it = m_days.find(day);
    if (it == m_days.end()) {
        if (memo.isEmpty())
            return;
        it = m_days.emplace(day, Day()).first;
    }
    setMemoText(it->second, memo);
}

QList<SearchHit> BookSearch::search(const QString &text) const
{
    QList<SearchHit> hits;
    const QString needle = folded(text);
    // Blanks alone find nothing, but blanks around other text count: the needle is compared
    // untrimmed.
    if (needle.trimmed().isEmpty())
        return hits;
    for (const auto &[date, d] : m_days) {
        const bool inEntry = d.entryFolded.contains(needle);
        const qsizetype at = d.memoFolded.indexOf(needle);
        if (!inEntry && at < 0)
            continue;
        SearchHit hit;
        hit.date = date;
        // The whole entry is shown even when only the memo matched; the memo part stays empty when
        // only the entry did.
        hit.entry = d.entry;
        if (at >= 0)
            hit.memo = memoAround(d.memo, at, needle.size());
        hits.append(hit);
    }
    for (const Item &item : m_items) {
        if (item.folded.contains(needle)) {
            SearchHit hit;
            hit.kind = item.kind;
            hit.entry = item.text;
            hits.append(hit);
        }
    }
    return hits;
}

} // namespace kirimo
