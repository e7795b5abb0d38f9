#include "widget_config.h"

#include "colormanager.h"
#include "widget_config_file.h"
#include "widget_config_general.h"
#include "widget_confirmbox.h"
#include "zqautostart.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclienttabwidget.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>

namespace {
const int kButtonHeight = 32;
const int kButtonTextMargin = 26;
const int kFrameHeight = 68;
const int kQuestionWidth = 400;
const int kQuestionHeight = 170;
} // namespace

Widget_Config::Widget_Config(QWidget *parent)
    : zqclientbaseframe(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Widget_Config"));
    resize(835, 560);
    setLayoutDirection(Qt::LeftToRight);
    setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new zqclienttabwidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    layout->addWidget(m_tabs);
    configframe_2 = new zqclientbaseframe(this);
    configframe_2->setObjectName(QStringLiteral("configframe_2"));
    configframe_2->setFrameShape(QFrame::StyledPanel);
    configframe_2->setFrameShadow(QFrame::Raised);
    layout->addWidget(configframe_2);
    auto *buttons = new QHBoxLayout(configframe_2);
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(48, 24, 0, 12);
    configsaveButton = new zqclienticonpushbtn(getLangText(kSaveText), configframe_2);
    configsaveButton->setObjectName(QStringLiteral("configsaveButton"));
    configdefaultButton = new zqclienticonpushbtn(getLangText(kDefaultText), configframe_2);
    configdefaultButton->setObjectName(QStringLiteral("configdefaultButton"));
    for (zqclienticonpushbtn *button : {configsaveButton, configdefaultButton}) {
        button->setBaseHeight(kButtonHeight);
        button->adjustWidthToText(kButtonTextMargin);
        button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
        buttons->addWidget(button);
    }
    buttons->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    configframe_2->setBackgroundColor(ColorManager::getColor(ColorManager::CN_CONTAINER_BACKGROUND));

    m_file = new Widget_Config_File;
    m_general = new Widget_Config_General;
    m_tabs->addTab(m_general, getLangText(Widget_Config_General::kTabText));
    m_tabs->addTab(m_file, getLangText(Widget_Config_File::kTabText));
    connect(m_general, &Widget_Config_General::rebootVMS, this, &Widget_Config::rebootVMSSig);
    if (g_loginMode == 2) {
        // The general page stays alive for the start-with-desktop state that every save re-applies.
        m_tabs->removeTab(0);
        m_general->setParent(m_tabs);
        m_general->hide();
    }

    connect(configsaveButton, &QPushButton::clicked, this, &Widget_Config::SaveSet);
    connect(configdefaultButton, &QPushButton::clicked, this, &Widget_Config::DefaultSet);
    configframe_2->setBaseHeight(kFrameHeight);
}

Widget_Config::~Widget_Config() = default;

void Widget_Config::setAccountModel(zqaccounttablemodel *accounts)
{
    m_general->setAccountModel(accounts);
    m_file->setAccountModel(accounts);
}

void Widget_Config::showFilePage() { m_tabs->setCurrentWidget(m_file); }

int Widget_Config::restartText(bool language, bool skin, bool decoding)
{
    static const int texts[2][2][2] = {{{0, 4178}, {3677, 4180}}, {{2721, 4179}, {3678, 4177}}};
    return texts[language][skin][decoding];
}

QString Widget_Config::autostartName()
{
    static const QRegularExpression notAllowed(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = QCoreApplication::applicationName();
    name.replace(notAllowed, QStringLiteral("-"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name;
}

void Widget_Config::SaveSet()
{
    if (m_file->diskFreeValue() < Widget_Config_File::kMinDiskFree) {
        m_file->showDiskFreeTip();
        return;
    }
    if (!m_file->checkInput())
        return;

    const zqClientConfig *config = zqClientConfig::instance();
    unsigned int language = 0;
    int skin = 0;
    bool decodingChanged = false;
    QString code;
    if (g_loginMode == 2) {
        language = m_file->languageCode(code);
        skin = m_file->skinIndex();
    } else {
        language = m_general->languageCode(code);
        skin = m_general->skinIndex();
        const int storedType = readUserConfigInt(config->decodeType);
        const int storedCount = readUserConfigInt(config->decodeNum);
        decodingChanged = m_general->decodeType() != storedType
            || (storedType == 1 && m_general->decodeCount() != storedCount);
        m_general->saveSettings();
        emit recordFilePathSwitchReq();
        emit triggerTimer();
        // Success is shown only when every page saved; the general page reports no failure.
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kSavedText), true, 0, 0, kSavedSeconds);
    }
    zqClientConfig::instance()->curLanguageCode = code;
    m_file->saveSettings();

    const unsigned int storedLanguage = readIntSetting(config->languageCurrent);
    const int storedSkin = readUserConfigInt(config->skinIndex);
    if (QSettings *main = getMainSettings())
        main->setValue(config->languageCurrent.key, language);
    if (QSettings *user = getUserConfig())
        user->setValue(config->skinIndex.key, skin);
    applyAutostart(m_general->isAutoStart());

    const int question = restartText(language != storedLanguage, skin != storedSkin, decodingChanged);
    if (question != 0)
        askRestart(question);
}

void Widget_Config::applyAutostart(bool enabled)
{
    if (!zqAutostart::setEnabled(autostartName(), enabled, QCoreApplication::applicationFilePath()))
        qWarning() << "Widget_Config::applyAutostart: the desktop start entry could not be"
                   << (enabled ? "written" : "removed");
}

void Widget_Config::askRestart(int textId)
{
    const auto dialog = std::make_unique<zqdialogbase>(new Widget_ConfirmBox(getLangText(textId)),
                                                       getLangText(kQuestionTitleText), this);
    dialog->setBaseSize(kQuestionWidth, kQuestionHeight);
    dialog->activateWindow();
    if (dialog->exec() == 0)
        emit rebootVMSSig();
}

void Widget_Config::DefaultSet()
{
    QWidget *current = m_tabs->currentWidget();
    if (current == m_general)
        m_general->restoreDefaults();
    else if (current == m_file)
        m_file->restoreDefaults();
}
