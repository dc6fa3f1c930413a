#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

// An overlay panel: navy caption bar with white bold caption text, an
// optional close button at its right end, draggable by the caption bar within
// its parent, raised above the grid, not modal, single border, fixed size.
// Children go below the caption bar; positions given to children are relative
// to the panel (the caption bar is part of it, as designed).
class CaptionPanel : public QFrame
{
    Q_OBJECT
public:
    CaptionPanel(const QString &caption, bool closeButton, QWidget *parent);

    QString caption() const;
    int captionHeight() const;

    // The opened-while-idle marker (1 = set).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QToolButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_bar;
    QLabel *m_label;
    QToolButton *m_close = nullptr;
    int m_tag = 0;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
