#pragma once

#include <QLabel>

// The status line under the grid ("lblUnallocated"): how many lines and
// agents the grid holds and what is left unallocated. A click on it asks for
// the next line whose shares do not add up.
class StatusLine : public QLabel
{
    Q_OBJECT
public:
    static constexpr int Height = 20;

    explicit StatusLine(QWidget *parent);

    // Shows text; linked: a click leads somewhere (pointing-hand cursor).
    void showStatus(const QString &text, bool linked);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
