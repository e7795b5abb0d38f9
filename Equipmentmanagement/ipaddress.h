#pragma once

#include "zqclientbasewidget.h"

class zqclientbaselineedit;

// A four-field IPv4 address editor; Return, Enter or "." moves to the next field.
class IPAddress : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit IPAddress(QWidget *parent = nullptr);

    // Four parts separated by "." fill the fields; any other text changes nothing.
    void setText(const QString &text);
    QString text() const { return m_text; }
    zqclientbaselineedit *field(int i) const { return m_fields[i]; }

signals:
    void iptextChange(QString text);

public slots:
    void onTextChanged(QString);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    zqclientbaselineedit *m_fields[4] = {};
    QString m_text;
};
