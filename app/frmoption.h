#pragma once

// The options dialog. It is only ever hidden, never destroyed, so its controls are the program's
// live settings: the game start asks whether the human moves second and the computer asks for its
// level at any time, also while the dialog is hidden. Each display reloads the controls from
// set.txt, OK saves them and sets the colours, and Cancel (or closing the window some other way)
// tells the game start to stop.

#include "platform/runtime.h"
#include "rules/game.h"
#include "settings/settings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace app {

class FrmOption : public QDialog {
    Q_OBJECT

public:
    FrmOption(platform::Runtime& runtime, rules::Game& game, QWidget* parent);

    enum class Result { Ok, Cancel };

    // The modal display: runs the display handler, then takes input until OK or Cancel hides the
    // dialog, and tells which of them it was.
    Result showModal();

    // optSecond is on: the computer makes the first move.
    [[nodiscard]] bool movesSecond() const;
    // 1 while optLv1 is on, else 2 while optLv2 is on, else 3, also when no level button is on.
    [[nodiscard]] rules::Level level() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Reached by the window system's close request: counts as Cancel.
    void reject() override;

private:
    void fitToFont();
    // Runs at each display, before the dialog takes input: reloads the controls from set.txt when
    // the file exists, and clears OptionCancelled.
    void displayHandler();
    void cmdOKClick();
    void cmdCancelClick();

    // Reads set.txt and sets the controls from it.
    void LoadSettings();
    // Sets the controls from the file's values, in file order; stops at a refused check-box value.
    void ApplySettings(const settings::SettingsValues& values);
    // Writes set.txt from the controls as they are.
    void SaveSettings();

    // What the controls hold now.
    settings::SettingsValues controlStates() const;
    void setControlStates(const settings::SettingsValues& states);
    std::string settingsPath() const;

    platform::Runtime& m_runtime;
    rules::Game& m_game;
    bool OptionCancelled = false;
    bool m_shownBefore = false;

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optFirst = nullptr;
    QRadioButton* optSecond = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optLv1 = nullptr;
    QRadioButton* optLv2 = nullptr;
    QRadioButton* optLv3 = nullptr;
    // 0 unchecked, 1 checked, 2 grayed as Qt's Unchecked, Checked, PartiallyChecked; clicks give
    // only the first two.
    QCheckBox* chkLearn = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton* optWhite = nullptr;
    QRadioButton* optBlack = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QButtonGroup* m_players = nullptr;
    QButtonGroup* m_levels = nullptr;
    QButtonGroup* m_colours = nullptr;
};

} // namespace app
