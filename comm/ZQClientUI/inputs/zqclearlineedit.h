#pragma once

#include "zqclientbaselineedit.h"

class QAction;

// A line edit that offers a clear action at its right end while the mouse is over it and it holds text.
class zqclearlineedit : public zqclientbaselineedit
{
    Q_OBJECT
public:
    explicit zqclearlineedit(QWidget *parent = nullptr);

    QAction *clearAction() const { return m_clear; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void onTextChanged(const QString &text);

    QAction *m_clear = nullptr;
    bool m_textEmpty = false;
    bool m_firstText = true;
};
