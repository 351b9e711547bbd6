#include "shared/platform/textviewer_linux.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace kirimo {

namespace {

// One file on its way to a program: tries the programs in turn and answers
// once. Parentless, so that a program it watches ends with no window; it
// deletes itself when it has answered and its program has ended.
class ViewerRun : public QObject
{
public:
    ViewerRun(const QString &path, const QList<DesktopTextViewer::Program> &programs, int shownAfterMs,
              std::function<void(const QString &)> answer)
        : m_path(path)
        , m_programs(programs)
        , m_shownAfterMs(shownAfterMs)
        , m_answer(std::move(answer))
    {}

    void tryNext()
    {
        while (m_next < m_programs.size()) {
            const DesktopTextViewer::Program viewer = m_programs.at(m_next++);
            const QString program = QFileInfo(viewer.program).isAbsolute()
                                        ? viewer.program
                                        : QStandardPaths::findExecutable(viewer.program);
            if (program.isEmpty())
                continue;
            start(program, viewer.leadingArguments);
            return;
        }
        done(QString());
    }

private:
    void start(const QString &program, const QStringList &leadingArguments)
    {
        auto *process = new QProcess(this);
        process->setProgram(program);
        // The path is one argument of its own: no shell, no splitting on blanks.
        process->setArguments(leadingArguments + QStringList{QDir::toNativeSeparators(m_path)});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        m_process = process;
        m_waiting = true;
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart && process == m_process && m_waiting)
                failed();
        });
        connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
            if (process != m_process)
                return;
            if (!m_waiting) {
                deleteLater(); // it had shown the file; now it is closed
                return;
            }
            if (status == QProcess::NormalExit && code == 0)
                done(process->program());
            else
                failed();
        });
        QTimer::singleShot(m_shownAfterMs, this, [this, process] {
            if (process == m_process && m_waiting && process->state() == QProcess::Running) {
                m_waiting = false;
                m_answer(process->program());
            }
        });
        process->start();
    }

    void failed()
    {
        m_waiting = false;
        if (m_process)
            m_process->deleteLater();
        m_process = nullptr;
        tryNext();
    }

    void done(const QString &program)
    {
        m_waiting = false;
        m_answer(program);
        // A program that exited is done with; one that shows the file is left be.
        if (!m_process || m_process->state() == QProcess::NotRunning)
            deleteLater();
    }

    QString m_path;
    QList<DesktopTextViewer::Program> m_programs;
    int m_shownAfterMs;
    std::function<void(const QString &)> m_answer;
    int m_next = 0;
    QPointer<QProcess> m_process;
    bool m_waiting = false;
};

} // namespace

QList<DesktopTextViewer::Program> DesktopTextViewer::desktopPrograms()
{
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
}

void DesktopTextViewer::show(const QString &path, std::function<void(const QString &program)> answer)
{
    auto *run = new ViewerRun(path, m_programs, m_shownAfterMs, std::move(answer));
    QTimer::singleShot(0, run, [run] { run->tryNext(); });
}

TextViewer &systemTextViewer()
{
    static DesktopTextViewer viewer;
    return viewer;
}

} // namespace kirimo
