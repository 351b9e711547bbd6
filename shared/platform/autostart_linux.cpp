/*
 * Turns start at login on or off by writing or deleting one desktop entry, whose presence is the
 * whole state. setAutostart() finds the path, refuses a program path that cannot be written as a
 * command, makes the folder and writes the bytes built by autostartEntry(). A command passes
 * through two layers of escaping: desktopExecArgument() quotes it for Exec, then escapedValue()
 * escapes the result as a string value.
 */
#include "shared/platform/autostart_linux.h"

#include "shared/datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace kirimo {

namespace {

QString autostartFolder()
{
    return userBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/autostart/");
}

// String values of a desktop entry escape backslashes and line ends.
QString escapedValue(const QString &text)
{
    QString s = text;
    // Backslashes go first; otherwise the one added for a tab would be doubled.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return s;
}

} // namespace

QString autostartFilePath()
{
    QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        id = QStringLiteral("kirimo");
    return autostartFolder() + id + QStringLiteral(".desktop");
}

bool autostartEnabled() { return QFileInfo(autostartFilePath()).isFile(); }

QString desktopExecArgument(const QString &argument)
{
    // Empty means refusal: even an empty argument comes back as a pair of quotes, so
    // setAutostart() can test for it.
    if (argument.contains(QLatin1Char('\n')) || argument.contains(QLatin1Char('\r')))
        return {};
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    QString arg = argument;
    // A literal percent sign would otherwise read as a field code.
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool needsQuotes = arg.isEmpty();
    for (QChar c : arg)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return arg;
    QString quoted;
    for (QChar c : arg) {
        // With escapedValue() applied afterwards, /opt/a$b becomes "/opt/a\$b" here and
        // "/opt/a\\$b" in the file.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString autostartCommand(const QString &programPath)
{
    const QString installed = QStandardPaths::findExecutable(QStringLiteral("kirimo"));
    const QString self = QFileInfo(programPath).canonicalFilePath();
    // Links are resolved on both sides, so a kirimo on the PATH that links to this program counts
    // as the same. A program path that does not resolve gives an empty string and falls through to
    // the path itself.
    if (!installed.isEmpty() && !self.isEmpty() && QFileInfo(installed).canonicalFilePath() == self)
        return QStringLiteral("kirimo");
    return desktopExecArgument(programPath);
}

QByteArray autostartEntry(const QString &programPath, const QString &icon)
{
    const QString command = autostartCommand(programPath);
    // TryExec makes a runner skip the entry once the program is gone (the
    // package removed, the portable folder deleted) instead of failing at
    // every login. It is a plain string: the command's name or the path.
    const QString tryExec = command == QLatin1String("kirimo") ? command : programPath;
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=Kirimo"),
        QStringLiteral("Name[ja]=キリモ"),
        QStringLiteral("Comment=Schedule book, ToDo memo and alarm clock in the notification area"),
        QStringLiteral("Comment[ja]=通知領域のスケジュール帳・ToDo メモ・アラーム時計"),
        QStringLiteral("TryExec=") + escapedValue(tryExec),
        QStringLiteral("Exec=") + escapedValue(command),
        QStringLiteral("Icon=") + escapedValue(icon),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Office;Calendar;"),
    };
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

WriteResult setAutostart(bool on, const QString &programPath, const QString &icon)
{
    const QString path = autostartFilePath();
    if (!on)
        return removeFile(path);
    // Tested before the folder is made, so a refusal leaves the disk untouched; removal above
    // needs no command and skips the test.
    if (autostartCommand(programPath).isEmpty())
        return {false,
                QStringLiteral("この場所の Kirimo はログイン時に起動できません（フォルダ名に改行があります）。"),
                {}};
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {false,
                QStringLiteral("%1 を作れません。").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
                {}};
    return writeBytes(path, autostartEntry(programPath, icon));
}

} // namespace kirimo
