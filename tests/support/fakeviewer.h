#pragma once
// A text viewer that starts no program, in use for as long as it lives (the
// viewer before it is put back when it goes out of scope). It notes every
// file it is asked to show and answers, from the event loop, with what the
// test set: a program's name (that program shows the file) or an empty
// string (none could, so the caller's own window shows it).

#include "shared/platform/textviewer.h"

#include <QStringList>
#include <QTimer>

namespace kirimo::test {

class FakeTextViewer : public TextViewer
{
public:
    explicit FakeTextViewer(const QString &answer = QStringLiteral("viewer"))
        : m_answer(answer)
        , m_previous(&TextViewer::current())
    {
        TextViewer::install(this);
    }
    ~FakeTextViewer() override { TextViewer::install(m_previous); }
    FakeTextViewer(const FakeTextViewer &) = delete;
    FakeTextViewer &operator=(const FakeTextViewer &) = delete;

    void show(const QString &path, std::function<void(const QString &)> answer) override
    {
        m_paths.append(path);
        QTimer::singleShot(0, [answer = std::move(answer), program = m_answer] { answer(program); });
    }

    QStringList paths() const { return m_paths; }

private:
    QString m_answer;
    QStringList m_paths;
    TextViewer *m_previous;
};

} // namespace kirimo::test
