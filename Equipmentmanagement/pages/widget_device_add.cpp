#include "widget_device_add.h"

#include "deviceiteminfo.h"
#include "zqequipmentmodel.h"
#include "zqtreemodel.h"

#include <QEvent>

Widget_Device_Add::Widget_Device_Add(DeviceIteminfo *device, QWidget *parent)
    : Widget_DialogBase(device, parent)
    , m_device(device)
    , m_editMode(device ? 1 : 0)
    , m_passwordEdited(device == nullptr)
{
    if (!m_device) {
        m_device = new DeviceIteminfo;
        m_ownDevice = true;
    }
    connect(this, &Widget_DialogBase::doneRequest, this, [this](ResultType result, QObject *) {
        m_lastResult = result;
    });
}

Widget_Device_Add::~Widget_Device_Add()
{
    if (m_ownDevice && !m_handedOver)
        delete m_device;
}

void Widget_Device_Add::setEquipmentModel(zqEquipmentModel *model) { m_model = model; }
void Widget_Device_Add::setTreeModel(zqtreemodel *tree) { m_tree = tree; }
void Widget_Device_Add::setInitialFocus() {}
bool Widget_Device_Add::eventFilter(QObject *watched, QEvent *event) { return Widget_DialogBase::eventFilter(watched, event); }
void Widget_Device_Add::setCountdownTickMs(int) {}
void Widget_Device_Add::addDevice() {}
void Widget_Device_Add::Canceladd() { emit doneRequest(-1, nullptr); }
void Widget_Device_Add::ModifyLoginType(int) {}
void Widget_Device_Add::ModifyAgreementType(int) {}
void Widget_Device_Add::OnDevicePwdEdit(QString) {}
void Widget_Device_Add::recaddHttpResp(int, QJsonObject, int) {}
void Widget_Device_Add::changePwdResp(ResultType, QObject *) {}
void Widget_Device_Add::changePortLabText(int) {}
void Widget_Device_Add::RevDevStatus(int) {}
void Widget_Device_Add::ShowCountDown() {}
void Widget_Device_Add::addCloudDeviceByDynamic() {}
void Widget_Device_Add::cloudServerAddDynamicsRsp(QString) {}
void Widget_Device_Add::cloudServerAddStaticRsp(QString) {}
void Widget_Device_Add::cloudServerAddP2PRsp(QString) {}
void Widget_Device_Add::cloudServerAddNormalDynamicsRsp(QString, QJsonObject, QJsonObject) {}
void Widget_Device_Add::cloudServerByTokenAddDynamicRep(QString) {}
void Widget_Device_Add::RecvCloudDevAdd(DeviceIteminfo *) {}
void Widget_Device_Add::AddCloudTimeOut() {}
void Widget_Device_Add::DynamicModeChange(int) {}
void Widget_Device_Add::RecvsslErrors(QNetworkReply *, QList<QSslError>) {}
void Widget_Device_Add::Recvfinished(QNetworkReply *) {}
