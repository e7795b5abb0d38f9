#pragma once

#include "zqclienticonpushbtn.h"

class zqclientbaseframe;
class zqclientbaselistwidget;
class zqclientcheckcomboboxitem;

// A push button that opens a drop-down check list under itself, with an optional "all" entry.
class zqclientlistpushbtn : public zqclienticonpushbtn
{
    Q_OBJECT
public:
    explicit zqclientlistpushbtn(QWidget *parent = nullptr);

    void setupAllItem(Qt::CheckState state);
    void addItem(const QString &text, Qt::CheckState state);
    void clearItems();
    QStringList getCheckedTexts() const;
    zqclientcheckcomboboxitem *allItem() const { return m_allItem; }
    QList<zqclientcheckcomboboxitem *> items() const { return m_items; }
    zqclientbaseframe *popup() const { return m_popup; }
    // Where the pop-up goes for the button's geometry: under it, centred.
    static QPoint popupOffset(int popupWidth, int buttonWidth);

    void setScale(double scale) override;

signals:
    void itemchange();

private slots:
    void allItemCheckStateChanged();
    void itemCheckStateChanged();
    void showlistwidget();

private:
    zqclientbaselistwidget *m_list = nullptr;
    QList<zqclientcheckcomboboxitem *> m_items;
    zqclientcheckcomboboxitem *m_allItem = nullptr;
    zqclientbaseframe *m_popup = nullptr;
};
