#include "zqwizardwidget.h"

#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QGridLayout>
#include <QSpacerItem>

namespace {

constexpr int kQuestionText = 2627;
constexpr int kAutomaticText = 559;
constexpr int kAutomaticHintText = 2628;
constexpr int kManualText = 2626;
constexpr int kManualHintText = 2629;
constexpr int kWidth = 725;
constexpr int kHeight = 300;

zqclientbaselabel *label(QWidget *parent, const char *name, int text)
{
    auto *item = new zqclientbaselabel(parent);
    item->setObjectName(QLatin1String(name));
    item->setText(getLangText(text));
    item->setWordWrap(true);
    return item;
}

zqclienticonpushbtn *button(QWidget *parent, const char *name, int text)
{
    auto *item = new zqclienticonpushbtn(getLangText(text), parent);
    item->setObjectName(QLatin1String(name));
    return item;
}

} // namespace

zqwizardwidget::zqwizardwidget(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("zqwizardwidget"));
    setBaseSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(20, 0, 20, 12);
    auto *inner = new QGridLayout;
    inner->setContentsMargins(0, 20, 0, 0);
    inner->setVerticalSpacing(30);
    inner->addWidget(label(this, "label", kQuestionText), 0, 0);
    auto *choices = new QGridLayout;
    choices->setSpacing(20);
    m_automatic = button(this, "m_pAutobtn", kAutomaticText);
    m_manual = button(this, "m_pManualbtn", kManualText);
    // Both buttons as wide as the wider text, so the two rows line up.
    m_automatic->adjustWidthToText(20);
    m_manual->adjustWidthToText(20);
    const double width = qMax(m_automatic->baseWidth(), m_manual->baseWidth());
    m_automatic->setBaseWidth(width);
    m_manual->setBaseWidth(width);
    choices->addWidget(m_automatic, 0, 0);
    choices->addWidget(label(this, "m_Autolab", kAutomaticHintText), 0, 1);
    choices->addWidget(m_manual, 1, 0);
    choices->addWidget(label(this, "m_Manuallab", kManualHintText), 1, 1);
    choices->setColumnStretch(1, 1);
    inner->addLayout(choices, 1, 0);
    inner->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    outer->addLayout(inner, 0, 0);
    connect(m_automatic, &QPushButton::clicked, this, [this] { emit doneRequest(kAutomatic, nullptr); });
    connect(m_manual, &QPushButton::clicked, this, [this] { emit doneRequest(kManual, nullptr); });
}
