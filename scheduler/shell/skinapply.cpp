#include "skinapply.h"

#include "picturebutton.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace kirimo {

const char *const kPanelButtons[5] = {"PicSu", "PicTodo", "PicAla", "Piccon", "PicAbout"};

std::optional<int> offsetPosition(qint16 a, int offset)
{
    const int r = int(a) + offset;
    if (r > 32767)
        return std::nullopt;
    return r;
}

namespace {

template<typename W = QWidget>
W *child(QWidget *window, const QString &name)
{
    return window->findChild<W *>(name, Qt::FindDirectChildrenOnly);
}

void place(QWidget *window, const QString &name, qint16 x, qint16 y, int dx = 0, int dy = 0)
{
    QWidget *w = child(window, name);
    if (!w)
        return;
    const auto nx = offsetPosition(x, dx);
    const auto ny = offsetPosition(y, dy);
    if (!nx || !ny)
        return; // keeps its previous place
    w->move(*nx, *ny);
}

void placeSized(QWidget *window, const QString &name, const SkinModel &s, int posPair, int sizePair)
{
    QWidget *w = child(window, name);
    if (!w)
        return;
    w->setGeometry(s.xy(posPair, 0), s.xy(posPair, 1), qMax(0, int(s.xy(sizePair, 0))), qMax(0, int(s.xy(sizePair, 1))));
}

} // namespace

SkinLayout applySkin(QWidget *window, const AppContext &ctx)
{
    SkinLayout layout;
    const SkinModel &s = ctx.skin;

    // The window is the background picture plus a 2-pixel strip.
    const QString back = ctx.skinPicture(s.backPicture);
    if (!back.isEmpty())
        layout.background = QPixmap::fromImage(readPicture(back));
    if (layout.usable())
        window->setFixedSize(layout.background.width() + 2, layout.background.height() + 2);

    // The minimise and close buttons, each with its pressed picture.
    if (auto *b = child<PictureButton>(window, QStringLiteral("Picsyou"))) {
        b->setPictures(ctx.skinPicture(s.skinS[MinimisePicture]), ctx.skinPicture(s.skinS[MinimisePressedPicture]));
        b->move(s.xy(16, 0), s.xy(16, 1));
    }
    if (auto *b = child<PictureButton>(window, QStringLiteral("Picdai"))) {
        b->setPictures(ctx.skinPicture(s.skinS[ClosePicture]), ctx.skinPicture(s.skinS[ClosePressedPicture]));
        b->move(s.xy(17, 0), s.xy(17, 1));
    }

    // The panel buttons; the selected picture (element 1) lies above the other.
    for (int p = 0; p < 5; ++p) {
        for (int i = 0; i < 2; ++i) {
            const QString name = QStringLiteral("%1(%2)").arg(QLatin1String(kPanelButtons[p])).arg(i);
            if (auto *b = child<PictureBox>(window, name)) {
                b->loadPicture(ctx.skinPicture(s.skinS[PanelPictureFirst + 2 * p + i]));
                b->move(s.xy(18 + 2 * p + i, 0), s.xy(18 + 2 * p + i, 1));
            }
        }
    }
    for (int p = 0; p < 5; ++p) {
        if (QWidget *b = child(window, QStringLiteral("%1(1)").arg(QLatin1String(kPanelButtons[p]))))
            b->raise();
    }

    // The schedule book; the month's up/down control and year label stand at
    // fixed offsets from the month number, the clock from its own pair.
    placeSized(window, QStringLiteral("Listhiniti"), s, 0, 1);
    placeSized(window, QStringLiteral("Textsukejyuru"), s, 2, 3);
    placeSized(window, QStringLiteral("Textmemo"), s, 4, 5);
    place(window, QStringLiteral("Labeltuki"), s.xy(6, 0), s.xy(6, 1));
    place(window, QStringLiteral("UpDowntuki"), s.xy(6, 0), s.xy(6, 1), 55, 21);
    place(window, QStringLiteral("Labelnen"), s.xy(6, 0), s.xy(6, 1), 55, 0);
    place(window, QStringLiteral("taima"), s.xy(7, 0), s.xy(7, 1), 33, 0);

    // The lists of the ToDo and alarm panels.
    placeSized(window, QStringLiteral("ListToDomi"), s, 8, 9);
    placeSized(window, QStringLiteral("ListToDosumi"), s, 10, 11);
    placeSized(window, QStringLiteral("ListAla"), s, 12, 13);

    // The settings controls hang below one corner, at fixed offsets.
    const qint16 sx = s.xy(14, 0), sy = s.xy(14, 1);
    place(window, QStringLiteral("Labcon"), sx, sy);
    place(window, QStringLiteral("Comoto"), sx, sy, 0, 10);
    place(window, QStringLiteral("Comskin"), sx, sy, 0, 43);
    for (int i = 0; i < 3; ++i)
        place(window, QStringLiteral("Check(%1)").arg(i), sx, sy, 0, 76 + 23 * i);

    // The About icon and text share one corner, whose pair is stored top first.
    const qint16 aboutTop = s.xy(15, 0), aboutLeft = s.xy(15, 1);
    place(window, QStringLiteral("Picabo"), aboutLeft, aboutTop);
    place(window, QStringLiteral("LabAbo"), aboutLeft, aboutTop);

    // The skin's text colour goes to the labels only.
    if (const auto colour = skinColour(s.skinS[TextColour])) {
        for (const char *name : {"Labeltuki", "Labcon", "Labelnen", "LabAbo", "taima"}) {
            if (QWidget *w = child(window, QLatin1String(name))) {
                QPalette pal = w->palette();
                pal.setColor(QPalette::WindowText, *colour);
                w->setPalette(pal);
            }
        }
    }
    return layout;
}

} // namespace kirimo
