#include "zqclientfiledialog.h"

#include "zqitemdelegate.h"
#include "zqkitcommon.h"

#include <QAbstractItemView>

namespace {
QString &lastDirectory()
{
    static QString directory;
    return directory;
}
} // namespace

QString lastOpenDirectory() { return lastDirectory(); }
void setLastOpenDirectory(const QString &directory) { lastDirectory() = directory; }

zqclientfiledialog::zqclientfiledialog(QWidget *parent)
    : QFileDialog(parent, QString(), QString(), QString())
{
    setBaseSize(900, 500);
    setOption(QFileDialog::DontUseNativeDialog, true);
}

void zqclientfiledialog::applySettings(const zqFileChooserSettings &s)
{
    setFileMode(QFileDialog::FileMode(s.fileMode));
    setDirectory(s.directory);
    setAcceptMode(QFileDialog::AcceptMode(s.acceptMode));
    if (s.optionOn)
        setOption(s.option, true);
    // Folder modes list no files, so no filter applies.
    if (s.fileMode < 4 && s.fileMode != QFileDialog::Directory) {
        if (s.nameFilters.isEmpty())
            setNameFilter(s.nameFilter);
        else
            setNameFilters(s.nameFilters);
    }
}

bool zqclientfiledialog::execDialog()
{
    applySettings(settings);
    if (exec() != QDialog::Accepted)
        return false;
    m_selectedFiles = selectedFiles();
    m_selectedFile = m_selectedFiles.value(0);
    return true;
}

void zqclientfiledialog::setScale(double s)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
}

TNMacFileDialog::TNMacFileDialog(QWidget *parent)
    : zqclientfiledialog(parent)
{
}

TNFileDialog::TNFileDialog(QObject *parent)
    : QObject(parent)
{
}

TNFileDialog::~TNFileDialog() { delete m_dialog; }

void TNFileDialog::exec()
{
    if (m_dialog)
        return;
    m_dialog = new TNMacFileDialog;
    zqFileChooserSettings s;
    s.fileMode = fileMode;
    s.directory = directory;
    s.acceptMode = acceptMode;
    s.optionOn = optionOn;
    s.option = QFileDialog::Option(option);
    s.nameFilter = nameFilter;
    s.nameFilters = nameFilters;
    m_dialog->setItemDelegate(new zqitemdelegate(m_dialog));
    m_dialog->applySettings(s);
    if (m_dialog->exec() != QDialog::Accepted)
        return;
    selectedFiles = m_dialog->selectedFiles();
    selectedFile = selectedFiles.value(0);
    selectedNameFilter = m_dialog->selectedNameFilter();
}
