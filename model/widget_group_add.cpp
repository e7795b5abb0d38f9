#include "widget_group_add.h"

#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
constexpr int kButtonMargin = 20;
} // namespace

Widget_Group_Add::Widget_Group_Add(const QStringList &existingNames, QWidget *parent)
    : Widget_DialogBase(parent)
    , m_existingNames(existingNames)
{
    setObjectName(QStringLiteral("Widget_Group_Add"));
    resize(300, 100);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->setContentsMargins(8, 8, 8, 8);
    auto *nameRow = new QHBoxLayout;
    m_label = new zqclientbaselabel(this);
    m_label->setText(getLangText(kLabelText));
    m_edit = new zqclientbaselineedit(this);
    nameRow->addWidget(m_label);
    nameRow->addWidget(m_edit, 1);
    column->addLayout(nameRow);
    auto *buttons = new QHBoxLayout;
    m_ok = new zqclienticonpushbtn(getLangText(kOkText), this);
    m_cancel = new zqclienticonpushbtn(getLangText(kCancelText), this);
    const int width = qMax(m_ok->fontMetrics().horizontalAdvance(m_ok->text()),
                           m_cancel->fontMetrics().horizontalAdvance(m_cancel->text()))
        + kButtonMargin;
    m_ok->setMinimumWidth(width);
    m_cancel->setMinimumWidth(width);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &Widget_Group_Add::okRequest);
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit doneRequest(-1, nullptr); });
}

QString Widget_Group_Add::getName() const { return m_edit->text().trimmed(); }

void Widget_Group_Add::setTexts(const QString &name, const QString &okText)
{
    m_edit->setText(name);
    m_ok->setText(okText);
}

void Widget_Group_Add::setLabelText(const QString &text) { m_label->setText(text); }

void Widget_Group_Add::refuse(const QString &text)
{
    m_refusal = text;
    QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height())), text, m_edit);
}

void Widget_Group_Add::okRequest()
{
    const QString name = getName();
    if (name.isEmpty())
        return refuse(getLangText(kEmptyNameText));
    if (m_existingNames.contains(name, Qt::CaseSensitive))
        return refuse(getLangText(kNameUsedText));
    m_refusal.clear();
    emit doneRequest(1, nullptr);
}

void Widget_Group_Add::showEvent(QShowEvent *event)
{
    activateWindow();
    m_edit->setFocus();
    Widget_DialogBase::showEvent(event);
}
