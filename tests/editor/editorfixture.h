#pragma once
// A program folder for the editor's tests: skin packages of the test's own
// (every layout value different, so a field bound to the wrong slot shows),
// the editor window started on it, and the messages it tells the user.

#include "shared/skin.h"
#include "shared/ui/notify.h"
#include "skin-editor/formmein.h"
#include "tests/support/fakeclock.h"
#include "tests/support/filebytes.h"
#include "tests/support/stagedfolder.h"

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace kirimo::test {

// The editor's tests run on this day and time (a FakeClock set to it).
inline QDateTime editorTestTime() { return QDateTime(QDate(2002, 2, 10), QTime(10, 15, 0)); }

inline void writePicture(const QString &path, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(path, "BMP"));
}

// Slot n holds 3 + 5n: small enough for every offset, and no two alike.
inline SkinModel distinctModel()
{
    SkinModel m;
    for (int slot = 0; slot < kSkinXYSlots; ++slot)
        m.skinXY[std::size_t(slot)] = qint16(3 + 5 * slot);
    m.skinS[TextColour] = QStringLiteral("255");
    m.skinS[BackgroundColour] = QStringLiteral("65280");
    m.skinS[Author] = QStringLiteral("作者");
    return m;
}

// Writes package `name`: set.ini from `m` and a picture for every picture
// name `m` holds (the pressed pictures as large as the buttons, as Kirimo
// keeps a button at its normal picture's size).
inline SkinModel writePackage(const StagedFolder &folder, const QString &name, SkinModel m,
                              QColor colour = Qt::darkCyan)
{
    const QString dir = folder.skinRoot() + name + QLatin1Char('/');
    QDir().mkpath(dir);
    if (m.backPicture.isEmpty())
        m.backPicture = QStringLiteral("back.bmp");
    writePicture(dir + m.backPicture, QSize(300, 200), colour);
    for (int slot = 0; slot <= TrayIconPicture; ++slot) {
        const QString &pic = m.skinS[std::size_t(slot)];
        if (!pic.isEmpty() && isBarePictureName(pic))
            writePicture(dir + pic, slot < 4 ? QSize(16, 14) : QSize(40 + slot, 18),
                         QColor::fromHsv(20 * slot, 200, 200));
    }
    saveSkin(dir + QStringLiteral("set.ini"), m);
    return m;
}

// Every button picture named, the tray icon left to the program's own.
inline SkinModel fullModel(const QString &prefix = QStringLiteral("a"))
{
    SkinModel m = distinctModel();
    for (int slot = 0; slot < NoticePicture; ++slot)
        m.skinS[std::size_t(slot)] = QStringLiteral("%1%2.bmp").arg(prefix).arg(slot);
    return m;
}

inline void clickTab(QTabBar *bar, int index)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Page (1-6) and element tab (1-2) chosen with the mouse.
inline void choose(Formmein &w, int page, int tab)
{
    clickTab(w.pageTabs(), page - 1);
    clickTab(w.elementTabs(), tab - 1);
}

struct EditorFixture {
    StagedFolder folder;
    std::unique_ptr<Formmein> window;
    QStringList told;

    EditorFixture()
    {
        setNotifySink([this](const QString &m) { told << m; });
    }
    ~EditorFixture() { setNotifySink(nullptr); }

    Formmein &start()
    {
        window = std::make_unique<Formmein>(folder.path());
        window->resize(1000, 700);
        return *window;
    }
    // Writes package `skin`, starts and shows the editor and opens the
    // package in it; false when it could not.
    bool startOn(const QString &skin, const SkinModel &m, QColor background = Qt::darkCyan)
    {
        writePackage(folder, skin, m, background);
        Formmein &w = start();
        w.show();
        return QTest::qWaitForWindowExposed(&w) && w.openSkin(skin);
    }
    QString setIni(const QString &skin) const { return folder.skinRoot() + skin + QStringLiteral("/set.ini"); }
    template<typename W = QWidget>
    W *find(const QString &name) const
    {
        return window->findChild<W *>(name);
    }
};

} // namespace kirimo::test
