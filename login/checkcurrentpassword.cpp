#include "checkcurrentpassword.h"

#include "zqcredentials.h"
#include "zqlanguagetable.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
const int kReferenceWidth = 1920;
const int kReferenceHeight = 1080;
const QSize kLabelMinimum(300, 25);
const QSize kFieldMinimum(200, 25);
const QSize kButtonMinimum(100, 25);
} // namespace

CheckCurrentPassword::CheckCurrentPassword(QWidget *parent)
    : Widget_DialogBase(parent)
    , m_collect(true)
{
    build();
}

CheckCurrentPassword::CheckCurrentPassword(QWidget *parent, const QString &storedSecret)
    : Widget_DialogBase(parent)
    , m_storedSecret(storedSecret)
{
    build();
}

QSize CheckCurrentPassword::fixedSizeFor(const QSize &screen, const QSize &dialog)
{
    if (screen.height() <= kReferenceHeight || screen.height() % kReferenceHeight != 0)
        return QSize();
    return QSize(screen.width() * dialog.width() / (dialog.width() + kReferenceWidth),
                 screen.height() * dialog.height() / (dialog.height() + kReferenceHeight));
}

void CheckCurrentPassword::build()
{
    resize(kBaseWidth, kBaseHeight);
    label = new QLabel(getLangText(kPromptText), this);
    label->setObjectName(QStringLiteral("label"));
    label->setMinimumSize(kLabelMinimum);
    lineEdit = new QLineEdit(this);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setMaxLength(kMaxLength);
    lineEdit->setEchoMode(QLineEdit::Password);
    lineEdit->setMinimumSize(kFieldMinimum);
    m_pBtnOK = new QPushButton(getLangText(kOkText), this);
    m_pBtnOK->setObjectName(QStringLiteral("tablebtn"));
    m_pBtnOK->setMinimumSize(kButtonMinimum);
    m_pBtnCancel = new QPushButton(getLangText(kCancelText), this);
    m_pBtnCancel->setObjectName(QStringLiteral("tablebtn"));
    m_pBtnCancel->setMinimumSize(kButtonMinimum);

    auto *column = new QVBoxLayout(this);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(label);
    fieldRow->addWidget(lineEdit);
    column->addLayout(fieldRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_pBtnOK);
    buttonRow->addWidget(m_pBtnCancel);
    column->addLayout(buttonRow);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize fixed = fixedSizeFor(screen->size(), size());
        if (fixed.isValid())
            setFixedSize(fixed);
    }
    connect(m_pBtnOK, &QPushButton::clicked, this, &CheckCurrentPassword::OnBtnOkClicked);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &CheckCurrentPassword::OnBtnCancelClicked);
}

void CheckCurrentPassword::OnBtnOkClicked()
{
    const QString entry = lineEdit->text();
    if (!m_collect && !zqCredentials::verifySecret(entry, m_storedSecret)) {
        QToolTip::showText(lineEdit->mapToGlobal(QPoint(0, 0)), getLangText(kWrongText), lineEdit);
        return;
    }
    m_accepted = entry;
    emit doneRequest(1, nullptr);
}

void CheckCurrentPassword::OnBtnCancelClicked() { emit doneRequest(-1, nullptr); }
