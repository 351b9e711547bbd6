#pragma once
// The ToDo panel of the main window: the open list ListToDomi, the done list
// ListToDosumi and the pop-up menu PM. An open item is completed by dragging
// it onto the done list; new items come from FormText.

#include "scheduler/common/hintlist.h"
#include "scheduler/todo/todolists.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class QAction;
class QListView;
class QMenu;
class QMouseEvent;
class QPixmap;
class QWidget;

namespace kirimo {

struct AppContext;
class FormText;
class RowsModel;

class TodoPanel : public QObject
{
    Q_OBJECT
public:
    TodoPanel(QWidget *mainWindow, AppContext &ctx, QObject *parent = nullptr, ListViews views = ListViews::WithPanel);
    ~TodoPanel() override;

    // Makes both lists (hidden) if they are not there yet.
    void buildLists();

    // Start-up: takes the paths of ToDo.dat and ToDo2.dat. The files are
    // read, and the lists filled, when the lists are first shown (a hidden
    // panel of 100,000 rows costs the start-up nothing), and again after
    // each load.
    void load();
    // Shut-down: closes FormText if it is open.
    void closeDialog();

    // "追加": opens FormText, or raises the one that is open.
    void showForm();
    // Drop on the done list: completes the selected open item.
    void completeSelected();
    // "削除": deletes the selected item of whichever list has one.
    void deleteSelected();

    const TodoLists &lists() const { return m_lists; }
    // The views show the rows of lists() as they are (none before
    // buildLists()).
    QListView *openList() const;
    QListView *doneList() const;
    QMenu *menu() const { return m_menu; }
    FormText *form() const;

    // MIME type of the drag from the open list; the done list takes only it.
    static QString dragMimeType();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads the files into both lists, once after each load.
    void showRows();
    bool listMouse(QEvent *event, bool openList);
    bool doneListDrag(QEvent *event);
    void popUpMenu(bool withAdd, const QPoint &globalPos);
    void startDrag();
    void addItem(const QString &text);
    QPixmap dragPixmap(const QString &text) const;

    QWidget *m_mainWindow;
    AppContext &m_ctx;
    TodoLists m_lists;
    HintList *m_open = nullptr;
    HintList *m_done = nullptr;
    RowsModel *m_openRows = nullptr;
    RowsModel *m_doneRows = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_add = nullptr;
    QAction *m_separator = nullptr;
    QAction *m_delete = nullptr;
    QPointer<FormText> m_form;
    bool m_rowsShown = false;
    bool m_dragArmed = false;
    QPoint m_pressPos;
};

} // namespace kirimo
