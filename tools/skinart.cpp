/*
 * Paints a skin's pictures from a colour theme and fills in the model that names and places them.
 * drawSkin paints the background first, because the tab, minimise and close pictures start as
 * copies of parts of it; the notice picture starts from a blank canvas instead. The rectangles
 * below serve both the painting and the positions stored in the model, so a change to one moves
 * the picture and its control together. File names likewise go into the model and the picture list
 * in the same step.
 */
#include "tools/skinart.h"

#include "shared/appicon.h"
#include "shared/skinlayout.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kirimo::assets {

namespace {

// Layout shared by both skins (pixels of the background picture). The window
// is the picture plus a 2-pixel strip at the right and the bottom.
constexpr int kWidth = 460;
constexpr int kHeight = 330;

const QRect kTrack(10, 42, 440, 30); // panel button strip
// Tab i starts at x = 14 + 87 * i, which leaves 3 pixels between tabs. The fifth runs from 362 to
// 446, so the row keeps 4 pixels free at both ends of kTrack (10 to 450).
constexpr int kTabX = 14, kTabY = 45, kTabW = 84, kTabH = 24, kTabStep = 87;
const QRect kCard(10, 78, 440, 244); // content area of every panel
const QRect kMinimise(400, 8, 22, 22);
const QRect kClose(426, 8, 22, 22);
const QSize kNotice(300, 140);

// Left column: day list above the entry box (which holds two lines of 20
// characters); right column: clock, month display, memo.
const QRect kDayList(18, 86, 256, 176);
// Ends at y = 268 + 46 = 314, level with the memo and the full-height lists, 8 pixels above the
// card's bottom edge at 322. Keep these sums equal when moving a box.
const QRect kEntry(18, 268, 256, 46);
const QPoint kClockAt(290, 88);  // taima, 89 x 41
const QPoint kMonthAt(290, 136); // Labeltuki; year at +55
const QRect kMemo(284, 192, 158, 122);
const QRect kOpenToDo(18, 86, 208, 228);
// Starts 8 pixels after the open list ends (18 + 208 = 226) and ends at 442, 8 pixels inside the
// card.
const QRect kDoneToDo(234, 86, 208, 228);
const QRect kAlarms(18, 86, 256, 228);
const QPoint kSettingsAt(36, 98); // Labcon, combos, check box
const QPoint kAboutAt(148, 150);  // icon and About text

struct Tab {
    QString label;
    QString file;
};
// The order matters: drawSkin passes the index to panelButtonElement, so moving an entry gives its
// label and picture to another button. The count of 5 is repeated in that loop.
const Tab kTabs[5] = {
    {QStringLiteral("スケジュール"), QStringLiteral("tab_schedule")},
    {QStringLiteral("ToDo"), QStringLiteral("tab_todo")},
    {QStringLiteral("アラーム"), QStringLiteral("tab_alarm")},
    {QStringLiteral("設定"), QStringLiteral("tab_settings")},
    {QStringLiteral("情報"), QStringLiteral("tab_about")},
};

QFont uiFont(int pixels, int weight = QFont::Normal)
{
    QFont f;
    f.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                   QStringLiteral("DejaVu Sans")});
    // A size in pixels, not points, keeps the text the same size whatever the screen resolution,
    // so it goes on fitting the fixed rectangles.
    f.setPixelSize(pixels);
    f.setWeight(QFont::Weight(weight));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The format has no alpha, so translucent colours are blended into the pixels as they are drawn. A
// new QImage holds undefined pixels, hence the fill.
QImage canvas(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// Stacks three translucent rounded boxes, the largest and faintest first, so the shadow darkens
// towards the shape. Box i is grown by i - 1 pixels and moved 1 down; the alpha is divided by 4.8,
// 3.2 and 1.6. The painter is left with no pen and a shadow brush, so callers must set their own
// afterwards.
void softShadow(QPainter &p, const QRectF &r, qreal radius, const QColor &shadow)
{
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        QColor c = shadow;
        c.setAlphaF(shadow.alphaF() / (i * 1.6));
        p.setBrush(c);
        p.drawRoundedRect(r.adjusted(-i + 1, -i + 2, i - 1, i), radius + i, radius + i);
    }
}

QImage background(const Theme &t)
{
    QImage img = canvas({kWidth, kHeight});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient outer(0, 0, 0, kHeight);
    outer.setColorAt(0, t.outerTop);
    outer.setColorAt(1, t.outerBottom);
    p.fillRect(img.rect(), outer);
    p.setPen(QPen(t.outerEdge, 1));
    p.setBrush(Qt::NoBrush);
    // A 1-pixel pen is centred on its path, so the half-pixel inset puts the line on whole pixels;
    // on whole coordinates antialiasing would smear it over two rows. The other outlines here use
    // the same inset.
    p.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));

    // title: the program's icon and name; the bar is the window's drag handle
    p.drawImage(QRect(13, 8, 22, 22),
                programIconImage(24).scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    p.setFont(uiFont(14, QFont::Bold));
    p.setPen(t.title);
    p.drawText(QRect(42, 6, 200, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kirimo"));

    p.setPen(Qt::NoPen);
    p.setBrush(t.track);
    p.drawRoundedRect(QRectF(kTrack), 9, 9);

    // The shadow has to come before the card, which then covers all but its rim.
    softShadow(p, QRectF(kCard), 10, t.shadow);
    p.setBrush(t.card);
    p.setPen(QPen(t.cardEdge, 1));
    p.drawRoundedRect(QRectF(kCard).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    return img;
}

// QImage::copy makes a separate image, so painting on the piece leaves the background unchanged
// for the next cut.
QImage cut(const QImage &back, const QRect &r) { return back.copy(r); }

// Draws one tab on its own piece of the background. An unselected tab gets just its label, so the
// strip shows through; a selected one gets a filled box beneath the label.
QImage tabPicture(const QImage &back, const Theme &t, int index, bool selected)
{
    const QRect r(kTabX + kTabStep * index, kTabY, kTabW, kTabH);
    QImage img = cut(back, r);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(0.5, 0.5, kTabW - 1, kTabH - 1);
    if (selected) {
        // A light theme gets a faint dark edge 1 pixel below the box. A dark theme skips it and
        // gets a gradient instead: lighter(112) brightens the top by 12 percent, while
        // lighter(100) changes nothing and leaves the light fill flat.
        if (!t.dark) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 28));
            p.drawRoundedRect(box.translated(0, 1), 7, 7);
        }
        QLinearGradient fill(0, 0, 0, kTabH);
        fill.setColorAt(0, t.tabOnFill.lighter(t.dark ? 112 : 100));
        fill.setColorAt(1, t.tabOnFill);
        p.setBrush(fill);
        p.setPen(QPen(t.tabOnEdge, 1));
        p.drawRoundedRect(box.adjusted(0, 0, 0, -0.5), 7, 7);
    }
    // Both states use the same bold font and rectangle, so the label does not jump when the tab is
    // selected.
    p.setFont(uiFont(12, QFont::Bold));
    p.setPen(selected ? t.tabOnText : t.tabText);
    p.drawText(QRect(0, 0, kTabW, kTabH - 1), Qt::AlignCenter, kTabs[index].label);
    return img;
}

QImage chromePicture(const QImage &back, const Theme &t, const QRect &r, bool close, bool pressed)
{
    QImage img = cut(back, r);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, r.width() - 1, r.height() - 1);
    // Minimise and close look alike until pressed; then close takes its own fill and glyph colour,
    // while minimise changes the fill alone.
    QColor fill = pressed ? (close ? t.closeDown : t.chromeDown) : t.chromeFill;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 6, 6);
    const QColor glyph = pressed && close ? t.closeDownGlyph : t.chromeGlyph;
    p.setPen(QPen(glyph, 1.8, Qt::SolidLine, Qt::RoundCap));
    // The glyphs are drawn around the centre, (11, 11) for a 22-pixel button: the cross spans 7 to
    // 15 both ways and the minimise bar lies at y = 14.
    const QPointF c(r.width() / 2.0, r.height() / 2.0);
    if (close) {
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    } else {
        p.drawLine(c + QPointF(-4.5, 3), c + QPointF(4.5, 3));
    }
    return img;
}

QImage noticePicture(const Theme &t)
{
    QImage img = canvas(kNotice);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kNotice.height());
    g.setColorAt(0, t.noticeTop);
    g.setColorAt(1, t.noticeBottom);
    p.fillRect(img.rect(), g);
    // accent band at the top, a faint bell in the corner; the message is
    // centred one third down, so the middle stays clear
    p.fillRect(QRect(0, 0, kNotice.width(), 5), t.accent);
    // Drawn after the accent band, so the frame also runs along the band's outer edge.
    p.setPen(QPen(t.outerEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kNotice.width() - 1, kNotice.height() - 1));
    // Opacity applies to everything painted from here on, so the faint icon must stay last.
    p.setOpacity(0.16);
    // Starts at (248, 90) and ends at (292, 134), 8 pixels from the right edge and 6 from the
    // bottom.
    p.drawImage(QRect(kNotice.width() - 52, kNotice.height() - 50, 44, 44),
                programIconImage(48).scaled(44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return img;
}

} // namespace

// Sets every colour of the theme; one left out would stay an invalid QColor. dark keeps its
// default of false, which selects the light look in tabPicture.
Theme standardTheme()
{
    Theme t;
    t.name = QStringLiteral("Standard");
    t.author = QStringLiteral("Kirimo Project");
    t.outerTop = QColor(0xf2, 0xf5, 0xf9);
    t.outerBottom = QColor(0xe6, 0xeb, 0xf1);
    t.outerEdge = QColor(0xb8, 0xc2, 0xcf);
    t.title = QColor(0x33, 0x41, 0x55);
    t.track = QColor(0xdc, 0xe3, 0xec);
    t.tabText = QColor(0x47, 0x55, 0x69);
    t.tabOnFill = QColor(0xff, 0xff, 0xff);
    t.tabOnText = QColor(0x25, 0x63, 0xeb);
    t.tabOnEdge = QColor(0xc7, 0xd2, 0xe0);
    t.card = QColor(0xff, 0xff, 0xff);
    t.cardEdge = QColor(0xd3, 0xdb, 0xe5);
    t.shadow = QColor(20, 40, 80, 40);
    t.chromeFill = QColor(0xe2, 0xe8, 0xf0);
    t.chromeGlyph = QColor(0x47, 0x55, 0x69);
    t.chromeDown = QColor(0xbf, 0xcb, 0xda);
    t.closeDown = QColor(0xe5, 0x48, 0x4d);
    t.closeDownGlyph = QColor(0xff, 0xff, 0xff);
    t.accent = QColor(0x3b, 0x82, 0xf6);
    t.text = QColor(0x1e, 0x29, 0x3b);
    t.dialog = QColor(0xf1, 0xf5, 0xf9);
    t.noticeTop = QColor(0xff, 0xff, 0xff);
    t.noticeBottom = QColor(0xee, 0xf3, 0xfa);
    return t;
}

Theme nightTheme()
{
    Theme t;
    t.name = QStringLiteral("Night");
    t.author = QStringLiteral("Kirimo Project");
    // Affects tabPicture alone; the rest of the dark look comes from the colours below.
    t.dark = true;
    t.outerTop = QColor(0x1d, 0x21, 0x2a);
    t.outerBottom = QColor(0x16, 0x19, 0x20);
    t.outerEdge = QColor(0x3a, 0x41, 0x50);
    t.title = QColor(0xe2, 0xe8, 0xf0);
    t.track = QColor(0x26, 0x2c, 0x38);
    t.tabText = QColor(0x9a, 0xa7, 0xba);
    t.tabOnFill = QColor(0x5b, 0x7c, 0xf0);
    t.tabOnText = QColor(0xff, 0xff, 0xff);
    t.tabOnEdge = QColor(0x4a, 0x68, 0xd8);
    t.card = QColor(0x23, 0x28, 0x33);
    t.cardEdge = QColor(0x34, 0x3b, 0x4a);
    // The alpha is the full strength that softShadow divides up, here 90 against 40 in the
    // standard theme.
    t.shadow = QColor(0, 0, 0, 90);
    t.chromeFill = QColor(0x2a, 0x30, 0x3d);
    t.chromeGlyph = QColor(0xcb, 0xd5, 0xe1);
    t.chromeDown = QColor(0x3b, 0x44, 0x56);
    t.closeDown = QColor(0xe5, 0x48, 0x4d);
    t.closeDownGlyph = QColor(0xff, 0xff, 0xff);
    t.accent = QColor(0x7c, 0x9c, 0xff);
    t.text = QColor(0xe5, 0xe9, 0xf0);
    t.dialog = QColor(0x2a, 0x30, 0x3c);
    t.noticeTop = QColor(0x2a, 0x30, 0x3d);
    t.noticeBottom = QColor(0x1e, 0x23, 0x2d);
    return t;
}

SkinPackage drawSkin(const Theme &t)
{
    SkinPackage pkg;
    // A reference, so what is set through m ends up in the returned package.
    SkinModel &m = pkg.model;
    const QImage back = background(t);
    m.backPicture = QStringLiteral("back.bmp");
    pkg.pictures.append({m.backPicture, back});

    // Places of the controls; the shared layout adds Kirimo's offsets.
    using E = SkinElement;
    const struct {
        E element;
        QRect rect;
    } sized[] = {
        {E::DayList, kDayList},   {E::EntryBox, kEntry},    {E::MemoBox, kMemo},
        {E::OpenToDo, kOpenToDo}, {E::DoneToDo, kDoneToDo}, {E::AlarmList, kAlarms},
    };
    // These boxes need a size as well as a place; the elements after the loop are given a position
    // alone.
    for (const auto &c : sized) {
        setSkinPosition(m, c.element, c.rect.topLeft());
        setSkinSize(m, c.element, c.rect.size());
    }
    setSkinPosition(m, E::MonthNumber, kMonthAt);
    setSkinPosition(m, E::Clock, kClockAt);
    setSkinPosition(m, E::SettingsCaption, kSettingsAt);
    setSkinPosition(m, E::AboutIcon, kAboutAt);
    setSkinPosition(m, E::Minimise, kMinimise.topLeft());
    setSkinPosition(m, E::Close, kClose.topLeft());

    for (int i = 0; i < 5; ++i) {
        for (int selected = 0; selected < 2; ++selected) {
            // the selected picture lies exactly over the normal one
            const E button = panelButtonElement(i, selected);
            // Must be the same corner that tabPicture cuts from, or the button's edges would no
            // longer match the window around it.
            setSkinPosition(m, button, QPoint(kTabX + kTabStep * i, kTabY));
            const QString file = kTabs[i].file + (selected ? QStringLiteral("_on.bmp") : QStringLiteral(".bmp"));
            // The slot and the picture list share one string, so the model cannot name a file
            // other than the one listed for saving.
            m.skinS[skinPlace(button).picture] = file;
            pkg.pictures.append({file, tabPicture(back, t, i, selected)});
        }
    }

    const struct {
        int slot;
        QString file;
        QRect rect;
        bool close, pressed;
    } chrome[] = {
        {MinimisePicture, QStringLiteral("min.bmp"), kMinimise, false, false},
        {MinimisePressedPicture, QStringLiteral("min_down.bmp"), kMinimise, false, true},
        {ClosePicture, QStringLiteral("close.bmp"), kClose, true, false},
        {ClosePressedPicture, QStringLiteral("close_down.bmp"), kClose, true, true},
    };
    // Normal and pressed pictures are cut from the same rectangle, so the single position set
    // above for each button fits both.
    for (const auto &c : chrome) {
        m.skinS[c.slot] = c.file;
        pkg.pictures.append({c.file, chromePicture(back, t, c.rect, c.close, c.pressed)});
    }

    m.skinS[NoticePicture] = QStringLiteral("notice.bmp");
    pkg.pictures.append({m.skinS[NoticePicture], noticePicture(t)});

    pkg.trayName = QStringLiteral("tray.bmp");
    // The tray picture has a slot like the others but stays out of pkg.pictures, because it is
    // saved by a different writer that keeps its alpha.
    m.skinS[TrayIconPicture] = pkg.trayName;
    pkg.tray = programIconImage(32);

    // Slots hold text, so the colours are stored as decimal numbers.
    m.skinS[TextColour] = QString::number(colourNumber(t.text));
    m.skinS[BackgroundColour] = QString::number(colourNumber(t.dialog));
    m.skinS[Author] = t.author;
    return pkg;
}

} // namespace kirimo::assets
