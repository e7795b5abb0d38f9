#pragma once

#include "widget_dialogbase.h"

#include <QStringList>

class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;

// Asks for the name of a new tree group, or the new name of a group or channel: a name that is neither empty
// nor one of the names given. The caller acts on the name.
class Widget_Group_Add : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kLabelText = 478;
    static constexpr int kOkText = 720;
    static constexpr int kCancelText = 28;
    static constexpr int kEmptyNameText = 600;
    static constexpr int kNameUsedText = 601;

    explicit Widget_Group_Add(const QStringList &existingNames, QWidget *parent = nullptr);

    QString getName() const;
    void setTexts(const QString &name, const QString &okText);
    void setLabelText(const QString &text);
    zqclientbaselineedit *nameEdit() const { return m_edit; }
    // The refusal shown last (empty while none).
    QString lastRefusal() const { return m_refusal; }

public slots:
    void okRequest();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refuse(const QString &text);

    QStringList m_existingNames;
    QString m_refusal;
    zqclientbaselabel *m_label = nullptr;
    zqclientbaselineedit *m_edit = nullptr;
    zqclienticonpushbtn *m_ok = nullptr;
    zqclienticonpushbtn *m_cancel = nullptr;
};
