// No viewer of the system's: help files are shown in our own window.

#include "shared/platform/textviewer.h"

#include <QTimer>

namespace kirimo {

namespace {
class NoTextViewer : public TextViewer
{
public:
    void show(const QString &, std::function<void(const QString &program)> answer) override
    {
        // From the event loop, as the interface promises.
        QTimer::singleShot(0, [answer = std::move(answer)] { answer(QString()); });
    }
};
} // namespace

TextViewer &systemTextViewer()
{
    static NoTextViewer viewer;
    return viewer;
}

} // namespace kirimo
