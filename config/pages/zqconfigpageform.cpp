#include "zqconfigpageform.h"

#include "colormanager.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"
#include "zqxpcombobox.h"

#include <QHBoxLayout>
#include <QSpacerItem>

namespace zqConfigPageForm {

QHBoxLayout *sectionTitle(QWidget *parent, const char *layoutName, const char *squareName, const char *titleName,
                          int textId, int topMargin)
{
    auto *layout = new QHBoxLayout;
    layout->setObjectName(QLatin1String(layoutName));
    layout->setContentsMargins(0, topMargin, 0, 0);
    auto *square = new zqclientbaselabel(parent);
    square->setObjectName(QLatin1String(squareName));
    square->setBaseSize(kSquareSide, kSquareSide);
    square->setBackgroundColor(ColorManager::getColor(ColorManager::CN_SUBMODULE_TITLE_SQUARE_BG));
    auto *title = new zqclientbaselabel(getLangText(textId), parent);
    title->setObjectName(QLatin1String(titleName));
    title->setBaseHeight(kFieldHeight);
    title->setFontPixelSize(kTitleFontPixels);
    title->setFontWeight(kTitleFontWeight);
    layout->addWidget(square);
    layout->addWidget(title);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return layout;
}

zqclientbaselabel *fieldLabel(QWidget *parent, const char *name, int textId)
{
    auto *label = new zqclientbaselabel(getLangText(textId), parent);
    label->setObjectName(QLatin1String(name));
    label->setBaseHeight(kFieldHeight);
    label->setFontPixelSize(kFieldFontPixels);
    label->setFontWeight(kFieldFontWeight);
    return label;
}

zqxpcombobox *comboBox(QWidget *parent, const char *name)
{
    auto *box = new zqxpcombobox(parent);
    box->setObjectName(QLatin1String(name));
    box->setBaseSize(kComboWidth, kFieldHeight);
    return box;
}

zqclientbasecheckbox *checkBox(QWidget *parent, const char *name, int textId)
{
    auto *box = new zqclientbasecheckbox(getLangText(textId), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

void selectByData(QComboBox *box, int value) { box->setCurrentIndex(box->findData(value)); }

int currentData(const QComboBox *box)
{
    const QVariant data = box->currentData();
    return data.isValid() ? data.toInt() : 0;
}

int storedIndex(int stored, int count) { return stored >= 1 && stored < count ? stored : 0; }

void addTexts(QComboBox *box, std::initializer_list<int> textIds)
{
    for (int id : textIds)
        box->addItem(getLangText(id));
}

void fillSkinBox(QComboBox *box)
{
    addTexts(box, {3394, 3649});
    box->setCurrentIndex(storedIndex(readUserConfigInt(zqClientConfig::instance()->skinIndex), box->count()));
}

void fillFastPlaybackBox(QComboBox *box)
{
    addTexts(box, {3397, 3398, 3399, 3400});
    box->setCurrentIndex(storedIndex(readUserConfigInt(zqClientConfig::instance()->fastPlaybackTime), box->count()));
}

int decimalValue(const QString &text, bool *ok)
{
    bool valid = false;
    const int value = text.trimmed().toInt(&valid, 10);
    if (ok)
        *ok = valid;
    return valid ? value : 0;
}

} // namespace zqConfigPageForm
