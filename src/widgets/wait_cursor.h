#pragma once
// The wait cursor over a lengthy operation, restored on every way out of its scope, and the
// progress dialog of a computation that takes seconds.

#include <QApplication>
#include <QProgressDialog>

namespace ses {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The progress of a long computation of `window`: modal to it, under its title, shown once the
// work has taken half a second, with "Отмена"; it stays up until the caller is done with it.
class WorkProgress : public QProgressDialog {
public:
    WorkProgress(const QString& label, QWidget* window)
        : QProgressDialog(label, QStringLiteral("Отмена"), 0, 1, window) {
        setWindowTitle(window->windowTitle());
        setWindowModality(Qt::WindowModal);
        setMinimumDuration(500);
        setAutoClose(false);
        setAutoReset(false);
    }
};

} // namespace ses
