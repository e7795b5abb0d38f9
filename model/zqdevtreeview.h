#pragma once

#include "zqclientbasetreeview.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>

class DeviceIteminfo;
class QDropEvent;
class ZQClientBaseAction;
class zqchanneldata;
class zqclientbasemenu;
class zqgroupdata;
class zqitemdata;
class zqtreemodel;
class zqtreemodelproxy;

// The tree in which the operator edits groups: new, renamed and deleted custom groups and custom-group
// channels, moves inside the tree by drag and drop (asked of the model by dragInModReq), channels dropped from
// the channel tables, the import of checked channels, and signals for the clicked node.
class zqDevtreeview : public zqclientbasetreeview
{
    Q_OBJECT
public:
    // The custom group editor's check role that the import reads.
    static constexpr int kImportCheckRole = 380;
    static constexpr int kMaxCustomDepth = 4;

    explicit zqDevtreeview(QWidget *parent = nullptr);

    void setProxyModel(zqtreemodelproxy *proxy);
    zqtreemodelproxy *proxyModel() const { return m_proxy; }
    void setRowButtonsActive(bool on) { m_rowButtonsActive = on; }
    const QList<zqchanneldata *> &clickedChannels() const { return m_clickedChannels; }
    // The nodes the last import made, children of the view until the tree takes them over.
    const QList<zqchanneldata *> &newChannels() const { return m_newChannels; }
    bool dropAllowed() const { return m_dropAllowed; }
    zqclientbasemenu *contextMenu() const { return m_menu; }
    ZQClientBaseAction *newGroupAction() const { return m_actNew; }
    ZQClientBaseAction *modifyAction() const { return m_actModify; }
    ZQClientBaseAction *deleteAction() const { return m_actDelete; }
    QModelIndex contextIndex() const { return m_contextIndex; }

    // Copies the channels checked in the import role into the current custom group (into sub-groups named
    // after their devices when byDevice is set).
    void addCheckedChannels(QObject *receiver, bool byDevice);
    // The acceptance rules of a move inside the view (indexes of the tree model); true when accepted.
    bool sourceIsGroup(QDropEvent *event, const QModelIndex &target, const QModelIndex &source);

    bool m_contextMenuEnabled = false;

signals:
    void dragInModReq(const QModelIndex &source, const QModelIndex &target);
    void showAllchannel(const QList<zqchanneldata *> &channels);
    void showDevChannel(const QList<zqchanneldata *> &channels);
    void showDeviceList(const QList<DeviceIteminfo *> &devices);
    void showSpeakerDev(DeviceIteminfo *device);
    void StartWaitForDialg();
    // A deleted channel's running alarm linkage is to be stopped.
    void stopChannelAlarmLink(zqchanneldata *channel);

public slots:
    void clickTreeitem(const QModelIndex &index = QModelIndex());
    void OnTriggeredNewGroup(const QModelIndex &index = QModelIndex());
    void OnTriggeredModify(const QModelIndex &index = QModelIndex());
    void OnTriggeredDelete(const QModelIndex &index = QModelIndex());
    void addChildGroup();
    void addRootChildGroup();
    void delCurGroup();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The object that started the running drag.
    virtual QObject *dragSource(const QDropEvent *event) const;

private:
    void showMessage(int textId);
    // The name dialog: the entered name, or a null text when cancelled.
    QString askName(const QStringList &existingNames, const QString &defaultName, int labelId, int titleId);
    // A confirmation; true when given.
    bool confirm(int textId, int titleId);
    zqtreemodel *treeModel() const;
    QModelIndex toTree(const QModelIndex &viewIndex) const;
    // The tree-model index the slot acts on: the given view index, or the current row.
    QModelIndex actionIndex(const QModelIndex &viewIndex) const;
    // The group or channel that modify and delete act on; null, after the pop-up where one is due, otherwise.
    zqitemdata *editedNode(const QModelIndex &index);
    void newGroupUnder(zqitemdata *parent, const QString &defaultName);
    void deleteGroupTree(zqitemdata *node);
    void deleteSubtree(zqitemdata *node);
    void deleteChannelNode(zqchanneldata *channel);
    void internalDrop(QDropEvent *event);
    void externalDrop(QDropEvent *event);

    bool m_pressed = false;
    bool m_dropAllowed = false;
    QPointer<zqtreemodelproxy> m_proxy;
    QList<zqchanneldata *> m_clickedChannels;
    QList<zqchanneldata *> m_newChannels;
    bool m_rowButtonsActive = false;
    zqclientbasemenu *m_menu = nullptr;
    ZQClientBaseAction *m_actNew = nullptr;
    ZQClientBaseAction *m_actModify = nullptr;
    ZQClientBaseAction *m_actDelete = nullptr;
    QPersistentModelIndex m_contextIndex;
};
