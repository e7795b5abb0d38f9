#pragma once

#include "zqclientbasecombobox.h"

class zqclientfiledialog;

// A path box: a click opens the kit's chooser and the chosen path becomes the first entry.
class zqclientfilecombobox : public zqclientbasecombobox
{
    Q_OBJECT
public:
    explicit zqclientfilecombobox(QWidget *parent = nullptr);

    void setFileMode(int mode) { m_fileMode = mode; }
    // Kept only: this box gives its chooser no option.
    void setFileOption(int option) { m_option = option; }
    void setNameFilter(const QString &filter) { m_nameFilter = filter; }
    QString lastFolder() const { return m_lastFolder; }
    zqclientfiledialog *chooser() const { return m_chooser; }

signals:
    void currentTextChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_fileMode = 0;
    int m_option = 0;
    QString m_nameFilter;
    QString m_lastFolder = QStringLiteral(".");
    zqclientfiledialog *m_chooser = nullptr;
};
