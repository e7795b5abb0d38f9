#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The application-wide non-modal message at the bottom right of the screen; it closes itself.
class zqclientmsgpopup : public QWidget
{
    Q_OBJECT
public:
    static zqclientmsgpopup *getInstance();

    // type 0 plain text; types 1 to 5 carry a saved file's path. flag and value are not used.
    void showMessage(const QString &text, bool flag = false, int type = 0, int value = 0, int seconds = 6);
    QString text() const;

private:
    zqclientmsgpopup();
    QLabel *m_label = nullptr;
    QTimer *m_timer = nullptr;
};
