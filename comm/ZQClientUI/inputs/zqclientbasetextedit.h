#pragma once

#include "iwidgetbase.h"

#include <QTextEdit>

// The kit's multi-line plain-text input with an optional character limit. An insertion that would go over
// the limit is undone where it was made; the rest of the text is left as it was.
class zqclientbasetextedit : public QTextEdit, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasetextedit(QWidget *parent = nullptr);

    void setMaxLength(qulonglong length);
    qulonglong maxLength() const { return m_maxLength; }
    void setBoxMetrics(double radius, double padding, double borderWidth);

    virtual void updateStyleSheet(double scale);
    void setScale(double scale) override;

signals:
    void RemainingLengthChanged(qulonglong remaining);

private slots:
    void TextChangedSlot();

private:
    qulonglong m_maxLength = 0;
    QFont m_baseFont;
    QStringList m_colours;
    QList<double> m_metrics{6, 7, 1};
    QString m_accepted;
};
