#include "widget_about.h"

#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

constexpr int kNameText = 717;
constexpr int kVersionText = 832;
constexpr int kEmailText = 833;
constexpr int kFirstParagraphText = 2759;
constexpr int kSecondParagraphText = 2760;

// Customer flags that change the dialog.
constexpr int kSupportEmailCustomer = 9;
constexpr int kWideLogoCustomer = 13;
constexpr int kSvgLogoCustomer = 91;
constexpr int kTrademarkCustomer = 112;

// The customer of flag 9 answers its users at this address.
const char *const kSupportEmail = "support@example.com";

zqclientbaselabel *label(QWidget *parent, const QString &objectName, const QString &text = QString())
{
    auto *item = new zqclientbaselabel(parent);
    item->setObjectName(objectName);
    item->setText(text);
    return item;
}

} // namespace

Widget_About::Widget_About(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("Widget_About"));
    resize(410, 202);
    const zqClientConfig *config = zqClientConfig::instance();

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(6);
    outer->setContentsMargins(8, 8, 8, 8);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    auto *texts = new QVBoxLayout;
    texts->setObjectName(QStringLiteral("verticalLayout"));
    texts->setSpacing(8);

    auto *icon = label(this, QStringLiteral("m_LabIcon"));
    const QString name = applicationName(QCoreApplication::applicationFilePath());
    auto *nameValue = label(this, QStringLiteral("m_LabName"), QStringLiteral(":  ") + name);
    if (config->isCustomer(kTrademarkCustomer)) {
        nameValue->setText(QStringLiteral(":  <span style='font-family:arial;'><em>") + name.toHtmlEscaped()
                           + QStringLiteral("</em>&trade;</span>"));
    } else {
        nameValue->setTextFormat(Qt::PlainText);
    }
    auto *versionValue = label(this, QStringLiteral("m_LabVersion"),
                               QStringLiteral(":  ") + versionText(config->version, QSysInfo::buildCpuArchitecture()));
    auto *emailCaption = label(this, QStringLiteral("m_EmailLab"), getLangText(kEmailText));
    auto *emailValue = label(this, QStringLiteral("m_LabEmail"));
    grid->addWidget(label(this, QStringLiteral("m_NameLab"), getLangText(kNameText)), 0, 0);
    grid->addWidget(nameValue, 0, 1);
    grid->addWidget(label(this, QStringLiteral("m_VersionLab"), getLangText(kVersionText)), 1, 0);
    grid->addWidget(versionValue, 1, 1);
    grid->addWidget(emailCaption, 2, 0);
    grid->addWidget(emailValue, 2, 1);
    if (config->isCustomer(kSupportEmailCustomer)) {
        emailValue->setText(QStringLiteral(":  ") + QLatin1String(kSupportEmail));
    } else {
        emailCaption->hide();
        emailValue->hide();
    }

    auto *first = label(this, QStringLiteral("label_2"), getLangText(kFirstParagraphText));
    auto *second = label(this, QStringLiteral("label"), getLangText(kSecondParagraphText));
    for (zqclientbaselabel *paragraph : {first, second}) {
        paragraph->setWordWrap(true);
        paragraph->setStyleSheet(QStringLiteral("padding: 2px;"));
        texts->addWidget(paragraph);
    }

    if (config->isCustomer(kSvgLogoCustomer)) {
        icon->setImage(getSkinImagePath(QStringLiteral("app.svg")));
        icon->setBaseSize(82, 48);
        icon->setMinimumSize(82, 48);
    } else {
        icon->setImage(getSkinImagePath(QStringLiteral("app.png")));
        if (config->isCustomer(kWideLogoCustomer)) {
            first->setAlignment(Qt::AlignCenter);
            second->setAlignment(Qt::AlignCenter);
            icon->setBaseSize(240, 60);
            icon->setMinimumSize(240, 60);
        } else {
            icon->setBaseSize(48, 48);
            icon->setMinimumSize(48, 48);
        }
    }

    row->addStretch(1);
    row->addWidget(icon);
    row->addLayout(grid);
    row->addStretch(1);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    outer->addLayout(texts);
}

QString Widget_About::applicationName(const QString &filePath)
{
    QString name = filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
    return name.remove(QStringLiteral(".exe"), Qt::CaseSensitive);
}

QString Widget_About::versionText(const QString &version, const QString &architecture)
{
    // The maker's name of the 64-bit PC architecture; others by their own names.
    const QString shown = architecture == QLatin1String("x86_64") ? QStringLiteral("x64") : architecture;
    return version + QLatin1Char('(') + shown + QLatin1Char(')');
}
