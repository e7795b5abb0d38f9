#include "zqfilecombobox.h"

#include "zqclientfiledialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>

zqfilecombobox::zqfilecombobox(QWidget *parent)
    : zqxpcombobox(parent)
{
}

void zqfilecombobox::setPath(const QString &path)
{
    if (path.compare(m_folder, Qt::CaseSensitive) != 0)
        m_folder = path;
}

void zqfilecombobox::setFileOption(int option)
{
    m_option = option;
    m_optionOn = true;
}

QSize zqfilecombobox::sizeHint() const { return lineEdit() ? lineEdit()->sizeHint() : QComboBox::sizeHint(); }
QSize zqfilecombobox::minimumSizeHint() const { return lineEdit() ? lineEdit()->minimumSizeHint() : QComboBox::minimumSizeHint(); }

void zqfilecombobox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    TNFileDialog chooser;
    chooser.fileMode = m_fileMode;
    chooser.directory = m_folder;
    if (m_optionOn) {
        chooser.option = m_option;
        chooser.optionOn = true;
    }
    if (!m_nameFilter.isEmpty())
        chooser.nameFilter = m_nameFilter;
    chooser.exec();
    if (chooser.selectedFile.isEmpty())
        return;
    insertItem(0, chooser.selectedFile);
    QComboBox::setCurrentIndex(0);
    const QFileInfo info(chooser.selectedFile);
    m_folder = info.isDir() ? chooser.selectedFile : info.absolutePath();
    emit currentTextChanged();
}
