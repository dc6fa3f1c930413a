#pragma once

#include <QWidget>

class CaptionPanel;
class QFrame;
class QPushButton;

// The command bar "pnlControls": eight flat buttons and three etched lines.
// The bar is switched on and off as a whole; "Start Manual Split" and
// "Global Split" also on their own, and the first carries the caption of
// manual split mode.
class CommandBar : public QWidget
{
    Q_OBJECT
public:
    explicit CommandBar(QWidget *parent);

    // All eight buttons, in the bar's order.
    void setAllEnabled(bool enabled);
    // "Start Manual Split" and "Global Split".
    void setSplitCommandsEnabled(bool enabled);
    bool splitCommandsEnabled() const;
    bool importEnabled() const;
    // "Stop Manual Split" while on, else "Start Manual Split".
    void showManualMode(bool on);

    // The overlay-panel rule. Opening: a panel opened while the split
    // commands are disabled gets its marker (tag 1); the panel is shown and
    // the bar disabled. Closing: the panel is hidden and the bar enabled; a
    // marked panel takes the split commands out again and loses its marker,
    // and then true is returned (the caller may end manual split mode).
    void openPanel(CaptionPanel *panel);
    bool closePanel(CaptionPanel *panel);

Q_SIGNALS:
    void importDataClicked();
    void saveGridClicked();
    void clearGridClicked();
    void startManualSplitClicked();
    void globalSplitClicked();
    void splitSettingsClicked();
    void aboutClicked();
    void exitClicked();

private:
    QPushButton *m_import;
    QPushButton *m_save;
    QPushButton *m_clear;
    QPushButton *m_manual;
    QPushButton *m_global;
    QPushButton *m_settings;
    QPushButton *m_about;
    QPushButton *m_exit;
};
