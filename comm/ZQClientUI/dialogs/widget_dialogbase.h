#pragma once

#include "zqclientbasewidget.h"

// -1 cancelled or closed, 0 accepted, 1 accepted with a result object; other values pass through.
typedef int ResultType;

// Base of every dialog's content; it ends its dialog with doneRequest.
class Widget_DialogBase : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit Widget_DialogBase(QWidget *parent = nullptr);
    Widget_DialogBase(void *context, QWidget *parent);

    void *context() const { return m_context; }

    // Stored local account passwords: AES-128-ECB of the zero-padded 32 bytes, in Base64. A password of
    // more than 32 bytes cannot be stored and gives an empty text with *ok false.
    static constexpr int kMaxPasswordBytes = 32;
    static QString encodePassword(const QString &password, bool *ok = nullptr);
    static QString decodePassword(const QString &stored);

signals:
    void doneRequest(ResultType result, QObject *object);
    void doneClose(bool);
    void moveMainWindowRequest(QPoint delta);
    void changeSizeRequest(qreal width = 0, qreal height = 0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void *m_context = nullptr;
};
