#include "zqmodifyipcpassword.h"

#include "zqchanneldata.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"

#include <QGridLayout>
#include <QToolTip>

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

zqclientbaselineedit *passwordField(QWidget *parent, const char *name)
{
    auto *edit = new zqclientbaselineedit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(zqmodifyipcpassword::kMaxPasswordLength);
    edit->setBaseSize(240, 32);
    return edit;
}
} // namespace

zqmodifyipcpassword::zqmodifyipcpassword(zqchanneldata *channel, QWidget *parent)
    : Widget_DialogBase(parent)
    , m_channel(channel)
{
    setObjectName(QStringLiteral("zqmodifyipcpassword"));
    auto *grid = new QGridLayout(this);
    auto *name = new zqclientbaselabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setText(channel ? channel->getName() : QString());
    grid->addWidget(name, 0, 0, 1, 2);
    m_password = passwordField(this, "m_password");
    m_confirm = passwordField(this, "m_confirm");
    grid->addWidget(m_password, 1, 0, 1, 2);
    grid->addWidget(m_confirm, 2, 0, 1, 2);
    m_ok = button(this, "m_okbtn", OkText);
    m_cancel = button(this, "m_cancelbtn", CancelText);
    grid->addWidget(m_ok, 3, 0);
    grid->addWidget(m_cancel, 3, 1);
    connect(m_ok, &QPushButton::clicked, this, &zqmodifyipcpassword::accept);
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit doneRequest(-1, nullptr); });
    setBaseSize(300, 180);
}

QString zqmodifyipcpassword::getPassword() const { return m_password->text(); }

void zqmodifyipcpassword::accept()
{
    // Two different or empty entries stay in the dialog: a mistyped password would lock the camera out.
    if (m_password->text().isEmpty() || m_password->text() != m_confirm->text()) {
        m_confirm->setFocus();
        m_confirm->selectAll();
        return;
    }
    emit doneRequest(0, nullptr);
}
