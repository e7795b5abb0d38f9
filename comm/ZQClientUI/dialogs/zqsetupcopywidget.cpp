#include "zqsetupcopywidget.h"

#include "zqclientbasecheckbox.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QVBoxLayout>

zqsetupcopywidget::zqsetupcopywidget(QWidget *parent)
    : Widget_DialogBase(parent)
{
    m_options = new QWidget(this);
    new QVBoxLayout(m_options);
    m_targets = new QWidget(this);
    new QVBoxLayout(m_targets);
    m_copy = new zqclienticonpushbtn(getLangText(715), this);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_options);
    column->addWidget(m_targets);
    column->addWidget(m_copy);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        QStringList options, targets;
        for (QCheckBox *box : m_options->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (box->isChecked())
                options << box->text();
        }
        for (QCheckBox *box : m_targets->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (box->isChecked() && box->isEnabled())
                targets << box->text();
        }
        emit copyRequest(m_source, options, targets);
    });
}

void zqsetupcopywidget::setOptions(const QStringList &options)
{
    for (const QString &text : options) {
        auto *box = new zqclientbasecheckbox(text, m_options);
        m_options->layout()->addWidget(box);
    }
}

void zqsetupcopywidget::setTargets(const QStringList &targets)
{
    for (const QString &text : targets)
        m_targets->layout()->addWidget(new zqclientbasecheckbox(text, m_targets));
    curItemChange(m_source);
}

void zqsetupcopywidget::curItemChange(const QString &current)
{
    m_source = current;
    m_unchecked = 0;
    for (QCheckBox *box : m_options->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly))
        m_unchecked += !box->isChecked();
    for (QCheckBox *box : m_targets->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (m_unchecked == kAllOptionsOff) {
            box->setEnabled(false);
            m_copy->setEnabled(false);
            continue;
        }
        m_copy->setEnabled(true);
        box->setChecked(false);
        box->setEnabled(true);
        // The source cannot be its own target.
        if (box->text() == current)
            box->setEnabled(false);
    }
}
