/*
 * Lists the problems of a skin and reports which one the user picks. setProblems() replaces the
 * kept problems and refills title and rows together, so a row's number is also its problem's
 * index. A click or activation looks the problem up by that number and emits problemChosen().
 */
#include "skin-editor/authoring/ui/checkpane.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace kirimo::tailora {

CheckPane::CheckPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PaneCheck"));
    setAutoFillBackground(true);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("LabCheck"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListCheck"));
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_title);
    layout->addWidget(m_list);
    // The bounds check keeps the placeholder row silent: it is row 0 while m_problems is empty, so
    // 0 < 0 fails and nothing is emitted.
    auto choose = [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_problems.size())
            emit problemChosen(m_problems[row]);
    };
    connect(m_list, &QListWidget::itemClicked, this, choose);
    // Activation lets the keyboard choose a row as well, for example with Enter.
    connect(m_list, &QListWidget::itemActivated, this, choose);
    setProblems({}, false);
}

void CheckPane::setProblems(const QList<SkinProblem> &problems, bool haveSkin)
{
    // Without a skin the given problems are dropped, so the title, the rows and the lookup by row
    // agree.
    m_problems = haveSkin ? problems : QList<SkinProblem>();
    m_list->clear();
    if (!haveSkin) {
        m_title->setText(QStringLiteral("スキンの点検"));
    } else if (m_problems.isEmpty()) {
        m_title->setText(QStringLiteral("スキンの点検：問題はありません"));
    } else {
        m_title->setText(
            QStringLiteral("スキンの点検：問題が %1 件あります（クリックでその場所へ）").arg(m_problems.size()));
    }
    for (const SkinProblem &p : m_problems)
        m_list->addItem(p.text);
    if (m_problems.isEmpty()) {
        // A row that says so, which cannot be chosen.
        auto *row = new QListWidgetItem(haveSkin ? QStringLiteral("このスキンに問題はありません。")
                                                 : QStringLiteral("スキンを開くと、ここに問題が出ます。"));
        row->setFlags(Qt::NoItemFlags);
        m_list->addItem(row);
    }
}

} // namespace kirimo::tailora
