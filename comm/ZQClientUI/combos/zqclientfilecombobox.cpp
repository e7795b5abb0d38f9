#include "zqclientfilecombobox.h"

#include "zqclientfiledialog.h"

#include <QFileInfo>
#include <QMouseEvent>

zqclientfilecombobox::zqclientfilecombobox(QWidget *parent)
    : zqclientbasecombobox(parent)
{
    m_chooser = new zqclientfiledialog(this);
}

void zqclientfilecombobox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_chooser->settings.fileMode = m_fileMode;
    m_chooser->settings.directory = m_lastFolder;
    if (!m_nameFilter.isEmpty())
        m_chooser->settings.nameFilter = m_nameFilter;
    if (!m_chooser->execDialog())
        return;
    const QString path = m_chooser->chosenFile();
    if (path.isEmpty())
        return;
    insertItem(0, path);
    QComboBox::setCurrentIndex(0);
    const QFileInfo info(path);
    m_lastFolder = info.isDir() ? path : info.absolutePath();
    emit currentTextChanged();
}
