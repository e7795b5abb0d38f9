#pragma once

#include <QObject>

// Follows the screens' scaling and hands each shown kit window the scale of its screen.
class adaptiveDpiServer : public QObject
{
    Q_OBJECT
public:
    static adaptiveDpiServer *instance();
    void watchScreens();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    adaptiveDpiServer();
    bool m_watching = false;
};
