/*
 * Tries a list of programs on one file, one process at a time, and falls back to a text window of
 * its own. open checks that the file can be read and queues tryNext, which starts the next program
 * it finds and returns. The process's signals and a timer then lead to done, or to viewerFailed,
 * which goes back to tryNext. m_process and m_waiting tell those handlers whether their process is
 * still the one being judged. The launcher has no parent and deletes itself at the end.
 */
#include "helplauncher.h"

#include "notify.h"
#include "textfile.h"
#include "windowplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPlainTextEdit>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

namespace kirimo {

namespace {

// Our own windows, one per file, while they are open.
QHash<QString, QPointer<QWidget>> &ownWindows()
{
    // An entry stays after its window closes, but its QPointer is then null, so a lookup finds no
    // window and showOwnWindow makes a new one.
    static QHash<QString, QPointer<QWidget>> windows;
    return windows;
}

QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    // Resolves links, so two paths to one file share a window; it is empty for a file that does
    // not exist, hence the absolute path instead.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Help files are UTF-8; one saved by a Windows editor in code page 932 is
// read as that.
QString helpText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // The flag is set by the conversion above, so it must be read after it. One invalid sequence
    // sends the whole file through code page 932.
    if (utf8.hasError())
        text = decodeCp932(bytes);
    // CR LF goes first: replacing lone CRs before it would turn each CR LF into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QWidget *makeOwnWindow(const QString &title, const QString &text)
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto *view = new QPlainTextEdit(window);
    view->setObjectName(QStringLiteral("HelpText"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setPlainText(text);
    // Closed as a dialog or a viewer's window is.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)})
        QObject::connect(new QShortcut(keys, window), &QShortcut::activated, window, &QWidget::close);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->resize(640, 560);
    centreOnScreen(window);
    return window;
}

} // namespace

QList<HelpLauncher::Viewer> HelpLauncher::defaultViewers()
{
    const QString stubs = qEnvironmentVariable("KIRIMO_TEXT_VIEWER");
    // A value of colons alone gives an empty list, which takes tryNext straight to the own window.
    if (!stubs.isEmpty()) {
        QList<Viewer> list;
        for (const QString &program : stubs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            list.append({program, {}});
        return list;
    }
#ifdef Q_OS_WIN
    const QString root = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
    return {{QDir(root).filePath(QStringLiteral("notepad.exe")), {}}, {QStringLiteral("notepad.exe"), {}}};
#else
    return {
        {QStringLiteral("xdg-open"), {}},
        {QStringLiteral("gio"), {QStringLiteral("open")}},
        {QStringLiteral("gnome-text-editor"), {}},
        {QStringLiteral("gedit"), {}},
        {QStringLiteral("kate"), {}},
        {QStringLiteral("mousepad"), {}},
        {QStringLiteral("pluma"), {}},
        {QStringLiteral("xed"), {}},
        {QStringLiteral("leafpad"), {}},
    };
#endif
}

HelpLauncher::HelpLauncher(const QString &path, const QString &title, const QList<Viewer> &viewers)
    : m_path(path), m_title(title), m_viewers(viewers)
{
}

HelpLauncher *HelpLauncher::open(const QString &path, const QString &title, const QList<Viewer> &viewers)
{
    // Absolute, so the path can never be taken for an option of a viewer.
    const QString file = QFileInfo(path).absoluteFilePath();
    // Viewers report a missing file to nobody: tell the user ourselves.
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly)) {
        notifyUser(QStringLiteral("ヘルプファイル「%1」を開けませんでした。\n%2")
                       .arg(QDir::toNativeSeparators(file), probe.errorString()));
        return nullptr;
    }
    // Parentless: a viewer it watches must not end with some window.
    auto *launcher = new HelpLauncher(file, title, viewers);
    // Run from the event loop, so the caller can still connect to shown or call setShownAfterMs
    // before a viewer starts.
    QTimer::singleShot(0, launcher, &HelpLauncher::tryNext);
    return launcher;
}

QWidget *HelpLauncher::ownWindow(const QString &path) { return ownWindows().value(fileKey(path)); }

void HelpLauncher::tryNext()
{
    while (m_next < m_viewers.size()) {
        // m_next moves on before the viewer is tried, so the call after a failure resumes with the
        // one behind it.
        const Viewer viewer = m_viewers.at(m_next++);
        // A name not found in PATH is skipped without a process; an absolute path is not looked
        // up, and fails through errorOccurred if it cannot be started.
        const QString program = QFileInfo(viewer.program).isAbsolute()
                                    ? viewer.program
                                    : QStandardPaths::findExecutable(viewer.program);
        if (program.isEmpty())
            continue;
        auto *process = new QProcess(this);
        process->setProgram(program);
        // The path is one argument of its own: no shell, no splitting on blanks.
        process->setArguments(viewer.leadingArguments + QStringList{QDir::toNativeSeparators(m_path)});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        m_process = process;
        m_waiting = true;
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            // Only a failed start is handled here, because finished does not follow it. A crash
            // raises both signals and is left to finished, so it is not counted twice.
            if (error == QProcess::FailedToStart && process == m_process && m_waiting)
                viewerFailed();
        });
        connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
            if (process != m_process)
                return;
            if (!m_waiting) {
                deleteLater(); // it had shown the file; now it is closed
                return;
            }
            // A quick exit with code 0 counts as success: a handler may pass the file to another
            // program and end.
            if (status == QProcess::NormalExit && code == 0)
                done(process->program());
            else
                viewerFailed();
        });
        // With the default 5000 ms, exit code 3 after two seconds leads to the next viewer; the
        // same code after six seconds only ends the launcher.
        QTimer::singleShot(m_shownAfterMs, this, [this, process] {
            if (process == m_process && m_waiting && process->state() == QProcess::Running) {
                m_waiting = false;
                emit shown(process->program());
            }
        });
        // Started last, since a failure can be reported from within start and the handlers must be
        // connected by then.
        process->start();
        return;
    }
    // m_process is null here, either never set or cleared by viewerFailed, so done also deletes
    // the launcher.
    showOwnWindow();
    done(QString());
}

void HelpLauncher::viewerFailed()
{
    m_waiting = false;
    if (m_process)
        m_process->deleteLater();
    m_process = nullptr;
    tryNext();
}

void HelpLauncher::showOwnWindow()
{
    // Adds a null entry on first use; the reference holds only while nothing else is inserted into
    // the map.
    QPointer<QWidget> &window = ownWindows()[fileKey(m_path)];
    if (!window) {
        QFile f(m_path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        window = makeOwnWindow(m_title, helpText(bytes));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void HelpLauncher::done(const QString &program)
{
    m_waiting = false;
    emit shown(program);
    // A viewer that exited is done with; one that shows the file is left be.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        deleteLater();
}

void openHelpFile(const QString &path)
{
    // The result can be dropped: the launcher deletes itself, and on null the user has already
    // been told.
    HelpLauncher::open(path, QFileInfo(path).fileName());
}

} // namespace kirimo
