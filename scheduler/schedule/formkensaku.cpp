/*
 * Runs a search on each change of the text box and lists the hits, the first one selected. The
 * caller fills the BookSearch behind search() before load(), which runs the text still in the box
 * against it. Rows of day hits carry their date, and choose() turns that date into dayChosen; the
 * window itself never touches the schedule book.
 */
#include "scheduler/schedule/formkensaku.h"

#include "shared/ui/fonts.h"
#include "shared/ui/skinneddialog.h"
#include "shared/ui/windowplace.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>

namespace kirimo {

namespace {

// Set on rows of day hits only; a row without it gives an invalid date, which choose() passes
// over.
constexpr int kDateRole = Qt::UserRole;

} // namespace

Formkensaku::Formkensaku(const SkinModel &skin, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_text(new QLineEdit(this))
    , m_results(new QListWidget(this))
    , m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("Formkensaku"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("検索"));
    resize(420, 360);

    m_text->setObjectName(QStringLiteral("Textkensaku"));
    m_text->setPlaceholderText(QStringLiteral("予定・メモ・ToDo を検索"));
    m_text->setClearButtonEnabled(true);
    m_results->setObjectName(QStringLiteral("Listkensaku"));
    m_results->setUniformItemSizes(true);
    m_count->setObjectName(QStringLiteral("Labelkensaku"));
    for (QWidget *w :
         {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_results), static_cast<QWidget *>(m_count)})
        w->setFont(pGothic(9));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_text);
    layout->addWidget(m_results, 1);
    layout->addWidget(m_count);

    colourSkinnedWindow(this, {}, {m_count}, skin);

    connect(m_text, &QLineEdit::textChanged, this, &Formkensaku::update);
    // Without a current row Enter takes the first one; on an empty list item(0) is null, which
    // choose() ignores.
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        QListWidgetItem *item = m_results->currentItem() ? m_results->currentItem() : m_results->item(0);
        choose(item);
    });
    connect(m_results, &QListWidget::itemDoubleClicked, this, &Formkensaku::choose);
    connect(m_results, &QListWidget::itemActivated, this, &Formkensaku::choose);
    m_text->installEventFilter(this);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
}

void Formkensaku::load()
{
    centreOnScreen(this);
    show();
    raise();
    activateWindow();
    m_text->setFocus();
    // The window may be open already with text in it while its data was read again, so the hits
    // are rebuilt even though the text did not change.
    update();
}

void Formkensaku::update()
{
    m_results->clear();
    const QString text = m_text->text();
    // Blank text leaves the list and the count empty. Trimming is for this test only: the search
    // gets the text with its spaces.
    if (text.trimmed().isEmpty()) {
        m_count->setText(QString());
        return;
    }
    const QList<SearchHit> hits = m_search.search(text);
    for (const SearchHit &hit : hits) {
        auto *item = new QListWidgetItem(hit.rowText(), m_results);
        item->setToolTip(hit.rowText());
        if (hit.kind == SearchHit::Kind::Day)
            item->setData(kDateRole, hit.date);
    }
    m_count->setText(hits.isEmpty() ? QStringLiteral("見つかりません") : QStringLiteral("%1件").arg(hits.size()));
    // Enter then opens the first hit at once, and Down goes on to the second.
    if (!hits.isEmpty())
        m_results->setCurrentRow(0);
}

void Formkensaku::choose(QListWidgetItem *item)
{
    if (!item)
        return;
    const QDate day = item->data(kDateRole).toDate();
    if (day.isValid())
        emit dayChosen(day);
}

// Up and Down in the text box walk the results, so the keyboard never has to
// leave the box.
bool Formkensaku::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
            // The list handles the key without having the focus; returning true keeps the text box
            // from acting on it too.
            QCoreApplication::sendEvent(m_results, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kirimo
