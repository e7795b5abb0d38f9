#pragma once

#include "zqclientbaselineedit.h"

class QHBoxLayout;
class zqclienticonpushbtn;

// A read-only field holding a file or folder path, with a browse button that opens the kit's chooser in
// the last-used folder.
class zqclientpathlineedit : public zqclientbaselineedit
{
    Q_OBJECT
public:
    explicit zqclientpathlineedit(QWidget *parent = nullptr);

    void setFileMode(int mode) { m_fileMode = mode; }
    int fileMode() const { return m_fileMode; }
    void setNameFilter(const QString &filter) { m_nameFilter = filter; }
    void setAcceptMode(int mode) { m_acceptMode = mode; }
    void setIcon(const QString &path);
    zqclienticonpushbtn *browseButton() const { return m_button; }

    void setScale(double scale) override;
    void setBaseHeight(double height) override;

    static constexpr int kBrowseText = 3081;

signals:
    void fileAccepted();

private slots:
    void OpenFileDialog();

private:
    int m_spacing = 4;
    QMargins m_layoutMargins{0, 0, 6, 0};
    zqclienticonpushbtn *m_button = nullptr;
    QHBoxLayout *m_layout = nullptr;
    int m_fileMode = 2;
    QString m_nameFilter;
    int m_acceptMode = 0;
};
