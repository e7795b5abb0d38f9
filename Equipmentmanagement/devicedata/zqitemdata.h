#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QRegExp>
#include <QString>
#include <QVariant>
#include <QVector>

// A node of the device, group and channel tree: a QObject owned by its parent node. Lives on the GUI thread;
// a node that a database job makes on its worker is copied into a fresh node before the tree shows it.
class zqitemdata : public QObject
{
    Q_OBJECT
public:
    enum Kind { RootNode = 1, CustomGroupRoot = 2, GroupNode = 3, ChannelNode = 4, TopRoot = 9, CloudRoot = 11 };
    static constexpr int kCheckRoleCount = 18;
    static constexpr int kValueRoleCount = 11;

    explicit zqitemdata(QObject *parent = nullptr);
    // Deletes the children first; the group and channel destructors have the tree forget the node before.
    ~zqitemdata() override;

    int getType() const { return m_type; }
    void setType(int type) { m_type = type; }
    zqitemdata *childAt(int row) const { return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr; }
    int childCount() const { return m_children.size(); }
    int indexOfChild(const zqitemdata *node) const { return m_children.indexOf(const_cast<zqitemdata *>(node)); }
    QModelIndex getIndex() const { return m_index; }
    void setIndex(const QModelIndex &index) { m_index = index; }
    void setTableIndex(const QModelIndex &index) { m_tableIndex = index; }
    void setName(const QString &name) { m_name = name; }
    virtual bool isOnline() const { return false; }

    virtual void addChild(zqitemdata *node);
    // The old children are neither deleted nor re-parented.
    virtual void setChildren(const QList<zqitemdata *> &nodes);
    // row is clamped to 0..count.
    virtual void insertChild(zqitemdata *node, int row);
    // Takes the node out without deleting it.
    virtual bool removeChild(zqitemdata *node);
    virtual bool takeAt(int row);
    virtual void deleteAt(int row);
    virtual QIcon getIcon(int role);
    virtual QIcon getRemoteIcon();
    virtual QColor getColor() const;
    virtual QString getName() const { return m_name; }
    // Whether the node is shown under the view type's filter and the search pattern.
    virtual bool filterAccept(const QRegExp &pattern, int viewType) const;
    virtual void setChildIndex(int row, const QModelIndex &index);

    // Check state (0, 1, 2) of a check role; 0 for any other role.
    int checkState(int role) const;
    // False for a role that is not a check role.
    bool setCheckState(int role, int state);
    static bool isCheckRole(int role) { return checkSlot(role) >= 0; }
    // Per-page selection value of a value role; 0 for any other role.
    int selectionValue(int role) const;
    bool setSelectionValue(int role, int value);
    static bool isValueRole(int role) { return valueSlot(role) >= 0; }
    // The page state of a role, whether the role keeps a check state or a value.
    int roleState(int role) const { return isCheckRole(role) ? checkState(role) : selectionValue(role); }
    void setRoleState(int role, int state)
    {
        if (!setCheckState(role, state))
            setSelectionValue(role, state);
    }
    // Values of roles that the tree model does not answer itself (views' own roles).
    QVariant roleData(int role) const { return m_extraRoles.value(role); }
    void setRoleData(int role, const QVariant &value) { m_extraRoles.insert(role, value); }

    int m_type = RootNode;
    QModelIndex m_index;
    QModelIndex m_tableIndex;
    int m_tableCheckState = 0;
    quint64 m_id = 0;
    QString m_name = QStringLiteral("init_root");
    QString m_text2;
    QString m_text3;
    QList<zqitemdata *> m_children;
    quint64 m_sortKey = 0;
    qint64 m_stamp363 = -1;  // stamp of the role-363 selection; -1 none
    int m_bindState = 0;     // 2 bound to a parking camera
    zqitemdata *m_parentNode = nullptr;
    int m_recordStrategyId = -1;
    bool m_speakerNameHidden = false;
    bool m_sharedFromOther = false;
    int m_loginModel = 0;

signals:
    void infoUpdated();

public slots:
    void updateInfo();
    void updateMode(const QVector<int> &roles);
    void updateMode();

private:
    static int checkSlot(int role);
    static int valueSlot(int role);
    void adopt(zqitemdata *node);

    quint16 m_checks[kCheckRoleCount] = {};
    int m_values[kValueRoleCount] = {};
    QMap<int, QVariant> m_extraRoles;
};

// The first node of the list with the id; null when none.
zqitemdata *findNodeById(const QList<zqitemdata *> &nodes, quint64 id);
