#include "widget_config_general.h"

#include "zqaccounttablemodel.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"
#include "zqclientbasespinbox.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqconfigpageform.h"
#include "zqcurrentuser.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqusertable.h"
#include "zquser.h"
#include "zqxpcombobox.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSettings>
#include <QSpacerItem>

using namespace zqConfigPageForm;

namespace {

struct LanguageBit
{
    const char *code;
    int nameText;
};

// By bit number; bits 23 to 31 name no language.
const LanguageBit kLanguageBits[] = {
    {"ENU", 327}, {"CHS", 323}, {"RUS", 348}, {"DEU", 330}, {"UKA", 350}, {"ITA", 334}, {"ELL", 331},
    {"PLK", 336}, {"FRA", 329}, {"ESN", 338}, {"ENU", 336}, {"KOR", 351}, {"TUR", 347}, {"PTB", 337},
    {"PTG", 337}, {"HOL", 346}, {"CHT", 324}, {"JPN", 335}, {"BRG", 342}, {"HUN", 333}, {"ARA", 343},
    {"POS", 353}, {"ENU", 2578},
};
constexpr int kKnownBits = int(sizeof kLanguageBits / sizeof *kLanguageBits);
constexpr int kMaskBits = 32;

const char *const kClientSizes[] = {"1280*800", "1920*1080"};
const int kNoThresholdText = 995;
// Percentages of the CPU/GPU limit list after its first entry (no limit).
const int kThresholds[] = {85, 90, 95};

const int kExportButtonMargin = 20;
const int kGridSpacing = 12;
const int kDecodeSpacing = 6;

constexpr int kCustomerWithDataButtons = 44;
constexpr int kCustomerWithoutSkin = 121;

void setUserValue(const zqSettingItem &item, const QVariant &value)
{
    if (QSettings *s = getUserConfig())
        s->setValue(item.key, value);
}

int thresholdIndex(int percent)
{
    for (int i = 0; i < int(sizeof kThresholds / sizeof *kThresholds); ++i) {
        if (kThresholds[i] == percent)
            return i + 1;
    }
    return 0;
}

int defaultInt(const zqSettingItem &item) { return settingToInt(item.def); }
bool defaultBool(const zqSettingItem &item) { return settingToBool(item.def); }

} // namespace

Widget_Config_General::Widget_Config_General(QWidget *parent)
    : zqclientbasewidget(parent)
{
    buildForm();
    initData();
}

void Widget_Config_General::buildForm()
{
    setObjectName(QStringLiteral("Widget_Config_General"));
    resize(950, 625);
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(48, 32, 48, 0);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout_4"));
    grid->setSpacing(kGridSpacing);
    outer->addLayout(grid);
    outer->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    grid->addLayout(sectionTitle(this, "horizontalLayout_10", "m_basicsettingbglab", "m_basicsettingtextlab", 3383, 0),
                    0, 0, 1, 3);
    languagecomboBox = comboBox(this, "languagecomboBox");
    grid->addWidget(fieldLabel(this, "languagelabel", 3385), 1, 0);
    grid->addWidget(languagecomboBox, 1, 1);
    auto *logLabel = fieldLabel(this, "m_systemlogtimelab", 3386);
    logLabel->setWordWrap(false);
    logKTimecomboBox = comboBox(this, "logKTimecomboBox");
    grid->addWidget(logLabel, 2, 0);
    grid->addWidget(logKTimecomboBox, 2, 1);
    m_clientsizelab = fieldLabel(this, "m_clientsizelab", 3387);
    clientsizecomboBox = comboBox(this, "clientsizecomboBox");
    grid->addWidget(m_clientsizelab, 3, 0);
    grid->addWidget(clientsizecomboBox, 3, 1);

    m_skinlab = new zqclientbaselabel(getLangText(3401), this);
    m_skinlab->setObjectName(QStringLiteral("m_skinlab"));
    skincomboBox = comboBox(this, "skincomboBox");
    m_promptlab = new zqclientbaselabel(getLangText(3391), this);
    m_promptlab->setObjectName(QStringLiteral("m_promptlab"));
    grid->addWidget(m_skinlab, 4, 0);
    grid->addWidget(skincomboBox, 4, 1);
    grid->addWidget(m_promptlab, 4, 2);

    m_LabDataBase = new zqclientbaselabel(getLangText(2722), this);
    m_LabDataBase->setObjectName(QStringLiteral("m_LabDataBase"));
    auto *dataRow = new QHBoxLayout;
    dataRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_BtnExportDB = new zqclienticonpushbtn(getLangText(1156), this);
    m_BtnExportDB->setObjectName(QStringLiteral("m_BtnExportDB"));
    m_BtnImportDB = new zqclienticonpushbtn(getLangText(758), this);
    m_BtnImportDB->setObjectName(QStringLiteral("m_BtnImportDB"));
    double buttonWidth = 0;
    for (zqclienticonpushbtn *button : {m_BtnExportDB, m_BtnImportDB}) {
        button->setBaseHeight(kFieldHeight);
        button->adjustWidthToText(kExportButtonMargin);
        buttonWidth = qMax(buttonWidth, button->baseWidth());
        dataRow->addWidget(button);
    }
    for (zqclienticonpushbtn *button : {m_BtnExportDB, m_BtnImportDB})
        button->setBaseWidth(buttonWidth);
    dataRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(m_LabDataBase, 5, 0);
    grid->addLayout(dataRow, 5, 1, 1, 2);

    AutostartcheckBox = checkBox(this, "AutostartcheckBox", 3392);
    logincheckBox = checkBox(this, "logincheckBox", 3393);
    devautologincheckBox = checkBox(this, "devautologincheckBox", 2548);
    SynccheckBox = checkBox(this, "SynccheckBox", 1165);
    int row = 6;
    for (zqclientbasecheckbox *box : {AutostartcheckBox, logincheckBox, devautologincheckBox, SynccheckBox})
        grid->addWidget(box, row++, 0, 1, 3);

    grid->addLayout(sectionTitle(this, "horizontalLayout_11", "m_monitorbglab", "m_monitortextlab", 3384,
                                 kSectionGap),
                    10, 0, 1, 3);
    decodecomboBox = comboBox(this, "decodecomboBox");
    grid->addWidget(fieldLabel(this, "m_decodelab", 3388), 11, 0);
    grid->addWidget(decodecomboBox, 11, 1);
    auto *decodeRow = new QHBoxLayout;
    decodeRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    decodeRow->setSpacing(kDecodeSpacing);
    m_labDecodeNum = fieldLabel(this, "m_labDecodeNum", 4175);
    m_spinDecodeNum = new zqclientbasespinbox(this);
    m_spinDecodeNum->setObjectName(QStringLiteral("m_spinDecodeNum"));
    m_spinDecodeNum->setRange(kMinDecodeCount, kMaxDecodeCount);
    m_spinDecodeNum->setBaseHeight(kFieldHeight);
    m_labDecodeNumRange = fieldLabel(this, "m_labDecodeNumRange", 4176);
    decodeRow->addWidget(m_labDecodeNum);
    decodeRow->addWidget(m_spinDecodeNum);
    decodeRow->addWidget(m_labDecodeNumRange);
    grid->addLayout(decodeRow, 11, 2);
    fastplaybackcomboBox = comboBox(this, "fastplaybackcomboBox");
    grid->addWidget(fieldLabel(this, "m_fastplaybacktimelab", 3389), 12, 0);
    grid->addWidget(fastplaybackcomboBox, 12, 1);
    thresholdcomboBox = comboBox(this, "thresholdcomboBox");
    grid->addWidget(fieldLabel(this, "label_threshold", 3390), 13, 0);
    grid->addWidget(thresholdcomboBox, 13, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 14, 0);
    grid->setRowStretch(14, 1);
}

void Widget_Config_General::initData()
{
    const zqClientConfig *config = zqClientConfig::instance();
    // Before the decode list is filled, so that its first entry already sets the count row's visibility.
    connect(decodecomboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget_Config_General::decodeTypeChanged);
    m_LabDataBase->hide();
    m_BtnExportDB->hide();
    m_BtnImportDB->hide();

    fillLanguageBox(languagecomboBox);
    addTexts(logKTimecomboBox, {158, 101, 157});
    logKTimecomboBox->setCurrentIndex(readUserConfigInt(config->logKeepingTime));
    for (const char *size : kClientSizes)
        clientsizecomboBox->addItem(QLatin1String(size));
    clientsizecomboBox->setCurrentIndex(storedIndex(readUserConfigInt(config->clientDefaultSize),
                                                    clientsizecomboBox->count()));
    m_clientsizelab->hide();
    clientsizecomboBox->hide();

    fillSkinBox(skincomboBox);
    addTexts(decodecomboBox, {3395, kHardwareDecodeText});
    decodecomboBox->setCurrentIndex(storedIndex(readUserConfigInt(config->decodeType), decodecomboBox->count()));
    fillFastPlaybackBox(fastplaybackcomboBox);
    m_spinDecodeNum->setValue(readUserConfigInt(config->decodeNum));

    thresholdcomboBox->addItem(getLangText(kNoThresholdText));
    for (int percent : kThresholds)
        thresholdcomboBox->addItem(QStringLiteral("%1%").arg(percent));
    selectThreshold(readUserConfigInt(config->cpuThreshold));

    AutostartcheckBox->setChecked(readUserConfigBool(config->autoStart));
    devautologincheckBox->setChecked(readUserConfigBool(config->firstAutoLoginDev));
    SynccheckBox->setChecked(readUserConfigBool(config->synchronize));
    logincheckBox->setChecked(userAutoLogin(logincheckBox->isChecked()));

    if (config->isCustomer(kCustomerWithoutSkin)) {
        m_skinlab->hide();
        skincomboBox->hide();
        m_promptlab->hide();
    } else if (config->isCustomer(kCustomerWithDataButtons)) {
        m_LabDataBase->show();
        m_BtnExportDB->show();
        m_BtnImportDB->show();
    }
}

void Widget_Config_General::selectThreshold(int percent) { thresholdcomboBox->setCurrentIndex(thresholdIndex(percent)); }

void Widget_Config_General::decodeTypeChanged()
{
    const bool hardware = decodecomboBox->currentText() == getLangText(kHardwareDecodeText);
    for (QWidget *w : std::initializer_list<QWidget *>{m_labDecodeNum, m_spinDecodeNum, m_labDecodeNumRange})
        w->setVisible(hardware);
}

unsigned int Widget_Config_General::languageCode(QString &code) const { return chosenLanguage(languagecomboBox, code); }
int Widget_Config_General::skinIndex() const { return skincomboBox->currentIndex(); }
int Widget_Config_General::decodeType() const { return decodecomboBox->currentIndex(); }
int Widget_Config_General::decodeCount() const { return m_spinDecodeNum->value(); }
bool Widget_Config_General::isAutoStart() const { return AutostartcheckBox->isChecked(); }

void Widget_Config_General::saveSettings()
{
    if (g_loginMode != 0)
        return;
    const zqClientConfig *config = zqClientConfig::instance();
    setUserValue(config->logKeepingTime, logKTimecomboBox->currentIndex());
    setUserValue(config->clientDefaultSize, clientsizecomboBox->currentIndex());
    setUserValue(config->autoStart, AutostartcheckBox->isChecked());
    if (zqCurrentUser::user() && !storeUserAutoLogin(logincheckBox->isChecked(), m_accounts))
        qWarning() << "Widget_Config_General::saveSettings: the automatic login of the user was not stored";
    setUserValue(config->firstAutoLoginDev, devautologincheckBox->isChecked());
    setUserValue(config->synchronize, SynccheckBox->isChecked());
    setUserValue(config->decodeType, decodecomboBox->currentIndex());
    setUserValue(config->decodeNum, m_spinDecodeNum->value());
    setUserValue(config->fastPlaybackTime, fastplaybackcomboBox->currentIndex());
    const int index = thresholdcomboBox->currentIndex();
    setUserValue(config->cpuThreshold, index >= 1 && index <= 3 ? kThresholds[index - 1] : 0);
}

void Widget_Config_General::restoreDefaults()
{
    const zqClientConfig *config = zqClientConfig::instance();
    selectDefaultLanguage(languagecomboBox);
    logKTimecomboBox->setCurrentIndex(defaultInt(config->logKeepingTime));
    clientsizecomboBox->setCurrentIndex(defaultInt(config->clientDefaultSize));
    skincomboBox->setCurrentIndex(defaultInt(config->skinIndex));
    decodecomboBox->setCurrentIndex(defaultInt(config->decodeType));
    fastplaybackcomboBox->setCurrentIndex(defaultInt(config->fastPlaybackTime));
    m_spinDecodeNum->setValue(defaultInt(config->decodeNum));
    selectThreshold(defaultInt(config->cpuThreshold));
    AutostartcheckBox->setChecked(defaultBool(config->autoStart));
    devautologincheckBox->setChecked(defaultBool(config->firstAutoLoginDev));
    SynccheckBox->setChecked(defaultBool(config->synchronize));
    logincheckBox->setChecked(false);
}

int Widget_Config_General::languageNameText(int bit) { return bit >= 0 && bit < kKnownBits ? kLanguageBits[bit].nameText : 0; }

QString Widget_Config_General::languageCodeOfBit(int bit)
{
    return QLatin1String(bit >= 0 && bit < kKnownBits ? kLanguageBits[bit].code : "ENU");
}

void Widget_Config_General::fillLanguageBox(QComboBox *box)
{
    const zqClientConfig *config = zqClientConfig::instance();
    const unsigned int mask = readIntSetting(config->languageMask);
    const unsigned int current = readIntSetting(config->languageCurrent);
    box->clear();
    for (int bit = 0; bit < kMaskBits; ++bit) {
        const unsigned int value = 1u << bit;
        if (mask & value)
            box->addItem(getLangText(languageNameText(bit)), value);
    }
    box->setCurrentIndex(qMax(0, box->findData(current)));
}

void Widget_Config_General::selectDefaultLanguage(QComboBox *box)
{
    const unsigned int language = readIntSetting(zqClientConfig::instance()->languageDefault);
    box->setCurrentIndex(qMax(0, box->findData(language)));
}

unsigned int Widget_Config_General::chosenLanguage(const QComboBox *box, QString &code)
{
    const QVariant data = box->currentData();
    const unsigned int value = data.isValid() ? data.toUInt() : 0u;
    int bit = -1;
    if (value != 0 && (value & (value - 1)) == 0) {
        bit = 0;
        while (!(value & (1u << bit)))
            ++bit;
    }
    code = languageCodeOfBit(bit);
    return value;
}

bool Widget_Config_General::userAutoLogin(bool fallback)
{
    const std::shared_ptr<zquser> user = zqCurrentUser::user();
    return user ? user->autoLogin : fallback;
}

bool Widget_Config_General::storeUserAutoLogin(bool on, zqaccounttablemodel *accounts)
{
    const std::shared_ptr<zquser> user = zqCurrentUser::user();
    if (!user)
        return false;
    zquser changed = *user;
    changed.autoLogin = on;
    zqusertable table;
    // The logged-in record changes only with its row, so that memory never claims what the database lacks.
    if (!table.updateUser(changed))
        return false;
    user->autoLogin = on;
    if (accounts)
        accounts->updateUser(changed);
    return true;
}
