#pragma once

#include "ui/CaptionPanel.h"

#include <array>

class ColorButton;
class KeyFilterEdit;
class QCheckBox;
class QPushButton;
class TSettings;

// The settings panel "pnlSettings": the fourteen percentage boxes in four
// group boxes, "Always ask for percentages ...", the separator box, the four
// colour buttons, "Save Changes" and "Cancel", and below them the check box
// for exact shares. It holds the user's pending
// edits; it never touches the settings file.
class SettingsPanel : public CaptionPanel
{
    Q_OBJECT
public:
    explicit SettingsPanel(QWidget *parent);

    // The strip below "Save Changes" and "Cancel" that holds the check box
    // "chbExactShares" (settings key ExactShares).
    static constexpr int ExactSharesStrip = 11;

    // Copies the settings into the controls. Throws QvError for a colour
    // text that names no colour; the controls after it keep their content.
    void showSettings(const TSettings &settings);

    // The checks of "Save Changes", stopping at the first failure: an empty
    // box (message), a text that is no integer (error), a wrong sum
    // (message). focus is the box to move the focus into.
    struct Fault
    {
        QString message;
        QString error;
        QWidget *focus = nullptr;
        bool failed() const { return focus != nullptr; }
    };
    Fault check() const;

    // Copies the controls into `target` (percentages keep their low 8 bits).
    // Only after check() found nothing.
    void storeSettings(TSettings &target) const;

    QString separatorText() const;
    // A click on "Cancel", as the caption bar's close button makes.
    void clickCancel();

Q_SIGNALS:
    void saveChangesClicked();
    void cancelClicked();

private:
    KeyFilterEdit *box(int n, int p) const { return m_boxes[size_t(n)][size_t(p)]; }

    std::array<std::array<KeyFilterEdit *, 6>, 6> m_boxes{};
    QCheckBox *m_askForPercentages;
    QCheckBox *m_exactShares;
    KeyFilterEdit *m_separator;
    ColorButton *m_highlightedSplitRows = nullptr;
    ColorButton *m_agentsRow = nullptr;
    ColorButton *m_agentsColumn = nullptr;
    ColorButton *m_totalsRow = nullptr;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
