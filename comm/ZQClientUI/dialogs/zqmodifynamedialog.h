#pragma once

#include "widget_dialogbase.h"

class zqclientbaseframe;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclientbasetablewidget;
class zqclienticonpushbtn;

// Dialog content asking for a new name that is not empty and not in use, with an optional numbered
// table of related names.
class zqModifyNameDialog : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit zqModifyNameDialog(QWidget *parent = nullptr);

    void setName(const QStringList &namesInUse, const QString &current);
    void setRelatedNames(const QStringList &first, const QStringList &second);
    QString getName() const;
    zqclientbaselineedit *nameEdit() const { return m_edit; }
    zqclientbasetablewidget *relatedTable() const { return m_table; }
    zqclientbaseframe *relatedFrame() const { return m_frame; }
    zqclientbaselabel *relatedCaption() const { return m_caption; }
    zqclienticonpushbtn *okButton() const { return m_ok; }

    static constexpr int kEmptyText = 284;
    static constexpr int kInUseText = 283;
    static constexpr double kRowHeight = 32;
    static constexpr double kTableLimit = 300;

public slots:
    void onOkclicked();
    void onCancelclicked();

private:
    QStringList m_inUse;
    zqclientbaselabel *m_labelName = nullptr;
    zqclientbaselineedit *m_edit = nullptr;
    zqclientbaselabel *m_tips = nullptr;
    zqclientbaselabel *m_caption = nullptr;
    zqclientbaseframe *m_frame = nullptr;
    zqclientbasetablewidget *m_table = nullptr;
    zqclienticonpushbtn *m_ok = nullptr;
    zqclienticonpushbtn *m_cancel = nullptr;
};
