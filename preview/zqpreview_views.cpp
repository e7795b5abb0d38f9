// Saved views and view tours of the live view page.
#include "zqpreview.h"

#include "deviceiteminfo.h"
#include "previewtreelist.h"
#include "previewvideoframe.h"
#include "widget_confirmbox.h"
#include "zqappclosing.h"
#include "zqchanneldata.h"
#include "zqclientbasecombobox.h"
#include "zqclientmsgpopup.h"
#include "zqclientsvgpushbtn.h"
#include "zqcruiseplan.h"
#include "zqcruiseplans.h"
#include "zqcuruserright.h"
#include "zqcustomtreewidget.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqplaninuse.h"
#include "zqthemepath.h"
#include "zqtreeitem.h"
#include "zqtreemodel.h"
#include "zqvideoscreen.h"
#include "zqview.h"

#include <QTimer>

namespace {

constexpr int kTourRunningText = 1195;
constexpr int kInstantPlaybackText = 1188;
constexpr int kNoPlanText = 816;
constexpr int kNoPlanTitle = 309;
constexpr int kPlaceholderText = 155;
constexpr qint64 kPlaceholderId = -1;
// The tree model's filter that finds every channel by id.
constexpr int kChannelFilter = 3;
constexpr int kMsPerSecond = 1000;

void setTourIcon(zqclientsvgpushbtn *button, bool running)
{
    button->setIcon(getSvgPath(running ? QStringLiteral("preview/TourStop") : QStringLiteral("preview/auto-switch-screen")),
                    QString(), 4, 2);
}

void showMessage(int textId) { zqclientmsgpopup::getInstance()->showMessage(getLangText(textId)); }

} // namespace

void zqpreview::fillTourSelector()
{
    zqclientbasecombobox *box = ui->m_pComSwitch;
    box->clear();
    const QList<zqcruiseplan *> plans = m_pCruisePlans ? m_pCruisePlans->plans() : QList<zqcruiseplan *>();
    if (plans.isEmpty()) {
        box->addItem(getLangText(kPlaceholderText), kPlaceholderId);
        return;
    }
    for (zqcruiseplan *plan : plans) {
        box->addItem(plan->name(), plan->id());
        planInUseMap()[plan->id()] = 0;
    }
}

void zqpreview::OnPlanOPRsp(qlonglong id, QString name, int operation)
{
    zqclientbasecombobox *box = ui->m_pComSwitch;
    const int at = box->findData(qint64(id));
    switch (operation) {
    case zqcruiseplans::PlanAdded:
        if (box->count() == 1 && box->itemData(0).toLongLong() == kPlaceholderId)
            box->removeItem(0);
        box->addItem(name, qint64(id));
        // Counts of plans that other pages tour stay; only the new plan's entry starts at 0.
        planInUseMap()[id] = 0;
        break;
    case zqcruiseplans::PlanRenamed:
        if (at >= 0)
            box->setItemText(at, name);
        break;
    case zqcruiseplans::PlanDeleted:
        if (at >= 0)
            box->removeItem(at);
        if (box->count() == 0)
            box->addItem(getLangText(kPlaceholderText), kPlaceholderId);
        break;
    default:
        break;
    }
}

qint64 zqpreview::selectedPlanId() const
{
    const QVariant data = ui->m_pComSwitch->currentData();
    return data.isValid() ? data.toLongLong() : kPlaceholderId;
}

QList<zqview *> zqpreview::planViews(qint64 planId) const
{
    zqcruiseplan *plan = m_pCruisePlans ? m_pCruisePlans->plan(planId) : nullptr;
    return plan ? plan->views() : QList<zqview *>();
}

QList<DelayedOpenEntry> zqpreview::delayedEntries(const QMap<qint64, QPair<quint64, quint64>> &windows) const
{
    QList<DelayedOpenEntry> entries;
    zqtreemodel *tree = zqcustomtreewidget::treeModel();
    if (!tree)
        return entries;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        zqchanneldata *channel = tree->findChannelById(it.value().first, kChannelFilter);
        if (!channel || !PreviewVideoFrame::rightGranted(&zqCurUserRight::hasPreviewRight, channel))
            continue;
        channel->m_streamType = qint64(it.value().second);
        DelayedOpenEntry entry;
        entry.channel = channel;
        entry.windowIndex = it.key();
        DeviceIteminfo *device = channel->getDevItem();
        entry.slowConnection = device && device->isKnownConnectType();
        entries.append(entry);
    }
    return entries;
}

void zqpreview::OnAddViewClicked()
{
    auto *item = new zqtreeitem(zqtreeitem::View);
    item->setLayoutIndex(m_nCurLayoutIndex);
    m_pVideoScreen->getPageChannels(item->windows());
    if (!m_pViewTree || !m_pViewTree->addoralter(item, previewtreelist::kAddView))
        delete item;
}

void zqpreview::openViewDbClick(zqtreeitem *item)
{
    if (g_appClosing)
        return;
    if (m_bTourRunning) {
        showMessage(kTourRunningText);
        return;
    }
    if (!item)
        return;
    stopAllWindows();
    postAliveWork([this, item]() { emit OpenViewDbClickStopAllOverSig(item); });
}

void zqpreview::OpenViewDbClickStopAllOverSlot(zqtreeitem *item)
{
    // The item may have been deleted while the stops ran: only a view the tree still holds is opened.
    if (!m_pViewTree || !m_pViewTree->containsItem(item))
        return;
    m_pCurView = item;
    const QList<DelayedOpenEntry> entries = delayedEntries(item->windows());
    switchScreenLayout(item->layoutIndex());
    m_pVideoScreen->openChannelsDelayed(entries);
}

void zqpreview::OnSwitchBtnClick()
{
    if (m_bTourRunning) {
        stopTour();
        return;
    }
    if (m_pVideoScreen->hasInstantPlayback()) {
        showMessage(kInstantPlaybackText);
        return;
    }
    m_bTourRunning = true;
    m_pVideoScreen->setTourRunning(true);
    ui->m_pComSwitch->setEnabled(false);
    setTourIcon(ui->m_pBtnAutoSwitchScreen, true);

    const qint64 planId = selectedPlanId();
    if (planId == kPlaceholderId) {
        auto *box = new Widget_ConfirmBox(getLangText(kNoPlanText));
        zqdialogbase dialog(box, getLangText(kNoPlanTitle), this);
        dialog.exec();
        m_bTourRunning = false;
        m_pVideoScreen->setTourRunning(false);
        ui->m_pComSwitch->setEnabled(true);
        m_pTourTimer->stop();
        setTourIcon(ui->m_pBtnAutoSwitchScreen, false);
        return;
    }
    m_tourViews = planViews(planId);
    if (planInUseMap().contains(planId))
        ++planInUseMap()[planId];
    if (m_tourViews.isEmpty()) {
        stopTour();
        return;
    }
    ui->m_pBtnLayout->setEnabled(false);
    m_nTourIndex = 0;
    m_emptyTourSteps = 0;
    openTourView(m_tourViews.first());
}

void zqpreview::stopTour()
{
    m_bTourRunning = false;
    m_bTourPaused = false;
    m_pVideoScreen->setTourRunning(false);
    m_pVideoScreen->stopDelayedOpen();
    ui->m_pComSwitch->setEnabled(true);
    ui->m_pBtnLayout->setEnabled(true);
    m_pTourTimer->stop();
    setTourIcon(ui->m_pBtnAutoSwitchScreen, false);
    const qint64 planId = selectedPlanId();
    auto it = planInUseMap().find(planId);
    if (it != planInUseMap().end() && it.value() > 0)
        --it.value();
}

void zqpreview::openTourView(zqview *view)
{
    stopAllWindows();
    if (g_appClosing)
        return;
    postAliveWork([this, view]() { emit SwitchViewStopAllOverSig(view); });
}

void zqpreview::OnSwitchScreenViewRsp(zqview *view) { openTourView(view); }

void zqpreview::SwitchViewStopAllOverSlot(zqview *view)
{
    if (!m_bTourRunning || m_bTourPaused)
        return;
    const qint64 planId = selectedPlanId();
    if (planId == kPlaceholderId) {
        OnSwitchBtnClick();
        return;
    }
    const QList<zqview *> current = planViews(planId);
    // The view pointer is only compared until it is found in the plan's list as it is now.
    if (current.contains(view)) {
        m_pCurTourView = view;
        const QList<DelayedOpenEntry> entries = delayedEntries(view->windows());
        if (entries.isEmpty()) {
            // Nothing of this view can be shown: go straight on to the next one, but when no view of the tour
            // can be shown, wait the dwell time before the next round instead of spinning.
            if (++m_emptyTourSteps >= m_tourViews.size()) {
                m_emptyTourSteps = 0;
                emit SwitchViewTimerStartSig(view->dwellTime() * kMsPerSecond);
                return;
            }
            if (++m_nTourIndex >= m_tourViews.size())
                m_nTourIndex = 0;
            openTourView(m_tourViews.at(m_nTourIndex));
            return;
        }
        m_emptyTourSteps = 0;
        switchScreenLayout(view->layoutIndex());
        m_pVideoScreen->openChannelsDelayed(entries);
        return;
    }
    // The plan was edited while its tour ran: continue with its new list.
    m_tourViews = current;
    if (m_tourViews.isEmpty()) {
        OnSwitchBtnClick();
        return;
    }
    if (m_nTourIndex >= m_tourViews.size())
        m_nTourIndex = 0;
    openTourView(m_tourViews.at(m_nTourIndex));
}

void zqpreview::openCruiseForViewOver()
{
    if (g_appClosing)
        return;
    postAliveWork([this]() {
        if (!m_bTourRunning || m_bTourPaused)
            return;
        // Read through the plan's current list: a view deleted meanwhile is never touched.
        zqview *view = m_tourViews.value(m_nTourIndex);
        if (!view || !planViews(selectedPlanId()).contains(view))
            return;
        emit SwitchViewTimerStartSig(view->dwellTime() * kMsPerSecond);
    });
}

void zqpreview::OnTimeOut()
{
    m_pTourTimer->stop();
    if (m_tourViews.isEmpty())
        return;
    if (++m_nTourIndex >= m_tourViews.size())
        m_nTourIndex = 0;
    openTourView(m_tourViews.at(m_nTourIndex));
}

void zqpreview::resumeTourView()
{
    if (m_nTourIndex < 0 || m_nTourIndex >= m_tourViews.size())
        m_nTourIndex = 0;
    if (!m_tourViews.isEmpty())
        openTourView(m_tourViews.at(m_nTourIndex));
}

void zqpreview::stopAllWindows()
{
    // The channel code's stop-all, which leaves a running tour alone.
    doStopAllClicked();
}
