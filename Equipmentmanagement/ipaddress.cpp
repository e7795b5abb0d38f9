#include "ipaddress.h"

#include "colormanager.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegExpValidator>

namespace {
constexpr int kFieldWidth = 40;
constexpr int kBackgroundColour = 10;
constexpr int kBorderColour = 12;
constexpr int kRadius = 6;
} // namespace

IPAddress::IPAddress(QWidget *parent)
    : zqclientbasewidget(parent)
{
    setBackgroundColor(ColorManager::getColor(kBackgroundColour));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *frame = new zqclientbaseframe(this);
    frame->setBorderWidth(1);
    frame->setBorderColor(ColorManager::getColor(kBorderColour));
    frame->setBorderRadius(kRadius);
    outer->addWidget(frame);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *validator = new QRegExpValidator(QRegExp(QStringLiteral("(2[0-5]{2}|2[0-4][0-9]|1?[0-9]{1,2})")), this);
    for (int i = 0; i < 4; ++i) {
        auto *field = new zqclientbaselineedit(frame);
        field->setBaseWidth(kFieldWidth);
        field->setAlignment(Qt::AlignCenter);
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        field->setValidator(validator);
        field->setFrame(false);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &IPAddress::onTextChanged);
        m_fields[i] = field;
        row->addWidget(field);
        if (i < 3) {
            auto *dot = new zqclientbaselabel(frame);
            dot->setText(QStringLiteral("."));
            dot->setAlignment(Qt::AlignCenter);
            row->addWidget(dot);
        }
    }
}

void IPAddress::setText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return;
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setText(parts.at(i));
    m_text = text;
}

void IPAddress::onTextChanged(QString)
{
    m_text = QStringLiteral("%1.%2.%3.%4")
                 .arg(m_fields[0]->text().trimmed(), m_fields[1]->text().trimmed(), m_fields[2]->text().trimmed(),
                      m_fields[3]->text().trimmed());
    emit iptextChange(m_text);
}

bool IPAddress::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        for (int i = 0; i < 3; ++i) {
            if (watched != m_fields[i])
                continue;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Period)
                m_fields[i + 1]->setFocus();
            break;
        }
    }
    return zqclientbasewidget::eventFilter(watched, event);
}
