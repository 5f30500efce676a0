#pragma once

// The version window: the program icon, the name with its version and a one-line notice, and
// an OK button that is the only way out, since the title bar has no buttons at all.

#include <QDialog>

class QLabel;
class QPushButton;

namespace app {

class FrmVer : public QDialog {
    Q_OBJECT

public:
    // Laid out as designed, application-modal, centred on the screen of parent (or the primary
    // one).
    explicit FrmVer(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToFont();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdOK = nullptr;
};

// The version command: shows a newly loaded FrmVer modally over parent and returns once OK has
// unloaded it. The window that parent belongs to takes no input meanwhile.
void showVersion(QWidget* parent);

} // namespace app
