#pragma once

#include "iwidgetbase.h"

#include <QWidgetAction>

class ActionWidget;

// An entry of a kit menu; its widget is an ActionWidget row.
class ZQClientBaseAction : public QWidgetAction, public IWidgetBase
{
    Q_OBJECT
public:
    // A separator row is a thin divider; the menu builds those through addSeparator.
    ZQClientBaseAction(QObject *parent, const QString &text, const QString &icon = QString(), bool separator = false);

    void setIcon(const QString &name);
    void setSubMenu(QMenu *menu);
    void setText(const QString &text);
    void setVisible(bool visible);
    QString getText() const { return m_text; }
    ActionWidget *actionWidget() const { return m_widget; }

    void setScale(double scale) override;
    void setBaseWidth(double width) override;
    void setBaseHeight(double height) override;

private:
    ActionWidget *m_widget = nullptr;
    QString m_text;
};
