#pragma once
// The skin check pane: one row per problem of the open package; a click on a
// row shows where to mend it. It can be shown and hidden.

#include "skin-editor/authoring/skincheck.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace kirimo::tailora {

class CheckPane : public QWidget
{
    Q_OBJECT
public:
    explicit CheckPane(QWidget *parent = nullptr);

    // `haveSkin` false: nothing is open to check.
    void setProblems(const QList<SkinProblem> &problems, bool haveSkin);
    QListWidget *list() const { return m_list; }

signals:
    void problemChosen(const kirimo::tailora::SkinProblem &problem);

private:
    QLabel *m_title;
    QListWidget *m_list;
    QList<SkinProblem> m_problems;
};

} // namespace kirimo::tailora
