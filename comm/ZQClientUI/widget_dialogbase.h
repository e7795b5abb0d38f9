#pragma once

#include <QWidget>

// -1 cancelled or closed, 0 accepted, 1 accepted with a result object; other values pass through.
typedef int ResultType;

// Base of every dialog's content; it ends its dialog with doneRequest.
class Widget_DialogBase : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_DialogBase(QWidget *parent = nullptr);
    Widget_DialogBase(void *context, QWidget *parent);

    void *context() const { return m_context; }

signals:
    void doneRequest(ResultType result, QObject *object);
    void doneClose(bool);
    void moveMainWindowRequest(QPoint delta);
    void changeSizeRequest(qreal width = 0, qreal height = 0);

private:
    void *m_context = nullptr;
};
