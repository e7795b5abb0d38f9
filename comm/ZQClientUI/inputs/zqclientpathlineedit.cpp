#include "zqclientpathlineedit.h"

#include "zqclientfiledialog.h"
#include "zqclienticonpushbtn.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"

#include <QFileInfo>
#include <QHBoxLayout>

zqclientpathlineedit::zqclientpathlineedit(QWidget *parent)
    : zqclientbaselineedit(parent)
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    m_button = new zqclienticonpushbtn(this);
    m_button->setBoxMetrics(0, 0, 0, 0);
    m_button->setBackgroundColor(QColor(0, 0, 0, 0));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setToolTip(getLangText(kBrowseText));
    m_button->setIcon(getPngPath(QStringLiteral("common/Ellipses")));
    m_button->setBaseHeight(baseHeight());
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(m_layoutMargins);
    m_layout->setSpacing(m_spacing);
    m_layout->addStretch(1);
    m_layout->addWidget(m_button);
    QMargins margins = baseTextMargins();
    margins.setRight(int(m_layoutMargins.right() + m_button->baseWidth() + m_spacing));
    setTextMargins(margins);
    connect(m_button, &QPushButton::clicked, this, &zqclientpathlineedit::OpenFileDialog);
}

void zqclientpathlineedit::setIcon(const QString &path) { m_button->setIcon(path); }

void zqclientpathlineedit::setBaseHeight(double height)
{
    zqclientbaselineedit::setBaseHeight(height);
    m_button->setBaseHeight(height);
}

void zqclientpathlineedit::OpenFileDialog()
{
    TNMacFileDialog chooser;
    chooser.settings.directory = lastOpenDirectory();
    chooser.settings.fileMode = m_fileMode;
    chooser.settings.acceptMode = m_acceptMode;
    if (!m_nameFilter.isEmpty())
        chooser.settings.nameFilter = m_nameFilter;
    if (!chooser.execDialog() || chooser.chosenFile().isEmpty())
        return;
    const QString path = chooser.chosenFile();
    setText(path);
    setLastOpenDirectory(m_fileMode == QFileDialog::Directory ? path : QFileInfo(path).path());
    emit fileAccepted();
}

void zqclientpathlineedit::setScale(double s)
{
    zqclientbaselineedit::setScale(s);
    m_button->setScale(s);
    m_layout->setContentsMargins(qRound(m_layoutMargins.left() * s), qRound(m_layoutMargins.top() * s),
                                 qRound(m_layoutMargins.right() * s), qRound(m_layoutMargins.bottom() * s));
    m_layout->setSpacing(int(m_spacing * s));
}
