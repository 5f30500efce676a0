#include "app/frmoption.h"

#include "platform/design.h"
#include "platform/files.h"
#include "platform/window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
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
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("オプション"));
    setFixedSize(274, 282);

    const auto frame = [this](const char* name, const QString& title, QRect geometry) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(geometry);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    const auto option = [](const char* name, const QString& text, QGroupBox* box, QRect geometry) {
        auto* button = new OptionButton(text, box);
        button->setObjectName(QLatin1String(name));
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
    const auto command = [this](const char* name, const QString& text, QRect geometry) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(geometry);
        // No default button: Enter works only on a focused button, and that by keyPressEvent.
        button->setAutoDefault(false);
        return button;
    };

    Frame1 = frame("Frame1", QStringLiteral("プレイヤー"), {16, 16, 97, 105});
    optFirst = option("optFirst", QStringLiteral("先手"), Frame1, {16, 24, 73, 17});
    optSecond = option("optSecond", QStringLiteral("後手"), Frame1, {16, 48, 73, 17});
    Frame2 = frame("Frame2", QStringLiteral("コンピュータ（相手）"), {128, 16, 129, 105});
    optLv1 = option("optLv1", QStringLiteral("レベル1"), Frame2, {24, 24, 81, 12});
    optLv2 = option("optLv2", QStringLiteral("レベル2"), Frame2, {24, 48, 81, 12});
    optLv3 = option("optLv3", QStringLiteral("レベル3"), Frame2, {24, 72, 81, 12});
    chkLearn = new LearnBox(QStringLiteral("コンピュータはゲームのたびに学習する"), this);
    chkLearn->setObjectName(QStringLiteral("chkLearn"));
    chkLearn->setGeometry(16, 128, 297, 17);
    Frame3 = frame("Frame3", QStringLiteral("プレイヤーの石の色"), {16, 160, 241, 73});
    optWhite = option("optWhite", QStringLiteral("白"), Frame3, {24, 24, 145, 12});
    optBlack = option("optBlack", QStringLiteral("黒"), Frame3, {24, 48, 145, 12});
    cmdOK = command("cmdOK", QStringLiteral("OK"), {48, 240, 81, 25});
    cmdCancel = command("cmdCancel", QStringLiteral("キャンセル"), {136, 240, 81, 25});

    m_players = group({optFirst, optSecond});
    m_levels = group({optLv1, optLv2, optLv3});
    m_colours = group({optWhite, optBlack});

    // Frames take no focus; after them the tab indexes run cmdOK, cmdCancel, the buttons of
    // each frame, then chkLearn.
    QWidget* const order[] = {cmdOK,  cmdCancel, optFirst, optSecond, optLv1,
                              optLv2, optLv3,    optWhite, optBlack,  chkLearn};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    fitToFont();
    setControlStates(settings::initialSettings);
    cmdOK->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &FrmOption::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmOption::cmdCancelClick);
}

void FrmOption::fitToFont()
{
    // The design's places and sizes hold at the usual font sizes, where a row of option buttons,
    // 24 pixels apart, holds the tallest control; each frame holds its buttons and its title. The
    // check box alone keeps its design width past the dialog's edge.
    int tallest = 0;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             optFirst, optSecond, optLv1, optLv2, optLv3, chkLearn, optWhite, optBlack})
        tallest = std::max(tallest, control->sizeHint().height());
    const platform::Design design(tallest, 24);
    const int clear = design.scaled(4);

    for (QWidget* control :
         std::initializer_list<QWidget*>{optFirst, optSecond, optLv1, optLv2, optLv3, optWhite,
                                         optBlack, chkLearn, cmdOK, cmdCancel})
        design.grow(*control);
    for (QGroupBox* frame : {Frame1, Frame2, Frame3}) {
        design.grow(*frame);
        QRect buttons;
        for (const QWidget* button : frame->findChildren<QWidget*>())
            buttons |= button->geometry();
        // A frame without a layout has no size hint of its own: its title is measured here.
        const int title = frame->fontMetrics().horizontalAdvance(frame->title()) + design.scaled(4);
        frame->resize(std::max({frame->width(), title, buttons.right() + 1 + design.scaled(1)}),
                      std::max(frame->height(), buttons.bottom() + 1 + design.scaled(1)));
    }
    platform::Design::rightOf(*Frame1, *Frame2, clear);
    const int framesHeight = std::max(Frame1->height(), Frame2->height());
    Frame1->resize(Frame1->width(), framesHeight);
    Frame2->resize(Frame2->width(), framesHeight);
    platform::Design::below(*Frame1, *chkLearn, clear);
    platform::Design::below(*chkLearn, *Frame3, clear);
    platform::Design::below(*Frame3, *cmdOK, clear);
    platform::Design::below(*Frame3, *cmdCancel, clear);
    platform::Design::rightOf(*cmdOK, *cmdCancel, clear);

    const int right =
        std::max({Frame2->geometry().right(), Frame3->geometry().right(),
                  cmdCancel->geometry().right(), chkLearn->x() + chkLearn->sizeHint().width() - 1});
    setFixedSize(std::max(design.scaled(274), right + 1 + design.scaled(8)),
                 std::max(design.scaled(282), cmdOK->geometry().bottom() + 1 + design.scaled(8)));
}

FrmOption::Result FrmOption::showModal()
{
    displayHandler();
    if (!m_shownBefore) {
        m_shownBefore = true;
        // Having moved, the dialog keeps its place at later displays.
        if (parentWidget())
            platform::centreOnOwner(*this, *parentWidget());
    }
    exec();
    // Give the keyboard back to the main window, also where no window manager does: Qt does not
    // make it the active window again by itself then, and its menus take no Alt key.
    if (parentWidget())
        parentWidget()->activateWindow();
    return OptionCancelled ? Result::Cancel : Result::Ok;
}

bool FrmOption::movesSecond() const
{
    return optSecond->isChecked();
}

rules::Level FrmOption::level() const
{
    return optLv1->isChecked()   ? rules::Level::One
           : optLv2->isChecked() ? rules::Level::Two
                                 : rules::Level::Three;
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
    const settings::SettingsValues values = settings::readSettingsFile(settingsPath());
    ApplySettings(values);
}

void FrmOption::ApplySettings(const settings::SettingsValues& values)
{
    setControlStates(settings::applyToControls(controlStates(), values));
}

void FrmOption::SaveSettings()
{
    // A failed write is logged but never shown; the old file, if any, is left whole.
    settings::writeSettingsFile(settingsPath(), controlStates());
}

settings::SettingsValues FrmOption::controlStates() const
{
    settings::SettingsValues states;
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

void FrmOption::setControlStates(const settings::SettingsValues& states)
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
    return settings::settingsFilePath(m_runtime.programFolder());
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
