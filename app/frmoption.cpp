#include "app/frmoption.h"

#include "platform/files.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

namespace app {

namespace {

// An option button that a click anywhere on it turns on, not only on its circle and caption.
class OptionButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A check box that takes clicks anywhere on it, and whose clicks go between unchecked and
// checked only; a grayed box, which only the settings file can give, becomes checked.
class LearnBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

Qt::CheckState toCheckState(std::int16_t value)
{
    return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

std::int16_t fromCheckState(Qt::CheckState state)
{
    return state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
}

} // namespace

FrmOption::FrmOption(platform::Runtime& runtime, rules::Game& game, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_runtime(runtime), m_game(game)
{
    setWindowTitle(QStringLiteral("オプション"));
    setFixedSize(274, 282);

    const auto frame = [this](const QString& title, QRect geometry) {
        auto* box = new QGroupBox(title, this);
        box->setGeometry(geometry);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    const auto option = [](const QString& text, QGroupBox* box, QRect geometry) {
        auto* button = new OptionButton(text, box);
        button->setGeometry(geometry);
        return button;
    };
    const auto group = [this](std::initializer_list<QRadioButton*> buttons) {
        auto* buttonGroup = new QButtonGroup(this);
        int id = 0;
        for (QRadioButton* button : buttons)
            buttonGroup->addButton(button, id++);
        return buttonGroup;
    };
    const auto command = [this](const QString& text, QRect geometry) {
        auto* button = new QPushButton(text, this);
        button->setGeometry(geometry);
        // No default button: Enter works only on a focused button, and that by keyPressEvent.
        button->setAutoDefault(false);
        return button;
    };

    Frame1 = frame(QStringLiteral("プレイヤー"), {16, 16, 97, 105});
    optFirst = option(QStringLiteral("先手"), Frame1, {16, 24, 73, 17});
    optSecond = option(QStringLiteral("後手"), Frame1, {16, 48, 73, 17});
    Frame2 = frame(QStringLiteral("コンピュータ（相手）"), {128, 16, 129, 105});
    optLv1 = option(QStringLiteral("レベル1"), Frame2, {24, 24, 81, 12});
    optLv2 = option(QStringLiteral("レベル2"), Frame2, {24, 48, 81, 12});
    optLv3 = option(QStringLiteral("レベル3"), Frame2, {24, 72, 81, 12});
    chkLearn = new LearnBox(QStringLiteral("コンピュータはゲームのたびに学習する"), this);
    chkLearn->setGeometry(16, 128, 297, 17);
    Frame3 = frame(QStringLiteral("プレイヤーの石の色"), {16, 160, 241, 73});
    optWhite = option(QStringLiteral("白"), Frame3, {24, 24, 145, 12});
    optBlack = option(QStringLiteral("黒"), Frame3, {24, 48, 145, 12});
    cmdOK = command(QStringLiteral("OK"), {48, 240, 81, 25});
    cmdCancel = command(QStringLiteral("キャンセル"), {136, 240, 81, 25});

    m_players = group({optFirst, optSecond});
    m_levels = group({optLv1, optLv2, optLv3});
    m_colours = group({optWhite, optBlack});

    // Frames take no focus; after them the tab indexes run cmdOK, cmdCancel, the buttons of
    // each frame, then chkLearn.
    QWidget* const order[] = {cmdOK,  cmdCancel, optFirst, optSecond, optLv1,
                              optLv2, optLv3,    optWhite, optBlack,  chkLearn};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    setControlStates(initialSettings);
    cmdOK->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &FrmOption::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmOption::cmdCancelClick);
}

void FrmOption::showModal()
{
    displayHandler();
    if (!m_shownBefore) {
        m_shownBefore = true;
        centreOnOwner();
    }
    exec();
}

void FrmOption::centreOnOwner()
{
    // Our own reckoning rather than Qt's, which guesses a window frame where none is known and
    // misses the centre without a window manager. The dialog's frame is taken to be like the
    // main window's. Having moved, the dialog keeps its place at later displays.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    const QMargins frame(
        ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
        ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom());
    QRect outer(QPoint(0, 0), size().grownBy(frame));
    outer.moveCenter(ownerFrame.center());
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() - outer.width())));
        outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() - outer.height())));
    }
    move(outer.topLeft());
}

void FrmOption::displayHandler()
{
    if (platform::fileExists(settingsPath()))
        LoadSettings();
    OptionCancelled = false;
}

void FrmOption::cmdOKClick()
{
    // Saved first, so the file holds the controls exactly as the user left them.
    SaveSettings();
    if (optWhite->isChecked()) {
        m_game.PlayerColor = rules::White;
        m_game.ComputerColor = rules::Black;
    } else if (optBlack->isChecked()) {
        m_game.PlayerColor = rules::Black;
        m_game.ComputerColor = rules::White;
    } else {
        m_runtime.messageBox("What color do you like ?", platform::MsgButtons::Ok);
    }
    hide();
}

void FrmOption::cmdCancelClick()
{
    hide();
    OptionCancelled = true;
}

void FrmOption::LoadSettings()
{
    // The file is read and closed before any control changes.
    const SettingsValues values = readSettingsFile(settingsPath());
    ApplySettings(values);
}

void FrmOption::ApplySettings(const SettingsValues& values)
{
    setControlStates(applyToControls(controlStates(), values));
}

void FrmOption::SaveSettings()
{
    // A failed write is not reported; the old file, if any, is left whole.
    writeSettingsFile(settingsPath(), controlStates());
}

SettingsValues FrmOption::controlStates() const
{
    SettingsValues states;
    states.first = optFirst->isChecked();
    states.second = optSecond->isChecked();
    states.lv1 = optLv1->isChecked();
    states.lv2 = optLv2->isChecked();
    states.lv3 = optLv3->isChecked();
    states.learn = fromCheckState(chkLearn->checkState());
    states.white = optWhite->isChecked();
    states.black = optBlack->isChecked();
    return states;
}

void FrmOption::setControlStates(const SettingsValues& states)
{
    // An exclusive group never lets its checked button go, but a file can leave a frame with no
    // button on.
    for (QButtonGroup* buttonGroup : {m_players, m_levels, m_colours})
        buttonGroup->setExclusive(false);
    optFirst->setChecked(states.first);
    optSecond->setChecked(states.second);
    optLv1->setChecked(states.lv1);
    optLv2->setChecked(states.lv2);
    optLv3->setChecked(states.lv3);
    chkLearn->setCheckState(toCheckState(states.learn));
    optWhite->setChecked(states.white);
    optBlack->setChecked(states.black);
    for (QButtonGroup* buttonGroup : {m_players, m_levels, m_colours})
        buttonGroup->setExclusive(true);
}

std::string FrmOption::settingsPath() const
{
    return platform::pathUnder(m_runtime.programFolder(), "set.txt");
}

bool FrmOption::lv1On() const
{
    return optLv1->isChecked();
}

bool FrmOption::lv2On() const
{
    return optLv2->isChecked();
}

void FrmOption::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept(); // Esc does nothing here
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmOption::reject()
{
    cmdCancelClick();
}

} // namespace app
