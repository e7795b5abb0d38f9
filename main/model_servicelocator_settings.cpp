#include "model_servicelocator.h"

#include "deviceiteminfo.h"
#include "widget_remote_advancedsetting.h"
#include "zqclientconfig.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqremoteparameteseetting.h"
#include "zqremoteswitchsetting.h"
#include "zquser.h"
#include "zqverifypassword.h"
#include "zqwebengineview.h"
#include "zqwebpage.h"

#include <QDebug>
#include <QPointer>

namespace {

constexpr int kDeviceTypeWebOnly = 1000;
constexpr int kDeviceTypeSwitch = 7;
constexpr int kSdkOnvif = 3;
constexpr int kBrowserTitleText = 2797;
constexpr int kSwitchTitleText = 1952;
constexpr int kPasswordTitleText = 2160;
constexpr int kBrowserWidth = 870;
constexpr int kBrowserHeight = 630;

// At most one window of each kind; the pointers clear themselves when a window is deleted.
struct SettingsWindows
{
    QPointer<zqwebpage> webPage;
    QPointer<zqremoteparameteseetting> onvif;
    QPointer<Widget_Remote_AdvancedSetting> advanced;
};

SettingsWindows &windows()
{
    static SettingsWindows w;
    return w;
}

void bringForward(QWidget *window)
{
    window->activateWindow();
    window->showNormal();
    window->raise();
}

// The administrator passes; anyone else must type the device's password. A device without a stored
// password cannot be checked, so it stays shut to them.
bool passDevicePasswordGate(const DeviceIteminfo &device)
{
    if (Model_ServiceLocator::settingsNeedNoPassword())
        return true;
    if (device.m_password.isEmpty())
        return false;
    auto *prompt = new zqverifypassword(nullptr, 0);
    prompt->setPassword(device.m_password);
    zqdialogbase dialog(prompt, getLangText(kPasswordTitleText), Model_ServiceLocator::mainWindow());
    dialog.activateWindow();
    dialog.exec();
    return prompt->isAccepted();
}

void openBrowser(const DeviceIteminfo &device)
{
    const QUrl url = zqwebengineview::deviceHomeUrl(device.m_address);
    if (!url.isValid()) {
        qWarning() << "Model_ServiceLocator::openDeviceWebOrRemoteSetting: no web host in the address of device"
                   << device.m_id;
        return;
    }
    auto *view = new zqwebengineview(nullptr);
    view->load(url);
    zqdialogbase dialog(view, getLangText(kBrowserTitleText), Model_ServiceLocator::mainWindow());
    dialog.setBaseSize(kBrowserWidth, kBrowserHeight);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

void openSwitchSettings(DeviceIteminfo *device)
{
    zqdialogbase dialog(new zqremoteswitchsetting(device, nullptr), getLangText(kSwitchTitleText),
                        Model_ServiceLocator::mainWindow());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.activateWindow();
    dialog.raise();
    dialog.exec();
}

void openOnvifSettings(DeviceIteminfo *device)
{
    auto *window = new zqremoteparameteseetting(nullptr);
    windows().onvif = window;
    QObject::connect(window, &zqremoteparameteseetting::onvifParamClose, [] { windows().onvif.clear(); });
    window->setDevice(device);
    window->show();
}

void openWebPage(DeviceIteminfo *device, QWidget *owner)
{
    if (!device->isCloudDevice() && !passDevicePasswordGate(*device))
        return;
    auto *page = new zqwebpage(nullptr);
    windows().webPage = page;
    QObject::connect(page, &zqwebpage::webPageClose, page, &Model_ServiceLocator::webPageClosed);
    page->setOwner(owner);
    if (!page->setDevice(device)) {
        page->close();
        return;
    }
    const zqClientConfig *config = zqClientConfig::instance();
    page->startPage(0, config ? config->companyName : QString(), config ? config->curLanguageCode : QString(), -1);
    page->show();
}

} // namespace

Model_ServiceLocator::DeviceSettingsKind Model_ServiceLocator::deviceSettingsKind(const DeviceIteminfo &device)
{
    if (device.m_devType == kDeviceTypeWebOnly)
        return SettingsBrowser;
    if (device.getSdkType() == kSdkOnvif)
        return SettingsOnvif;
    if (device.m_devType == kDeviceTypeSwitch)
        return SettingsSwitch;
    return SettingsWebPage;
}

bool Model_ServiceLocator::settingsNeedNoPassword()
{
    if (zqCurrentUser::isAdministrator())
        return true;
    const zqCurUserRight *rights = zqCurrentUser::rights();
    return rights && rights->hasAllRights();
}

void Model_ServiceLocator::openDeviceWebOrRemoteSetting(DeviceIteminfo *device, QWidget *owner)
{
    if (!device)
        return;
    SettingsWindows &open = windows();
    if (open.webPage || open.onvif) {
        bringForward(open.webPage ? static_cast<QWidget *>(open.webPage) : open.onvif);
        return;
    }
    switch (deviceSettingsKind(*device)) {
    case SettingsBrowser:
        openBrowser(*device);
        break;
    case SettingsOnvif:
        openOnvifSettings(device);
        break;
    case SettingsSwitch:
        openSwitchSettings(device);
        break;
    case SettingsWebPage:
        openWebPage(device, owner);
        break;
    }
}

void Model_ServiceLocator::openRemoteSettingDialog(DeviceIteminfo *device)
{
    if (!device)
        return;
    if (windows().advanced) {
        bringForward(windows().advanced);
        return;
    }
    if (!passDevicePasswordGate(*device))
        return;
    auto *window = new Widget_Remote_AdvancedSetting(nullptr);
    windows().advanced = window;
    window->setDevice(device);
    window->show();
}

void Model_ServiceLocator::webPageClosed(DeviceIteminfo *device)
{
    Q_UNUSED(device)
    if (zqwebpage *page = windows().webPage) {
        windows().webPage.clear();
        page->deleteLater();
    }
}

void Model_ServiceLocator::deleteWebPageWindow() { delete windows().webPage.data(); }

QWidget *Model_ServiceLocator::webPageWindow() { return windows().webPage; }

QWidget *Model_ServiceLocator::onvifParamWindow() { return windows().onvif; }

QWidget *Model_ServiceLocator::remoteSettingWindow() { return windows().advanced; }
