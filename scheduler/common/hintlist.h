#pragma once
// A list box that says what it is for while it is empty (the ToDo and alarm
// lists carry no captions). It draws no frame around a current row
// that is not selected (NoCurrentFrameDelegate): "削除" would not touch it.

#include <QListWidget>

namespace kirimo {

class HintList : public QListWidget
{
    Q_OBJECT
public:
    HintList(const QString &hint, QWidget *parent = nullptr);

    QString hint() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_hint;
};

} // namespace kirimo
