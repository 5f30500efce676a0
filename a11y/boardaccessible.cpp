#include "a11y/boardaccessible.h"

#include "a11y/words.h"
#include "platform/picturebox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <array>

namespace a11y {

namespace {

class BoardAccessible;

// An accessible part of the board with no object of its own, no children and read-only text.
class Leaf : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
};

// A cell is an item of the group, named by its place and what it holds: a screen reader then
// reads it alone, in speech and braille alike. It offers no table-cell interface, through which a
// screen reader would find the grid and read the whole row at every move to a new row.
class CellAccessible : public Leaf {
public:
    CellAccessible(BoardAccessible& table, int x, int y) : m_table(table), m_x(x), m_y(y) {}

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    BoardAccessible& m_table;
    int m_x;
    int m_y;
};

class NotificationAccessible;

// The words of an announcement, the one child of its notification: screen readers take a
// notification's words from the labels it holds, for speech and for the braille display alike.
class AnnouncementText : public Leaf {
public:
    explicit AnnouncementText(NotificationAccessible& notification) : m_notification(notification)
    {
    }

    void setWords(const QString& text) { m_text = text; }

    bool isValid() const override { return true; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_text : QString();
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override { return {}; }

private:
    NotificationAccessible& m_notification;
    QString m_text;
};

// One announcement: shown once, its words in its one label; it has no name of its own, or a
// screen reader would take the label for the name's echo and leave it out. It belongs to the
// window, and is none of the window's children, as it is never on the screen.
class NotificationAccessible : public QAccessibleInterface {
public:
    explicit NotificationAccessible(QWidget& picture) : m_picture(picture)
    {
        m_textId = QAccessible::registerAccessibleInterface(new AnnouncementText(*this));
    }
    ~NotificationAccessible() override { QAccessible::deleteAccessibleInterface(m_textId); }
    NotificationAccessible(const NotificationAccessible&) = delete;
    NotificationAccessible& operator=(const NotificationAccessible&) = delete;

    AnnouncementText* words() const
    {
        return static_cast<AnnouncementText*>(QAccessible::accessibleInterface(m_textId));
    }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_picture.window()->windowHandle(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_picture.window());
    }
    QAccessibleInterface* child(int index) const override { return index == 0 ? words() : nullptr; }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child == words() ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QWidget& m_picture;
    QAccessible::Id m_textId = 0;
};

QWindow* AnnouncementText::window() const
{
    return m_notification.window();
}

QAccessibleInterface* AnnouncementText::parent() const
{
    return &m_notification;
}

// Row y − 1 and column x − 1 hold cell (x, y); children run row by row.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Grouping)
    {
    }

    ~BoardAccessible() override
    {
        for (const QAccessible::Id id : m_cellIds)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    // Looked up at every use rather than kept, as it goes with the picture's children, before
    // this interface.
    const BoardAccess* access() const
    {
        return widget()->findChild<BoardAccess*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // 1 <= x, y <= 8. Made on first use and kept while the board's interface lives.
    QAccessibleInterface* cell(int x, int y) const
    {
        QAccessible::Id& id = m_cellIds[static_cast<std::size_t>((y - 1) * 8 + (x - 1))];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new CellAccessible(const_cast<BoardAccessible&>(*this), x, y));
        return QAccessible::accessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QStringLiteral("盤") : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const BoardAccess* board = access();
        s.busy = !board || !board->takesMoves();
        return s;
    }

    int childCount() const override { return 64; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= 64)
            return nullptr;
        return cell(index % 8 + 1, index / 8 + 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        for (std::size_t i = 0; i < m_cellIds.size(); ++i)
            if (m_cellIds[i] == id)
                return static_cast<int>(i);
        return -1;
    }
    // x, y in screen coordinates.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        if (!widget()->rect().contains(local))
            return nullptr;
        // The board may be drawn smaller than its picture: the cell drawn there.
        const QPoint at = picture().pictureAt(local);
        if (!QRect(0, 0, 512, 512).contains(at))
            return nullptr;
        return cell(at.x() / 64 + 1, at.y() / 64 + 1);
    }
    QAccessibleInterface* focusChild() const override
    {
        const BoardAccess* board = access();
        for (int x = 1; x <= 8 && board; ++x)
            for (int y = 1; y <= 8; ++y)
                if (board->isCursor(x, y))
                    return cell(x, y);
        return nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= 8 || column < 0 || column >= 8)
            return nullptr;
        return cell(column + 1, row + 1);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return QString(QChar(u'A' + column)); }
    QString rowDescription(int row) const override { return QString::number(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 8; }
    int rowCount() const override { return 8; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    using QAccessibleWidget::widget;
    // The factory makes this interface only for a picture box with its BoardAccess.
    const platform::PictureBox& picture() const
    {
        return *static_cast<const platform::PictureBox*>(widget());
    }

private:
    mutable std::array<QAccessible::Id, 64> m_cellIds{};
};

bool CellAccessible::isValid() const
{
    return m_table.isValid();
}

QWindow* CellAccessible::window() const
{
    return m_table.window();
}

QAccessibleInterface* CellAccessible::parent() const
{
    return &m_table;
}

QString CellAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return {};
    const BoardAccess* access = m_table.access();
    return access ? cellName(m_x, m_y, access->board()(m_x, m_y)) : QString();
}

QRect CellAccessible::rect() const
{
    const platform::PictureBox& picture = m_table.picture();
    const QRect shown = picture.shownRect(QRect((m_x - 1) * 64, (m_y - 1) * 64, 64, 64));
    return {picture.mapToGlobal(shown.topLeft()), shown.size()};
}

QAccessible::State CellAccessible::state() const
{
    const QWidget* picture = m_table.widget();
    const BoardAccess* access = m_table.access();
    QAccessible::State s;
    s.disabled = !access || !access->hearsInput();
    s.invisible = !picture->isVisible();
    s.focusable = picture->focusPolicy() != Qt::NoFocus;
    s.focused = access && access->cursorFocused() && access->isCursor(m_x, m_y);
    return s;
}

BoardAccessible* boardInterface(QWidget& picture)
{
    return dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(&picture));
}

} // namespace

QAccessibleInterface* BoardAccess::cursorCell() const
{
    BoardAccessible* board = boardInterface(m_picture);
    if (!board || !m_cursorShown || !rules::onBoard(m_cursorX, m_cursorY))
        return nullptr;
    return board->cell(m_cursorX, m_cursorY);
}

void BoardAccess::reportChangedNames()
{
    const rules::Grid previous = m_named;
    m_named = m_board;
    if (!QAccessible::isActive() || previous == m_board)
        return;
    BoardAccessible* board = boardInterface(m_picture);
    if (!board)
        return;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if (previous(x, y) != m_board(x, y)) {
                QAccessibleEvent event(board->cell(x, y), QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
}

namespace {

QAccessibleInterface* boardFactory(const QString& /*className*/, QObject* object)
{
    if (!qobject_cast<platform::PictureBox*>(object) ||
        object->objectName() != QLatin1String(boardObjectName))
        return nullptr;
    if (!object->findChild<BoardAccess*>(QString(), Qt::FindDirectChildrenOnly))
        return nullptr;
    return new BoardAccessible(static_cast<QWidget*>(object));
}

} // namespace

BoardAccess::BoardAccess(const rules::Grid& board, platform::PictureBox& picture)
    : QObject(&picture), m_board(board), m_picture(picture), m_named(board)
{
    picture.installEventFilter(this);
}

BoardAccess::~BoardAccess()
{
    for (const QAccessible::Id id : m_notifications)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

void BoardAccess::setInput(bool hears, bool moves)
{
    // Every drawing ends by letting input in again: the board on the screen is final then, never
    // one of the computer's trial positions.
    if (hears && !m_hears)
        reportChangedNames();
    m_hears = hears;
    if (moves == m_moves)
        return;
    m_moves = moves;
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(&m_picture, changed);
    QAccessible::updateAccessibility(&event);
}

bool BoardAccess::cursorFocused() const
{
    return m_cursorShown && m_picture.hasFocus();
}

void BoardAccess::setCursor(int x, int y, bool shown)
{
    m_cursorX = x;
    m_cursorY = y;
    m_cursorShown = shown;
    focusCursorLater();
}

bool BoardAccess::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_picture && event->type() == QEvent::FocusIn)
        focusCursorLater();
    return false;
}

void BoardAccess::announce(const QString& text)
{
    reportChangedNames();
    if (!QAccessible::isActive())
        return;
    QAccessible::Id& id = m_notifications[m_nextNotification];
    m_nextNotification = (m_nextNotification + 1) % m_notifications.size();
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new NotificationAccessible(m_picture));
    auto* notification = static_cast<NotificationAccessible*>(QAccessible::accessibleInterface(id));
    // The new words are told before anything else, so a screen reader that keeps the names it
    // read reads these, not the last announcement this object made.
    AnnouncementText* words = notification->words();
    words->setWords(text);
    QAccessibleEvent renamed(words, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From a notification: Orca drops other announcements that follow one another closely.
    QAccessibleAnnouncementEvent announcement(notification, text);
    QAccessible::updateAccessibility(&announcement);
#else
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

// Qt reports the focus of the picture itself after its focus-in handlers have run, so the cell's
// focus goes out later, to be the last word.
void BoardAccess::focusCursorLater()
{
    if (m_focusPending)
        return;
    m_focusPending = true;
    QTimer::singleShot(0, this, [this] {
        m_focusPending = false;
        if (!QAccessible::isActive() || !cursorFocused())
            return;
        if (QAccessibleInterface* cell = cursorCell()) {
            QAccessibleEvent event(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    });
}

BoardAccess& installBoardAccessible(platform::PictureBox& picture, const rules::Grid& board)
{
    QAccessible::installFactory(boardFactory);
    picture.setObjectName(QLatin1String(boardObjectName));
    auto* access = new BoardAccess(board, picture);
    // An interface made for the picture before it had its name would stay in Qt's cache.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&picture);
    if (iface && !dynamic_cast<BoardAccessible*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    return *access;
}

} // namespace a11y
