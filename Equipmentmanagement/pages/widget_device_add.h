#pragma once

#include "widget_dialogbase.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSslError>
#include <functional>

class DeviceIteminfo;
class PswRuleCheck;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QStackedWidget;
class QTabWidget;
class QTimer;
class httpObj;
class widget_ChangePwd;
class zqclientbasecheckbox;
class zqclientbasecombobox;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;
class zqEquipmentModel;
class zqtreemodel;

// Adds one device by address, domain or P2P ID, or edits the connection data of a device of the list; a
// second tab adds a device to the cloud account by its cloud ID. Ends with doneRequest: 1 and the device (the
// caller owns it from then on), 0 when a handed-over device got connected, -1 cancelled or failed.
class Widget_Device_Add : public Widget_DialogBase
{
    Q_OBJECT
public:
    // A null device means add mode; a given device stays the caller's.
    Widget_Device_Add(DeviceIteminfo *device, QWidget *parent = nullptr);
    ~Widget_Device_Add() override;

    // The list the name, login and cloud-ID checks look into, and the tree whose cloud answers the cloud
    // tab waits for; both optional.
    void setEquipmentModel(zqEquipmentModel *model);
    void setTreeModel(zqtreemodel *tree);

    void setInitialFocus();
    bool eventFilter(QObject *watched, QEvent *event) override;

    DeviceIteminfo *device() const { return m_device; }
    bool isEditMode() const { return m_editMode != 0; }
    bool nameChanged() const { return m_nameChanged; }
    int lastResult() const { return m_lastResult; }

    // Asked before a password would travel to the device unprotected (no transfer key, plain HTTP); false
    // refuses. The default asks the operator.
    using PlainPasswordConsent = std::function<bool(DeviceIteminfo *device)>;
    void setPlainPasswordConsent(PlainPasswordConsent consent) { m_plainConsent = std::move(consent); }
    // Asks for the device password of a cloud add; false when cancelled.
    using PasswordAsker = std::function<bool(QString *password)>;
    void setPasswordAsker(PasswordAsker asker) { m_passwordAsker = std::move(asker); }
    // Replaces the 45-second guard of the cloud adds and the 30-second connection wait (milliseconds).
    void setCloudAddTimeoutMs(int ms) { m_cloudTimeoutMs = ms; }
    void setCountdownTickMs(int ms);

    // The form, for the device table and for tests.
    zqclientbaselineedit *nameEdit() const { return m_pDeviceName; }
    zqclientbasecombobox *loginTypeCombo() const { return m_pLoginType; }
    zqclientbaselineedit *addressEdit() const { return m_pIpAddress; }
    zqclientbasecombobox *agreementCombo() const { return m_pAgreementType; }
    zqclientbaselineedit *portEdit() const { return m_pPort; }
    zqclientbaselineedit *userEdit() const { return m_pUserName; }
    zqclientpasswordlineedit *passwordEdit() const { return m_plinepassword; }
    zqclientbaselabel *portLabel() const { return m_labPort; }
    zqclientbaselabel *statusLabel() const { return m_pDevLoginStatus; }
    zqclientbaselabel *cloudStatusLabel() const { return m_pDevLoginStatus_d; }
    zqclienticonpushbtn *addButton() const { return m_pAddDevice; }
    zqclienticonpushbtn *activateButton() const { return m_pActivate; }
    QTabWidget *tabWidget() const { return m_tabWidget; }
    QStackedWidget *stackedWidget() const { return m_stackedWidget; }
    widget_ChangePwd *changePwdPage() const { return m_changePwd; }
    zqclientbasecombobox *cloudMethodCombo() const { return m_ComboBoxAddMethod_d; }
    zqclientbaselineedit *cloudIdEdit() const { return m_pCloudID_d; }
    zqclientbaselineedit *cloudCodeEdit() const { return m_pCode_d; }
    zqclientbaselineedit *cloudNameEdit() const { return m_pDeviceName_d; }
    zqclienticonpushbtn *cloudAddButton() const { return m_btnCloudAdd_d; }
    QTimer *staticTimer() const { return m_staticTimer; }
    QTimer *dynamicTimer() const { return m_dynamicTimer; }
    // The language text of the last input check that failed (tool tip or pop-up), 0 when none.
    int lastInputError() const { return m_lastInputError; }

    // The first-password steps' request commands.
    static constexpr int kCmdFirstPassword = 145;
    static constexpr int kCmdAccountRules = 168;
    static constexpr int kCmdTransKey = 169;
    static constexpr int kCountdownSeconds = 30;
    static constexpr int kCloudAddTimeoutMs = 45000;

signals:
    void SendAddDevSig(DeviceIteminfo *device);

public slots:
    void addDevice();
    void Canceladd();
    void ModifyLoginType(int index);
    void ModifyAgreementType(int index);
    void OnDevicePwdEdit(QString text);
    void recaddHttpResp(int cmdId, QJsonObject answer, int result);
    void changePwdResp(ResultType result, QObject *object);
    void changePortLabText(int index);
    void RevDevStatus(int status);
    void ShowCountDown();
    void addCloudDeviceByDynamic();
    void cloudServerAddDynamicsRsp(QString word);
    void cloudServerAddStaticRsp(QString word);
    void cloudServerAddP2PRsp(QString word);
    void cloudServerAddNormalDynamicsRsp(QString word, QJsonObject body, QJsonObject request);
    void cloudServerByTokenAddDynamicRep(QString word);
    void RecvCloudDevAdd(DeviceIteminfo *device);
    void AddCloudTimeOut();
    void DynamicModeChange(int index);
    void RecvsslErrors(QNetworkReply *reply, QList<QSslError> errors);
    void Recvfinished(QNetworkReply *reply);

private:
    void buildForm();
    void buildCloudTab();
    void fillAgreementItems();
    void Creatconnect();
    void fillFromDevice();
    bool checkInput();
    void failInput(int textId, QWidget *field, bool moveFocus = true);
    void failPopup(const QString &text, int textId);
    void finish(ResultType result, QObject *object);
    void setPortLabel(int textId);
    int portTypeLabel() const;
    void showLockTick();
    void startFirstPasswordStep();
    void sendFirstPassword(const QJsonObject &data);
    void onFirstPasswordAnswer(const QJsonObject &answer, int result);
    bool plainPasswordAllowed();
    void startStaticCloudAdd();
    void endCloudWait(bool staticAdd, const QString &text);
    void addCloudFail(const QString &word);
    void searchFailTest();
    QNetworkReply *getJsonInfoByUrl(const QString &url, int index);
    QNetworkReply *PostJsonInfoByUrl(const QJsonObject &body, const QString &url, int index);
    QNetworkAccessManager *network();
    void fillCloudGroups(zqclientbasecombobox *combo);
    bool customer(int flag) const;

    DeviceIteminfo *m_device = nullptr;
    bool m_ownDevice = false;
    int m_editMode = 0;
    bool m_passwordEdited = true;
    bool m_nameChanged = false;
    bool m_handedOver = false;
    int m_lastResult = -1;
    int m_countdown = kCountdownSeconds;
    bool m_manualActivation = false;
    int m_lastInputError = 0;
    int m_cloudTimeoutMs = kCloudAddTimeoutMs;
    QString m_pendingPassword;
    PlainPasswordConsent m_plainConsent;
    PasswordAsker m_passwordAsker;
    QPointer<zqEquipmentModel> m_model;
    QPointer<zqtreemodel> m_tree;

    QTimer *m_countdownTimer = nullptr;
    QTimer *m_lockTimer = nullptr;
    httpObj *m_http = nullptr;
    PswRuleCheck *m_rules = nullptr;

    // Cloud add state.
    QTimer *m_staticTimer = nullptr;
    QTimer *m_dynamicTimer = nullptr;
    bool m_dynamicMode = false;
    QString m_cloudId;
    QString m_groupId;
    QHash<QNetworkReply *, int> m_replies;
    QHash<QNetworkReply *, QString> m_replyHosts;
    QString m_chosenHost;
    bool m_okReceived = false;
    bool m_cloudWired = false;
    QPointer<QNetworkAccessManager> m_network;

    QStackedWidget *m_stackedWidget = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    widget_ChangePwd *m_changePwd = nullptr;
    zqclientbaselabel *m_labCloudGrp = nullptr;
    zqclientbasecombobox *m_ComboBoxCloudGrp = nullptr;
    zqclientbaselabel *m_labDevice = nullptr;
    zqclientbaselineedit *m_pDeviceName = nullptr;
    zqclientbaselabel *m_labLogin = nullptr;
    zqclientbasecombobox *m_pLoginType = nullptr;
    zqclientbaselabel *m_labIp = nullptr;
    zqclientbaselineedit *m_pIpAddress = nullptr;
    zqclientbaselabel *m_labAgreenment = nullptr;
    zqclientbasecombobox *m_pAgreementType = nullptr;
    zqclientbaselabel *m_LabPortType = nullptr;
    QWidget *m_pWidgetPortType = nullptr;
    zqclientbasecheckbox *m_ChePortType = nullptr;
    zqclientbasecombobox *m_pComPortType = nullptr;
    zqclientbaselabel *m_labPort = nullptr;
    zqclientbaselineedit *m_pPort = nullptr;
    zqclientbaselabel *m_labUser = nullptr;
    zqclientbaselineedit *m_pUserName = nullptr;
    zqclientbaselabel *m_labPwd = nullptr;
    zqclientpasswordlineedit *m_plinepassword = nullptr;
    zqclientbaselabel *m_pDevLoginStatus = nullptr;
    zqclienticonpushbtn *m_pActivate = nullptr;
    zqclientbaselabel *m_labtime = nullptr;
    zqclienticonpushbtn *m_pAddDevice = nullptr;
    zqclienticonpushbtn *m_pCancel = nullptr;
    QWidget *m_cloudTab = nullptr;
    zqclientbasecombobox *m_ComboBoxAddMethod_d = nullptr;
    zqclientbasecombobox *m_ComboBoxCloudGrp_d = nullptr;
    zqclientbaselineedit *m_pCloudID_d = nullptr;
    zqclientbaselabel *m_labCode_d = nullptr;
    zqclientbaselineedit *m_pCode_d = nullptr;
    zqclientbaselineedit *m_pDeviceName_d = nullptr;
    zqclientbaselabel *m_labInfo = nullptr;
    zqclientbaselabel *m_pDevLoginStatus_d = nullptr;
    zqclienticonpushbtn *m_btnCloudAdd_d = nullptr;
    zqclienticonpushbtn *m_btnCloudCancel_d = nullptr;
};
