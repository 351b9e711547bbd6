/*
 * Supplies the captions of the plain buttons and hands out their places from left to right, row by
 * row.
 */
#include "shared/ui/plainbuttons.h"

namespace kirimo {

namespace {
const char *const kPanelCaptions[5] = {"スケジュール帳", "Ｔｏｄｏメモ", "アラーム時計", "設定", "バージョン"};
} // namespace

QString plainPanelCaption(int panel)
{
    return panel >= 0 && panel < 5 ? QString::fromUtf8(kPanelCaptions[panel]) : QString();
}

QString plainMinimiseCaption() { return QStringLiteral("最小化"); }
QString plainCloseCaption() { return QStringLiteral("終了"); }

PlainButtonStrip::PlainButtonStrip(int width, int top)
    : m_width(width)
    , m_flow(1, top + 1)
    , m_bottom(top)
{}

QRect PlainButtonStrip::place(int buttonWidth)
{
    // A row's first button never wraps, however wide. At width 100 and top 50, two buttons of 60
    // go to (1, 51) and (1, 76), and bottom() becomes 101.
    if (m_flow.x() > 1 && m_flow.x() + buttonWidth > m_width) // next row
        m_flow = QPoint(1, m_flow.y() + kPlainButtonHeight + 1);
    const QRect r(m_flow, QSize(buttonWidth, kPlainButtonHeight));
    m_flow.rx() += buttonWidth + 1;
    m_bottom = m_flow.y() + kPlainButtonHeight + 1;
    return r;
}

} // namespace kirimo
