#pragma once

#include "zqtablemodel.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>

class QTimer;
class zqEquipmentModel;

// One device found by the LAN search. Its texts come from the network and are shown as plain text only.
class zqEquipment : public QObject
{
    Q_OBJECT
public:
    enum State { OtherProtocol = 0, Addable = 1, InAccount = 2, BoundElsewhere = 3, CloudAdding = 4, Added = 5 };
    static constexpr int kStatusResetMs = 10000;
    static constexpr int kErrorTextMs = 10000;

    explicit zqEquipment(QObject *parent = nullptr);

    quint16 webPort = 0;
    quint16 mediaPort = 0;
    int channelNum = 0;
    int analogChannelNum = 0;
    int sysChannelNum = 0;
    QString ip;
    QString p2pId;
    QString name;
    QString mac;
    QString softwareVersion;
    QString netMode;
    QString devType;
    QString manufacturer;
    QString netmask;
    QString gateway;
    QString dns1;
    QString dns2;
    quint64 devTypeCode = 0;
    QString user;
    QString password;
    int protocol = 0;
    bool loginByP2p = false;
    bool activated = true;
    bool netModifiable = false;
    bool cloudBound = false;
    bool flag33 = false;
    QString cloudId;
    QString cloudDid;
    QString accountDevName;
    QString foundIp;
    QString ipcPassword;
    bool samePasswordForIpc = false;
    bool takesEncryptedPassword = false;
    bool supportsRecovery = false;
    bool usesRecovery = false;
    bool firstLogin = false;
    QByteArray multiId;
    QByteArray publicKey;
    int pwdMinLength = 1;
    int pwdMaxLength = 8;
    int pwdCombination = 0;
    QStringList pwdCharClasses;
    QString pwdSpecialChars;
    bool alreadyAdded = false;
    bool ticked = false;

    int state() const { return m_state; }
    void setState(int state);
    // The state from the record, the device list's keys and the account's cloud devices.
    void refreshState();
    int processStatus() const { return m_processStatus; }
    void setProcessStatus(int status);
    QString errorText() const { return m_errorText; }
    void setErrorText(const QString &text);
    // The channels shown: the system channel number when it is set and smaller.
    int shownChannels() const;
    // "NVR", "IPC", "SWITCH" or "DVR" by the device type code; unknown without one.
    QString productClassText() const;

signals:
    void rowChanged(zqEquipment *record, int column);

private:
    int m_state = Addable;
    int m_processStatus = 0;
    QString m_errorText;
    QTimer *m_statusTimer = nullptr;
    QTimer *m_errorTimer = nullptr;
};

// The devices the LAN search found, one row each; it owns the records it shows.
class TNOnlineDevicesModel : public zqtablemodel
{
    Q_OBJECT
public:
    enum Column {
        ColCheck = 0, ColNumber, ColName, ColType, ColIp, ColWebPort, ColMediaPort, ColChannels, ColMac, ColVersion,
        ColManufacturer, ColActivation, ColProcess, ColP2p, ColOperation, ColumnCount
    };
    // Roles the row delegate reads.
    enum Role {
        AddedRole = 257, HasP2pRole, SearchKindRole, ActivatedRole, RecoverPwdRole, PasswordEncRole, FirstLoginRole,
        ProductClassRole, MulticastRole, TransientTextRole, StateRole, ProcessStatusRole, RecordRole = 300
    };

    explicit TNOnlineDevicesModel(QObject *parent = nullptr);
    ~TNOnlineDevicesModel() override;
    // The application-wide model; made on first use when nobody made one.
    static TNOnlineDevicesModel *instance();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The device list whose keys tell an added device; none means nothing counts as added.
    void setEquipmentModel(zqEquipmentModel *devices);
    zqEquipmentModel *equipmentModel() const;

    void clearDevices();
    // Takes the records; those shown before and not in the list are freed.
    void setDevices(const QList<zqEquipment *> &records);
    void resort();
    QList<zqEquipment *> devices() const { return m_records; }
    bool holds(const zqEquipment *record) const { return m_records.contains(const_cast<zqEquipment *>(record)); }
    void uncheckAllAndResort();
    void recountChecks();
    void updateDevRow(zqEquipment *record, int column = -1);
    QList<zqEquipment *> checkedAddableDevices() const;
    QString p2pIdAt(int row) const;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setSortingEnabled(bool on) { m_sorting = on; }
    bool sortingEnabled() const { return m_sorting; }
    void setBusy(bool busy);
    bool busy() const { return m_busy; }
    static bool sortableColumn(int column);

signals:
    void selectedCount(int count);
    void checkStateToHeaderView(Qt::CheckState state);

public slots:
    void onCheckStateChange(Qt::CheckState state);

private:
    QString displayText(const zqEquipment *record, int column, int row) const;
    void sortRecords();
    void watch(zqEquipment *record);

    QList<zqEquipment *> m_records;
    QPointer<zqEquipmentModel> m_devices;
    int m_sortColumn = ColOperation;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorting = false;
    bool m_busy = false;
};
