#pragma once

// Helpers for widget tests on the offscreen platform: show a form, press keys where the focus
// is, answer the next modal dialog, read what a grid shows.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <memory>

namespace guitest {

// Shows a window and makes it the active one, so that focus and keys behave as on a desk.
inline void showAndActivate(QWidget* w)
{
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
    w->activateWindow();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    QCoreApplication::processEvents();
}

// Gives a control the focus inside its (active) window.
inline void focus(QWidget* control)
{
    QWidget* window = control->window();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    control->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

// The widget that gets keys typed into `window` now: its focus widget, else the window.
inline QWidget* keyTarget(QWidget* window)
{
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == window->window() ? f : window->window();
}

inline void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(window), key, mods);
    QCoreApplication::processEvents();
}

inline void typeText(QWidget* window, const QString& text)
{
    for (QChar c : text)
        QTest::keyClicks(keyTarget(window), QString(c));
    QCoreApplication::processEvents();
}

template <typename T = QWidget>
T* child(const QObject* root, const QString& name)
{
    return root->findChild<T*>(name);
}

// Answers the next modal dialog that opens: `action` runs once with the dialog while it is
// up and active (it should close it). Keep the returned object alive until the dialog has been
// answered.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> action, int timeoutMs = 10000)
        : action_(std::move(action))
    {
        before_ = QApplication::activeModalWidget();
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(10);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { poll(); });
        timer_->start();
        deadline_.start();
        timeoutMs_ = timeoutMs;
    }
    bool answered() const { return answered_; }
    QString title() const { return title_; }

private:
    void poll()
    {
        if (answered_) {
            // A dialog that the action left open (a failed assertion inside it) is closed at
            // the bound, so that the test fails instead of hanging in the dialog's loop.
            if (!answeredModal_ || !answeredModal_->isVisible() || deadline_.elapsed() > timeoutMs_) {
                timer_->stop();
                if (answeredModal_ && answeredModal_->isVisible())
                    answeredModal_->close();
            }
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before_ && modal->isVisible()) {
            // A dialog gets keys once it is the active window; the platform activates it a
            // little after it shows, later still on a loaded machine.
            if (!modal->isActiveWindow()) {
                modal->activateWindow();
                QApplication::setActiveWindow(modal);
                return;
            }
            timer_->stop();
            answered_ = true;
            title_ = modal->windowTitle();
            answeredModal_ = modal;
            action_(modal);
            if (answeredModal_ && answeredModal_->isVisible()) {
                deadline_.restart();
                timer_->start();
            }
            return;
        }
        if (deadline_.elapsed() > timeoutMs_) {
            timer_->stop();
            if (modal)
                modal->close(); // never hang a test on a dialog nobody answers
        }
    }

    std::function<void(QWidget*)> action_;
    QPointer<QWidget> before_;
    QPointer<QWidget> answeredModal_;
    std::unique_ptr<QTimer> timer_;
    QElapsedTimer deadline_;
    int timeoutMs_ = 10000;
    bool answered_ = false;
    QString title_;
};

// Clicks a button of a window by object name (the button must be visible and enabled).
inline bool clickButton(QWidget* root, const QString& name)
{
    auto* b = root->findChild<QAbstractButton*>(name);
    if (!b)
        return false;
    b->click();
    return true;
}

// What a grid shows: one list of cell texts per row, visible columns only, in view order.
inline QList<QStringList> gridRows(const QAbstractItemView* view)
{
    QList<QStringList> rows;
    const QAbstractItemModel* m = view->model();
    if (!m)
        return rows;
    auto isHidden = [view](int c) {
        if (auto* t = qobject_cast<const QTableView*>(view))
            return t->isColumnHidden(c);
        return false;
    };
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!isHidden(c))
                row << m->index(r, c).data(Qt::DisplayRole).toString();
        rows << row;
    }
    return rows;
}

// The titles of a grid's visible columns.
inline QStringList gridTitles(const QAbstractItemView* view)
{
    QStringList titles;
    const QAbstractItemModel* m = view->model();
    for (int c = 0; m && c < m->columnCount(); ++c) {
        if (auto* t = qobject_cast<const QTableView*>(view); t && t->isColumnHidden(c))
            continue;
        titles << m->headerData(c, Qt::Horizontal).toString();
    }
    return titles;
}

// The texts that a grid cuts: every title and every cell on view (rows of closed groups are
// not on view) whose text is wider than its column leaves for it, as "title <column>: text" or
// "row <r> column <c>: text". A text needs its width (trailing blanks aside) in the font it is
// drawn with plus the item's margins on both sides; a cell of a tree's first column also needs
// the indentation of its level.
inline QStringList cutTexts(const QAbstractItemView* view)
{
    QStringList cut;
    const QAbstractItemModel* m = view->model();
    const auto* table = qobject_cast<const QTableView*>(view);
    const auto* tree = qobject_cast<const QTreeView*>(view);
    const QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
    if (!m || !header)
        return cut;
    const int itemMargins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int titleMargins = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics titleMetrics(header->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QString title = m->headerData(c, Qt::Horizontal).toString();
        if (titleMetrics.horizontalAdvance(title) + titleMargins > header->sectionSize(c))
            cut << QStringLiteral("title %1: %2").arg(c).arg(title);
    }
    std::function<void(const QModelIndex&, int)> rows = [&](const QModelIndex& parent, int level) {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex first = m->index(r, 0, parent);
            if (tree && m->hasChildren(first)) {
                if (tree->isExpanded(first))
                    rows(first, level + 1);
                continue; // a group's title spans the row
            }
            for (int c = 0; c < m->columnCount(parent); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                const QModelIndex i = m->index(r, c, parent);
                const QVariant font = i.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
                QString text = i.data(Qt::DisplayRole).toString();
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1); // trailing blanks show nothing
                const int indent
                    = tree && c == 0 ? tree->indentation() * (level + (tree->rootIsDecorated() ? 1 : 0)) : 0;
                if (metrics.horizontalAdvance(text) + itemMargins + indent > header->sectionSize(c))
                    cut << QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(text);
            }
        }
    };
    rows(QModelIndex(), 0);
    return cut;
}

} // namespace guitest
