#include "skin-editor/formmein.h"

#include "shared/appicon.h"
#include "shared/clock.h"
#include "shared/help/helplauncher.h"
#include "shared/ui/notify.h"
#include "shared/ui/windowplace.h"
#include "skin-editor/choosers.h"
#include "skin-editor/formdir.h"
#include "skin-editor/numberfield.h"
#include "skin-editor/package/skinarchive.h"
#include "skin-editor/packagemenu.h"
#include "skin-editor/pictureediting.h"
#include "skin-editor/preview.h"
#include "skin-editor/sidepanel.h"
#include "skin-editor/sidewidgets.h"
#include "skin-editor/tabbars.h"
#include "skin-editor/toolicons.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace kirimo {

namespace {

constexpr int kToolbarHeight = 21;
constexpr QSize kStartSize(1000, 700); // client size before it is maximised

const char16_t *const kPageCaptions[kEditorPages] = {
    u"スケジュール", u"ToDo", u"アラーム", u"環境設定", u"バージョン", u"その他",
};

// The clock of the replica shows the time the editor started.
QString clockCaption()
{
    return QStringLiteral("現在時刻\r")
           + QLocale::c().toString(currentDateTime(), QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

// Qt's own file dialog for a .zip file, opened without blocking.
QFileDialog *archiveDialog(QWidget *parent, const QString &title)
{
    auto *d = new QFileDialog(parent, title, QDir::homePath(), QStringLiteral("ZIP ファイル (*.zip)"));
    d->setObjectName(QStringLiteral("ArchiveDialog"));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

} // namespace

Formmein::Formmein(const QString &programFolder, const QString &skinRoot, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Formmein"));
    setWindowTitle(QStringLiteral("Kirimoスキン"));
    setWindowIcon(editorIcon());
    m_model.setProgramFolder(programFolder);
    if (!skinRoot.isEmpty())
        m_model.setSkinRoot(skinRoot);
    offerSkinFolderForPictures(m_model.skinRoot());
    // Picture1: Kirimo's own icon, which Kirimo shows where a skin names none.
    m_programPicture = QPixmap::fromImage(programIconImage(32));

    m_open = toolButton(this, QStringLiteral("ComOpen"), openSkinIcon(), QStringLiteral("スキンを開く"), 0);
    m_new = toolButton(this, QStringLiteral("ComNew"), newSkinIcon(), QStringLiteral("新しいスキン"), 24);
    m_help = toolButton(this, QStringLiteral("Comhatena"), helpIcon(), QStringLiteral("スキンヘルプ"), 48);
    connect(m_open, &QToolButton::clicked, this, &Formmein::showOpenDialog);
    connect(m_help, &QToolButton::clicked, this, &Formmein::openHelp);
    // Text, not an icon: what it does is not a picture anyone knows.
    m_try = new QToolButton(this);
    m_try->setObjectName(QStringLiteral("ComTry"));
    m_try->setText(QStringLiteral("Kirimoで試す"));
    m_try->setToolTip(QStringLiteral("Kirimo にこのスキンを表示させます（設定は変えません）（Ctrl+T）"));
    m_try->setFocusPolicy(Qt::NoFocus);
    m_try->setGeometry(168, 0, m_try->sizeHint().width(), 21);
    connect(m_try, &QToolButton::clicked, this, &Formmein::tryInKirimo);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this), &QShortcut::activated, m_try, &QToolButton::click);
    // Sharing a skin: one .zip file out, one in.
    m_export = new QToolButton(this);
    m_export->setObjectName(QStringLiteral("ComExport"));
    m_export->setText(QStringLiteral("ZIPに書き出す"));
    m_export->setFocusPolicy(Qt::NoFocus);
    m_export->setGeometry(m_try->geometry().right() + 4, 0, m_export->sizeHint().width(), 21);
    auto *import = new QToolButton(this);
    import->setObjectName(QStringLiteral("ComImport"));
    import->setText(QStringLiteral("ZIPから取り込む"));
    import->setFocusPolicy(Qt::NoFocus);
    import->setGeometry(m_export->geometry().right() + 4, 0, import->sizeHint().width(), 21);
    connect(m_export, &QToolButton::clicked, this, [this] {
        QFileDialog *d = archiveDialog(this, QStringLiteral("ZIPに書き出す"));
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setDefaultSuffix(QStringLiteral("zip"));
        d->selectFile(skinFolderName(m_model.skinName()) + QStringLiteral(".zip"));
        connect(d, &QFileDialog::fileSelected, this, &Formmein::exportArchive);
        d->open();
    });
    connect(import, &QToolButton::clicked, this, [this] {
        QFileDialog *d = archiveDialog(this, QStringLiteral("ZIPから取り込む"));
        d->setFileMode(QFileDialog::ExistingFile);
        connect(d, &QFileDialog::fileSelected, this, &Formmein::importArchive);
        d->open();
    });
    // Copy, rename, and the pictures nothing names.
    auto *packageMenu = new PackageMenu(this, import->geometry().right() + 4);
    m_sample = new QToolButton(this);
    m_sample->setObjectName(QStringLiteral("ComSample"));
    m_sample->setText(QStringLiteral("見本"));
    m_sample->setToolTip(QStringLiteral("予定、ToDo、アラーム、動く時計、ベルとお知らせの窓を見本の内容で表示します"));
    m_sample->setCheckable(true);
    m_sample->setFocusPolicy(Qt::NoFocus);
    m_sample->setGeometry(packageMenu->button()->geometry().right() + 4, 0, m_sample->sizeHint().width(), 21);
    connect(m_sample, &QToolButton::toggled, this, &Formmein::setSampleContent);
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, [this] { m_preview->setClockText(clockCaption()); });
    // A colour or the notice picture may change with any edit.
    connect(this, &Formmein::skinSaved, this, [this] {
        if (m_preview->sampleContent())
            showMessageLook();
    });

    m_launchKirimo = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };

    // The toolbar from the keyboard.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this), &QShortcut::activated, m_open,
            &QToolButton::click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this), &QShortcut::activated, m_new, &QToolButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, m_help, &QToolButton::click);

    m_preview = new Preview(this);
    m_preview->move(0, kToolbarHeight);

    m_pages = new VerticalTabBar(this);
    m_pages->setObjectName(QStringLiteral("TabStrip"));
    for (const char16_t *c : kPageCaptions)
        m_pages->addTab(QString::fromUtf16(c));
    m_elements = new SmallTabBar(this);
    m_elements->setObjectName(QStringLiteral("TabB"));
    m_elements->addTab(QStringLiteral("ボタン"));
    m_elements->addTab(QStringLiteral("内容"));
    m_elements->resize(83, 17);
    connect(m_pages, &QTabBar::currentChanged, this, &Formmein::tabStripClick);
    connect(m_elements, &QTabBar::currentChanged, this, &Formmein::tabBClick);

    m_side = new SidePanel(this);
    connect(m_side, &SidePanel::fieldEdited, this, &Formmein::fieldEdited);
    // The tab bar lies over the panel's top edge.
    m_elements->raise();

    // Load, in the design's order: the colour boxes give the start colours
    // (the model holds them already); the skin root; the program's icon in
    // Imageico and Picabo; the clock, set once; the About text.
    showColours();
    m_side->trayIcon()->setPicture(m_programPicture);
    m_preview->setAboutIcon(m_programPicture);
    m_startClock = clockCaption();
    m_preview->setClockText(m_startClock);
    showAuthor();

    // No page is laid out before a skin is opened or created; the side panel
    // shows the first arrangement, filled from the start values. That waits
    // for the event loop, so that the window is up before any text is
    // measured; it still comes before the first paint.
    setTabsEnabled(false);
    QMetaObject::invokeMethod(this, &Formmein::tabBClick, Qt::QueuedConnection);
    // The "参照" buttons, colour boxes, author, tray icon and new-skin dialog.
    new PictureEditing(this);

    resize(kStartSize);
}

Formmein::~Formmein() = default;

void Formmein::showAtStart()
{
    centreOnScreen(this);
    showMaximized();
}

QTabBar *Formmein::pageTabs() const { return m_pages; }
QTabBar *Formmein::elementTabs() const { return m_elements; }

int Formmein::page() const { return m_pages->currentIndex() + 1; }
int Formmein::elementTab() const { return m_elements->currentIndex() + 1; }

WriteResult Formmein::saveSkin()
{
    const WriteResult r = m_model.saveSkin();
    if (!r)
        notifyUser(
            QStringLiteral(
                "スキンを保存できませんでした。編集した内容は残っていて、次の変更のときにもう一度保存します。\n%1")
                .arg(r.error));
    emit skinSaved();
    return r;
}

void Formmein::setTabsEnabled(bool on)
{
    m_pages->setEnabled(on);
    m_elements->setEnabled(on);
    // Without a skin nothing a field takes is written: they are not live.
    for (int i = 0; i < kNumberFields; ++i)
        m_side->field(i)->setEnabled(on);
    m_try->setEnabled(on);
    m_export->setEnabled(on);
}

bool Formmein::exportArchive(const QString &zipPath)
{
    if (!m_model.hasSkin())
        return false;
    const WriteResult r = exportSkinArchive(m_model.skinRoot(), skinFolderName(m_model.skinName()), zipPath);
    if (!r)
        notifyUser(r.error);
    return r.ok;
}

bool Formmein::importArchive(const QString &zipPath)
{
    // The package takes the file's name, and never replaces one.
    const QString name = QFileInfo(zipPath).completeBaseName();
    const WriteResult r = importSkinArchive(zipPath, m_model.skinRoot(), name);
    if (!r) {
        notifyUser(r.error);
        return false;
    }
    return openSkin(name);
}

bool Formmein::tryInKirimo()
{
    if (!m_model.hasSkin())
        return false;
    const QString kirimo = QDir(m_model.programFolder()).filePath(QStringLiteral("Kirimo"));
    // A Kirimo that runs already gets the request from this one and shows
    // the skin; otherwise this one starts with it.
    if (m_launchKirimo(kirimo, {QStringLiteral("--try-skin"), skinFolderName(m_model.skinName())}))
        return true;
    notifyUser(QStringLiteral("Kirimo を起動できませんでした（%1）。").arg(QDir::toNativeSeparators(kirimo)));
    return false;
}

void Formmein::tabStripClick()
{
    m_preview->layoutPage(page(), m_model.skin());
    tabBClick();
}

void Formmein::tabBClick()
{
    m_side->arrange(page(), elementTab());
    fillSidePanel();
}

void Formmein::fillSidePanel()
{
    const SkinModel &s = m_model.skin();
    const int p = page();
    switch (arrangement(p, elementTab())) {
    case Arrangement::Skin:
        if (m_model.hasSkin())
            m_side->fileLabel(0)->setText(skinFolderName(m_model.skinName()));
        m_side->fileLabel(1)->setText(s.backPicture);
        m_side->fileLabel(2)->setText(s.skinS[NoticePicture]);
        showPackagePicture(TrayIconPicture);
        // An edit like typing: the author's handler follows the text.
        m_side->author()->setText(s.skinS[Author]);
        m_side->author()->setCursorPosition(0);
        showColours();
        return;
    case Arrangement::WindowButton:
        m_side->fileLabel(0)->setText(s.skinS[MinimisePicture]);
        m_side->fileLabel(1)->setText(s.skinS[ClosePicture]);
        m_side->pressedLabel(0)->setText(s.skinS[MinimisePressedPicture]);
        m_side->pressedLabel(1)->setText(s.skinS[ClosePressedPicture]);
        break;
    case Arrangement::Button:
        m_side->fileLabel(0)->setText(s.skinS[2 * p + 2]);
        m_side->fileLabel(1)->setText(s.skinS[2 * p + 3]);
        break;
    case Arrangement::Contents:
        break;
    }
    // Filling a field is an edit: the slot, the replica and set.ini follow.
    // The file is written once for all the fields, with the same bytes as
    // after each of them.
    bool filled = false;
    m_filling = true;
    for (int i = 0; i < kNumberFields; ++i) {
        const int slot = fieldSlot(p, elementTab(), i);
        if (slot >= 0) {
            m_side->field(i)->fill(m_model.skin().skinXY[slot]);
            filled = true;
        }
    }
    m_filling = false;
    if (filled)
        saveSkin();
}

void Formmein::fieldEdited(int field, qint16 value)
{
    const int slot = fieldSlot(page(), elementTab(), field);
    if (slot >= 0) {
        m_model.skin().skinXY[slot] = value;
        m_preview->placeSlot(slot, m_model.skin());
    }
    if (!m_filling)
        saveSkin();
}

bool Formmein::showSlotPicture(int slot, const QString &path)
{
    if (slot == TrayIconPicture) {
        const QPixmap pm = path.isEmpty() ? m_programPicture : QPixmap::fromImage(readPicture(path));
        m_side->trayIcon()->setPicture(pm);
        // The About replica shows the tray icon; Kirimo's own icon where it
        // cannot be loaded.
        m_preview->setAboutIcon(pm.isNull() ? m_programPicture : pm);
        return !path.isEmpty() && !pm.isNull();
    }
    const int index = pictureIndex(slot);
    return index >= 0 && m_preview->showPicture(index, path, m_model.skin());
}

int Formmein::pictureIndex(int slot)
{
    for (int i = 0; i < Preview::kPictures; ++i) {
        if (Preview::pictureSlot(i) == slot)
            return i;
    }
    return -1;
}

void Formmein::showPackagePicture(int slot)
{
    const QString name = m_model.skin().skinS[slot];
    const QString path = m_model.picturePath(name);
    if (name.isEmpty() || !path.isEmpty()) {
        showSlotPicture(slot, path);
        return;
    }
    // A name that may not be looked up (a folder part, "..") is a picture
    // that cannot be loaded, not an empty slot.
    if (slot == TrayIconPicture) {
        m_side->trayIcon()->setPicture(QPixmap());
        m_preview->setAboutIcon(m_programPicture);
    } else if (const int index = pictureIndex(slot); index >= 0) {
        m_preview->showMissingPicture(index, m_model.skin());
    }
}

bool Formmein::showBackground(const QString &path) { return m_preview->setBackground(path); }

void Formmein::setTextColour(const QColor &colour) { m_preview->setTextColour(colour); }

void Formmein::showAuthor() { m_preview->setAboutText(m_model.skin().skinS[Author]); }

void Formmein::showColours()
{
    for (int i = 0; i < 2; ++i) {
        const auto c = skinColour(m_model.skin().skinS[TextColour + i]);
        m_side->colourBox(i)->setColour(c ? *c : QColor());
    }
    m_preview->setWindowColour(skinColour(m_model.skin().skinS[BackgroundColour]).value_or(QColor()));
}

bool Formmein::openSkin(const QString &folderName)
{
    const WriteResult r = m_model.openSkin(folderName);
    if (!r) {
        notifyUser(r.error);
        return false;
    }
    showPackage();
    return true;
}

void Formmein::setSampleContent(bool on)
{
    if (m_sample->isChecked() != on)
        m_sample->setChecked(on); // comes back here through toggled
    if (m_preview->sampleContent() == on)
        return;
    if (on)
        showMessageLook();
    m_preview->setSampleContent(on);
    if (on) {
        m_preview->setClockText(clockCaption());
        m_clockTimer->start();
    } else {
        m_clockTimer->stop();
        m_preview->setClockText(m_startClock);
    }
}

bool Formmein::sampleContent() const { return m_preview->sampleContent(); }

void Formmein::showMessageLook()
{
    const SkinModel &s = m_model.skin();
    const QString path = m_model.picturePath(s.skinS[NoticePicture]);
    const QDateTime written = path.isEmpty() ? QDateTime() : QFileInfo(path).lastModified();
    // Decoded again only when another file, or the file changed.
    if (path != m_noticeLoaded || written != m_noticeTime) {
        m_notice = path.isEmpty() ? QPixmap() : QPixmap::fromImage(readPicture(path));
        m_noticeLoaded = path;
        m_noticeTime = written;
    }
    m_preview->setMessageLook(m_notice, skinColour(s.skinS[TextColour]).value_or(QColor()),
                              skinColour(s.skinS[BackgroundColour]).value_or(QColor()));
}

void Formmein::showPackage()
{
    emit packageShowing();
    const SkinModel &s = m_model.skin();
    // Every box of the replica mirrors the package just read: a slot that is
    // empty hides its box, so nothing of an earlier skin stays in view.
    for (int i = 0; i < Preview::kPictures; ++i)
        showPackagePicture(Preview::pictureSlot(i));
    showPackagePicture(TrayIconPicture);
    showAuthor();
    showColours();
    const auto text = skinColour(s.skinS[TextColour]);
    setTextColour(text ? *text : palette().color(QPalette::WindowText));
    showBackground(m_model.picturePath(s.backPicture));
    tabStripClick();
    setTabsEnabled(true);
    setWindowTitle(QStringLiteral("Kirimoスキン - ") + skinFolderName(m_model.skinName()));
    if (m_preview->sampleContent())
        showMessageLook();
}

Formdir *Formmein::showOpenDialog()
{
    if (!m_formdir)
        m_formdir = new Formdir(this);
    m_formdir->showCentred();
    return m_formdir;
}

Formdir *Formmein::openDialog() const { return m_formdir; }

void Formmein::openHelp() { openHelpFile(QDir(m_model.programFolder()).filePath(QStringLiteral("スキンヘルプ.txt"))); }

void Formmein::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    const int outerHeight = height() + kFrameHeight;
    if (outerHeight <= kMinimumHeight) {
        // Snapped back to the smallest height; the layout stays as it was.
        resize(width(), kMinimumHeight - kFrameHeight);
        return;
    }
    layoutForSize(width(), outerHeight);
}

void Formmein::layoutForSize(int w, int h)
{
    const int tabsLeft = w - 116;
    m_pages->setGeometry(tabsLeft, 24, 21, h - 43);
    m_preview->resize(tabsLeft, h - 48);
    m_elements->move(w - 95, 0);
    m_side->setGeometry(tabsLeft + SidePanel::kLeftOfTabs, 0, SidePanel::kWidth, h - kFrameHeight);
}

void Formmein::closeEvent(QCloseEvent *event)
{
    // The dialogs close with the window; every edit was saved when made.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            w->close();
    }
    event->accept();
}

} // namespace kirimo
