/*
 * Keeps a map from file to open text window for the life of the program. showHelpWindow looks up
 * the file's key, reads and decodes the file only if no window is alive for it, and brings the
 * window to the front; helpWindow only looks. A closed window deletes itself, which nulls its
 * QPointer in the map, so the next request reads the file afresh.
 */
#include "shared/ui/helpwindow.h"

#include "shared/textfile.h"
#include "shared/ui/windowplace.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace kirimo {

namespace {

// Our own windows, one per file, while they are open.
QHash<QString, QPointer<QWidget>> &ownWindows()
{
    static QHash<QString, QPointer<QWidget>> windows;
    return windows;
}

QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    // Empty for a file that does not exist, which then goes by its absolute path.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString helpText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = decodeCp932(bytes);
    // Must come before the lone CR step, or "a", CR LF, "b" would show an empty line between them.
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

QWidget *showHelpWindow(const QString &path, const QString &title)
{
    QPointer<QWidget> &window = ownWindows()[fileKey(path)];
    if (!window) {
        QFile f(path);
        // A file that cannot be opened gives an empty window, not a null result.
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        window = makeOwnWindow(title, helpText(bytes));
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// value adds no entry for an unknown file, unlike the [] above.
QWidget *helpWindow(const QString &path) { return ownWindows().value(fileKey(path)); }

} // namespace kirimo
