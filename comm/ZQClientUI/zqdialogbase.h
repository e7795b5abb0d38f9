#pragma once

#include "widget_dialogbase.h"

#include <QDialog>

class QLabel;

// Frameless dialog that hosts a Widget_DialogBase content and ends exec with the content's result.
class zqdialogbase : public QDialog
{
    Q_OBJECT
public:
    zqdialogbase(QWidget *content, const QString &title, QWidget *parent = nullptr);

    QWidget *getTitleBar() const { return m_titleBar; }
    QWidget *getContent() const { return m_content; }
    QObject *resultObject() const { return m_resultObject; }
    void setStayOnTop(bool on);

signals:
    void SendCloseReq();

public slots:
    void reject() override;
    void closeDialog();
    void doneResponse(ResultType result, QObject *object);

private:
    QWidget *m_titleBar = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_content = nullptr;
    QObject *m_resultObject = nullptr;
};
