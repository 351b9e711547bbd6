#include "shared/ui/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace kirimo {

namespace {
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Joined before Qt first asks fontconfig (which would otherwise load it a
// second time meanwhile), or at the end of a run that never got there.
struct FontSetUp {
    std::thread thread;
    void finish()
    {
        if (thread.joinable())
            thread.join();
    }
    ~FontSetUp() { finish(); }
};

FontSetUp &fontSetUp()
{
    static FontSetUp s;
    return s;
}

QStringList standIns()
{
    return {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
            QStringLiteral("Noto Sans CJK JP")};
}

// The family the layouts' font is drawn in here, looked up once. A font that
// names an absent family sends Qt through fontconfig's whole fallback search
// (before it even tries the substitutes) for every size and weight made from
// it; naming the installed family skips that.
const QString &uiFamily()
{
    static const QString family = [] {
        fontSetUp().finish();
        // One list for all the names: each hasFamily() would build it anew.
        const QStringList installed = QFontDatabase::families();
        if (installed.contains(kPGothic, Qt::CaseInsensitive))
            return kPGothic;
        for (const QString &f : standIns()) {
            if (installed.contains(f, Qt::CaseInsensitive))
                return f;
        }
        return kPGothic;
    }();
    return family;
}
} // namespace

void startFontSetUp()
{
    FontSetUp &s = fontSetUp();
    if (s.thread.joinable())
        return;
    s.thread = std::thread([] { FcInit(); });
}

void installFontSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (uiFamily() != kPGothic)
        QFont::insertSubstitutions(kPGothic, standIns());
}

QFont monthNumberFont()
{
    // Measured in the 9 pt font the window draws with anyway, at its design
    // widths, which scale with the size: a 36 pt font made only to be
    // measured would cost the start a font of its own.
    const int wide = qRound(4 * QFontMetricsF(pGothic(9)).horizontalAdvance(QStringLiteral("12")));
    QFont f = pGothic(36);
    if (wide > 52)
        f.setStretch(qMax(50, 100 * 52 / wide));
    return f;
}

QFont pGothic(qreal pointSize, bool bold)
{
    installFontSubstitutions();
    QFont f(uiFamily());
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace kirimo
