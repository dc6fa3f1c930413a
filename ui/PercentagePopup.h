#pragma once

#include "ui/CaptionPanel.h"

#include <QList>
#include <QStringList>
#include <array>

class KeyFilterEdit;
class QPushButton;

// The percentage popup for n agents (2..5), e.g. "pnlTwoAgentsSplitSettings":
// one digits-only box per place ("txt2Agents_Per1" ...) and "OK"
// ("btnTwoAgentsSplitSettingsOK"). Tab order: Agent 1, Agent 2, OK, then the
// boxes of the later places. The boxes keep their text between showings.
class PercentagePopup : public CaptionPanel
{
    Q_OBJECT
public:
    PercentagePopup(int agents, QWidget *parent);

    int agents() const { return m_agents; }
    QStringList texts() const;
    // Shows the popup above its siblings; with values, box p gets value p.
    void open(const QList<int> &values = {});
    // Gives the box the focus with its text selected, so that typing
    // replaces it.
    void focusBox(int place);
    // Hides it; with dropFocus, a box of it holding the focus lets it go
    // first, so that the focus does not move on into another popup.
    void dismiss(bool dropFocus);

Q_SIGNALS:
    // The OK button, or Enter anywhere in the popup.
    void okClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_agents;
    std::array<KeyFilterEdit *, 6> m_boxes{};
    QPushButton *m_ok;
};
