#include "zqvideoscreenvoiceeditwidget.h"

#include "zqclientbaselineedit.h"
#include "zqclientbasespinbox.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QGridLayout>

namespace {
enum Text { OkText = 715, CancelText = 28 };

zqclienticonpushbtn *button(QWidget *parent, const char *name, int textId)
{
    auto *b = new zqclienticonpushbtn(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(getLangText(textId));
    b->setBaseSize(96, 28);
    return b;
}
} // namespace

zqvideoscreenvoiceeditwidget::zqvideoscreenvoiceeditwidget(const IPSpeakerVoiceSettings &settings, QWidget *parent)
    : Widget_DialogBase(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("zqvideoscreenvoiceeditwidget"));
    auto *grid = new QGridLayout(this);
    m_text = new zqclientbaselineedit(this);
    m_text->setObjectName(QStringLiteral("m_voiceText"));
    m_text->setMaxLength(kMaxTextLength);
    // A file chosen earlier is not shown as text; the broadcast then speaks what is typed.
    if (!settings.fromFile)
        m_text->setText(settings.textOrPath.left(kMaxTextLength));
    grid->addWidget(m_text, 0, 0, 1, 2);
    m_plays = new zqclientbasespinbox(this);
    m_plays->setObjectName(QStringLiteral("m_plays"));
    m_plays->setRange(0, kMaxPlays);
    m_plays->setValue(settings.totalPlays < 0 ? 0 : qBound(1, settings.totalPlays, kMaxPlays));
    grid->addWidget(m_plays, 1, 0, 1, 2);
    m_ok = button(this, "m_okbtn", OkText);
    m_cancel = button(this, "m_cancelbtn", CancelText);
    grid->addWidget(m_ok, 2, 0);
    grid->addWidget(m_cancel, 2, 1);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_text->text().trimmed().isEmpty())
            emit doneRequest(0, nullptr);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit doneRequest(-1, nullptr); });
    setBaseSize(360, 150);
}

IPSpeakerVoiceSettings zqvideoscreenvoiceeditwidget::settings() const
{
    IPSpeakerVoiceSettings s;
    s.fromFile = false;
    s.textOrPath = m_text->text().trimmed();
    s.totalPlays = m_plays->value() == 0 ? -1 : m_plays->value();
    return s;
}
