#pragma once

#include "zqclientbasewidget.h"

#include <memory>

// The encoder's symbol, freed with it.
struct zqQrSymbol;

// A QR code of a text (a device's P2P ID), drawn black on white with a 5-pixel quiet zone.
class QBarcode : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit QBarcode(QWidget *parent = nullptr);
    ~QBarcode() override;

    // Encodes the text's UTF-8 bytes (smallest version 2, error correction H); a text too long for any
    // version leaves no symbol.
    void setText(const QString &text);
    QString text() const { return m_text; }
    bool hasSymbol() const { return m_symbol != nullptr; }
    int symbolWidth() const;
    void setBarcodeSize(int size);
    zqclientbasewidget *drawingArea() const { return m_area; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintSymbol();

    QString m_text;
    std::unique_ptr<zqQrSymbol> m_symbol;
    zqclientbasewidget *m_area = nullptr;
};
