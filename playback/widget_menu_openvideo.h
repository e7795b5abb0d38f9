#pragma once

#include "widget_dialogbase.h"

#include <QStringList>

class zqdialogbase;

// Content of the local-player dialog: the list of files to play and the current one.
class Widget_Menu_OpenVideo : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_Menu_OpenVideo(QWidget *parent = nullptr);

    void setDialog(zqdialogbase *dialog) { m_dialog = dialog; }
    zqdialogbase *dialog() const { return m_dialog; }
    void init();
    // Adds the file to the list (once) and, when current is true, makes it the current file.
    void addFiles(const QString &path, bool current);
    const QStringList &files() const { return m_files; }
    QString currentFile() const { return m_current; }

public slots:
    // The hosting dialog was asked to close.
    void closeRsp();

private:
    zqdialogbase *m_dialog = nullptr;
    QStringList m_files;
    QString m_current;
};
