#pragma once

#include "zqxpcombobox.h"

// A path box that opens a chooser of its own for each click; the chosen path becomes the first entry.
class zqfilecombobox : public zqxpcombobox
{
    Q_OBJECT
public:
    explicit zqfilecombobox(QWidget *parent = nullptr);

    void setPath(const QString &path);
    QString path() const { return m_folder; }
    void setFileMode(int mode) { m_fileMode = mode; }
    void setFileOption(int option);
    void setNameFilter(const QString &filter) { m_nameFilter = filter; }
    void setTitle(const QString &title) { m_caption = title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentTextChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_fileMode = 0;
    int m_option = 0;
    bool m_optionOn = false;
    QString m_caption;
    QString m_nameFilter;
    QString m_folder = QStringLiteral(".");
};
