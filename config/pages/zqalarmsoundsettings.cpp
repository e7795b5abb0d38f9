#include "zqalarmsoundsettings.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclientfiledialog.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientscrollarea.h"
#include "zqconfigpageform.h"
#include "zqfilecombobox.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqshowinfolder.h"
#include "zqthemepath.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>

const char zqalarmsoundsettings::kLocateIcon[] = "home/controlPanel/pos_volume";
const char zqalarmsoundsettings::kPlayIcon[] = "home/controlPanel/Config_volume";
const char zqalarmsoundsettings::kWavFilter[] = "Audio File(*.wav)";

namespace {

constexpr int kSmallIcon = 24;

enum Area { General, Smart };

// One alarm type: its area and grid row, name text, the object-name stem of its widgets and whether its
// chooser lists only wave files. The setting is the row's position in this table.
struct RowSpec
{
    Area area;
    int gridRow;
    int text;
    const char *label;
    const char *box;
    const char *locate;
    const char *play;
    bool wavChooser;
};

const RowSpec kRows[kAlarmSoundCount] = {
    {General, 0, 821, "m_pLabAlarm", "configsoundAlarm", "Posbtn_Alarm", "hornButton_Alarm", true},
    {General, 1, 822, "m_pLabVideo", "configsoundvideo", "Posbtn_Video", "hornButton_Video", true},
    {General, 2, 823, "m_pLabMotion", "configsoundMotion", "Posbtn_Motion", "hornButton_Motion", true},
    {General, 3, 1314, "m_pLabperson", "configsoundPerson", "Posbtn_person", "hornButton_person", true},
    {General, 4, 187, "m_pLabPir", "configsoundPir", "Posbtn_Pir", "horeButton_Pir", true},
    {General, 5, 1720, "m_pLabOffLine", "configsoundOffLine", "Posbtn_OffLine", "hornButton_OffLine", true},
    {Smart, 0, 183, "m_pLabPIDAlarm", "configsoundPIDAlarm", "Posbtn_PIDAlarm", "hornButton_PIDAlarm", true},
    {Smart, 1, 119, "m_pLabLCDAlarm", "configsoundLCDAlarm", "Posbtn_LCDAlarm", "hornButton_LCDAlarm", true},
    {Smart, 2, 247, "m_pLabSODAlarm", "configsoundSODAlarm", "Posbtn_SODAlarm", "hornButton_SODAlarm", true},
    {Smart, 3, 176, "m_pLabPDAlarm", "configsoundPDAlarm", "Posbtn_PDAlarm", "hornButton_PDAlarm", true},
    {Smart, 4, 83, "m_pLabFDAlarm", "configsoundFDAlarm", "Posbtn_FDAlarm", "hornButton_FDAlarm", true},
    {Smart, 5, 33, "m_pLabCCAlarm", "configsoundCCAlarm", "Posbtn_CCAlarm", "hornButton_CCAlarm", true},
    {Smart, 6, 254, "m_pLabSoundAlarm", "configsoundSDAlarm", "Posbtn_SoundAlarm", "hornButton_SoundAlarm", true},
    {Smart, 7, 2022, "m_pLabCDAlarm", "configsoundCDAlarm", "Posbtn_CDAlarm", "hornButton_CDAlarm", true},
    {Smart, 8, 2023, "m_pLabQDAlarm", "configsoundQDAlarm", "Posbtn_QDAlarm", "hornButton_QDAlarm", true},
    {Smart, 9, 2024, "m_pLabLPDAlarm", "configsoundLPDAlarm", "Posbtn_LPDAlarm", "hornButton_LPDAlarm", true},
    {Smart, 10, 2025, "m_pLabRSDAlarm", "configsoundRSDAlarm", "Posbtn_RSDAlarm", "hornButton_RSDAlarm", true},
    {Smart, 11, 2026, "m_pLabPVDAlarm", "configsoundPVDAlarm", "Posbtn_PVDAlarm", "hornButton_PVDAlarm", true},
    {Smart, 12, 2027, "m_pLabADAlarm", "configsoundADAlarm", "Posbtn_ADAlarm", "hornButton_ADAlarm", true},
    {Smart, 13, 230, "m_pLabSensorAlarm", "configsoundSensorAlarm", "Posbtn_SensorAlarm", "hornButton_SensorAlarm", true},
    {Smart, 14, 3970, "m_pLabFireDetectAlarm", "configsoundFireDetectAlarm", "Posbtn_FireDetectAlarm",
     "hornButton_FireDetectAlarm", true},
    {Smart, 15, 2678, "m_pLabMeasureAlarm", "configsoundMeasureAlarm", "Posbtn_MeasureAlarm", "hornButton_MeasureAlarm",
     true},
    {Smart, 16, 2654, "m_pLabVTAlarm", "configsoundVTAlarm", "Posbtn_VTAlarm", "hornButton_VTAlarm", true},
    {Smart, 17, 2630, "m_pLabIntrusionAlarm", "configsoundIntrusionAlarm", "Posbtn_IntrusionAlarm",
     "hornButton_IntrusionAlarm", true},
    {Smart, 18, 2631, "m_pLabRegionEntrance", "configsoundRegionEntrance", "Posbtn_RegionEntrance",
     "hornButton_RegionEntrance", true},
    {Smart, 19, 2632, "m_pLabRegionExiting", "configsoundRegionExiting", "Posbtn_RegionExiting",
     "hornButton_RegionExiting", true},
    {Smart, 21, 3427, "m_pLabWanderDetection", "configsoundWanderDetection", "Posbtn_WanderDetection",
     "hornButton_WanderDetection", false},
    {Smart, 23, 3428, "m_pLabPackageDelivered", "configsoundPackageDelivered", "Posbtn_PackageDelivered",
     "hornButton_PackageDelivered", false},
    {Smart, 24, 3429, "m_pLabPackageTakenAway", "configsoundPackageTakenAway", "Posbtn_PackageTakenAway",
     "hornButton_PackageTakenAway", false},
    {Smart, 25, 3714, "m_pLabMultiTargetAlarm", "configsoundMultiTargetAlarm", "Posbtn_MultiTarget",
     "hornButton_MultiTarget", false},
    {Smart, 26, 4072, "m_pLabAuthFailed", "configsoundAuthFailed", "Posbtn_AuthFailed", "hornButton_AuthFailed", false},
    {Smart, 27, 4073, "m_pLabDoorOpenTimeout", "configsoundDoorOpenTimeout", "Posbtn_DoorOpenTimeout",
     "hornButton_DoorOpenTimeout", false},
    {Smart, 28, 4074, "m_pLabTamperingDetection", "configsoundTamperingDetection", "Posbtn_TamperingDetection",
     "hornButton_TamperingDetection", false},
};

// Rows by setting index for the visibility rules.
constexpr int kPerson = 3, kPir = 4, kSensor = 19;
constexpr int kHarlinHidden[] = {kPir, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr int kDovrelHidden[] = {0, 1, 12, 13, 14, 15, 16, 18, 20, 21};
constexpr int kDovrelNoBox[] = {22, 23, 24, 25};
constexpr int kSmallIconRows[] = {0, 1, 2, 5};

QWidget *buildArea(QWidget *parent, const char *name, const char *layoutName, const char *bg, const char *textName,
                   int titleText, const char *scrollName, const char *gridName, QGridLayout **grid)
{
    auto *area = new QWidget(parent);
    area->setObjectName(QLatin1String(name));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout *title = zqConfigPageForm::sectionTitle(area, layoutName, bg, textName, titleText, 0);
    column->addLayout(title);
    auto *scroll = new zqclientscrollarea(area);
    scroll->setObjectName(QLatin1String(scrollName));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    *grid = new QGridLayout(content);
    (*grid)->setObjectName(QLatin1String(gridName));
    (*grid)->setHorizontalSpacing(6);
    (*grid)->setVerticalSpacing(12);
    (*grid)->setContentsMargins(0, 0, 6, 0);
    (*grid)->setColumnStretch(1, 1);
    scroll->setWidget(content);
    column->addWidget(scroll);
    return area;
}

zqclienticonpushbtn *iconButton(const char *name, const char *icon, QWidget *parent)
{
    auto *b = new zqclienticonpushbtn(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(getPngPath(QLatin1String(icon)));
    // Flat: the picture is the button.
    b->setBackgroundColors(Qt::transparent, ColorManager::getColor(ColorManager::CN_ICONBTN_BACKGROUND_V2),
                           Qt::transparent, Qt::transparent);
    b->setBaseSize(zqalarmsoundsettings::kButtonSize, zqalarmsoundsettings::kButtonSize);
    b->setFixedSize(zqalarmsoundsettings::kButtonSize, zqalarmsoundsettings::kButtonSize);
    return b;
}

QString defaultFile(int setting)
{
    return zqClientConfig::instance()->alarmSounds[setting].def.toString();
}

} // namespace

zqalarmsoundsettings::zqalarmsoundsettings(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setObjectName(QStringLiteral("zqalarmsoundsettings"));
    m_cloudMode = g_loginMode == kCloudLoginMode;
    buildAreas();
    applyVisibility();
}

zqalarmsoundsettings::~zqalarmsoundsettings() { stopSound(); }

void zqalarmsoundsettings::buildAreas()
{
    QGridLayout *general = nullptr;
    QGridLayout *smart = nullptr;
    m_generalArea = buildArea(this, "alarmSoundArea", "horizontalLayout_2", "m_soundbglab", "m_soundtextlab", kGeneralTitleText,
                              "scrollArea_2", "gridLayout", &general);
    m_smartArea = buildArea(this, "smartSoundArea", "horizontalLayout_4", "m_smartbglab", "m_smarttextlab", kSmartTitleText,
                                     "scrollArea", "gridLayout_4", &smart);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_generalArea);
    column->addWidget(m_smartArea, 1);

    const QString filter = QCoreApplication::translate("Widget_Config_File", kWavFilter);
    for (int i = 0; i < kAlarmSoundCount; ++i) {
        const RowSpec &spec = kRows[i];
        QGridLayout *grid = spec.area == General ? general : smart;
        QWidget *host = grid->parentWidget();
        Row row;
        row.setting = i;
        row.label = zqConfigPageForm::fieldLabel(host, spec.label, spec.text);
        row.box = new zqfilecombobox(host);
        row.box->setObjectName(QLatin1String(spec.box));
        if (spec.wavChooser) {
            row.box->setFileMode(QFileDialog::ExistingFile);
            row.box->setNameFilter(filter);
        }
        row.locate = iconButton(spec.locate, kLocateIcon, host);
        row.play = iconButton(spec.play, kPlayIcon, host);
        grid->addWidget(row.label, spec.gridRow, 0);
        grid->addWidget(row.box, spec.gridRow, 1);
        grid->addWidget(row.locate, spec.gridRow, 2);
        grid->addWidget(row.play, spec.gridRow, 3);
        m_rows << row;

        connect(row.play, &QPushButton::clicked, this, [this, i] { playSound(i); });
        connect(row.locate, &QPushButton::clicked, this, [this, i] { showSoundInFolder(i); });
        zqfilecombobox *box = row.box;
        connect(box, &zqfilecombobox::currentTextChanged, this, [box] { box->setToolTip(box->itemText(0)); });
    }
    for (int i : kSmallIconRows)
        m_rows[i].play->setIconSize(QSize(kSmallIcon, kSmallIcon));
    general->setRowStretch(6, 1);
    smart->setRowStretch(29, 1);
}

void zqalarmsoundsettings::applyVisibility()
{
    auto hide = [this](int i, bool keepLocate) {
        m_rows[i].label->hide();
        m_rows[i].box->hide();
        m_rows[i].play->hide();
        if (!keepLocate)
            m_rows[i].locate->hide();
    };
    hide(kPerson, false);
    hide(kSensor, false);
    const zqClientConfig *config = zqClientConfig::instance();
    if (config->isCustomer(CUSTOMER_HARLIN)) {
        for (int i : kHarlinHidden)
            hide(i, true);
    }
    if (config->isCustomer(CUSTOMER_DOVREL)) {
        for (int i : kDovrelHidden)
            hide(i, true);
        for (int i : kDovrelNoBox)
            m_rows[i].box->hide();
        for (int i : {kPerson, kSensor}) {
            m_rows[i].label->show();
            m_rows[i].box->show();
            m_rows[i].locate->show();
            m_rows[i].play->show();
        }
    }
    if (m_cloudMode) {
        m_generalArea->hide();
        m_smartArea->hide();
    }
}

QString zqalarmsoundsettings::soundFile(int row) const
{
    const zqfilecombobox *box = m_rows.at(row).box;
    return box->count() > 0 ? box->itemText(0) : QString();
}

void zqalarmsoundsettings::setBoxFile(Row &row, const QString &path)
{
    row.box->insertItem(0, path);
    row.box->setCurrentIndex(0);
    row.box->setToolTip(path);
    row.box->setPath(QFileInfo(path).absolutePath());
}

void zqalarmsoundsettings::loadSoundFiles()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const zqClientConfig *config = zqClientConfig::instance();
    for (Row &row : m_rows) {
        QString path = readUserConfigString(config->alarmSounds[row.setting]);
        if (path.isEmpty())
            path = defaultFile(row.setting);
        setBoxFile(row, path);
    }
}

bool zqalarmsoundsettings::saveSettings()
{
    if (!m_loaded || m_cloudMode)
        return true;
    QSettings *settings = getUserConfig();
    const zqClientConfig *config = zqClientConfig::instance();
    for (const Row &row : qAsConst(m_rows))
        settings->setValue(config->alarmSounds[row.setting].key, row.box->currentText());
    settings->sync();
    return settings->status() == QSettings::NoError;
}

void zqalarmsoundsettings::restoreDefaults()
{
    for (Row &row : m_rows)
        setBoxFile(row, defaultFile(row.setting));
}

void zqalarmsoundsettings::playSound(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, [](QMediaPlayer::Error) {
            zqclientmsgpopup::getInstance()->showMessage(getLangText(kCannotPlayText), false, 0, 0, kPopupSeconds);
        });
    }
    // The one player: whatever it was sounding ends before the new file starts.
    m_player->stop();
    m_player->setMedia(QUrl::fromLocalFile(soundFile(row)));
    m_player->play();
}

void zqalarmsoundsettings::stopSound()
{
    if (m_player)
        m_player->stop();
}

void zqalarmsoundsettings::showSoundInFolder(int row)
{
    if (row >= 0 && row < m_rows.size())
        zqShowInFolder(m_rows.at(row).box->currentText());
}

void zqalarmsoundsettings::setScale(double scale)
{
    zqclientbasewidget::setScale(scale);
    // The rows sit inside scroll areas, which the container's scaling does not enter.
    for (QWidget *area : {m_generalArea, m_smartArea}) {
        for (QWidget *w : area->findChildren<QWidget *>()) {
            if (IWidgetBase *kit = kitWidgetBase(w))
                kit->setScale(scale);
        }
    }
}

void zqalarmsoundsettings::showEvent(QShowEvent *event)
{
    loadSoundFiles();
    zqclientbasewidget::showEvent(event);
}
