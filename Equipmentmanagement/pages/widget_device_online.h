#pragma once

#include "zqclientbasewidget.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <memory>

class DeviceIteminfo;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class TNOnlineDevicesModel;
class searchBase;
class zqEquipment;
class zqMulticastCipher;
class zqclientbasetableview;
class zqclientcheckheaderview;
class zqmulticastsearch;
class zqmulticastsession;
class zqonlinedevicesdelegate;
struct zqMulticastDevice;
struct zqSdkFoundDevice;

// The LAN search page: one search runs the SDK's LAN search and the encrypted multicast search at once, merges
// their answers by MAC and publishes them to the found-devices model when both are over or the time is up.
class Widget_Device_Online : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 500;
    static constexpr int kSearchTimeoutMs = 10000;
    static constexpr int kOnvifSearchTimeoutMs = 30000;
    static constexpr int kMulticastWindowMs = 5000;
    static constexpr int kDelayedSearchMs = 8000;
    static constexpr int kReplyWaitMs = 30000;
    static constexpr int kOemTypeCount = 12;

    explicit Widget_Device_Online(QWidget *parent = nullptr);
    // For tests: the key exchange of the multicast road (the page owns it).
    Widget_Device_Online(QWidget *parent, std::unique_ptr<zqMulticastCipher> cipher);
    ~Widget_Device_Online() override;

    // The device management page's side.
    QList<zqEquipment *> getAddDevices() const;
    QPoint getTableCentre() const;
    void markAddDevicesAdded();
    void setAutoAddRequest(bool on) { m_autoAdd = on; }
    bool autoAddRequest() const { return m_autoAdd; }
    bool searchIdle() const;
    void refreshLater() { refresh(true); }
    void clearResults();
    zqclientbasetableview *onlineTable() const { return m_table; }
    zqonlinedevicesdelegate *rowDelegate() const { return m_delegate; }
    TNOnlineDevicesModel *onlineModel() const { return m_model; }

    // The two roads of the running search.
    void searchFinish();
    void finishSearchUi();
    bool multicastFinished() const { return m_multicastFinished; }
    bool sdkFinished() const { return m_sdkFinished; }
    int protocol() const { return m_protocol; }
    int oemTypeIndex() const { return m_oemIndex; }
    // Results of the running search by MAC, not yet published.
    int foundCount() const { return m_found.size(); }
    zqEquipment *foundDevice(const QString &mac) const;
    bool inFilterRange(const QString &ip) const;
    void setFilterRange(const QString &first, const QString &last);

    zqEquipment *findModelDeviceByMulticastId(const QByteArray &multiId) const;
    zqEquipment *findFoundDeviceByMulticastId(const QByteArray &multiId) const;

    static QString normalizeIp(const QString &ip);
    // MAC upper case with "-", P2P ID only when plausible, a made-up name when none.
    static void normalizeIdentity(QString &mac, QString &p2pId, QString &name);
    // The device type code of a multicast answer: device kind, channel and analog channel counts.
    static quint64 deviceTypeCode(int devClass, int channels, int analogChannels);
    static QString oemTypeName(int index);

    // For tests: shorter timers.
    void setIntervals(int searchMs, int multicastMs, int delayedMs);
    QTimer *searchTimer() const { return m_searchTimer; }
    QTimer *animationTimer() const { return m_animationTimer; }
    QTimer *multicastTimer() const { return m_multicastTimer; }
    QTimer *delayedTimer() const { return m_delayedTimer; }
    zqmulticastsearch *multicastSearch() const { return m_multicast; }
    zqmulticastsession *multicastSession() const { return m_session; }

signals:
    void AddOnlineDeviceRequest();
    void modifyDevInfoFinish(int result, int value);
    void OpenPreviewSig(DeviceIteminfo *device);
    void sendOnlineDeviceSig(DeviceIteminfo *device);
    void delLoginFailDev(DeviceIteminfo *device);
    // A device answered with another public key than the first one seen for its MAC; the answer was dropped.
    void publicKeyChanged(const QString &mac);

public slots:
    void refresh(bool later);
    void refresh();
    void GetP2PIDInfoRespone(int row);
    void AddDeviceRespone(int row);
    void EidtedDevInfoRespone(int row);
    void recv_search(QByteArray datagram);
    void recvDatagram(QByteArray datagram, QHostAddress from);
    void timeOut();
    void SearchTimeout();
    void SearchOnlineDev();
    void OnBtnAddDeviceClicked();
    void OnBtnFilterSearchClicked();
    void OnBtnBatchActivateClicked();
    void onBtnActivateClicked();
    void sortByColumnRes(int column);
    void onRecoverPwdClicked(int row);
    void DevTypeChange(int index);

protected:
    void customEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void buildActivationRow();
    void applyRules();
    void connectAll();
    void sendSearchRequest();
    void multicastWindowOver();
    void animate();
    void addMulticastDevice(const zqMulticastDevice &device);
    void updateMulticastDevice(zqEquipment *record, const QString &p2pId, const zqMulticastDevice &device);
    void addSdkDevice(const zqSdkFoundDevice &result);
    void updateSdkDevice(zqEquipment *record, const QString &p2pId, const QString &name,
                         const zqSdkFoundDevice &result);
    zqEquipment *newRecord(const QString &ip, const QString &mac, const QString &p2pId, const QString &name) const;
    void remember(zqEquipment *record);
    bool alreadyAdded(const zqEquipment *record) const;
    void resizeColumns();
    int currentProtocolData() const;
    void dropUnpublished();

    TNOnlineDevicesModel *m_model = nullptr;
    zqclientbasetableview *m_table = nullptr;
    zqclientcheckheaderview *m_header = nullptr;
    zqonlinedevicesdelegate *m_delegate = nullptr;
    QLabel *m_labProtocol = nullptr;
    QComboBox *m_comDevType = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    QPushButton *m_btnFilterSearch = nullptr;
    QPushButton *m_btnBatchActivate = nullptr;
    QPushButton *m_btnAddDevice = nullptr;
    QLabel *m_totalLab = nullptr;
    QLabel *m_totalNumLab = nullptr;
    QLabel *m_selectLab = nullptr;
    QLabel *m_selectNumLab = nullptr;
    QWidget *m_widgetActivate = nullptr;
    QLabel *m_searchingLabel = nullptr;

    QTimer *m_animationTimer = nullptr;
    QTimer *m_searchTimer = nullptr;
    QTimer *m_multicastTimer = nullptr;
    QTimer *m_delayedTimer = nullptr;
    QTimer *m_replyWaitTimer = nullptr;

    std::unique_ptr<zqMulticastCipher> m_cipher;
    zqmulticastsearch *m_multicast = nullptr;
    zqmulticastsession *m_session = nullptr;
    searchBase *m_sdkSearch = nullptr;

    int m_searchMs = kSearchTimeoutMs;
    int m_protocol = 0;
    int m_oemIndex = 0;
    bool m_multicastFinished = true;
    bool m_sdkFinished = true;
    bool m_filterOn = false;
    QStringList m_rangeStart;
    QStringList m_rangeEnd;
    // Published records belong to the model, which may free them; the pointers then read null.
    QMap<QString, QPointer<zqEquipment>> m_found;
    QStringList m_p2pIdsSeen;
    bool m_autoAdd = false;
    int m_dots = 0;
    QList<QPointer<zqEquipment>> m_addList;
};
