/*
 * Adds editing on the replica to the skin editor's window: selecting, dragging and nudging
 * elements, zoom, undo and redo, and the list of problems. Field edits, drops and arrow keys meet
 * in one place: the editor saves, its signal comes back here, and the change is recorded as a
 * history step and checked. Undo and redo run the other way, from the history to the model and
 * then through the editor's display, with a flag that keeps the signals this causes from being
 * recorded again. A drag changes the model while it runs but is saved on release, so whatever
 * interrupts it must first put the old values back.
 */
#include "skin-editor/authoring/ui/authoring.h"

#include "skin-editor/authoring/ui/checkpane.h"
#include "skin-editor/authoring/ui/replicaoverlay.h"
#include "skin-editor/authoring/ui/replicazoom.h"
#include "skin-editor/bindings.h"
#include "skin-editor/formmein.h"
#include "skin-editor/numberfield.h"
#include "skin-editor/preview.h"
#include "skin-editor/sidepanel.h"
#include "skin-editor/sidewidgets.h"
#include "skin-editor/toolicons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace kirimo::tailora {

namespace {

// Limits for the height of the check pane in placePanes(). A replica area lower than the minimum
// still gets a pane no higher than itself.
constexpr int kPaneHeight = 150;
constexpr int kPaneMinHeight = 64;
// A press that moves less than this is a click that selects. Smaller than
// the desktop's drag distance: placing by a few pixels is the point here.
constexpr int kClickSlack = 3;

// True for the block of number lines in set.ini. The end is exclusive: the line after the last
// slot no longer counts.
bool isNumberLine(int line) { return line >= skinXYLine(0) && line < skinXYLine(kSkinXYSlots); }

} // namespace

// The order matters. The undo, redo and check buttons must exist before the zoom buttons are lined
// up behind them, and the overlay, zoom view and pane before startHistory() at the end, which uses
// them.
Authoring::Authoring(Formmein *editor)
    : QObject(editor)
    , m_editor(editor)
    , m_history(editor->model().skin())
{
    setObjectName(QStringLiteral("Authoring"));
    m_undoButton = toolButton(editor, QStringLiteral("ComUndo"), undoIcon(), QStringLiteral("元に戻す（Ctrl+Z）"), 80);
    m_redoButton = toolButton(editor, QStringLiteral("ComRedo"), redoIcon(), QStringLiteral("やり直す（Ctrl+Y）"), 104);
    m_checkButton =
        toolButton(editor, QStringLiteral("ComCheck"), checkIcon(), QStringLiteral("スキンの点検を表示する"), 136);
    for (QToolButton *b : {m_undoButton.data(), m_redoButton.data(), m_checkButton.data()})
        b->show();
    m_checkButton->setCheckable(true);
    m_checkButton->setChecked(true);
    connect(m_undoButton, &QToolButton::clicked, this, &Authoring::undo);
    connect(m_redoButton, &QToolButton::clicked, this, &Authoring::redo);

    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), editor), &QShortcut::activated, this, &Authoring::undo);
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        connect(new QShortcut(keys, editor), &QShortcut::activated, this, &Authoring::redo);

    m_overlay = new ReplicaOverlay(this, editor->preview());
    m_zoomView = new ReplicaZoom(this, editor->preview());
    connect(editor->preview(), &Preview::contentChanged, m_zoomView, qOverload<>(&QWidget::update));
    m_pane = new CheckPane(editor);
    // Zoom, on the toolbar after the buttons already there.
    int x = 0;
    // Finds the first free pixel to the right of the window's tool buttons; right() is x + width -
    // 1, hence the + 1. If the last button stands at 136 and is 24 wide, x becomes 160 and the
    // first zoom button goes to 168.
    for (QToolButton *b : editor->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        x = std::max(x, b->geometry().right() + 1);
    auto *zoomGroup = new QButtonGroup(this);
    // The factor serves three times: as the digit of the shortcut, as the id in the button group
    // and, times 100, in the object name by which setZoom() finds the button to check.
    for (int zoom : {1, 2, 4}) {
        auto *b = new QToolButton(editor);
        b->setObjectName(QStringLiteral("ComZoom%1").arg(100 * zoom));
        b->setText(QStringLiteral("%1%").arg(100 * zoom));
        b->setToolTip(QStringLiteral("%1 % で表示（Ctrl+%2）").arg(100 * zoom).arg(zoom));
        b->setCheckable(true);
        b->setChecked(zoom == 1);
        // A click does not move the keyboard focus to the button; setZoom() decides where it goes.
        b->setFocusPolicy(Qt::NoFocus);
        x += zoom == 1 ? 8 : 0;
        b->setGeometry(x, 0, b->sizeHint().width(), 21);
        x += b->width();
        b->show();
        zoomGroup->addButton(b, zoom);
        m_zoomButtons.append(b);
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + zoom)), editor), &QShortcut::activated, this,
                [this, zoom] { setZoom(zoom); });
    }
    connect(zoomGroup, &QButtonGroup::idClicked, this, &Authoring::setZoom);
    connect(m_pane, &CheckPane::problemChosen, this, &Authoring::showProblem);
    connect(m_checkButton, &QToolButton::toggled, m_pane, &QWidget::setVisible);
    editor->preview()->installEventFilter(this);
    // The replica restacks its pictures on every page; the pane stays on top.
    for (QWidget *w : editor->preview()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The overlay is left out because eventFilter() answers a restacking by raising the
        // overlay, which restacks the overlay itself.
        if (w != m_overlay)
            w->installEventFilter(this);
    }

    // The side panel's text fields keep Ctrl+Z for the whole skin, not for
    // their own text.
    SidePanel *side = editor->sidePanel();
    for (int i = 0; i < kNumberFields; ++i)
        m_editFields.append(side->field(i));
    m_editFields.append(side->author());
    for (QWidget *w : std::as_const(m_editFields))
        w->installEventFilter(this);
    // Leaving a field ends its step, so numbers typed after coming back to it are undone
    // separately from the earlier ones.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
        if (isEditField(old))
            m_history.closeStep();
    });

    connect(editor, &Formmein::skinSaved, this, &Authoring::skinSaved);
    connect(editor, &Formmein::packageShowing, this, &Authoring::packageShowing);
    connect(&m_history, &EditHistory::applied, this, &Authoring::restored);
    connect(&m_history, &EditHistory::stateChanged, this, &Authoring::updateButtons);
    // Runs when the page or the element tab changes. The typing step must end here because the
    // same number field now stands for another slot, and a selected element that does not belong
    // to the new page and tab is let go.
    auto arrangementChanged = [this] {
        cancelDrag();
        m_history.closeStep();
        if (m_selected && !movable(*m_selected))
            select(std::nullopt);
        m_overlay->raise();
        replicaChanged();
    };
    connect(editor->pageTabs(), &QTabBar::currentChanged, this, arrangementChanged);
    connect(editor->elementTabs(), &QTabBar::currentChanged, this, arrangementChanged);

    startHistory();
}

Authoring::~Authoring() = default;

void Authoring::updateButtons()
{
    if (m_undoButton)
        m_undoButton->setEnabled(m_history.canUndo());
    if (m_redoButton)
        m_redoButton->setEnabled(m_history.canRedo());
}

// Begins afresh with the skin now in the model: the history is emptied, and a copy of the model is
// kept so that the check can tell which unread slots have been changed since.
void Authoring::startHistory()
{
    const EditorModel &model = m_editor->model();
    // A drag of the skin before is dropped, not put back into this one.
    m_drag = ReplicaDrag();
    m_history.reset();
    m_skinName = model.skinName();
    m_opened = model.skin();
    m_read = {};
    if (model.hasSkin()) {
        // What opening found, read again from the file just opened (or just
        // written for a new skin).
        SkinModel scratch = model.skin();
        // The scratch copy takes the values, so the editor's model is left alone; the report is
        // what is wanted.
        loadSkin(model.setIniPath(), scratch, &m_read);
    }
    select(std::nullopt);
    m_overlay->raise();
    // After showPackage() has shown the new background.
    QTimer::singleShot(0, this, &Authoring::placePanes);
    recheck();
}

// Undo and redo also show the package again through restored(). Without this test they would throw
// away the very history they are stepping through.
void Authoring::packageShowing()
{
    if (!m_restoring)
        startHistory();
}

// Sorts out what a save means: a write by restored() is ignored, a new skin name starts the
// history over, a missing skin empties it, and the rest is recorded as an edit.
void Authoring::skinSaved()
{
    // A field may have moved or sized the selected element: its outline follows.
    replicaChanged();
    if (m_restoring)
        return;
    if (m_editor->model().skinName() != m_skinName) {
        // A skin was created without being shown through showPackage().
        startHistory();
        return;
    }
    if (!m_editor->model().hasSkin()) {
        // Nothing is written before a skin is open, so nothing to take back.
        m_history.reset();
        return;
    }
    // Typing in a field is keyed by its line in set.ini, so successive changes of one field can
    // join into one step. An edit on the replica gets -1, whatever field has the focus.
    const int key = m_ownEdit ? -1 : focusedMergeKey();
    // A step without a key is closed at once, so the next edit cannot join it: two drops in a row
    // take two undos.
    if (m_history.record(key)) {
        if (key < 0)
            m_history.closeStep();
        recheck();
    } else {
        // The same values again (a field filled on a tab change), or a
        // picture file replaced under its name: check once things settle.
        if (!m_recheckQueued) {
            // However many such saves come in one go, one check is queued; recheck() clears the
            // flag.
            m_recheckQueued = true;
            QTimer::singleShot(0, this, &Authoring::recheck);
        }
    }
}

// The key is the line in set.ini that the focused field writes, so it differs between the author
// and the number slots. It is -1 for other widgets, and for a number field with no slot on this
// page and tab.
int Authoring::focusedMergeKey() const
{
    // The window's own focus, active or not.
    const QWidget *f = m_editor->focusWidget();
    if (!f)
        return -1;
    SidePanel *side = m_editor->sidePanel();
    if (f == side->author())
        return skinSLine(Author);
    for (int i = 0; i < kNumberFields; ++i) {
        if (f == side->field(i)) {
            const int slot = fieldSlot(m_editor->page(), m_editor->elementTab(), i);
            return slot >= 0 ? skinXYLine(slot) : -1;
        }
    }
    return -1;
}

// Null gives false; focusChanged passes null when no widget had the focus before.
bool Authoring::isEditField(const QObject *o) const
{
    // By pointer only: the fields may be going away with the window.
    return o && std::any_of(m_editFields.cbegin(), m_editFields.cend(), [o](const QPointer<QWidget> &w) {
               return w == o;
           });
}

// A running drag has already changed the model without a history step, so it is put back before
// the history moves.
bool Authoring::undo()
{
    cancelDrag();
    return m_history.undo();
}

bool Authoring::redo()
{
    cancelDrag();
    return m_history.redo();
}

void Authoring::restored()
{
    // The whole model is shown again (pictures, colours, author, the page and
    // the side panel), then written once more in case nothing on the shown
    // page wrote it.
    m_restoring = true;
    m_editor->showPackage();
    m_editor->saveSkin();
    m_restoring = false;
    m_overlay->raise();
    replicaChanged();
    placePanes();
    recheck();
}

// Measures the live widgets where it can, so the check judges sizes as they are on this screen,
// then hands the result to the pane. The opened copy, the picture cache and the opening report
// persist between calls.
void Authoring::recheck()
{
    m_recheckQueued = false;
    const EditorModel &model = m_editor->model();
    if (!model.hasSkin()) {
        m_problems.clear();
    } else {
        SkinCheckOptions options;
        options.opened = &m_opened;
        options.pictures = &m_pictures;
        Preview *preview = m_editor->preview();
        // Measured with a fixed "12" instead of the text on show, so the result does not depend on
        // the month displayed. If the control is not a label, the fixed table decides.
        if (auto *month = qobject_cast<QLabel *>(preview->control(SkinElement::MonthNumber)))
            options.measured[std::size_t(SkinElement::MonthNumber)] =
                month->fontMetrics().size(Qt::TextSingleLine, QStringLiteral("12"));
        options.measured[std::size_t(SkinElement::AboutText)] = preview->control(SkinElement::AboutText)->size();
        // The width is the same 97 as in the fixed table; the height follows the widget's own
        // hint.
        for (SkinElement e : {SkinElement::SoundCombo, SkinElement::SkinCombo})
            options.measured[std::size_t(e)] = QSize(97, preview->control(e)->sizeHint().height());
        preview->measureSettingsPage();
        options.measured[std::size_t(SkinElement::Check0)] = preview->control(SkinElement::Check0)->size();
        m_problems = checkSkin(model.skin(), model.packageFolder(), m_read, options);
    }
    // Also done with no skin open, so that the pane drops the problems of the skin before.
    m_pane->setProblems(m_problems, model.hasSkin());
    emit problemsChanged();
}

// An element can be worked on when a skin is open and its page and tab are the ones showing.
// Clicks, arrow keys and the selection all depend on this test.
bool Authoring::movable(ReplicaItem item) const
{
    const ReplicaItemInfo &info = replicaItem(item);
    return m_editor->model().hasSkin() && info.page == m_editor->page() && info.tab == m_editor->elementTab();
}

// An item may be made of several widgets. Visibility is asked relative to the preview, so it holds
// even while the window itself is not shown.
QList<QWidget *> Authoring::shownControls(ReplicaItem item) const
{
    QList<QWidget *> controls;
    for (const char *name : replicaItem(item).replicaNames) {
        QWidget *w = m_editor->preview()->findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (w && w->isVisibleTo(m_editor->preview()))
            controls.append(w);
    }
    return controls;
}

// Starts from a null rectangle, which united() passes over, so a single control gives exactly its
// own geometry. With no control shown the result stays null.
QRect Authoring::itemRect(ReplicaItem item) const
{
    QRect r;
    for (QWidget *w : shownControls(item))
        r = r.united(w->geometry());
    return r;
}

// Children are kept in stacking order with the topmost last, so the walk goes backwards to meet
// the upper control first. The overlay is skipped because it covers the replica.
std::optional<ReplicaItem> Authoring::itemAt(QPoint at) const
{
    const QObjectList &children = m_editor->preview()->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *w = qobject_cast<QWidget *>(*it);
        if (!w || w == m_overlay || !w->isVisibleTo(m_editor->preview()) || !w->geometry().contains(at))
            continue;
        // A control of another element lying above is looked through.
        if (const auto item = replicaItemNamed(w->objectName()); item && movable(*item))
            return item;
    }
    return std::nullopt;
}

// Choosing the same item again does nothing, so listeners hear of real changes alone.
void Authoring::select(std::optional<ReplicaItem> item)
{
    if (item == m_selected)
        return;
    m_selected = item;
    replicaChanged();
    emit selectionChanged();
}

// Brings the replica and the side panel in line with the model without saving. With moveOnly the
// size is left out, as a move does not touch it.
void Authoring::showItem(ReplicaItem item, bool moveOnly)
{
    const SkinModel &m = m_editor->model().skin();
    const int pair = replicaItem(item).pair;
    const int sizePair = moveOnly ? -1 : itemSizePair(item);
    Preview *preview = m_editor->preview();
    preview->placeSlot(2 * pair, m);
    if (sizePair >= 0)
        preview->placeSlot(2 * sizePair, m);
    // The bound fields show the numbers; this is not an edit of theirs.
    SidePanel *side = m_editor->sidePanel();
    for (int i = 0; i < kNumberFields; ++i) {
        // Pair n owns slots 2n and 2n + 1, so slot / 2 leads back to it: 14 and 15 both give 7.
        // The test for slot >= 0 is needed because -1 / 2 is 0 and would match pair 0.
        const int slot = fieldSlot(m_editor->page(), m_editor->elementTab(), i);
        if (slot >= 0 && (slot / 2 == pair || slot / 2 == sizePair))
            side->field(i)->showValue(m.skinXY[slot]);
    }
    replicaChanged();
}

// skinSaved() reads the flag while saveSkin() is still running, so this depends on the signal
// arriving before that call returns.
void Authoring::saveOwnEdit()
{
    m_ownEdit = true;
    m_editor->saveSkin();
    m_ownEdit = false;
}

// Selects what lies under the pointer and prepares a drag of it. A press on an empty spot clears
// the selection and starts nothing.
void Authoring::press(QPoint at)
{
    cancelDrag();
    const auto item = itemAt(at);
    select(item);
    if (!item)
        return;
    const QRect rect = itemRect(*item);
    const DragMode mode = dragModeAt(*item, rect, at);
    m_drag.begin(m_editor->model().skin(), *item, mode, at, kClickSlack);
    // Edges to snap to: the background's, and those of every other item in view.
    QList<QRect> others;
    // The pressed item is left out, or it would snap to its own edges.
    for (const ReplicaItemInfo &info : replicaItems()) {
        if (info.item != *item)
            others.append(itemRect(info.item));
    }
    m_drag.setSnap(rect, snapLines(m_editor->preview()->background().size(), others), snapTolerance(zoom()));
}

// Changes the model and the replica as the pointer moves but saves nothing; release() does that
// once.
void Authoring::moveTo(QPoint at, bool snap)
{
    if (!m_drag.active())
        return;
    // A move that changes no value can still make a guide line appear or vanish, and that alone
    // needs a repaint.
    const bool hadGuide = m_drag.guideX() || m_drag.guideY();
    if (m_drag.moveTo(m_editor->model().skin(), at, snap))
        showItem(m_drag.item(), m_drag.mode() == DragMode::Move);
    else if (hadGuide != (m_drag.guideX() || m_drag.guideY()))
        replicaChanged(); // the guide comes or goes
}

void Authoring::release(QPoint at, bool snap)
{
    if (!m_drag.active())
        return;
    // Item and mode are taken before finish() ends the drag, since both are needed afterwards.
    const ReplicaItem item = m_drag.item();
    const bool moveOnly = m_drag.mode() == DragMode::Move;
    if (m_drag.finish(m_editor->model().skin(), at, snap)) {
        showItem(item, moveOnly);
        // The drop is the one write of the whole drag.
        saveOwnEdit();
    }
    // Done even when nothing moved, so that guide lines of the ended drag are painted away.
    replicaChanged();
}

void Authoring::replicaChanged()
{
    m_overlay->update();
    m_zoomView->update();
}

int Authoring::zoom() const { return m_zoomView->zoom(); }

void Authoring::setZoom(int zoom)
{
    cancelDrag();
    // The selected element stays in view, else the window's top-left corner.
    m_zoomView->setZoom(zoom, m_selected ? itemRect(*m_selected).center() : QPoint());
    // The checked button follows the zoom the view really has, so it is also right when the change
    // came from a shortcut.
    for (QToolButton *b : std::as_const(m_zoomButtons)) {
        if (b)
            b->setChecked(b->objectName() == QStringLiteral("ComZoom%1").arg(100 * m_zoomView->zoom()));
    }
    m_pane->raise();
    if (m_zoomView->isVisible())
        m_zoomView->setFocus(Qt::OtherFocusReason);
}

// Does nothing without a running drag, so callers need not ask first. The size is shown again as
// well as the position, because the drag may have been a resize.
void Authoring::cancelDrag()
{
    if (!m_drag.active())
        return;
    const ReplicaItem item = m_drag.item();
    m_drag.cancel(m_editor->model().skin());
    showItem(item, false);
}

// Returns true when the key was used, even if the element did not move, and false when it is no
// arrow step, nothing movable is selected or a drag is running.
bool Authoring::nudge(int key, bool shift)
{
    const QPoint step = arrowStep(key, shift);
    if (step.isNull() || !m_selected || !movable(*m_selected) || m_drag.active())
        return false;
    SkinModel &m = m_editor->model().skin();
    const SkinModel before = m;
    applyDrag(m, before, *m_selected, DragMode::Move, step);
    // A step that leaves the values as they were is not saved, so it adds nothing to undo.
    if (!(m == before)) {
        showItem(*m_selected, true);
        saveOwnEdit();
    }
    return true;
}

void Authoring::showProblem(const SkinProblem &problem)
{
    // Pages and tabs count from 1 in a problem and from 0 in the tab bars. Both are switched
    // before select(), since a tab change drops a selection that does not belong there.
    m_editor->pageTabs()->setCurrentIndex(problem.page - 1);
    m_editor->elementTabs()->setCurrentIndex(problem.tab - 1);
    select(problem.item);
    SidePanel *side = m_editor->sidePanel();
    QWidget *mend = nullptr;
    if (isNumberLine(problem.line)) {
        // Looks for the field that stands for this slot on the problem's own page and tab. If
        // there is none, the focus goes to the overlay, provided the problem names an item.
        const int slot = problem.line - skinXYLine(0);
        for (int i = 0; i < kNumberFields && !mend; ++i) {
            if (fieldSlot(problem.page, problem.tab, i) == slot)
                mend = side->field(i);
        }
    } else if (problem.line > 0) {
        // From here the line is an index into the text slots. The panel pictures take ten slots,
        // normal and selected in turn: an offset of 6 gives button 0 and an offset of 7 gives
        // button 1.
        const int s = problem.line - skinSLine(0);
        if (problem.line == kBackPictureLine)
            mend = side->chooseButton(1);
        else if (s == NoticePicture)
            mend = side->chooseButton(2);
        else if (s == TrayIconPicture)
            mend = side->chooseButton(3);
        else if (s == TextColour || s == BackgroundColour)
            mend = side->colourBox(s - TextColour);
        else if (s == Author)
            mend = side->author();
        else if (s == MinimisePressedPicture || s == ClosePressedPicture)
            mend = side->pressedButton(s == ClosePressedPicture ? 1 : 0);
        else if (s == MinimisePicture || s == ClosePicture)
            mend = side->chooseButton(s == ClosePicture ? 1 : 0);
        else if (s >= PanelPictureFirst && s < PanelPictureFirst + 10)
            mend = side->chooseButton((s - PanelPictureFirst) % 2); // normal or selected
    }
    if (mend) {
        mend->setFocus(Qt::OtherFocusReason);
        // The old value is selected, so typing replaces it straight away.
        if (auto *edit = qobject_cast<QLineEdit *>(mend))
            edit->selectAll();
    } else if (problem.item) {
        m_overlay->setFocus(Qt::OtherFocusReason); // the arrow keys move it
    }
}

// The overlay lies inside the preview, so its rectangle starts at 0,0; the pane and the zoom view
// use the preview's place in the window.
void Authoring::placePanes()
{
    const QRect r = m_editor->preview()->geometry();
    m_overlay->setGeometry(QRect(QPoint(), r.size()));
    // Along the bottom of the replica's area, giving up height (down to a
    // few rows) before it covers the skin's background.
    const int free = r.height() - m_editor->preview()->background().height() - 8;
    // In an area 500 high, a background of 400 leaves 92 and the pane takes that; a background of
    // 300 leaves 192, cut to 150; one of 480 leaves 12, raised to 64, so the pane then covers some
    // of it.
    const int h = std::min(r.height(), std::clamp(free, kPaneMinHeight, kPaneHeight));
    m_pane->setGeometry(r.x(), r.bottom() + 1 - h, r.width(), h);
    m_zoomView->setGeometry(r);
    // The zoom view fills the same area, so the pane has to be lifted above it.
    m_pane->raise();
}

// Watches the preview for resizing, its children for restacking and the text fields for undo keys.
// Just the undo and redo keys are swallowed; other events go on to their widget.
bool Authoring::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor->preview()) {
        if (event->type() == QEvent::Resize)
            placePanes();
        return false;
    }
    if (event->type() == QEvent::ZOrderChange && watched != m_overlay && watched->parent() == m_editor->preview()) {
        m_overlay->raise();
        return false;
    }
    // A focused line edit claims Ctrl+Z for itself before the window's shortcut can fire, so the
    // key press is caught here. The combination must match exactly, so further modifiers let it
    // through.
    if (event->type() == QEvent::KeyPress && isEditField(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeyCombination k = key->keyCombination();
        if (k == QKeyCombination(Qt::ControlModifier, Qt::Key_Z)) {
            undo();
            return true;
        }
        if (k == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
            || k == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
            redo();
            return true;
        }
    }
    return false;
}

} // namespace kirimo::tailora
