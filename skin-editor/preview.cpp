#include "skin-editor/preview.h"

#include "shared/about.h"
#include "shared/ui/crlabel.h"
#include "shared/ui/fonts.h"
#include "shared/ui/notify.h"
#include "shared/ui/picturebutton.h"
#include "shared/ui/plainbuttons.h"
#include "shared/ui/settingslook.h"
#include "shared/ui/updowncontrol.h"
#include "skin-editor/sidewidgets.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace kirimo {

namespace {

using E = SkinElement;

const QString kTopmostCheck = QStringLiteral("常に手前に表示");

// The pictures whose absence Kirimo fills with a plain button, in the order
// of its strip: the five panel buttons, then minimise and close.
constexpr int kPlainButtonPictures[7] = {0, 2, 4, 6, 8, 10, 12};

// A picture box that shows where its picture would be when the file cannot
// be loaded, instead of vanishing.
class ReplicaPicture : public PictureBox
{
public:
    using PictureBox::PictureBox;
    static constexpr QSize kMissingSize{24, 24};

    // Shows the picture file, or the outline when it cannot be loaded
    // (`path` empty: it cannot be looked up at all).
    bool showFile(const QString &path)
    {
        m_missing = !loadPicture(path);
        if (m_missing)
            resize(kMissingSize);
        show();
        update();
        return !m_missing;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (m_missing)
            paintMissingPicture(this);
        else
            PictureBox::paintEvent(event);
    }

private:
    bool m_missing = false;
};

class ReplicaBox : public QAbstractScrollArea
{
public:
    explicit ReplicaBox(QWidget *parent)
        : QAbstractScrollArea(parent)
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Sample rows, one a line, in the box's own font and colours; none
    // leaves it empty as Kirimo's box with nothing in it.
    void setRows(const QStringList &rows)
    {
        m_rows = rows;
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_rows.isEmpty())
            return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::Text));
        const QFontMetrics fm(font());
        const int pitch = fm.height() + 1;
        for (int i = 0, y = 1; i < m_rows.size() && y < viewport()->height(); ++i, y += pitch)
            p.drawText(QRect(2, y, viewport()->width() - 4, pitch),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_rows.at(i));
    }

private:
    QStringList m_rows;
};

// What the sample content shows: February 2002, the month the replica's
// month and year labels name, on the 10th.
QStringList sampleDayRows()
{
    static const QMap<int, QString> entries{{3, QStringLiteral("節分")},
                                            {10, QStringLiteral("買い物")},
                                            {11, QStringLiteral("建国記念の日")},
                                            {14, QStringLiteral("バレンタイン")},
                                            {22, QStringLiteral("歯医者 15時")}};
    QStringList rows;
    for (int day = 1; day <= 28; ++day)
        rows.append(QStringLiteral("%1日 %2").arg(day).arg(entries.value(day)));
    return rows;
}
const QString kSampleEntry = QStringLiteral("買い物");
const QString kSampleAlarm = QStringLiteral("毎日　 7:00　起床");

// Kirimo's texts of its two message windows for those samples.
QString sampleNotice() { return QStringLiteral("★今日の予定★\r\r") + kSampleEntry; }
QString sampleBell()
{
    return QStringLiteral("★") + kSampleAlarm.left(9) + QStringLiteral("★\r\r") + kSampleAlarm.mid(9);
}

void makeTransparent(QLabel *label)
{
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace

int Preview::pictureSlot(int index) { return index < 10 ? PanelPictureFirst + index : index - 10; }

SkinElement Preview::pictureElement(int index)
{
    if (index < 10)
        return panelButtonElement(index / 2, index % 2);
    return index < 12 ? E::Minimise : E::Close;
}

Preview::Preview(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picmein"));
    // The replica is looked at, not used: its controls take no focus.
    auto add = [this](E e, QWidget *w, const QString &name) {
        w->setObjectName(name);
        w->setFocusPolicy(Qt::NoFocus);
        w->hide();
        m_controls[std::size_t(e)] = w;
        return w;
    };

    // The lists and text boxes of the replica are empty boxes: the frame,
    // the white inside and, for the memo, its scroll bar, as Kirimo's look
    // with nothing in them.
    auto *days = new ReplicaBox(this);
    QPalette white = days->palette();
    white.setColor(QPalette::Base, Qt::white);
    days->setPalette(white);
    add(E::DayList, days, QLatin1String(kListhiniti));
    add(E::EntryBox, new ReplicaBox(this), QLatin1String(kTextsukejyuru));
    auto *memo = new ReplicaBox(this);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    add(E::MemoBox, memo, QLatin1String(kTextmemo));

    // Labels sized to their text are measured when their page is first laid
    // out: the window shows sooner, and hidden text costs nothing.
    auto *month = new QLabel(QStringLiteral("2"), this);
    month->setAlignment(Qt::AlignRight | Qt::AlignTop);
    makeTransparent(month);
    add(E::MonthNumber, month, QLatin1String(kLabeltuki));

    auto *year = new QLabel(QStringLiteral("2002年"), this);
    year->setFont(pGothic(9));
    year->setFixedSize(57, 17);
    makeTransparent(year);
    add(E::Year, year, QLatin1String(kLabelnen));

    auto *upDown = new UpDownControl(Qt::Horizontal, this);
    upDown->setFixedSize(41, 20);
    upDown->setToolTip(QStringLiteral("月の切り替えをします"));
    add(E::MonthUpDown, upDown, QLatin1String(kUpDowntuki));

    add(E::OpenToDo, new ReplicaBox(this), QLatin1String(kListToDomi));
    add(E::DoneToDo, new ReplicaBox(this), QLatin1String(kListToDosumi));
    add(E::AlarmList, new ReplicaBox(this), QLatin1String(kListAla));
    // Kirimo's clock belongs to the alarm panel and lies above its list.
    auto *clock = new CrLabel(this);
    clock->setFixedSize(89, 41);
    clock->setFont(pGothic(9.75));
    clock->setWordWrap(true);
    makeTransparent(clock);
    add(E::Clock, clock, QStringLiteral("Labtokei"));

    // Kirimo's layout of the captions beside the lists, below them as in
    // Kirimo; the editor's own texts, as it has always named them.
    auto *caption = new CrLabel(this);
    caption->setCrText(settingsCaptionText(QStringLiteral("アラーム音"), QStringLiteral("スキン"), QString()));
    makeTransparent(caption);
    add(E::SettingsCaption, caption, QLatin1String(kLabcon));

    for (auto [e, name] : {std::pair{E::SoundCombo, kComoto}, std::pair{E::SkinCombo, kComskin}}) {
        auto *combo = new QComboBox(this);
        combo->setFont(pGothic(9));
        combo->setFixedWidth(kSettingsListWidth);
        add(e, combo, QLatin1String(name));
    }
    qobject_cast<QComboBox *>(control(E::SoundCombo))->addItems(soundEntryNames());

    // Sized with the captions when first needed (measureSettingsPage).
    auto *check = new QCheckBox(kTopmostCheck, this);
    add(E::Check0, check, QStringLiteral("Checktemae"));

    auto *about = new CrLabel(this);
    about->setFont(pGothic(9));
    about->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    makeTransparent(about);
    add(E::AboutText, about, QLatin1String(kLabAbo));
    setAboutText(QString());

    auto *icon = new QLabel(this);
    add(E::AboutIcon, icon, QLatin1String(kPicabo));
    // The icon shares the text's corner and lies above it, as in Kirimo.
    icon->raise();

    // The pictures lie above every page control, stacked as Kirimo stacks
    // its own: the window buttons, then the panel buttons' normal pictures,
    // then their selected ones.
    for (int i = 0; i < kPictures; ++i) {
        auto *pic = new ReplicaPicture(this);
        pic->setObjectName(QStringLiteral("Pic(%1)").arg(i));
        pic->hide();
        m_pictures[std::size_t(i)] = pic;
    }
    for (int i : {10, 11, 12, 13, 0, 2, 4, 6, 8, 1, 3, 5, 7, 9})
        m_pictures[std::size_t(i)]->raise();
    // Kirimo's plain buttons in place of missing pictures come last.
    for (std::size_t i = 0; i < m_plainButtons.size(); ++i) {
        const int index = kPlainButtonPictures[i];
        auto *b = new QPushButton(index < 10    ? plainPanelCaption(index / 2)
                                  : index == 10 ? plainMinimiseCaption()
                                                : plainCloseCaption(),
                                  this);
        b->setObjectName(QStringLiteral("PlainButton(%1)").arg(index));
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(true);
        b->hide();
        m_plainButtons[i] = b;
    }
    for (int p = 0; p < 5; ++p)
        m_controls[std::size_t(panelButtonElement(p, 0))] = m_pictures[std::size_t(2 * p)];
    for (int p = 0; p < 5; ++p)
        m_controls[std::size_t(panelButtonElement(p, 1))] = m_pictures[std::size_t(2 * p + 1)];
    m_controls[std::size_t(E::Minimise)] = m_pictures[10];
    m_controls[std::size_t(E::Close)] = m_pictures[12];

    // Beside the window, with the sample content only.
    m_noticeCaption = new QLabel(QStringLiteral("今日の予定のお知らせ"), this);
    m_noticeCaption->setObjectName(QStringLiteral("SampleNoticeCaption"));
    m_bellCaption = new QLabel(QStringLiteral("アラームのベル"), this);
    m_bellCaption->setObjectName(QStringLiteral("SampleBellCaption"));
    m_notice = new MessagePreview(this);
    m_notice->setObjectName(QStringLiteral("SampleNotice"));
    m_notice->setMessage(sampleNotice());
    m_bell = new MessagePreview(this);
    m_bell->setObjectName(QStringLiteral("SampleBell"));
    m_bell->setMessage(sampleBell());
    for (QWidget *w : {static_cast<QWidget *>(m_noticeCaption), static_cast<QWidget *>(m_bellCaption),
                       static_cast<QWidget *>(m_notice), static_cast<QWidget *>(m_bell)})
        w->hide();
}

void Preview::setSampleContent(bool on)
{
    m_sample = on;
    const auto rows = [this, on](E e, const QStringList &r) {
        static_cast<ReplicaBox *>(control(e))->setRows(on ? r : QStringList());
    };
    rows(E::DayList, sampleDayRows());
    rows(E::EntryBox, {kSampleEntry});
    rows(E::MemoBox, {QStringLiteral("牛乳、卵、パン"), QStringLiteral("クリーニングを取りに行く")});
    rows(E::OpenToDo,
         {QStringLiteral("レポートを書く"), QStringLiteral("年賀状の返事"), QStringLiteral("電球を替える")});
    rows(E::DoneToDo, {QStringLiteral("本を返す"), QStringLiteral("02/09 18:30")});
    rows(E::AlarmList, {kSampleAlarm, QStringLiteral("月曜　 9:30　朝会"), QStringLiteral("一回　12:00　昼ごはん")});
    placeMessagePreviews();
    emit contentChanged();
}

void Preview::setMessageLook(const QPixmap &notice, const QColor &text, const QColor &background)
{
    m_notice->setLook(notice, text, background);
    m_bell->setLook(notice, text, background);
    placeMessagePreviews();
    emit contentChanged();
}

void Preview::placeMessagePreviews()
{
    if (!m_notice)
        return; // still being made
    const bool shown = m_sample && !m_windowSize.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_noticeCaption), static_cast<QWidget *>(m_bellCaption),
                       static_cast<QWidget *>(m_notice), static_cast<QWidget *>(m_bell)})
        w->setVisible(shown);
    if (!shown)
        return;
    m_notice->layOutIfPending();
    m_bell->layOutIfPending();
    // To the right of Kirimo's window, one above the other.
    const int x = m_windowSize.width() + 16;
    m_noticeCaption->adjustSize();
    m_noticeCaption->move(x, 0);
    m_notice->move(x, m_noticeCaption->height() + 2);
    m_bellCaption->adjustSize();
    m_bellCaption->move(x, m_notice->geometry().bottom() + 12);
    m_bell->move(x, m_bellCaption->geometry().bottom() + 3);
}

MessagePreview::MessagePreview(QWidget *parent)
    : QWidget(parent)
    , m_label(new CrLabel(this))
{
    auto *label = static_cast<CrLabel *>(m_label);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    makeTransparent(label);
    label->setFont(pGothic(9.75, true));
    setFocusPolicy(Qt::NoFocus);
}

void MessagePreview::setMessage(const QString &message)
{
    static_cast<CrLabel *>(m_label)->setCrText(message);
    // Measured in the message's font once it is to be seen: the previews are
    // made hidden, and that font's first use would delay the editor's window.
    m_layoutPending = true;
    if (isVisible())
        layoutMessage();
}

void MessagePreview::layOutIfPending()
{
    if (m_layoutPending)
        layoutMessage();
}

QString MessagePreview::message() const { return static_cast<CrLabel *>(m_label)->crText(); }

void MessagePreview::setLook(const QPixmap &picture, const QColor &text, const QColor &background)
{
    m_picture = picture;
    m_background = background;
    // Kirimo's plain window keeps the standard colours, so the text stays readable.
    QPalette pal = QWidget::palette();
    if (!m_picture.isNull() && text.isValid())
        pal.setColor(QPalette::WindowText, text);
    m_label->setPalette(pal);
    layoutMessage();
}

void MessagePreview::layoutMessage()
{
    constexpr int kFrame = 1;        // Kirimo's picture box frame, each side
    constexpr int kPlainMargin = 24; // around the text of the plain window
    m_layoutPending = false;
    m_label->adjustSize();
    if (m_picture.isNull())
        resize(m_label->width() + 2 * kPlainMargin, m_label->height() + 2 * kPlainMargin);
    else
        resize(m_picture.width() + 2 * kFrame, m_picture.height() + 2 * kFrame);
    m_label->move((width() - m_label->width()) / 2, (height() - m_label->height()) / 3);
    update();
}

void MessagePreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        if (m_background.isValid())
            p.fillRect(rect(), m_background);
        p.drawPixmap(0, 0, m_picture);
        return;
    }
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

QWidget *Preview::control(SkinElement e) const { return m_controls[std::size_t(e)]; }

QList<SkinElement> Preview::pageElements(int page)
{
    switch (page) {
    case 1:
        return {E::DayList, E::Clock, E::MonthNumber, E::Year, E::MemoBox, E::EntryBox, E::MonthUpDown};
    case 2:
        return {E::OpenToDo, E::DoneToDo};
    case 3:
        return {E::AlarmList, E::Clock};
    case 4:
        return {E::Check0, E::SoundCombo, E::SkinCombo, E::SettingsCaption};
    case 5:
        return {E::AboutText, E::AboutIcon};
    default:
        return {};
    }
}

void Preview::measureSettingsPage()
{
    if (m_settingsMeasured)
        return;
    m_settingsMeasured = true;
    layOutSettingsCaption(static_cast<CrLabel *>(control(E::SettingsCaption)),
                          control(E::SoundCombo)->sizeHint().height());
    setUpSettingsCheck(static_cast<QCheckBox *>(control(E::Check0)), kTopmostCheck);
}

void Preview::layoutPage(int page, const SkinModel &m)
{
    if (page == 4)
        measureSettingsPage();
    for (int p = 1; p <= 5; ++p) {
        for (E e : pageElements(p))
            control(e)->hide();
    }
    for (E e : pageElements(page)) {
        if (e == E::MonthNumber && !m_monthFontSet) {
            control(e)->setFont(monthNumberFont());
            m_monthFontSet = true;
        }
        if (e == E::MonthNumber || e == E::SettingsCaption || e == E::AboutText)
            control(e)->adjustSize();
        placeElement(e, m);
        control(e)->show();
    }
    m_page = page;
    for (int i = 0; i < kPictures; ++i)
        picture(i)->setVisible(m_loaded[std::size_t(i)] && shownOnPage(i));
    updatePlainButtons();
}

bool Preview::shownOnPage(int index) const
{
    // As Kirimo shows its window on that panel: every normal picture, the
    // selected picture of the shown panel only, and no pressed picture
    // (those show only while the button is held). Page 6, and the replica
    // before any page, look as Kirimo does when it starts, on the schedule
    // panel.
    if (index >= 10)
        return index % 2 == 0;
    const int shownPanel = m_page >= 1 && m_page <= 5 ? m_page - 1 : 0;
    return index % 2 == 0 || index / 2 == shownPanel;
}

void Preview::placeElement(SkinElement e, const SkinModel &m)
{
    const auto at = skinPosition(m, e, OffsetRule::PlainNumber);
    if (!at)
        return;
    if (e == E::Minimise || e == E::Close) {
        // The pressed picture stands where the button does.
        const int first = e == E::Minimise ? 10 : 12;
        picture(first)->move(*at);
        picture(first + 1)->move(*at);
        return;
    }
    QWidget *w = control(e);
    if (!w)
        return;
    if (const auto size = skinSize(m, e))
        w->setGeometry(QRect(*at, *size));
    else
        w->move(*at);
}

void Preview::placeSlot(int slot, const SkinModel &m)
{
    const int pair = slot / 2;
    for (const SkinPlace &p : skinPlaces()) {
        if (p.pair == pair || p.sizePair == pair)
            placeElement(p.element, m);
    }
}

bool Preview::showPicture(int index, const QString &path, const SkinModel &m)
{
    auto *pic = static_cast<ReplicaPicture *>(picture(index));
    m_loaded[std::size_t(index)] = !path.isEmpty();
    if (path.isEmpty()) {
        pic->loadPicture(QString());
        pic->hide();
        updatePlainButtons();
        return false;
    }
    placeElement(pictureElement(index), m);
    const bool loaded = pic->showFile(path);
    pic->setVisible(shownOnPage(index));
    updatePlainButtons();
    return loaded;
}

void Preview::showMissingPicture(int index, const SkinModel &m)
{
    placeElement(pictureElement(index), m);
    m_loaded[std::size_t(index)] = true;
    auto *pic = static_cast<ReplicaPicture *>(picture(index));
    pic->showFile(QString());
    pic->setVisible(shownOnPage(index));
    updatePlainButtons();
}

void Preview::updatePlainButtons()
{
    // Kirimo puts a plain button for every panel and window button whose
    // normal picture does not load in rows on a strip below the background.
    m_windowSize = m_background.isNull() ? QSize() : m_background.size() + QSize(2, 2);
    PlainButtonStrip strip(m_windowSize.width(), m_windowSize.height());
    const int shownPanel = m_page >= 1 && m_page <= 5 ? m_page - 1 : 0;
    for (std::size_t i = 0; i < m_plainButtons.size(); ++i) {
        QPushButton *b = m_plainButtons[i];
        const int index = kPlainButtonPictures[i];
        const bool shown = !m_windowSize.isEmpty() && picture(index)->pixmap().isNull();
        b->setVisible(shown);
        if (!shown)
            continue;
        b->setChecked(index < 10 && index / 2 == shownPanel);
        b->setGeometry(strip.place(b->sizeHint().width()));
    }
    if (!m_windowSize.isEmpty())
        m_windowSize.setHeight(strip.bottom());
    placeMessagePreviews();
    update();
}

void Preview::setAboutIcon(const QPixmap &icon)
{
    auto *label = static_cast<QLabel *>(control(E::AboutIcon));
    label->setPixmap(icon);
    label->resize(icon.isNull() ? QSize(0, 0) : icon.deviceIndependentSize().toSize());
}

void Preview::setAboutText(const QString &author)
{
    auto *label = static_cast<CrLabel *>(control(E::AboutText));
    label->setCrText(aboutText(author));
    if (!label->isHidden())
        label->adjustSize();
}

void Preview::setTextColour(const QColor &colour)
{
    for (const SkinPlace &p : skinPlaces()) {
        if (!p.textColour)
            continue;
        QWidget *w = control(p.element);
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, colour);
        w->setPalette(pal);
    }
}

bool Preview::setBackground(const QString &path)
{
    m_background = path.isEmpty() ? QPixmap() : QPixmap::fromImage(readPicture(path));
    // Kirimo refuses such a skin; the replica would outgrow the screen.
    if (const QString tooLarge =
            m_background.isNull() ? QString() : oversizeBackground(QFileInfo(path).fileName(), m_background.size());
        !tooLarge.isEmpty()) {
        notifyUser(tooLarge);
        m_background = QPixmap();
    }
    updatePlainButtons();
    return !m_background.isNull();
}

void Preview::setWindowColour(const QColor &colour)
{
    m_windowColour = colour;
    update();
}

void Preview::setClockText(const QString &text)
{
    static_cast<CrLabel *>(control(E::Clock))->setCrText(text);
    emit contentChanged();
}

void Preview::paintEvent(QPaintEvent *)
{
    if (m_background.isNull())
        return;
    QPainter p(this);
    // Kirimo's window: the strip beside the picture and below it in the
    // skin's background colour, then the picture.
    if (m_windowColour.isValid())
        p.fillRect(QRect(QPoint(0, 0), m_windowSize), m_windowColour);
    p.drawPixmap(0, 0, m_background);
}

} // namespace kirimo
