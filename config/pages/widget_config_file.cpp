#include "widget_config_file.h"

#include "widget_config_general.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientconfig.h"
#include "zqclientfiledialog.h"
#include "zqclientmsgpopup.h"
#include "zqconfigpageform.h"
#include "zqcurrentuser.h"
#include "zqfilecombobox.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqxpcombobox.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSettings>
#include <QSpacerItem>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QToolTip>
#include <QVBoxLayout>

using namespace zqConfigPageForm;

namespace {

const char *const kRecordTypes[] = {"AVF", "AVI", "MP4"};
const char *const kCaptureTypes[] = {"JPG", "BMP", "PNG"};
constexpr int kAviRecordType = 1;
constexpr int kPngCaptureIndex = 2;
struct StorageEntry
{
    int textId;
    int days;
};
const StorageEntry kStorageTimes[] = {{998, 7}, {1000, 30}, {1001, 90}, {1002, 180}, {1003, 365}};

const int kThresholdWidth = 100;
const int kThresholdSpacing = 8;
// Nine digits keep any typed threshold inside an int.
const int kThresholdDigits = 9;
constexpr qint64 kMegabyte = 1024 * 1024;
constexpr int kCustomerWithoutSkin = 121;

QSettings *fileSettings() { return g_loginMode == 2 ? getCloudConfig() : getUserConfig(); }

void setValue(QSettings *s, const zqSettingItem &item, const QVariant &value)
{
    if (s)
        s->setValue(item.key, value);
}

void setRowVisible(std::initializer_list<QWidget *> widgets, bool visible)
{
    for (QWidget *w : widgets)
        w->setVisible(visible);
}

} // namespace

Widget_Config_File::Widget_Config_File(QWidget *parent)
    : zqclientbasewidget(parent)
{
    buildForm();
    initData();
    connectSignals();
}

void Widget_Config_File::buildForm()
{
    setObjectName(QStringLiteral("Widget_Config_File"));
    resize(1023, 942);
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_3"));
    outer->setHorizontalSpacing(48);
    outer->setContentsMargins(48, 32, 48, 0);
    verticalLayout_8 = new QVBoxLayout;
    verticalLayout_8->setObjectName(QStringLiteral("verticalLayout_8"));
    verticalLayout_8->setSpacing(32);
    outer->addLayout(verticalLayout_8, 0, 0);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout_5"));
    grid->setColumnStretch(1, 1);
    verticalLayout_8->addLayout(grid);
    // The alarm sound areas; their rows are the alarm sound settings' own.
    m_alarmwidget = new zqclientbasewidget(this);
    m_alarmwidget->setObjectName(QStringLiteral("m_alarmwidget"));
    verticalLayout_8->addWidget(m_alarmwidget);
    m_intelligencewidget = new zqclientbasewidget(this);
    m_intelligencewidget->setObjectName(QStringLiteral("m_intelligencewidget"));
    outer->addWidget(m_intelligencewidget, 0, 1);

    horizontalLayout_24 = sectionTitle(this, "horizontalLayout_24", "m_basicsettingbglab", "m_basicsettingtextlab", 3383, 0);
    grid->addLayout(horizontalLayout_24, 0, 0, 1, 2);
    LanguageLab = fieldLabel(this, "LanguageLab", 819);
    languagecomboBox = comboBox(this, "languagecomboBox");
    grid->addWidget(LanguageLab, 1, 0);
    grid->addWidget(languagecomboBox, 1, 1);
    m_skinLab = fieldLabel(this, "m_skinLab", 3401);
    m_SkinComboBox = comboBox(this, "m_SkinComboBox");
    grid->addWidget(m_skinLab, 2, 0);
    grid->addWidget(m_SkinComboBox, 2, 1);
    auto *autoLoginRow = new QHBoxLayout;
    autoLoginRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_AutoLogincheckBox = checkBox(this, "m_AutoLogincheckBox", 3393);
    autoLoginRow->addWidget(m_AutoLogincheckBox);
    autoLoginRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(autoLoginRow, 3, 0, 1, 2);

    horizontalLayout_22 = sectionTitle(this, "horizontalLayout_22", "m_settingbglab", "m_settingtextlab", 817, kSectionGap);
    grid->addLayout(horizontalLayout_22, 4, 0, 1, 2);
    RecordTypeCombox = comboBox(this, "RecordTypeCombox");
    grid->addWidget(fieldLabel(this, "RecordType", 87), 5, 0);
    grid->addWidget(RecordTypeCombox, 5, 1);
    CaptureType = fieldLabel(this, "CaptureType", 0);
    CaptureType->setText(QString());
    CaptureTypeComboBox = comboBox(this, "CaptureTypeComboBox");
    grid->addWidget(CaptureType, 6, 0);
    grid->addWidget(CaptureTypeComboBox, 6, 1);
    RecordSizeCombox = comboBox(this, "RecordSizeCombox");
    grid->addWidget(fieldLabel(this, "RecordType_3", 820), 7, 0);
    grid->addWidget(RecordSizeCombox, 7, 1);
    RecordStorage = fieldLabel(this, "RecordStorage", 2570);
    RecordStorageCombox = comboBox(this, "RecordStorageCombox");
    grid->addWidget(RecordStorage, 8, 0);
    grid->addWidget(RecordStorageCombox, 8, 1);

    grid->addLayout(sectionTitle(this, "horizontalLayout_30", "m_pathbglab", "m_pathtextlab", 818, kSectionGap), 9, 0,
                    1, 2);
    configfilepictureBox = new zqfilecombobox(this);
    configfilepictureBox->setObjectName(QStringLiteral("configfilepictureBox"));
    configfilevideoBox = new zqfilecombobox(this);
    configfilevideoBox->setObjectName(QStringLiteral("configfilevideoBox"));
    grid->addWidget(fieldLabel(this, "picturelabel", 223), 10, 0);
    grid->addWidget(configfilepictureBox, 10, 1);
    grid->addWidget(fieldLabel(this, "videolabel", 224), 11, 0);
    grid->addWidget(configfilevideoBox, 11, 1);
    for (zqfilecombobox *box : {configfilepictureBox, configfilevideoBox})
        box->setBaseSize(kComboWidth, kFieldHeight);

    auto *thresholdRow = new QHBoxLayout;
    thresholdRow->setObjectName(QStringLiteral("horizontalLayout"));
    thresholdRow->setSpacing(kThresholdSpacing);
    m_DiskFreecheckBox = checkBox(this, "m_DiskFreecheckBox", 13);
    lineEdit = new zqclientbaselineedit(this);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setBaseSize(kThresholdWidth, kFieldHeight);
    lineEdit->setMaxByteLength(kThresholdDigits);
    auto *unit = new zqclientbaselabel(QStringLiteral("MB"), this);
    unit->setObjectName(QStringLiteral("label"));
    thresholdRow->addWidget(m_DiskFreecheckBox);
    thresholdRow->addWidget(lineEdit);
    thresholdRow->addWidget(unit);
    thresholdRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(thresholdRow, 12, 0, 1, 2);

    horizontalLayout_38 = sectionTitle(this, "horizontalLayout_38", "m_monitorbglab", "m_monitortextlab", 3384, kSectionGap);
    grid->addLayout(horizontalLayout_38, 13, 0, 1, 2);
    m_fastplaybacktimelab = fieldLabel(this, "m_fastplaybacktimelab", 3389);
    fastplaybackcomboBox = comboBox(this, "fastplaybackcomboBox");
    grid->addWidget(m_fastplaybacktimelab, 14, 0);
    grid->addWidget(fastplaybackcomboBox, 14, 1);
}

void Widget_Config_File::initData()
{
    const zqClientConfig *config = zqClientConfig::instance();
    const bool cloud = g_loginMode == 2;
    m_AutoLogincheckBox->setChecked(Widget_Config_General::userAutoLogin(m_AutoLogincheckBox->isChecked()));
    setRowVisible({CaptureType, CaptureTypeComboBox}, false);

    if (!config->isCustomer(CUSTOMER_QUENTA)) {
        for (int i = 0; i < 3; ++i)
            RecordTypeCombox->addItem(QLatin1String(kRecordTypes[i]), i);
    }
    for (int i = 0; i < 3; ++i)
        CaptureTypeComboBox->addItem(QLatin1String(kCaptureTypes[i]), i);
    const int captureIndex = CaptureTypeComboBox->findData(config->getCaptureType());
    CaptureTypeComboBox->setCurrentIndex(captureIndex >= 0 ? captureIndex : kPngCaptureIndex);
    selectByData(RecordTypeCombox, config->getRecordType());

    // Basic and monitor sections belong to the cloud-account mode, the alarm-video storage to the local one.
    auto *basicSquare = findChild<QWidget *>(QStringLiteral("m_basicsettingbglab"));
    auto *basicTitle = findChild<QWidget *>(QStringLiteral("m_basicsettingtextlab"));
    auto *monitorSquare = findChild<QWidget *>(QStringLiteral("m_monitorbglab"));
    auto *monitorTitle = findChild<QWidget *>(QStringLiteral("m_monitortextlab"));
    setRowVisible({basicSquare, basicTitle, LanguageLab, languagecomboBox, m_skinLab, m_SkinComboBox,
                   m_AutoLogincheckBox, monitorSquare, monitorTitle, m_fastplaybacktimelab, fastplaybackcomboBox},
                  cloud);
    setRowVisible({RecordStorage, RecordStorageCombox}, !cloud);
    if (!cloud) {
        horizontalLayout_22->setContentsMargins(0, 0, 0, 0);
        horizontalLayout_38->setContentsMargins(0, 0, 0, 0);
    }

    fillSizes(config->getRecordType() != kAviRecordType);
    selectByData(RecordSizeCombox, config->getMaxSize());
    for (const StorageEntry &entry : kStorageTimes)
        RecordStorageCombox->addItem(getLangText(entry.textId), entry.days);
    fillFastPlaybackBox(fastplaybackcomboBox);
    selectByData(RecordStorageCombox, config->getVideoStorageTime());

    for (zqfilecombobox *box : {configfilepictureBox, configfilevideoBox}) {
        box->setFileMode(QFileDialog::Directory);
        box->setFileOption(QFileDialog::ShowDirsOnly);
    }
    setFolder(configfilevideoBox, config->getVideoPath());
    setFolder(configfilepictureBox, config->getPicturePath());

    m_DiskFreecheckBox->setChecked(config->isSetDiskFree());
    lineEdit->setText(QString::number(config->getDiskFree()));
    lineEdit->setEnabled(m_DiskFreecheckBox->isChecked());

    if (cloud && config->isCustomer(kCustomerWithoutSkin))
        setRowVisible({m_skinLab, m_SkinComboBox}, false);
    Widget_Config_General::fillLanguageBox(languagecomboBox);
    fillSkinBox(m_SkinComboBox);
    if (cloud)
        verticalLayout_8->addStretch(1);
    setRowVisible({m_alarmwidget, m_intelligencewidget}, !cloud);
}

void Widget_Config_File::connectSignals()
{
    for (zqfilecombobox *box : {configfilepictureBox, configfilevideoBox}) {
        connect(box, &zqfilecombobox::currentTextChanged, this, &Widget_Config_File::doComboBoxTextChanged);
        connect(box, &zqfilecombobox::currentTextChanged, this, &Widget_Config_File::AlarmToolTip);
    }
    connect(lineEdit, &QLineEdit::textEdited, this, &Widget_Config_File::dotextEditedResponse);
    connect(m_DiskFreecheckBox, &QCheckBox::stateChanged, this, &Widget_Config_File::StateChangeRes);
    connect(languagecomboBox, &QComboBox::currentTextChanged, this,
            &Widget_Config_File::Languageboxtip);
    connect(RecordTypeCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget_Config_File::RecordTypeChange);
}

void Widget_Config_File::fillSizes(bool withLarge)
{
    RecordSizeCombox->clear();
    RecordSizeCombox->addItem(QStringLiteral("1G"), 0);
    if (withLarge)
        RecordSizeCombox->addItem(QStringLiteral("2G"), 1);
}

void Widget_Config_File::setFolder(zqfilecombobox *box, const QString &path)
{
    box->insertItem(0, path);
    box->setCurrentIndex(0);
    box->setPath(path);
    box->setToolTip(path);
}

void Widget_Config_File::showEvent(QShowEvent *event)
{
    m_loaded = true;
    zqclientbasewidget::showEvent(event);
}

void Widget_Config_File::doComboBoxTextChanged()
{
    for (zqfilecombobox *box : {configfilepictureBox, configfilevideoBox})
        box->setToolTip(box->currentText());
    m_DiskFreecheckBox->setChecked(true);
    // The choosers elsewhere open where the user last chose a folder.
    if (auto *box = qobject_cast<zqfilecombobox *>(sender()))
        setLastOpenDirectory(box->currentText());
}

void Widget_Config_File::AlarmToolTip()
{
    if (auto *box = qobject_cast<QComboBox *>(sender()))
        box->setToolTip(box->itemText(0));
}

void Widget_Config_File::showTip(QWidget *at, int textId)
{
    at->setFocus();
    QToolTip::showText(at->mapToGlobal(QPoint(0, 0)), getLangText(textId), at);
}

void Widget_Config_File::dotextEditedResponse(const QString &text)
{
    lineEdit->setFocus();
    bool number = false;
    const int value = decimalValue(text, &number);
    if (!number)
        showTip(lineEdit, kNotNumberText);
    else if (value < kMinDiskFree)
        showTip(lineEdit, kTooSmallText);
    else
        QToolTip::hideText();
}

void Widget_Config_File::StateChangeRes(int state)
{
    if (state == Qt::Checked) {
        lineEdit->setEnabled(true);
    } else if (state == Qt::Unchecked) {
        lineEdit->setEnabled(false);
        if (diskFreeValue() < kMinDiskFree)
            lineEdit->setText(QString::number(kMinDiskFree));
    }
}

void Widget_Config_File::Languageboxtip(const QString &text) { languagecomboBox->setToolTip(text); }

void Widget_Config_File::RecordTypeChange(int index)
{
    fillSizes(RecordTypeCombox->itemData(index).toInt() != kAviRecordType);
}

int Widget_Config_File::diskFreeValue() const { return decimalValue(lineEdit->text()); }

void Widget_Config_File::showDiskFreeTip()
{
    showTip(lineEdit, kTooSmallText);
    lineEdit->clear();
    lineEdit->setText(QString::number(kMinDiskFree));
}

bool Widget_Config_File::checkFolder(zqfilecombobox *box)
{
    const QString path = box->currentText();
    int problem = 0;
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        problem = kNoFolderText;
    } else {
        // Permission bits do not tell for every file system or for root: try a file.
        QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".zqprobe-XXXXXX")));
        if (!probe.open())
            problem = kReadOnlyFolderText;
    }
    if (problem == 0)
        return true;
    showTip(box, problem);
    zqclientmsgpopup::getInstance()->showMessage(getLangText(problem));
    return false;
}

bool Widget_Config_File::checkInput()
{
    // Before the first show nothing of this page is saved, so there is nothing to refuse.
    if (!m_loaded)
        return true;
    if (!checkFolder(configfilepictureBox) || !checkFolder(configfilevideoBox))
        return false;
    const QStorageInfo disk(configfilevideoBox->currentText());
    if (m_DiskFreecheckBox->isChecked() && disk.isValid() && qint64(diskFreeValue()) * kMegabyte > disk.bytesTotal()) {
        showTip(lineEdit, kLargerThanDiskText);
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kLargerThanDiskText));
        return false;
    }
    return true;
}

unsigned int Widget_Config_File::languageCode(QString &code) const
{
    return Widget_Config_General::chosenLanguage(languagecomboBox, code);
}

int Widget_Config_File::skinIndex() const { return m_SkinComboBox->currentIndex(); }

void Widget_Config_File::saveSettings()
{
    if (!m_loaded)
        return;
    const zqClientConfig *config = zqClientConfig::instance();
    const bool cloud = g_loginMode == 2;
    QSettings *files = fileSettings();
    setValue(files, cloud ? config->cloudRecordType : config->recordType, currentData(RecordTypeCombox));
    setValue(files, cloud ? config->cloudCaptureType : config->captureType, currentData(CaptureTypeComboBox));
    setValue(files, cloud ? config->cloudMaxSize : config->maxSize, currentData(RecordSizeCombox));
    setValue(files, cloud ? config->cloudVideoStorageTime : config->videoStorageTime, currentData(RecordStorageCombox));
    if (cloud)
        setValue(getUserConfig(), config->fastPlaybackTime, fastplaybackcomboBox->currentIndex());
    setValue(files, cloud ? config->cloudPicturePath : config->picturePath, configfilepictureBox->currentText());
    setValue(files, cloud ? config->cloudVideoPath : config->videoPath, configfilevideoBox->currentText());
    setValue(files, cloud ? config->cloudIsSetDiskFree : config->isSetDiskFreeItem, m_DiskFreecheckBox->isChecked());
    setValue(files, cloud ? config->cloudDiskFree : config->diskFree, diskFreeValue());
    if (cloud && zqCurrentUser::user()
        && !Widget_Config_General::storeUserAutoLogin(m_AutoLogincheckBox->isChecked(), m_accounts))
        qWarning() << "Widget_Config_File::saveSettings: the automatic login of the user was not stored";
}

void Widget_Config_File::restoreDefaults()
{
    const zqClientConfig *config = zqClientConfig::instance();
    setFolder(configfilevideoBox, config->getDefaultVideoPath());
    setFolder(configfilepictureBox, config->getDefaultPicturePath());
    lineEdit->setText(QString::number(config->getDefaultDiskFree()));
    m_DiskFreecheckBox->setChecked(config->getDefaultIsSetDiskFree());
    selectByData(RecordTypeCombox, config->getDefaultRecordType());
    selectByData(RecordStorageCombox, config->getDefaultVideoStorageTime());
    Widget_Config_General::selectDefaultLanguage(languagecomboBox);
    m_SkinComboBox->setCurrentIndex(settingToInt(config->skinIndex.def));
    RecordSizeCombox->setCurrentIndex(config->getDefaultMaxSize());
    CaptureTypeComboBox->setCurrentIndex(config->getDefaultCaptureType());
    fastplaybackcomboBox->setCurrentIndex(settingToInt(config->fastPlaybackTime.def));
    m_AutoLogincheckBox->setChecked(false);
}
