#include "scheduler/todo/todopanel.h"

#include "scheduler/common/appcontext.h"
#include "scheduler/common/hintlist.h"
#include "scheduler/common/rowsmodel.h"
#include "scheduler/todo/formtext.h"
#include "shared/skinlayout.h"
#include "shared/ui/notify.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kirimo {

namespace {

// Tells each failed write of a change; the lists keep the change and write it
// again at the next one.
void tell(const ChangeResult &change)
{
    for (const WriteResult &r : change.failed)
        notifyUser(r.sentence() + QStringLiteral("ToDoメモの内容は残っています。次の変更のときにもう一度保存します。\n")
                   + r.reason);
}

int selectedRow(const QAbstractItemView *list)
{
    if (!list)
        return -1;
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

HintList *makeList(const QString &name, const QString &hint, RowsModel *rows, QWidget *parent)
{
    auto *list = new HintList(hint, parent);
    list->setObjectName(name);
    list->setModel(rows);
    // The panel runs the drag itself (startDrag, doneListDrag).
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->hide();
    return list;
}

} // namespace

TodoPanel::TodoPanel(QWidget *mainWindow, AppContext &ctx, QObject *parent, ListViews views)
    : QObject(parent)
    , m_mainWindow(mainWindow)
    , m_ctx(ctx)
{
    m_openRows = new RowsModel([this]() -> const QStringList & { return m_lists.openItems(); }, this);
    m_doneRows = new RowsModel([this]() -> const QStringList & { return m_lists.doneItems(); }, this);
    m_lists.watch(m_openRows, m_doneRows);
    if (views == ListViews::WithPanel)
        buildLists();

    m_menu = new QMenu(mainWindow);
    m_menu->setObjectName(QStringLiteral("PM"));
    m_add = m_menu->addAction(QStringLiteral("追加"));
    m_add->setObjectName(QStringLiteral("tuika"));
    m_separator = m_menu->addSeparator();
    m_separator->setObjectName(QStringLiteral("sen"));
    m_delete = m_menu->addAction(QStringLiteral("削除"));
    m_delete->setObjectName(QStringLiteral("del"));
    connect(m_add, &QAction::triggered, this, &TodoPanel::showForm);
    connect(m_delete, &QAction::triggered, this, &TodoPanel::deleteSelected);
}

void TodoPanel::buildLists()
{
    if (m_open)
        return;
    m_open = makeList(QLatin1String(kListToDomi), QStringLiteral("右クリックで追加"), m_openRows, m_mainWindow);
    m_done = makeList(QLatin1String(kListToDosumi), QStringLiteral("ここへドラッグで完了"), m_doneRows, m_mainWindow);
    // Drops may arrive at the list's viewport or, over its scroll bars, at
    // the list itself; both count as the done list.
    m_done->setAcceptDrops(true);
    m_done->viewport()->setAcceptDrops(true);
    // At most one list has a picked row, however it was picked (the mouse or
    // the keys): "削除" deletes that one, never a row left picked in the other.
    for (const auto &pair : {std::pair{m_open, m_done}, std::pair{m_done, m_open}}) {
        HintList *list = pair.first;
        HintList *other = pair.second;
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [list, other] {
            if (list->selectionModel()->hasSelection())
                other->clearSelection();
        });
    }

    m_open->installEventFilter(this);
    m_open->viewport()->installEventFilter(this);
    m_done->viewport()->installEventFilter(this);
    m_done->installEventFilter(this);
}

TodoPanel::~TodoPanel() = default;

FormText *TodoPanel::form() const { return m_form; }
QListView *TodoPanel::openList() const { return m_open; }
QListView *TodoPanel::doneList() const { return m_done; }

QString TodoPanel::dragMimeType() { return QStringLiteral("application/x-kirimo-todo-item"); }

void TodoPanel::load()
{
    // The data folder is known only once start-up has found the program
    // folder, after this panel was made: take the paths now. The lists have
    // no rows until they first show.
    m_rowsShown = false;
    watchedReset(m_openRows, [&] {
        watchedReset(m_doneRows, [&] {
            m_lists = TodoLists(m_ctx.dataFile(kTodoOpenFileName), m_ctx.dataFile(kTodoDoneFileName));
        });
    });
    if (m_open && (m_open->isVisible() || m_done->isVisible()))
        showRows();
}

void TodoPanel::showRows()
{
    if (m_rowsShown)
        return;
    m_rowsShown = true;
    // Read only now: decoding 100,000 rows is most of what they cost.
    m_lists.load();
    for (const QString &refused : m_lists.refusals())
        notifyUser(refused);
}

void TodoPanel::closeDialog()
{
    if (m_form)
        m_form->close();
}

void TodoPanel::showForm()
{
    if (!m_form) {
        m_form = new FormText(m_ctx, m_mainWindow);
        connect(m_form, &FormText::itemEntered, this, &TodoPanel::addItem);
    }
    m_form->showCentred();
}

void TodoPanel::addItem(const QString &text)
{
    showRows();
    tell(m_lists.add(text));
}

void TodoPanel::completeSelected()
{
    showRows();
    tell(m_lists.complete(selectedRow(m_open)));
}

void TodoPanel::deleteSelected()
{
    // A left press on one list clears the other's selection, so this is the
    // row picked last with the left button.
    showRows();
    const int openRow = selectedRow(m_open);
    const int doneRow = selectedRow(m_done);
    if (openRow >= 0)
        tell(m_lists.removeOpen(openRow));
    else if (doneRow >= 0)
        tell(m_lists.removeDone(doneRow));
}

bool TodoPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The menu key (or Shift+F10) on a list opens its menu at the current row.
    if ((watched == m_open || watched == m_done) && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        auto *list = static_cast<HintList *>(watched);
        popUpMenu(list == m_open, list->menuPosition());
        return true;
    }
    if ((watched == m_open || watched == m_done) && event->type() == QEvent::Show)
        showRows();
    if (watched == m_open)
        return false;
    if (watched == m_open->viewport())
        return listMouse(event, true);
    if (watched == m_done->viewport())
        return doneListDrag(event) || listMouse(event, false);
    if (watched == m_done)
        return doneListDrag(event);
    return false;
}

// Returns true for events the list must not see: a right button must leave
// the selection alone, and a left-button move must not turn into
// drag-selecting. On the open list that move may start a drag instead.
bool TodoPanel::listMouse(QEvent *event, bool openList)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            (openList ? m_done : m_open)->clearSelection();
            if (openList) {
                m_dragArmed = true;
                m_pressPos = e->position().toPoint();
            }
            return false; // the list selects the row under the pointer
        }
        return e->button() == Qt::RightButton;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!(e->buttons() & Qt::LeftButton))
            return false;
        if (!openList)
            return true; // the done list starts no drag
        if (!m_dragArmed)
            return false;
        if ((e->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragArmed = false;
            startDrag();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (openList && e->button() == Qt::LeftButton)
            m_dragArmed = false;
        if (e->button() == Qt::RightButton) {
            popUpMenu(openList, e->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool TodoPanel::doneListDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDropEvent *>(event);
        if (e->mimeData() && e->mimeData()->hasFormat(dragMimeType()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (!e->mimeData() || !e->mimeData()->hasFormat(dragMimeType())) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        // What was dragged does not matter: the selected open item is completed.
        completeSelected();
        return true;
    }
    default:
        return false;
    }
}

void TodoPanel::popUpMenu(bool withAdd, const QPoint &globalPos)
{
    m_add->setVisible(withAdd);
    m_separator->setVisible(withAdd);
    m_menu->popup(globalPos);
}

void TodoPanel::startDrag()
{
    const int row = selectedRow(m_open);
    if (row < 0)
        return;
    const QString text = m_lists.openItems().at(row);
    auto *mime = new QMimeData;
    mime->setData(dragMimeType(), text.toUtf8());
    auto *drag = new QDrag(m_open);
    drag->setMimeData(mime);
    const QPixmap pixmap = dragPixmap(text);
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(8, pixmap.height() / (2 * pixmap.devicePixelRatio())));
    drag->exec(Qt::MoveAction);
}

// A small memo sheet with a folded corner, then the item's text.
QPixmap TodoPanel::dragPixmap(const QString &text) const
{
    const QFontMetrics fm(m_open->font());
    const QString shown = fm.elidedText(text.isEmpty() ? QStringLiteral(" ") : text, Qt::ElideRight, 200);
    const int sheet = 24;
    const int width = sheet + 6 + fm.horizontalAdvance(shown) + 6;
    const int height = qMax(sheet + 4, fm.height() + 6);
    const qreal dpr = m_open->devicePixelRatioF();
    QPixmap pixmap(QSize(width, height) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(1.5, 2.5, sheet - 5, sheet - 1);
    const qreal fold = 6;
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(QColor(120, 100, 40), 1));
    p.setBrush(QColor(255, 240, 150));
    p.drawPath(outline);
    p.drawLine(QPointF(page.right() - fold, page.top()), QPointF(page.right() - fold, page.top() + fold));
    p.drawLine(QPointF(page.right() - fold, page.top() + fold), QPointF(page.right(), page.top() + fold));
    p.setPen(QPen(QColor(160, 140, 80), 1));
    for (qreal y = page.top() + 9; y < page.bottom() - 2; y += 4)
        p.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));

    const QRect label(sheet + 2, (height - fm.height() - 4) / 2, width - sheet - 2, fm.height() + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(label, 3, 3);
    p.setPen(m_open->palette().color(QPalette::Text));
    p.setFont(m_open->font());
    p.drawText(label.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
    return pixmap;
}

} // namespace kirimo
