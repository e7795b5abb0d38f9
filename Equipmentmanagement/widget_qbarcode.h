#pragma once

#include "widget_dialogbase.h"

class QBarcode;
class zqclientbaselabel;
class zqclientbaselineedit;

// Shows a device's P2P ID as text and as a QR code.
class Widget_QBarcode : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kTitleText = 589;

    explicit Widget_QBarcode(QWidget *parent = nullptr);

    // The caption goes into the text field; the code shows text, or the caption when text is empty.
    void setBarcodeInfo(const QString &caption, const QString &text);
    QBarcode *barcode() const { return m_pQBarcode; }
    QString shownText() const;

private:
    zqclientbaselabel *label = nullptr;
    zqclientbaselineedit *m_pP2PShowEdit = nullptr;
    QBarcode *m_pQBarcode = nullptr;
};
