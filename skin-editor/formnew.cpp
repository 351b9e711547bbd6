/*
 * Builds a small fixed-size dialog and turns its two inputs, a skin name and a background picture,
 * into a new skin package. The browse button stores the full path and shows only the file name.
 * The OK button fills in a request that the host has started, has createSkinPackage write it, then
 * hands the result to the host and closes. Refusals go through one message box helper and leave
 * the dialog open.
 */
#include "skin-editor/formnew.h"

#include "shared/ui/windowplace.h"
#include "skin-editor/choosers.h"
#include "skin-editor/formmein.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace kirimo {

namespace {
// Hands the widget back with its own type, so creating, naming and placing it fit in one
// assignment.
template<typename W>
W *placed(W *w, const char *name, int x, int y, int width, int height)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(x, y, width, height);
    return w;
}
} // namespace

FormNew::FormNew(NewSkinHost *host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_host(host)
{
    setObjectName(QStringLiteral("FormNew"));
    setWindowTitle(QStringLiteral("新規スキン"));
    // Closing deletes the dialog, so it has to be created with new, and a plain pointer to it
    // dangles after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(264, 112);

    placed(new QLabel(QStringLiteral("スキン名"), this), "Label1", 12, 14, 56, 17);
    m_name = placed(new QLineEdit(this), "TexNane", 72, 12, 180, 20);
    placed(new QLabel(QStringLiteral("背景画象"), this), "Label2", 12, 44, 56, 17);
    m_picture = placed(new QLabel(this), "Label4", 72, 43, 132, 18);
    m_picture->setAutoFillBackground(true);
    QPalette white = m_picture->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_picture->setPalette(white);
    m_browse = placed(new QPushButton(QStringLiteral("参照"), this), "Command1", 208, 41, 44, 22);
    m_ok = placed(new QPushButton(QStringLiteral("ＯＫ"), this), "Command3", 72, 76, 84, 24);
    m_cancel = placed(new QPushButton(QStringLiteral("Cancel"), this), "Command2", 168, 76, 84, 24);
    m_ok->setDefault(true);

    connect(m_browse, &QPushButton::clicked, this, &FormNew::browse);
    connect(m_ok, &QPushButton::clicked, this, &FormNew::createSkin);
    connect(m_cancel, &QPushButton::clicked, this, &FormNew::close);
}

void FormNew::showCentred()
{
    centreOnScreen(this);
    show();
    raise();
    activateWindow();
}

void FormNew::browse()
{
    // The path and the label change together, and only once the picture has proved loadable. A
    // refused file leaves the earlier choice in place.
    choosePicture(this, [this](const QString &path) {
        if (!isLoadablePicture(path)) {
            tell(windowTitle(), QStringLiteral("「%1」はBMP、GIF、JPEGの画像として読み込めないため、使えません。")
                                    .arg(QFileInfo(path).fileName()));
            return;
        }
        m_picturePath = path;
        m_picture->setText(QFileInfo(path).fileName());
    });
}

void FormNew::createSkin()
{
    // The label's text doubles as the test for a chosen picture, since only browse() sets it. This
    // checks for emptiness alone: a name of blanks passes here.
    if (m_name->text().isEmpty() || m_picture->text().isEmpty()) {
        tell(QLatin1String(kMissingInputTitle), QString::fromUtf8(kMissingInputText));
        return;
    }
    // Asked for at the click, not when the dialog opens, because the dialog is not modal and the
    // model may have been edited meanwhile.
    NewSkinRequest request = m_host->newSkinBasis();
    request.name = m_name->text();
    request.backgroundSource = m_picturePath;
    const NewSkinResult created = createSkinPackage(request);
    if (!created.ok()) {
        tell(windowTitle(), created.message);
        return;
    }
    // The host is called before close(), which starts the deletion of this dialog and its members.
    m_host->openNewSkin(created, request.name, m_picturePath);
    close();
}

// Returns at once while the box is still showing, so callers must return themselves after
// reporting.
void FormNew::tell(const QString &title, const QString &text)
{
    // Window-modal and opened, not run: the editor's event loop goes on.
    auto *box = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("MsgBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace kirimo
