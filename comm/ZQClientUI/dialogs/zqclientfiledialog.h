#pragma once

#include "iwidgetbase.h"

#include <QFileDialog>

// The folder in which the client's file and folder choosers open: empty at start, then the folder of the
// last successful choice. Process-wide; the service locator may set it at start-up.
QString lastOpenDirectory();
void setLastOpenDirectory(const QString &directory);

// What a chooser is asked for, set by the caller before it runs.
struct zqFileChooserSettings
{
    QString nameFilter;
    QStringList nameFilters;
    QString directory = QDir::homePath();
    bool optionOn = false;
    QFileDialog::Option option = QFileDialog::ShowDirsOnly;
    int fileMode = QFileDialog::AnyFile;
    int acceptMode = QFileDialog::AcceptOpen;
};

// Qt's own widget-based file dialog (never the platform's) at a fixed 96-dpi size times the scale.
class zqclientfiledialog : public QFileDialog, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientfiledialog(QWidget *parent = nullptr);

    // Applies the settings, runs the dialog modally and keeps the results; true when accepted.
    bool execDialog();
    QString chosenFile() const { return m_selectedFile; }
    QStringList chosenFiles() const { return m_selectedFiles; }

    void setScale(double scale) override;

    zqFileChooserSettings settings;

protected:
    // The settings as execDialog applies them (also used by the front end).
    void applySettings(const zqFileChooserSettings &s);

private:
    QString m_selectedFile;
    QStringList m_selectedFiles;
};

// The dialog the front end runs; it adds nothing.
class TNMacFileDialog : public zqclientfiledialog
{
    Q_OBJECT
public:
    explicit TNMacFileDialog(QWidget *parent = nullptr);
    friend class TNFileDialog;
};

// Front end that pages fill with settings, run once and read the results from.
class TNFileDialog : public QObject
{
    Q_OBJECT
public:
    explicit TNFileDialog(QObject *parent = nullptr);
    ~TNFileDialog() override;

    // Runs the dialog; a second call on the same object shows nothing and keeps the results.
    void exec();
    TNMacFileDialog *dialog() const { return m_dialog; }

    bool optionOn = false;
    QString nameFilter;
    QString directory = QDir::homePath();
    QString selectedFile;
    QString selectedNameFilter;
    QStringList nameFilters;
    QStringList selectedFiles;
    int option = 0;
    int fileMode = QFileDialog::AnyFile;
    int acceptMode = QFileDialog::AcceptOpen;

private:
    TNMacFileDialog *m_dialog = nullptr;
};
