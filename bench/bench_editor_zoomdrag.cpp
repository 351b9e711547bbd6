// Tailora: one frame of dragging the day list in the replica at 400 % (the
// pointer's move, the model, the replica control moved, the enlarged view
// with its grid drawn), against the same frame at 100 % as the baseline (the
// move and the replica drawn as it is).

#include "skin-editor/authoring/ui/authoring.h"
#include "skin-editor/authoring/ui/replicaoverlay.h"
#include "skin-editor/authoring/ui/replicazoom.h"
#include "skin-editor/formmein.h"
#include "skin-editor/preview.h"
#include "tests/support/stagedfolder.h"

#include "bench/qtbenchmarkmain.h"
#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

using kirimo::test::StagedFolder;

namespace {

struct Editor {
    StagedFolder folder;
    kirimo::Formmein window{folder.path()};
    kirimo::tailora::Authoring *authoring = new kirimo::tailora::Authoring(&window);
    Editor()
    {
        folder.copyFromStage(QStringLiteral("skin/Standard"));
        window.resize(1100, 760);
        window.show();
        window.openSkin(QStringLiteral("Standard"));
        window.pageTabs()->setCurrentIndex(0);
        window.elementTabs()->setCurrentIndex(1);
        QApplication::processEvents();
    }
};

void send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses on the day list, then moves it to and fro by a pixel of the
// replica per frame and draws what the author sees.
void dragFrames(benchmark::State &state, int zoom)
{
    Editor e;
    e.authoring->setZoom(zoom);
    QWidget *target = zoom > 1 ? static_cast<QWidget *>(e.authoring->zoomView()) : e.authoring->overlay();
    QWidget *shown = zoom > 1 ? static_cast<QWidget *>(e.authoring->zoomView()) : e.window.preview();
    const QPoint start = QPoint(100, 150) * zoom;
    send(target, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(target, QEvent::MouseMove, start + QPoint(10, 10) * zoom, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const QPoint at = start + QPoint(10 + step % 2, 10) * zoom;
        send(target, QEvent::MouseMove, at, Qt::LeftButton);
        benchmark::DoNotOptimize(shown->grab());
        ++step;
    }
    send(target, QEvent::MouseButtonRelease, start, Qt::NoButton);
}

void BM_DragFrameBaseline_100(benchmark::State &state) { dragFrames(state, 1); }
void BM_DragFrame_200(benchmark::State &state) { dragFrames(state, 2); }
void BM_DragFrame_400(benchmark::State &state) { dragFrames(state, 4); }

} // namespace

BENCHMARK(BM_DragFrameBaseline_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrame_200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrame_400)->Unit(benchmark::kMillisecond);

KIRIMO_QT_BENCHMARK_MAIN();
