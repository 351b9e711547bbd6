/*
 * Recognises conflict copies by name alone and builds Kirimo's own such names. One pattern per
 * naming style cuts out the conflict mark and rejoins stem and extension; ownConflictName() is the
 * inverse of ownPattern(), so the two must change together.
 */
#include "shared/conflictnames.h"

#include "shared/datafolder.h"

#include <QRegularExpression>

namespace kirimo {

namespace {

// Each pattern captures the name's stem and its extension (with the dot).
const QRegularExpression &syncthingPattern()
{
    // The greedy stem removes only the last mark of a copy of a copy. An absent extension captures
    // nothing and adds nothing.
    static const QRegularExpression re(QStringLiteral(R"(^(.+)\.sync-conflict-\d{8}-\d{6}(?:-[A-Z0-9]+)?(\.[^.]*)?$)"));
    return re;
}

const QRegularExpression &conflictedCopyPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^(.+?) \([^()]*conflicted copy[^()]*\)(\.[^.]*)?$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &ownPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^(.+) \(競合 \d{4}-\d{2}-\d{2} \d{4}(?: \d+)?\)(\.[^.]*)?$)"));
    return re;
}

} // namespace

QString conflictOriginalName(const QString &fileName)
{
    // A folder of years holds thousands of names, looked at after every
    // change of it: most are ruled out without a pattern.
    if (!fileName.contains(QLatin1String("sync-conflict-"))
        && !fileName.contains(QLatin1String("conflicted copy"), Qt::CaseInsensitive)
        && !fileName.contains(QStringLiteral("(競合 ")))
        return {};
    // The first match decides. The quick test above needs a literal from each pattern, under the
    // same case rule, or that pattern is never reached.
    for (const QRegularExpression *re : {&syncthingPattern(), &conflictedCopyPattern(), &ownPattern()}) {
        const QRegularExpressionMatch m = re->match(fileName);
        if (m.hasMatch())
            return m.captured(1) + m.captured(2);
    }
    return {};
}

bool isConflictCopyName(const QString &fileName) { return !conflictOriginalName(fileName).isEmpty(); }

QString ownConflictName(const QString &fileName, const QDateTime &when, int number)
{
    // A dot at position 0 belongs to the stem, so ".x" has no extension; "a.b.dat" splits before
    // ".dat".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString ext = dot > 0 ? fileName.mid(dot) : QString();
    QString tag = when.toString(QStringLiteral("yyyy-MM-dd HHmm"));
    if (number > 1)
        tag += QLatin1Char(' ') + QString::number(number);
    // "2026年12月.dat" at 09:05 on 2026-12-20 with number 2 becomes "2026年12月 (競合 2026-12-20 0905
    // 2).dat". The single arg() call fills all places at once, so a "%2" inside the file name
    // stays as it is.
    return QStringLiteral("%1 (競合 %2)%3").arg(stem, tag, ext);
}

QString describeDataFile(const QString &fileName)
{
    // Both patterns are anchored, so a memo's name can't pass as a month's.
    static const QRegularExpression memo(QStringLiteral(R"(^(\d+)年(\d+)月(\d+)日\.dat$)"));
    static const QRegularExpression month(QStringLiteral(R"(^(\d+)年(\d+)月\.dat$)"));
    if (const auto m = memo.match(fileName); m.hasMatch())
        return QStringLiteral("%1年%2月%3日のメモ").arg(m.captured(1), m.captured(2), m.captured(3));
    if (const auto m = month.match(fileName); m.hasMatch())
        return QStringLiteral("%1年%2月の予定").arg(m.captured(1), m.captured(2));
    if (fileName == kTodoOpenFileName)
        return QStringLiteral("ToDo（未完了）");
    if (fileName == kTodoDoneFileName)
        return QStringLiteral("ToDo（完了）");
    if (fileName == kAlarmFileName)
        return QStringLiteral("アラーム");
    if (fileName == kSettingsFileName)
        return QStringLiteral("設定");
    return fileName;
}

} // namespace kirimo
