#pragma once

#include <QList>

class QEventLoop;
class QWidget;

// Runs a shown window modally in a nested event loop until it is stopped. Unlike QDialog::exec, a new
// run may start while an earlier one is still unwinding (a stop followed at once by a start in the same
// answer handler), and one stop ends every run of the window.
class zqKitModalRun
{
public:
    // Shows the window application-modal and returns once stopAll ran for it.
    void run(QWidget *window);
    void stopAll();
    bool running() const { return !m_loops.isEmpty(); }
    int depth() const { return m_loops.size(); }

private:
    QList<QEventLoop *> m_loops;
};

// The application's main window (the first window of the class MainWindow), or null.
QWidget *kitMainWindow();
