#pragma once

#include "zqbaselineedit.h"

class QAction;

// A small password edit with an eye action at its right end.
class zqlineedit : public zqbaselineedit
{
    Q_OBJECT
public:
    explicit zqlineedit(QWidget *parent = nullptr);

    QAction *eyeAction() const { return m_eye; }
    QString eyeIconName() const { return m_eyeIcon; }

signals:
    void pwdChanged(const QString &text);

public slots:
    void ShowpassWord();

private:
    QAction *m_eye = nullptr;
    QString m_eyeIcon;
};
