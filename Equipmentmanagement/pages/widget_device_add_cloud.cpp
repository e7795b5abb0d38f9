// The cloud add of the add-device dialog: by address through the device, by cloud ID with a dynamic code, and
// by cloud ID alone through the cloud's region, route, device-status and token services.
#include "widget_device_add.h"

#include "deviceiteminfo.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqcloudgroupmodel.h"
#include "zqcloudmanage.h"
#include "zqdialogbase.h"
#include "zqequipmentmodel.h"
#include "zqinputpsdwidget.h"
#include "zqlanguagetable.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

namespace {

constexpr int kMethodText = 3833;
constexpr int kCloudIdOnlyText = 156;
constexpr int kDynamicCodeText = 3832;
constexpr int kCloudGroupText = 3358;
constexpr int kCloudIdText = 2913;
constexpr int kCodeText = 2914;
constexpr int kNameText = 564;
constexpr int kInfoText = 3492;
constexpr int kAddText = 720;
constexpr int kCancelText = 28;
constexpr int kTabCloudText = 2915;
constexpr int kBusyText = 2906;
constexpr int kAddedText = 1172;
constexpr int kNotActivatedText = 1802;
constexpr int kEmptyText = 1778;
constexpr int kIdKnownText = 2901;
constexpr int kIdPrefixText = 3453;
constexpr int kIdLengthText = 4174;
constexpr int kNoSessionText = 2891;
constexpr int kPasswordTitleText = 174;
constexpr int kFailedText = 46;
// A device known only by its P2P ID: no tunnel to it can be opened here.
constexpr int kNoTunnelText = 9611;
constexpr int kNormalIdLength = 18;
constexpr int kCloudStateBound = 5;
constexpr int kDevicePasswordMin = 8;
constexpr int kDevicePasswordMax = 16;
// A cloud answer larger than this is not read.
constexpr qint64 kLongestAnswer = 64 * 1024;
constexpr int kMostRegions = 32;

enum Request { RegionsRequest = 0, RouteRequest = 1, StatusRequest = 2, TokenRequest = 3 };
enum AnswerKind { StaticAnswer, P2pAnswer, DynamicAnswer, NormalAnswer, TokenAnswer };

const QString kTimeoutWord = QStringLiteral("e_timeout");
const QString kSearchFailWord = QStringLiteral("search fail");

// The text for a cloud answer word, by the answer that carried it.
int wordText(AnswerKind kind, const QString &word)
{
    struct Row
    {
        const char *word;
        int texts[5];  // static, P2P, dynamic, normal, token; 0: not handled there
    };
    static const Row rows[] = {
        {"e_cloud_id_existed", {2892, 0, 2892, 2892, 0}},
        {"e_cloud_id_not_exist", {61, 0, 0, 61, 61}},
        {"e_param_error", {2923, 0, 0, 0, 0}},
        {"e_add_by_others", {2895, 0, 2895, 0, 0}},
        {"e_pwd_error", {853, 0, 0, 0, 0}},
        {"e_pwd", {0, 0, 0, 2168, 2168}},
        {"e_lock", {2935, 0, 0, 0, 0}},
        {"e_code_expired", {0, 0, 2893, 0, 0}},
        {"e_code", {0, 0, 2894, 0, 0}},
        {"e_group_not_exist", {0, 0, 0, 3041, 0}},
        {"e_group_is_share", {0, 0, 0, 3291, 0}},
        {"e_p2p_id_existed", {0, 579, 0, 0, 0}},
        {"e_token", {0, 0, 0, 0, 3835}},
        {"e_timeout", {2405, 2405, 2896, 2896, 0}},
        {"search fail", {0, 0, 0, 3834, 0}},
        {"e_unauth", {3042, 3042, 3042, 3042, 3042}},
        {"e_service_unreachable", {3041, 3041, 3041, 3041, 3041}},
        {"e_inactivated", {kNotActivatedText, 0, 0, 0, 0}},
        {"e_p2p_unavailable", {kNoTunnelText, 0, 0, 0, 0}},
    };
    if (kind == NormalAnswer && word.contains(QLatin1String("e_parm_cloud_id")))
        return 3278;
    for (const Row &r : rows)
        if (word == QLatin1String(r.word))
            return r.texts[kind] ? r.texts[kind] : kFailedText;
    return kFailedText;
}


// The cloud information host; the region's route host.
QString infoHost(const QString &domain) { return domain.isEmpty() ? QString() : QStringLiteral("info.") + domain; }

}  // namespace

void Widget_Device_Add::buildCloudTab()
{
    m_cloudTab = new QWidget(m_tabWidget);
    m_cloudTab->setObjectName(QStringLiteral("tab_2"));
    auto *grid = new QGridLayout(m_cloudTab);
    grid->setObjectName(QStringLiteral("gridLayout_6"));
    grid->setSpacing(12);
    auto label = [this](const char *name, int text) {
        auto *l = new zqclientbaselabel(m_cloudTab);
        l->setObjectName(QLatin1String(name));
        l->setText(QStringLiteral("%1:").arg(getLangText(text)));
        return l;
    };
    auto edit = [this](const char *name) {
        auto *e = new zqclientbaselineedit(m_cloudTab);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    m_ComboBoxAddMethod_d = new zqclientbasecombobox(m_cloudTab);
    m_ComboBoxAddMethod_d->setObjectName(QStringLiteral("m_ComboBoxAddMethod_d"));
    m_ComboBoxAddMethod_d->addItem(getLangText(kCloudIdOnlyText), 0);
    m_ComboBoxAddMethod_d->addItem(getLangText(kDynamicCodeText), 1);
    m_ComboBoxCloudGrp_d = new zqclientbasecombobox(m_cloudTab);
    m_ComboBoxCloudGrp_d->setObjectName(QStringLiteral("m_ComboBoxCloudGrp_d"));
    m_pCloudID_d = edit("m_pCloudID_d");
    m_labCode_d = label("labCode_d", kCodeText);
    m_pCode_d = edit("m_pCode_d");
    m_pDeviceName_d = edit("m_pDeviceName_d");
    m_labInfo = new zqclientbaselabel(m_cloudTab);
    m_labInfo->setObjectName(QStringLiteral("labInfo"));
    m_labInfo->setText(getLangText(kInfoText));
    m_labInfo->setWordWrap(true);
    m_pDevLoginStatus_d = new zqclientbaselabel(m_cloudTab);
    m_pDevLoginStatus_d->setObjectName(QStringLiteral("m_pDevLoginStatus_d"));
    m_pDevLoginStatus_d->setWordWrap(true);
    m_pDevLoginStatus_d->setTextFormat(Qt::PlainText);
    m_pDevLoginStatus_d->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(label("labAddMethod_d", kMethodText), 0, 0);
    grid->addWidget(m_ComboBoxAddMethod_d, 0, 1);
    grid->addWidget(label("labCloudGrp_d", kCloudGroupText), 1, 0);
    grid->addWidget(m_ComboBoxCloudGrp_d, 1, 1);
    grid->addWidget(label("labCloudID_d", kCloudIdText), 2, 0);
    grid->addWidget(m_pCloudID_d, 2, 1);
    grid->addWidget(m_labCode_d, 3, 0);
    grid->addWidget(m_pCode_d, 3, 1);
    grid->addWidget(label("labDeviceName_d", kNameText), 4, 0);
    grid->addWidget(m_pDeviceName_d, 4, 1);
    grid->addWidget(m_labInfo, 5, 0, 1, 2);
    grid->addWidget(m_pDevLoginStatus_d, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
    auto *buttons = new QHBoxLayout;
    m_btnCloudAdd_d = new zqclienticonpushbtn(m_cloudTab);
    m_btnCloudAdd_d->setObjectName(QStringLiteral("m_btnCloudAdd_d"));
    m_btnCloudAdd_d->setText(getLangText(kAddText));
    m_btnCloudCancel_d = new zqclienticonpushbtn(m_cloudTab);
    m_btnCloudCancel_d->setObjectName(QStringLiteral("m_btnCloudCancel_d"));
    m_btnCloudCancel_d->setText(getLangText(kCancelText));
    buttons->addStretch();
    buttons->addWidget(m_btnCloudAdd_d);
    buttons->addWidget(m_btnCloudCancel_d);
    grid->addLayout(buttons, 8, 0, 1, 2);
    m_tabWidget->addTab(m_cloudTab, getLangText(kTabCloudText));
    DynamicModeChange(0);
}

void Widget_Device_Add::fillCloudGroups(zqclientbasecombobox *combo)
{
    // Without groups of the account the combo stays empty and the account's default group "1" is used.
    combo->clear();
    for (const auto &group : zqcloudgroupmodel::getInstance()->getOwnGroups())
        combo->addItem(group.second, group.first);
}

void Widget_Device_Add::DynamicModeChange(int index)
{
    const bool dynamic = index == 1;
    m_labCode_d->setVisible(dynamic);
    m_pCode_d->setVisible(dynamic);
    m_labInfo->setVisible(dynamic);
}

// ---- Add by address: the device registers itself with the account

void Widget_Device_Add::startStaticCloudAdd()
{
    if (!m_staticTimer) {
        // Not single-shot: the time-out handler finds the add still pending and ends it like any answer.
        m_staticTimer = new QTimer(this);
        connect(m_staticTimer, &QTimer::timeout, this, [this] { cloudServerAddStaticRsp(kTimeoutWord); });
        connect(m_device, &DeviceIteminfo::staticCloudAddRspSig, this, &Widget_Device_Add::cloudServerAddStaticRsp);
        if (m_model) {
            connect(m_model, &zqEquipmentModel::addDev, this, &Widget_Device_Add::RecvCloudDevAdd, Qt::QueuedConnection);
            connect(m_model, &zqEquipmentModel::addCloudByP2PReq, this, &Widget_Device_Add::cloudServerAddP2PRsp);
        }
    }
    m_pActivate->hide();
    m_staticTimer->start(m_cloudTimeoutMs);
    m_pAddDevice->setEnabled(false);
    m_tabWidget->setTabEnabled(1, false);
    m_pDevLoginStatus->setText(getLangText(kBusyText));
    m_groupId = m_ComboBoxCloudGrp->currentIndex() >= 0 ? m_ComboBoxCloudGrp->currentData().toString()
                                                          : QStringLiteral("1");
    // The device registers itself with the account: failures come as staticCloudAddRspSig, the account's answer
    // to a P2P record as addCloudByP2PReq, and a device the account now holds as addDev.
    zqEquipmentModel::installCloudLink();
    if (m_model)
        m_model->routeCloudAnswers();
    m_device->addToCloudByStatic(m_groupId);
}

void Widget_Device_Add::endCloudWait(bool staticAdd, const QString &text)
{
    QTimer *timer = staticAdd ? m_staticTimer : m_dynamicTimer;
    if (timer)
        timer->stop();
    if (staticAdd) {
        m_pAddDevice->setEnabled(true);
        m_tabWidget->setTabEnabled(1, true);
        m_pDevLoginStatus->setText(text);
    } else {
        m_btnCloudAdd_d->setEnabled(true);
        m_tabWidget->setTabEnabled(0, true);
        m_pDevLoginStatus_d->setText(text);
    }
}

void Widget_Device_Add::cloudServerAddStaticRsp(QString word)
{
    if (!m_staticTimer || !m_staticTimer->isActive() || word == QLatin1String("ok"))
        return;
    endCloudWait(true, getLangText(wordText(StaticAnswer, word)));
    if (word == QLatin1String("e_inactivated"))
        m_pActivate->show();
}

void Widget_Device_Add::cloudServerAddP2PRsp(QString word)
{
    if (!m_staticTimer || !m_staticTimer->isActive())
        return;
    if (word == QLatin1String("ok")) {
        endCloudWait(true, QString());
        m_device->setCloudBindState(kCloudStateBound);
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kAddedText));
        return finish(1, m_device);
    }
    endCloudWait(true, getLangText(wordText(P2pAnswer, word)));
}

// ---- Add by cloud ID

void Widget_Device_Add::addCloudDeviceByDynamic()
{
    m_lastInputError = 0;
    const QString id = m_pCloudID_d->text().trimmed().toLower();
    if (id.isEmpty())
        return failInput(kEmptyText, m_pCloudID_d);
    if (m_model) {
        for (DeviceIteminfo *d : m_model->allDevices())
            if (d->isCloudDevice() && d->m_cloudId.compare(id, Qt::CaseInsensitive) == 0)
                return failInput(kIdKnownText, m_pCloudID_d, false);
    }
    if (!id.startsWith(QLatin1String("cb0")))
        return failInput(kIdPrefixText, m_pCloudID_d);
    const QString code = m_pCode_d->text().trimmed();
    m_dynamicMode = m_ComboBoxAddMethod_d->currentData().toInt() == 1;
    if (m_dynamicMode && code.isEmpty())
        return failInput(kEmptyText, m_pCode_d);
    if (!m_dynamicMode && id.size() != kNormalIdLength)
        return failInput(kIdLengthText, m_pCloudID_d);
    zqcloudmanage *cloud = zqcloudmanage::getInstance();
    if (!cloud->IsLoginCloud()) {
        m_lastInputError = kNoSessionText;
        return zqclientmsgpopup::getInstance()->showMessage(getLangText(kNoSessionText));
    }
    m_device->m_cloudId = id;
    m_device->m_password = code;
    if (!m_cloudWired) {
        m_cloudWired = true;
        m_dynamicTimer = new QTimer(this);
        connect(m_dynamicTimer, &QTimer::timeout, this, &Widget_Device_Add::AddCloudTimeOut, Qt::UniqueConnection);
        connect(cloud, &zqcloudmanage::sendcloudinfosig, this,
                [this](const QJsonObject &head, const QJsonDocument &body, const QString &errorWord,
                       const QJsonObject &request, const QString &) {
                    const QString path = head.value(QLatin1String("msg")).toString();
                    if (path == zqCloudPath::kAddDevV2)
                        cloudServerAddDynamicsRsp(cloudAnswerWord(head, errorWord));
                    else if (path == zqCloudPath::kAddDevV3)
                        cloudServerAddNormalDynamicsRsp(cloudAnswerWord(head, errorWord), body.object(), request);
                });
        if (m_model)
            connect(m_model, &zqEquipmentModel::addDev, this, &Widget_Device_Add::RecvCloudDevAdd,
                    Qt::UniqueConnection);
    }
    m_dynamicTimer->start(m_cloudTimeoutMs);
    m_btnCloudAdd_d->setEnabled(false);
    m_tabWidget->setTabEnabled(0, false);
    m_pDevLoginStatus_d->setText(getLangText(kBusyText));
    const QString group = m_ComboBoxCloudGrp_d->currentIndex() >= 0 ? m_ComboBoxCloudGrp_d->currentData().toString()
                                                                     : QStringLiteral("1");
    if (m_dynamicMode)
        return cloud->AddDeviceV2(id, code, group);
    m_cloudId = id;
    m_groupId = group;
    m_okReceived = false;
    const QString domain = getCloudDomain();
    const QString app = getCloudAppName();
    if (!domain.isEmpty() && !app.isEmpty())
        getJsonInfoByUrl(cloudServiceUrl(infoHost(domain), 443, QStringLiteral("/zq/platform/%1/regions.json").arg(app))
                             .toString(),
                         RegionsRequest);
}

QNetworkAccessManager *Widget_Device_Add::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        connect(m_network, &QNetworkAccessManager::sslErrors, this, &Widget_Device_Add::RecvsslErrors,
                Qt::UniqueConnection);
        connect(m_network, &QNetworkAccessManager::finished, this, &Widget_Device_Add::Recvfinished,
                Qt::UniqueConnection);
    }
    return m_network;
}

QNetworkReply *Widget_Device_Add::getJsonInfoByUrl(const QString &url, int index)
{
    QNetworkRequest request{QUrl(url)};
    request.setSslConfiguration(cloudTlsConfiguration());
    QNetworkReply *reply = network()->get(request);
    m_replies.insert(reply, index);
    qInfo() << "Widget_Device_Add::getJsonInfoByUrl GetDomainPort url:" << url << "getJsonInfoByUrl index:" << index;
    return reply;
}

QNetworkReply *Widget_Device_Add::PostJsonInfoByUrl(const QJsonObject &body, const QString &url, int index)
{
    QNetworkRequest request{QUrl(url)};
    request.setSslConfiguration(cloudTlsConfiguration());
    if (index == TokenRequest) {
        zqcloudmanage *cloud = zqcloudmanage::getInstance();
        request.setRawHeader("x-uid", cloud->uid().toLatin1());
        request.setRawHeader("x-uuid", cloud->terminalUuid().toLatin1());
        request.setRawHeader("x-token", cloud->token().toLatin1());
    }
    QNetworkReply *reply = network()->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    m_replies.insert(reply, index);
    // The body is not logged: the token add carries the device password and the account token.
    qInfo() << "Widget_Device_Add::PostJsonInfoByUrl Post url:" << url << "PostJsonInfoByUrl index:" << index;
    return reply;
}

void Widget_Device_Add::RecvsslErrors(QNetworkReply *reply, QList<QSslError> errors)
{
    // Never ignored: the reply ends as a failed request, and its empty body is dropped.
    qWarning() << "Widget_Device_Add::RecvsslErrors" << (reply ? reply->url().host() : QString()) << errors.size();
}

void Widget_Device_Add::Recvfinished(QNetworkReply *reply)
{
    if (!reply || !m_replies.contains(reply))
        return;
    reply->deleteLater();
    const int index = m_replies.take(reply);
    const QString host = m_replyHosts.take(reply);
    const QByteArray data = reply->error() == QNetworkReply::NoError && reply->bytesAvailable() <= kLongestAnswer
                                ? reply->read(kLongestAnswer)
                                : QByteArray();
    qInfo() << "Widget_Device_Add::Recvfinished index:" << index << "recvData:" << data.size() << "bytes";
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isObject()) {
        if (index == RouteRequest || index == StatusRequest)
            searchFailTest();
        return;
    }
    const QJsonObject answer = doc.object();
    if (!m_dynamicTimer || !m_dynamicTimer->isActive())
        return;
    switch (index) {
    case RegionsRequest: {
        const QString domain = getCloudDomain();
        const QString app = getCloudAppName();
        int sent = 0;
        for (auto it = answer.begin(); it != answer.end() && sent < kMostRegions; ++it) {
            if (!it.value().isArray())
                continue;
            qInfo() << "Widget_Device_Add::Recvfinished curkey:" << it.key().left(32);
            const QJsonArray list = it.value().toArray();
            QString service = list.isEmpty() ? QString() : list.first().toString();
            if (service.isEmpty())
                service = QStringLiteral("cs");
            const QString routeHost = getCloudServerHost(it.key());
            if (routeHost.isEmpty() || domain.isEmpty() || app.isEmpty())
                continue;
            getJsonInfoByUrl(cloudServiceUrl(routeHost, 443, QStringLiteral("/zq/%1/%2").arg(service, app)).toString(),
                             RouteRequest);
            ++sent;
        }
        if (sent == 0)
            addCloudFail(QString());
        return;
    }
    case RouteRequest: {
        if (m_okReceived)
            return;
        const QJsonValue port = answer.value(QLatin1String("port"));
        if (!port.isDouble() || port.toInt() <= 0 || port.toInt() > 65535)
            return searchFailTest();
        const QJsonArray prefixes = answer.value(QLatin1String("domain_prefixes")).toArray();
        const QString prefix = prefixes.isEmpty() ? QString() : prefixes.first().toString().left(64);
        const QString domain = getCloudDomain();
        QString routeHost = !prefix.isEmpty() && !domain.isEmpty() ? prefix + QLatin1Char('.') + domain
                                                                   : answer.value(QLatin1String("domain")).toString().left(255);
        if (routeHost.isEmpty() || QUrl(QStringLiteral("https://") + routeHost).host() != routeHost.toLower())
            return searchFailTest();
        const QString target = QStringLiteral("%1:%2").arg(routeHost).arg(port.toInt());
        QNetworkReply *status = PostJsonInfoByUrl(
            QJsonObject{{QStringLiteral("cloud_id"), m_cloudId}},
            cloudServiceUrl(routeHost, port.toInt(), QStringLiteral("/zq/API/get_dev_status")).toString(), StatusRequest);
        m_replyHosts.insert(status, target);
        return;
    }
    case StatusRequest: {
        if (m_okReceived)
            return;
        if (answer.value(QLatin1String("ret")).toString() != QLatin1String("ok"))
            return searchFailTest();
        m_okReceived = true;
        m_chosenHost = host;
        QString password;
        if (answer.value(QLatin1String("activation_status")).toInt() == 1) {
            bool given = false;
            if (m_passwordAsker) {
                given = m_passwordAsker(&password);
            } else {
                auto *ask = new zqinputpsdwidget;
                ask->setLengthRange(kDevicePasswordMin, kDevicePasswordMax);
                zqdialogbase dialog(ask, getLangText(kPasswordTitleText), this);
                given = dialog.exec() == 1;
                password = ask->password();
            }
            if (!given)
                return addCloudFail(QString());
        }
        zqcloudmanage::getInstance()->AddDeviceV3(m_cloudId, password, m_groupId);
        return;
    }
    case TokenRequest:
        cloudServerByTokenAddDynamicRep(answer.value(QLatin1String("ret")).toString().left(64));
        return;
    default:
        return;
    }
}

void Widget_Device_Add::searchFailTest()
{
    if (!m_dynamicTimer || !m_dynamicTimer->isActive())
        return;
    if (m_replies.isEmpty())
        addCloudFail(kSearchFailWord);
}

void Widget_Device_Add::addCloudFail(const QString &word)
{
    if (m_dynamicMode)
        return cloudServerAddDynamicsRsp(word);
    cloudServerAddNormalDynamicsRsp(word, QJsonObject(), QJsonObject());
    for (QNetworkReply *reply : m_replies.keys())
        reply->abort();
    m_replies.clear();
    m_replyHosts.clear();
    m_cloudId.clear();
    m_groupId.clear();
}

void Widget_Device_Add::AddCloudTimeOut() { addCloudFail(kTimeoutWord); }

void Widget_Device_Add::cloudServerAddNormalDynamicsRsp(QString word, QJsonObject body, QJsonObject request)
{
    if (m_dynamicMode || !m_dynamicTimer || !m_dynamicTimer->isActive())
        return;
    if (word == QLatin1String("ok")) {
        const QString token = body.value(QLatin1String("token")).toString();
        if (token.isEmpty())
            return;
        const QString password = request.value(QLatin1String("pwd")).toString();
        const int colon = m_chosenHost.lastIndexOf(QLatin1Char(':'));
        if (colon <= 0)
            return endCloudWait(false, getLangText(kFailedText));
        PostJsonInfoByUrl(QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("pwd"), password}},
                          cloudServiceUrl(m_chosenHost.left(colon), m_chosenHost.mid(colon + 1).toInt(),
                                          QStringLiteral("/zq/API/token_add_dev"))
                              .toString(),
                          TokenRequest);
        return;
    }
    endCloudWait(false, getLangText(wordText(NormalAnswer, word)));
}

void Widget_Device_Add::cloudServerAddDynamicsRsp(QString word)
{
    if (!m_dynamicMode || !m_dynamicTimer || !m_dynamicTimer->isActive() || word == QLatin1String("ok"))
        return;
    endCloudWait(false, getLangText(wordText(DynamicAnswer, word)));
}

void Widget_Device_Add::cloudServerByTokenAddDynamicRep(QString word)
{
    if (!m_dynamicTimer || !m_dynamicTimer->isActive() || word == QLatin1String("ok"))
        return;
    endCloudWait(false, getLangText(wordText(TokenAnswer, word)));
}

void Widget_Device_Add::RecvCloudDevAdd(DeviceIteminfo *device)
{
    const bool staticWait = m_staticTimer && m_staticTimer->isActive();
    const bool dynamicWait = m_dynamicTimer && m_dynamicTimer->isActive();
    if (!device || device == m_device || (!staticWait && !dynamicWait))
        return;
    const bool same = device->isCloudDevice() ? device->m_cloudId.compare(m_device->m_cloudId, Qt::CaseInsensitive) == 0
                                              : device->m_name == m_device->m_name;
    if (!same)
        return;
    if (!device->m_did.isEmpty()) {
        QString name;
        if (staticWait)
            name = m_pDeviceName->text().trimmed();
        else if (!m_pDeviceName_d->text().trimmed().isEmpty())
            name = m_pDeviceName_d->text().trimmed();
        if (!name.isEmpty()) {
            device->m_name = name;
            zqcloudmanage::getInstance()->SetDevName(name, device->m_did);
        }
    }
    if (m_staticTimer)
        m_staticTimer->stop();
    if (m_dynamicTimer)
        m_dynamicTimer->stop();
    zqclientmsgpopup::getInstance()->showMessage(getLangText(kAddedText));
    // The device already sits in the list; the dialog's own device is not handed over and goes with the dialog.
    finish(-1, nullptr);
}
