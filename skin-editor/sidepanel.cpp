/*
 * Builds the editor's side panel once and rearranges it for each page and tab. The constructor
 * creates all the widgets hidden, gives them object names and fixes their columns; arrange() then
 * picks a table of names and tops, moves the named widgets to those heights and hides the rest.
 * The same widgets serve several arrangements, so a file name label or number field may mean
 * something else after a switch, and only the section captions are rewritten to say so. The object
 * names tie the tables to the widgets and must agree exactly on both sides. Edits leave the panel
 * as fieldEdited with the field's index.
 */
#include "skin-editor/sidepanel.h"

#include "shared/ui/fonts.h"
#include "skin-editor/numberfield.h"
#include "skin-editor/sidewidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kirimo {

namespace {

constexpr int kCaptionLeft = 0;
constexpr int kFieldCaptionLeft = 10;
// A field caption starts at 10 and is 48 - 10 - 1 = 37 pixels wide, which leaves one pixel free
// before its field.
constexpr int kFieldLeft = 48;
// A line edit's frame and inner margin on each side, and room for the caret.
constexpr int kLineEditMargins = 5;

// Indexed like the TextXY fields. The last four run Y before X: 12 and 14 are vertical, 13 and 15
// horizontal. That is why kContents lists 15 before 14 and 13 before 12, to keep X above Y on
// screen.
const char16_t *const kFieldCaptions[kNumberFields] = {
    u"位置Ｘ", u"位置Ｙ", u"大きさ Ｘ", u"大きさ Ｙ", u"位置Ｘ", u"位置Ｙ", u"大きさ Ｘ", u"大きさ Ｙ",
    u"位置Ｘ", u"位置Ｙ", u"大きさ Ｘ", u"大きさ Ｙ", u"位置Ｙ", u"位置Ｘ", u"位置Ｙ",    u"位置Ｘ",
};
// Section captions that never change; 0 to 2 depend on the arrangement.
const char16_t *const kFixedSections[8] = {
    nullptr, nullptr, nullptr, u"タスクトレイicon", u"作者名", u"文字色　　背景色", u"月表示", u"時計表示",
};

// A control and its top in one arrangement. A field brings its caption.
struct Placed {
    // Must equal the object name set in the constructor, index included; arrange() skips a name it
    // cannot find, so a misspelt row just does not appear.
    const char *name;
    int top;
};

// Uses fields 0, 1, 4 and 5, whose captions are positions; the size fields between them stay
// hidden.
constexpr Placed kButton[] = {
    {"Label1(0)", 21},  {"TextS(0)", 32},  {"ComS(0)", 56},  {"TextXY(0)", 80},  {"TextXY(1)", 96},
    {"Label1(1)", 165}, {"TextS(1)", 176}, {"ComS(1)", 200}, {"TextXY(4)", 224}, {"TextXY(5)", 240},
};
// Page 1 shows all of it; the other pages the leading part (kContentsShown).
constexpr Placed kContents[] = {
    {"Label1(0)", 21},   {"TextXY(0)", 32},   {"TextXY(1)", 48},   {"TextXY(2)", 72},   {"TextXY(3)", 88},
    {"Label1(1)", 107},  {"TextXY(4)", 118},  {"TextXY(5)", 134},  {"TextXY(6)", 158},  {"TextXY(7)", 174},
    {"Label1(2)", 192},  {"TextXY(8)", 203},  {"TextXY(9)", 219},  {"TextXY(10)", 243}, {"TextXY(11)", 259},
    {"Label1(6)", 277},  {"TextXY(15)", 288}, {"TextXY(14)", 304}, {"Label1(7)", 325},  {"TextXY(13)", 336},
    {"TextXY(12)", 352},
};
// Indexed by page - 1 and counted in rows of kContents, captions included. Page 2 takes 10 rows,
// up to TextXY(7); page 3 takes 5, one position with its size; pages 4 and 5 take 3, a position
// alone. Inserting a row in kContents shifts these cuts.
constexpr int kContentsShown[6] = {21, 10, 5, 3, 3, 0};
// The two colour boxes share the top 296 because they stand side by side, in the left and right
// columns.
constexpr Placed kSkin[] = {
    {"Label1(0)", 21},    {"TextS(0)", 32},   {"Label1(1)", 70}, {"TextS(1)", 81},
    {"ComS(1)", 105},     {"Label1(2)", 129}, {"TextS(2)", 140}, {"ComS(2)", 164},
    {"Label1(3)", 198},   {"Imageico", 208},  {"ComS(3)", 224},  {"Label1(4)", 240},
    {"Textsakusya", 256}, {"Label1(5)", 280}, {"PicC(0)", 296},  {"PicC(1)", 296},
};
constexpr Placed kWindowButton[] = {
    {"Label1(0)", 21},  {"TextS(0)", 32},     {"ComS(0)", 56},    {"LabX(0)", 64},
    {"LabX(2)", 76},    {"Command1(0)", 96},  {"TextXY(0)", 120}, {"TextXY(1)", 136},
    {"Label1(1)", 165}, {"TextS(1)", 176},    {"ComS(1)", 200},   {"LabX(1)", 208},
    {"LabX(3)", 220},   {"Command1(1)", 240}, {"TextXY(4)", 264}, {"TextXY(5)", 280},
};

// Section captions 0 to 2 by arrangement (and page, for the contents).
QStringList sectionTexts(Arrangement a, int page)
{
    // The list may hold fewer than three texts. Captions beyond it keep their previous text, which
    // does not show because the matching arrangement leaves them out.
    switch (a) {
    case Arrangement::Button:
        return {QStringLiteral("ボタン"), QStringLiteral("ボタン押")};
    case Arrangement::Skin:
        return {QStringLiteral("スキン名"), QStringLiteral("背景画象"), QStringLiteral("お知らせ窓")};
    case Arrangement::WindowButton:
        return {QStringLiteral("最小化ボタン"), QStringLiteral("終了ボタン")};
    case Arrangement::Contents:
        break;
    }
    switch (page) {
    case PageSchedule:
        return {QStringLiteral("日にち"), QStringLiteral("タイトル"), QStringLiteral("メモ")};
    case PageTodo:
        return {QStringLiteral("未"), QStringLiteral("済")};
    case PageAlarm:
        return {QStringLiteral("予約アラーム")};
    case PageSettings:
        return {QStringLiteral("環境設定")};
    default:
        return {QStringLiteral("バージョン")};
    }
}

QLabel *fileNameLabel(QWidget *parent, const QString &name)
{
    auto *l = new FileNameLabel(parent);
    l->setObjectName(name);
    l->resize(89, 17);
    return l;
}

QPushButton *chooseButton(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(QStringLiteral("参照"), parent);
    b->setObjectName(name);
    b->setFont(pGothic(8.25));
    b->resize(33, 17);
    return b;
}

// A caption standing in the 11 or 12 pixels above its first control.
QLabel *sectionLabel(QWidget *parent, const QString &name, int width)
{
    auto *l = new FittedLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setFont(pGothic(8.25));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With a caption at 21 and its control at 32, twelve pixels of height overlap the control by
    // one, so the constructor raises the captions.
    l->resize(width, 12);
    return l;
}

} // namespace

SidePanel::SidePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sidePanel"));
    for (int i = 0; i < 8; ++i) {
        QLabel *l = sectionLabel(this, QStringLiteral("Label1(%1)").arg(i), kWidth);
        // Captions 0 to 2 have no fixed text and stay empty until arrange() fills them.
        if (kFixedSections[i])
            l->setText(QString::fromUtf16(kFixedSections[i]));
        m_sections[std::size_t(i)] = l;
    }
    for (int i = 0; i < kNumberFields; ++i) {
        auto *caption = new FittedLabel(QString::fromUtf16(kFieldCaptions[i]), this);
        caption->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        caption->resize(kFieldLeft - kFieldCaptionLeft - 1, 17);
        m_fieldCaptions[std::size_t(i)] = caption;
        auto *f = new NumberField(this);
        f->setObjectName(QStringLiteral("TextXY(%1)").arg(i));
        // Four digits and the sign show whole, within the panel's width.
        const int textRoom = f->fontMetrics().horizontalAdvance(QStringLiteral("-9999")) + 2 * kLineEditMargins;
        // A "-9999" measuring 30 pixels asks for 30 + 2 * 5 = 40; the result is held between 33
        // and what remains right of the field column.
        f->resize(qBound(33, textRoom, kWidth - kFieldLeft), 18);
        connect(f, &NumberField::valueEdited, this, [this, i](qint16 v) { emit fieldEdited(i, v); });
        m_fields[std::size_t(i)] = f;
    }
    for (int i = 0; i < 3; ++i)
        m_fileLabels[std::size_t(i)] = fileNameLabel(this, QStringLiteral("TextS(%1)").arg(i));
    for (int i = 0; i < 2; ++i) {
        QLabel *l = sectionLabel(this, QStringLiteral("LabX(%1)").arg(i), kFieldLeft - 1);
        l->setText(i == 0 ? QStringLiteral("最小化押") : QStringLiteral("終了押"));
        m_labX[std::size_t(i)] = l;
    }
    // LabX(2) and LabX(3) show file names, unlike LabX(0) and LabX(1), which are captions.
    for (int i = 2; i < 4; ++i)
        m_labX[std::size_t(i)] = fileNameLabel(this, QStringLiteral("LabX(%1)").arg(i));
    for (int i = 0; i < 4; ++i)
        m_choose[std::size_t(i)] = kirimo::chooseButton(this, QStringLiteral("ComS(%1)").arg(i));
    for (int i = 0; i < 2; ++i)
        m_pressed[std::size_t(i)] = kirimo::chooseButton(this, QStringLiteral("Command1(%1)").arg(i));
    for (int i = 0; i < 2; ++i) {
        auto *c = new ColourBox(this);
        c->setObjectName(QStringLiteral("PicC(%1)").arg(i));
        c->resize(33, 33);
        m_colours[std::size_t(i)] = c;
    }
    m_author = new QLineEdit(this);
    m_author->setObjectName(QStringLiteral("Textsakusya"));
    m_author->resize(81, 18);
    m_tray = new IconBox(this);
    m_tray->setObjectName(QStringLiteral("Imageico"));

    // Captions lie over the white labels they stand close above.
    for (QLabel *l : m_sections)
        l->raise();
    m_labX[0]->raise();
    m_labX[1]->raise();
    // Columns; the tops belong to the arrangements.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QString n = w->objectName();
        // The column is chosen from the object name, so this loop has to come after every child is
        // created and named. A new widget for the right column needs its prefix here, or it lands
        // at the left edge.
        const bool right = n.startsWith(QLatin1String("TextXY")) || n.startsWith(QLatin1String("ComS"))
                           || n.startsWith(QLatin1String("Command1")) || n == QLatin1String("PicC(1)");
        const int left = right ? kFieldLeft : n.startsWith(QLatin1String("Label2")) ? kFieldCaptionLeft : kCaptionLeft;
        w->move(left, w->y());
        w->hide();
    }
}

void SidePanel::arrange(int page, int tab)
{
    const Arrangement a = arrangement(page, tab);
    const QStringList sections = sectionTexts(a, page);
    for (int i = 0; i < int(sections.size()); ++i)
        m_sections[std::size_t(i)]->setText(sections.at(i));

    const Placed *items = nullptr;
    int n = 0;
    switch (a) {
    case Arrangement::Button:
        items = kButton;
        n = int(std::size(kButton));
        break;
    case Arrangement::Contents:
        items = kContents;
        // Needs a page from 1 to 6, as the table has six entries and the index is not checked.
        n = kContentsShown[page - 1];
        break;
    case Arrangement::Skin:
        items = kSkin;
        n = int(std::size(kSkin));
        break;
    case Arrangement::WindowButton:
        items = kWindowButton;
        n = int(std::size(kWindowButton));
        break;
    }

    // Everything not named by the arrangement is hidden; a field's caption
    // stands at the field's height.
    QList<QWidget *> shown;
    for (int k = 0; k < n; ++k) {
        QWidget *w = findChild<QWidget *>(QLatin1String(items[k].name), Qt::FindDirectChildrenOnly);
        if (!w)
            continue;
        w->move(w->x(), items[k].top);
        shown.append(w);
        if (auto *f = qobject_cast<NumberField *>(w)) {
            // The field's place in m_fields is also its caption's index. The tables therefore list
            // no Label2 names, and a caption appears only along with its field.
            const int i = int(std::find(m_fields.begin(), m_fields.end(), f) - m_fields.begin());
            m_fieldCaptions[std::size_t(i)]->move(kFieldCaptionLeft, items[k].top);
            shown.append(m_fieldCaptions[std::size_t(i)]);
        }
    }
    // Direct children only: the inner widgets of a control are not in the list and would otherwise
    // be hidden.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setVisible(shown.contains(w));
}

} // namespace kirimo
