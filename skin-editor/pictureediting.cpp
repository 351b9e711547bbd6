#include "skin-editor/pictureediting.h"

#include "shared/ui/notify.h"
#include "skin-editor/choosers.h"
#include "skin-editor/formmein.h"
#include "skin-editor/package/skinpackage.h"
#include "skin-editor/preview.h"
#include "skin-editor/sidepanel.h"
#include "skin-editor/sidewidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

namespace kirimo {

namespace {
const QString kAuthorRefusedHint = QStringLiteral("作者名に、スキンのファイル（set.ini）に書けない文字は使えません。");
} // namespace

PictureEditing::PictureEditing(Formmein *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("pictureEditing"));
    SidePanel *side = window->sidePanel();
    for (int i = 0; i < 4; ++i)
        connect(side->chooseButton(i), &QPushButton::clicked, this, [this, i] { browse(BrowseButton(ComS0 + i)); });
    for (int i = 0; i < 2; ++i) {
        connect(side->pressedButton(i), &QPushButton::clicked, this,
                [this, i] { browse(BrowseButton(Command1_0 + i)); });
        connect(side->colourBox(i), &ColourBox::clicked, this, [this, i] { chooseColourFor(i); });
    }
    connect(side->author(), &QLineEdit::textChanged, this, &PictureEditing::authorEdited);
    connect(side->trayIcon(), &IconBox::doubleClicked, this, &PictureEditing::resetTrayIcon);
    if (auto *comNew = window->findChild<QToolButton *>(QStringLiteral("ComNew")))
        connect(comNew, &QToolButton::clicked, this, &PictureEditing::showNewSkinDialog);
}

void PictureEditing::browse(BrowseButton button)
{
    if (!pictureBinding(m_window->page(), m_window->elementTab(), button))
        return;
    // The dialog is modal to the window, so page and tab stay as they are.
    choosePicture(m_window, [this, button](const QString &path) { takePicture(button, path); });
}

void PictureEditing::takePicture(BrowseButton button, const QString &path)
{
    const auto binding = pictureBinding(m_window->page(), m_window->elementTab(), button);
    if (!binding)
        return;
    const EditorModel &m = m_window->model();
    const PicturePlan plan = planPicture(path, m.skin(), binding->slot, m.skinRoot(), m.skinName());
    switch (plan.kind) {
    case PicturePlan::Refused:
        notifyUser(plan.message);
        return;
    case PicturePlan::Ready:
        store(*binding, plan);
        return;
    case PicturePlan::Ask:
        break;
    }
    auto *box = new QMessageBox(QMessageBox::Question, m_window->windowTitle(), plan.message,
                                QMessageBox::Yes | QMessageBox::No, m_window);
    box->setObjectName(QStringLiteral("MsgBox"));
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, binding = *binding, plan](int) {
        if (box->clickedButton() == box->button(QMessageBox::Yes))
            store(binding, plan);
    });
    box->open();
}

void PictureEditing::store(const PictureBinding &binding, const PicturePlan &plan)
{
    EditorModel &m = m_window->model();
    if (const WriteResult r = applyPicture(plan, m.skin(), binding.slot); !r) {
        // The slot keeps its old name: set.ini never names what is not there.
        notifyUser(QStringLiteral("画像を取り込めませんでした。スキンは元のままです。\n%1").arg(r.error));
        return;
    }
    if (!m.hasSkin())
        m_pending.insert(plan.name, plan.source);
    if (!binding.label.isEmpty()) {
        if (auto *label = m_window->sidePanel()->findChild<QLabel *>(binding.label))
            label->setText(plan.name);
    }
    if (binding.slot == kBackPictureSlot)
        m_window->showBackground(plan.source);
    else if (binding.slot != NoticePicture) // the notice window has no replica
        m_window->showSlotPicture(binding.slot, plan.source);
    m_window->saveSkin();
}

void PictureEditing::chooseColourFor(int box)
{
    const QColor initial = m_window->sidePanel()->colourBox(box)->colour();
    chooseColour(m_window, initial, [this, box](std::optional<QColor> chosen) { takeColour(box, chosen); });
}

void PictureEditing::takeColour(int box, std::optional<QColor> chosen)
{
    QString &slot = m_window->model().skin().skinS[TextColour + box];
    if (chosen) {
        const QColor plain(chosen->red(), chosen->green(), chosen->blue());
        slot = colourText(plain);
        m_window->sidePanel()->colourBox(box)->setColour(plain);
    }
    // Cancelled: the slot keeps its number, a system colour included, and is
    // written again all the same.
    if (box == 0) {
        if (const auto colour = skinColour(slot))
            m_window->setTextColour(*colour);
    } else {
        // Kirimo's window shows it in the strip around the background.
        m_window->preview()->setWindowColour(skinColour(slot).value_or(QColor()));
    }
    m_window->saveSkin();
}

void PictureEditing::authorEdited(const QString &text)
{
    QLineEdit *box = m_window->sidePanel()->author();
    const QString &previous = m_window->model().skin().skinS[Author];
    // set.ini holds code page 932 only: a character it cannot hold would be
    // written as "?". The box keeps the text it had and a hint says why.
    if (!isAllowedInCp932(text)) {
        const int caret = qMax(0, box->cursorPosition() - int(text.size() - previous.size()));
        {
            const QSignalBlocker quiet(box);
            box->setText(previous);
            box->setCursorPosition(qMin(caret, int(previous.size())));
        }
        box->setToolTip(kAuthorRefusedHint);
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), kAuthorRefusedHint, box);
        return;
    }
    box->setToolTip(QString());
    m_window->model().skin().skinS[Author] = text;
    m_window->showAuthor();
    m_window->saveSkin();
}

void PictureEditing::resetTrayIcon()
{
    // The copied icon file stays in the package.
    m_window->showSlotPicture(TrayIconPicture, QString());
    m_window->model().skin().skinS[TrayIconPicture].clear();
    m_window->saveSkin();
}

FormNew *PictureEditing::showNewSkinDialog()
{
    if (!m_formNew)
        m_formNew = new FormNew(this, m_window);
    m_formNew->showCentred();
    return m_formNew;
}

NewSkinRequest PictureEditing::newSkinBasis() const
{
    const EditorModel &m = m_window->model();
    NewSkinRequest request;
    request.skinRoot = m.skinRoot();
    request.model = m.skin();
    if (m.hasSkin())
        request.previousFolder = m.packageFolder();
    else
        request.pendingSources = m_pending;
    return request;
}

void PictureEditing::openNewSkin(const NewSkinResult &created, const QString &name, const QString &backgroundSource)
{
    EditorModel &m = m_window->model();
    m_window->showBackground(backgroundSource);
    m.setSkinName(skinNameWithSeparator(name));
    m.skin() = created.model;
    m_pending.clear();
    // The author becomes the skin's name. Setting the box is an edit like
    // typing, which writes set.ini again; a box that shows the name already
    // sends no change, so the model takes it here.
    m.skin().skinS[Author] = name;
    QLineEdit *author = m_window->sidePanel()->author();
    if (author->text() == name) {
        m_window->showAuthor();
        m_window->saveSkin();
    } else {
        author->setText(name);
    }
    // The replica mirrors the new package, then the page is laid out and the
    // tab strips are enabled.
    m_window->showPackage();
}

} // namespace kirimo
